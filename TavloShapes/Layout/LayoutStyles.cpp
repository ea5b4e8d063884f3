/*
 * Finds the templates that can serve as layout styles, makes display names from their paths and
 * outlines their structure. layoutStyles() opens each local template and hands the open document
 * on in its result when the first canvas has a non-zero autoLayout(). styleRootForDocument()
 * outlines that same first canvas, so further canvases have no influence on either.
 */
#include "LayoutStyles.h"

#include "LayoutInfo.h"
#include "LayoutManager.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Import/VTImportTemplates.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

namespace LayoutStyles {

namespace {

VTModel *firstCanvas(GraphDocument *document)
{
    if (!document || !document->portfolio() || document->portfolio()->models().empty())
        return nullptr;
    return document->portfolio()->models().front().get();
}

// The component without its extension (a folder's too): "Blank.ttemplate" → "Blank".
QString withoutExtension(const QString &component)
{
    // Only the last extension goes, and a leading dot does not count as one: "a.b.ttemplate"
    // becomes "a.b", ".hidden" stays whole.
    const qsizetype dot = component.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? component.left(dot) : component;
}

} // namespace

QList<StyleGroup> layoutStyles()
{
    QList<StyleGroup> found;
    for (const VTImportTemplates::Group &group : VTImportTemplates::groups()) {
        StyleGroup styles {group.name, {}};
        for (const QUrl &url : group.contents) {
            if (!url.isLocalFile())
                continue;
            const QString path = url.toLocalFile();
            Error ignored;
            std::shared_ptr<GraphDocument> document =
                GraphDocument::documentWithContentsOfURL(path, VFUTIForFileURLPreferringNative(path, &ignored), &ignored);
            // A template that could not be opened gives no canvas here and is passed over, so one
            // bad file does not end the listing.
            const VTModel *canvas = firstCanvas(document.get());
            if (canvas && canvas->layoutInfo() && canvas->layoutInfo()->autoLayout() != 0)
                styles.styles.append({withoutExtension(QFileInfo(path).fileName()), url, std::move(document)});
        }
        if (!styles.styles.isEmpty())
            found.append(std::move(styles));
    }
    return found;
}

std::optional<QString> categoryAndNameForURL(const QUrl &url)
{
    if (url.isEmpty())
        return std::nullopt;
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path(QUrl::FullyDecoded);
    const QStringList components = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Only a whole path component with this exact spelling is an anchor.
    // "/x/Templates/Flow/Blank.ttemplate" gives "Flow/Blank".
    qsizetype anchor = components.indexOf(QStringLiteral("Templates"));
    const bool underTemplates = anchor >= 0;
    if (!underTemplates)
        anchor = components.indexOf(QStringLiteral("Resources"));
    QStringList names;
    if (anchor >= 0)
        for (qsizetype i = anchor + 1; i < components.size(); ++i)
            names << withoutExtension(components.at(i));
    const QString joined = names.join(QLatin1Char('/'));
    if (underTemplates)
        return joined;
    // translate() reads a C string, so the byte array has to stay alive through the call. A name
    // without a translation comes back unchanged.
    const QByteArray key = joined.toUtf8();
    return QCoreApplication::translate("LayoutStyles", key.constData());
}

VTOutlineNodePtr styleRootForDocument(GraphDocument *document)
{
    if (!document)
        return nullptr;
    VTOutlineNodePtr root = VTOutlineNode::withGraphic(nullptr);
    // A document without a canvas still gets a root, just one without children.
    if (VTModel *canvas = firstCanvas(document))
        root->setChildren(LayoutManager::outlineForGraphics(canvas->graphics(), canvas, true));
    return root;
}

} // namespace LayoutStyles
