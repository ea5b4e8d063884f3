// A whole new document content from an outliner file: one canvas built with the shipped
// import template, without a mapping (every text shows its item's row) and without layout.

#include "TPOutlinerImport.h"

#include "OutlineStrings.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QFileInfo>

namespace {

// Answers null when the template is not installed, cannot be opened or holds no canvas. The caller
// then builds without a style tree, which is why the errors met here are dropped.
std::shared_ptr<GraphDocument> defaultTemplate()
{
    const QUrl url = TPOutlinerImport::defaultOutlinerImportTemplateURL();
    if (!url.isLocalFile())
        return nullptr;
    const QString path = url.toLocalFile();
    Error ignored;
    const QString type = VFUTIForFileURLPreferringNative(path, &ignored);
    std::shared_ptr<GraphDocument> document = GraphDocument::documentWithContentsOfURL(path, type, &ignored);
    if (!document || !document->portfolio() || document->portfolio()->models().empty())
        return nullptr;
    return document;
}

} // namespace

// Binds a builder to the portfolio's canvas, hands it the template's styles, then reads and
// builds. The model and style tree have to be set before loadOutlineDictionary, which adds to that
// model what it makes from the tree's prototypes.
std::shared_ptr<VTPortfolio> TPOutlinerImport::portfolioFromOutlinerDocument(const QUrl &url, Error *error,
                                                                             VFCMSKeySource *keys)
{
    auto portfolio = std::make_shared<VTPortfolio>();
    try {
        TPOutlinerImport builder;
        builder.setEncryptedKeySource(keys);
        // Takes the first canvas if the new portfolio already has one, so that no second one is
        // added beside it.
        VTModel *canvas = portfolio->models().empty() ? portfolio->addModel() : portfolio->models().front().get();
        builder.setModel(canvas);
        if (const std::shared_ptr<GraphDocument> templateDocument = defaultTemplate()) {
            auto tree = std::make_shared<OutlineStyleTree>(templateDocument);
            if (VTModel *templateCanvas = tree->canvas())
                canvas->takeAttributesFromModel(*templateCanvas);
            builder.setPrototypeStyleTree(std::move(tree));
        }
        // Whatever the file's real type, it is read as an outliner document.
        if (!builder.loadOutline(url, QStringLiteral("com.vantaworks.treelane.tl3"), error))
            return nullptr;
        // Reached only after loadOutline succeeded, so the optional is read unchecked. The
        // returned list is not needed, as the graphics are already in the canvas.
        builder.loadOutlineDictionary(*builder.outlineDictionary());
        return portfolio;
    } catch (const std::exception &exception) {
        // The exception's text becomes the reason, and an error already reported is kept as the
        // underlying one.
        Error failure(QStringLiteral("VantaTavlo"), 1,
                      OutlineStrings::vagueFailure().arg(QFileInfo(url.toLocalFile()).fileName()),
                      QString::fromUtf8(exception.what()));
        if (error && !error->isNull())
            failure.setUnderlyingError(*error);
        setError(error, failure);
        return nullptr;
    }
}
