/*
 * Writes a portfolio into a document's dictionary and fills one from it, with the context carrying
 * images, warnings and postponed work between the steps. Order matters in both directions. Writing
 * the canvases registers their images with the context, so the image list is built after them;
 * reading takes images, then text styles, then canvases, and only then runs the work that needs
 * every canvas. A part that cannot be read costs a warning, while unusable content ends the load
 * with false and an error.
 */
#include "PortfolioCoding.h"

#include "CanvasThemeCoding.h"
#include "ImageListCoding.h"
#include "ModelCoding.h"
#include "PlistKeys.h"
#include "PropertyListContexts.h"
#include "TextStyleCoding.h"

#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>

namespace {

// Stands in for QObject::tr, since these are free functions. Translations are looked up under the
// context name, so renaming it would lose them.
QString tr(const char *text)
{
    return QCoreApplication::translate("PortfolioCoding", text);
}

// Keeps the order of the models, which loadCanvases() restores by appending. That order also
// decides image identifiers, as each canvas registers its images while it is written.
PlistArray canvasList(const std::vector<VTModelPtr> &models, PropertyListExportContext &context)
{
    PlistArray list;
    list.reserve(models.size());
    for (const VTModelPtr &model : models)
        list.emplace_back(ModelCoding::propertyListRepresentation(*model, context));
    return list;
}

/// A canvas of `portfolio` read from `plist` (not yet inserted), or null with a warning.
VTModelPtr readCanvas(VTPortfolio &portfolio, const PlistDictionary &plist, bool master,
                      PropertyListImportContext &context)
{
    auto model = std::make_shared<VTModel>();
    // The portfolio has to be set before the reading starts, because the loading expects a canvas
    // that already knows its document. Inserting it is left to the caller, so a failed canvas
    // never shows up in the portfolio.
    model->setPortfolio(&portfolio);
    model->setIsMasterModel(master);
    Error problem;
    if (!ModelCoding::loadPropertyListRepresentation(*model, plist, context, &problem)) {
        // The half-read canvas goes away with its pointer; only the message is kept, and the other
        // canvases are still read.
        context.addWarning(problem.localizedDescription());
        return nullptr;
    }
    return model;
}

// Appends the readable canvases of a list to the portfolio. Only a list that is too long gives
// false; a bad entry is skipped with a warning, so true does not mean that any canvas was added.
bool loadCanvases(VTPortfolio &portfolio, const PlistArray &list, bool master, PropertyListImportContext &context,
                  Error *error)
{
    // Checked before anything is read, so an overlong list adds nothing: 10000 entries pass, 10001
    // fail. Sheets and master sheets are counted apart, one call for each.
    if (qsizetype(list.size()) > PortfolioCoding::maximumCanvases)
        return setError(error, Error(TavloErrors::Domain, TavloErrors::ParseFailed,
                                     tr("The document has too many canvases to be read."),
                                     tr("%1 canvases; at most %2 are allowed.")
                                         .arg(qsizetype(list.size()))
                                         .arg(PortfolioCoding::maximumCanvases)));
    for (const Plist &entry : list) {
        if (!entry.isDictionary()) {
            context.addWarning(tr("A canvas entry was not a canvas and was skipped."));
            continue;
        }
        VTModelPtr model = readCanvas(portfolio, entry.toDictionary(), master, context);
        if (!model)
            continue;
        const QString title = model->sheetTitle();
        if (master) {
            // The current size as index puts each canvas last, so skipped entries leave no gaps.
            // Master canvases keep their titles even when two are equal.
            portfolio.insertMasterModel(model, int(portfolio.masterModels().size()));
        } else {
            // Titles name canvases in the interface and in exported file names: keep them unique.
            const QString unique = portfolio.uniqueSheetTitle(title.isEmpty() ? tr("Canvas") : title);
            // Runs before the canvas is inserted, so its own title is not yet among the
            // portfolio's. An untitled canvas arrives with an empty title and takes the name
            // derived from "Canvas".
            if (unique != title)
                model->internalSetSheetTitle(unique);
            portfolio.insertModel(model, int(portfolio.models().size()));
        }
    }
    return true;
}

void loadReferenceCanvas(VTPortfolio &portfolio, const Plist &entry, PropertyListImportContext &context)
{
    // Null passes without a warning, since the writer leaves the key out when the canvas has no
    // graphics.
    if (entry.isNull())
        return;
    if (!entry.isDictionary()) {
        context.addWarning(tr("The symbols of the document were not a canvas and were skipped."));
        return;
    }
    // Read as an ordinary canvas but kept out of the list of models, so it gets no unique title
    // and does not count as a canvas of the document. After a failure the portfolio's reference
    // canvas is left as it was.
    if (VTModelPtr model = readCanvas(portfolio, entry.toDictionary(), false, context))
        portfolio.setReferenceGraphicsModel(model);
}

void loadImages(const PlistArray &list, PropertyListImportContext &context,
                const std::function<QByteArray(const QString &)> &packageFiles)
{
    // Returning before the coder is asked for keeps a document without images free of warnings
    // even where no coder is present.
    if (list.empty())
        return;
    const ImageListCoder *coder = ImageListCoding::coder();
    // The list is dropped as a whole with one warning; the canvases are still read afterwards,
    // without these images.
    if (!coder || qsizetype(list.size()) > ImageListCoding::maximumImages) {
        context.addWarning(tr("The images of the document could not be read."));
        return;
    }
    for (const Plist &entry : list) {
        const PlistDictionary &dict = entry.toDictionary();
        const qint64 identifier = dict.integerValue(PlistKeys::ImageReferenceID);
        // Identifiers come from the entries, not from their position, so a skipped image does not
        // shift the others. The upper bound also keeps the later cast from 64 bits to int within
        // range. Of two entries with the same identifier, the later one that decodes replaces the
        // earlier.
        if (identifier <= 0 || identifier > ImageListCoding::maximumImages) {
            context.addWarning(tr("An image without a valid identifier was skipped."));
            continue;
        }
        QByteArray bytes;
        const QString file = dict.stringValue(PlistKeys::ImageFile);
        // The function is empty by default, and calling it then would throw
        // std::bad_function_call. Without a file the bytes stay empty and the coder has only the
        // entry to work from.
        if (!file.isEmpty() && packageFiles)
            bytes = packageFiles(file);
        if (auto image = coder->decode(dict, bytes, context))
            context.setImageReference(int(identifier), image);
        else
            context.addWarning(tr("An image could not be read."));
    }
}

// The view flags that differ from their defaults, under "ViewFlags" by the flags' names.
const QString ViewFlagsKey = QStringLiteral("ViewFlags");

// Only differences are stored, so changing a flag's default also changes how documents that left
// it out are read.
void encodeViewFlags(const VTPortfolio &portfolio, PlistDictionary &plist)
{
    PlistDictionary flags;
    for (int i = 0; i < VTPortfolio::viewFlagCount; ++i) {
        const auto flag = VTPortfolio::ViewFlag(i);
        if (portfolio.viewFlag(flag) != VTPortfolio::viewFlagDefault(flag))
            flags.insert(VTPortfolio::viewFlagName(flag), portfolio.viewFlag(flag));
    }
    if (!flags.isEmpty())
        plist.insert(ViewFlagsKey, std::move(flags));
}

void decodeViewFlags(VTPortfolio &portfolio, const PlistDictionary &flags)
{
    // Goes by the known flags, not by the stored names: an unknown name is ignored, and a flag
    // that is missing or of another type keeps the portfolio's value.
    for (int i = 0; i < VTPortfolio::viewFlagCount; ++i) {
        const auto flag = VTPortfolio::ViewFlag(i);
        if (const Plist &value = flags.value(VTPortfolio::viewFlagName(flag)); value.isBoolean() || value.isInteger())
            portfolio.setViewFlag(flag, value.toBool());
    }
}

} // namespace

namespace PortfolioCoding {

void addPropertyListRepresentation(const VTPortfolio &portfolio, PlistDictionary &plist,
                                   PropertyListExportContext &context)
{
    // Upper case without braces, 36 characters; QUuid::fromString() reads this form back.
    plist.insert(PlistKeys::DocumentUUID, portfolio.UUID().toString(QUuid::WithoutBraces).toUpper());
    if (!portfolio.userData().isEmpty())
        plist.insert(PlistKeys::UserInfo, portfolio.userData());
    if (!portfolio.documentStencils().isEmpty()) {
        PlistArray stencils;
        for (const QString &path : portfolio.documentStencils())
            stencils.emplace_back(path);
        plist.insert(PlistKeys::DocumentStencils, stencils);
    }
    plist.insert(PlistKeys::Sheets, canvasList(portfolio.models(), context));
    if (!portfolio.masterModels().empty())
        plist.insert(PlistKeys::MasterSheets, canvasList(portfolio.masterModels(), context));
    // An empty reference-objects canvas holds nothing worth keeping: documents that never had
    // symbols keep their form.
    if (const VTModelPtr &reference = portfolio.referenceGraphicsModel(); reference && !reference->allGraphics().empty())
        plist.insert(PlistKeys::ReferenceSheet, ModelCoding::propertyListRepresentation(*reference, context));
    // Takes the context as the canvases do, so it too has to come before the image list is built.
    CanvasThemeCoding::encodeSharedTheme(portfolio, plist, context);
    encodeViewFlags(portfolio, plist);
    TextStyleCoding::encodeDocumentTextStyles(portfolio, plist);
    const ImageListCoder *coder = ImageListCoding::coder();
    if (coder && !context.imageReferences().empty()) {
        PlistArray images;
        // Counts in step with identifierForImage(), which gave each image its position plus one:
        // the first entry gets 1, the second 2. Leaving an entry out of this loop would make later
        // graphics point at the wrong image.
        int identifier = 0;
        for (const auto &listed : context.imageReferences()) {
            std::shared_ptr<ImageReference> image = listed;
            // Only the local pointer is exchanged, so the context's list and its identifiers stay
            // as they are. When no embedded copy can be had, the link itself is written.
            if (context.copiesLinkedImages() && image->isAlias())
                if (std::shared_ptr<ImageReference> embedded = image->embeddedCopy())
                    image = embedded;
            PlistDictionary entry = coder->encode(*image, context);
            entry.insert(PlistKeys::ImageReferenceID, ++identifier);
            // For packages the bytes are handed to the context under a name, and storing them is
            // up to the caller. If the coder yields no bytes, the entry gets no file name here.
            if (!context.embedsImageData() && coder->fileData) {
                auto [bytes, extension] = coder->fileData(*image);
                if (!bytes.isEmpty()) {
                    QString name = QStringLiteral("image%1").arg(identifier);
                    // A slash would turn the name into a path, so such an extension is dropped:
                    // "png" gives image3.png, "a/b" gives image3.
                    if (!extension.isEmpty() && !extension.contains(QLatin1Char('/')))
                        name += QLatin1Char('.') + extension;
                    entry.insert(PlistKeys::ImageFile, name);
                    context.addPackageFile(name, bytes);
                }
            }
            images.emplace_back(std::move(entry));
        }
        plist.insert(PlistKeys::ImageList, std::move(images));
    }
}

bool loadPropertyListRepresentation(VTPortfolio &portfolio, const PlistDictionary &plist,
                                    PropertyListImportContext &context, Error *error,
                                    const std::function<QByteArray(const QString &)> &packageFiles)
{
    // Images first: graphics look their images up by identifier while they are read.
    loadImages(plist.arrayValue(PlistKeys::ImageList), context, packageFiles);

    // A missing or malformed identifier parses to a null QUuid, and the portfolio then keeps the
    // one it has.
    const QUuid uuid = QUuid::fromString(plist.stringValue(PlistKeys::DocumentUUID));
    if (!uuid.isNull())
        portfolio.setUUID(uuid);
    const PlistDictionary &userInfo = plist.dictionaryValue(PlistKeys::UserInfo);
    if (!userInfo.isEmpty())
        portfolio.setUserData(userInfo);
    // Entries that are not file paths are left out.
    QStringList documentStencils;
    for (const Plist &entry : plist.arrayValue(PlistKeys::DocumentStencils))
        if (entry.isString() && !entry.toString().isEmpty())
            documentStencils << entry.toString();
    if (!documentStencils.isEmpty())
        portfolio.setDocumentStencils(documentStencils);

    // Named text styles before the canvases: their graphics' text styles cascade on them.
    if (!TextStyleCoding::decodeDocumentTextStyles(portfolio, plist, error,
                                                   [&context](const QString &warning) { context.addWarning(warning); }))
        return false;

    const Plist &sheets = plist.value(PlistKeys::Sheets);
    if (sheets.isArray()) {
        if (!loadCanvases(portfolio, sheets.toArray(), false, context, error))
            return false;
    } else {
        // An older single-canvas form: the document dictionary is the canvas.
        if (!plist.contains(PlistKeys::GraphicsList) && !plist.contains(PlistKeys::Layers) &&
            !plist.contains(PlistKeys::SheetTitle))
            return setError(error, Error(TavloErrors::Domain, TavloErrors::ParseFailed,
                                         tr("The file is not a document."), tr("It holds no canvas.")));
        // Wraps the dictionary as a list of one, so the old form goes through the same title and
        // warning handling as the new one.
        if (!loadCanvases(portfolio, PlistArray {Plist(plist)}, false, context, error))
            return false;
    }
    if (!loadCanvases(portfolio, plist.arrayValue(PlistKeys::MasterSheets), true, context, error))
        return false;
    loadReferenceCanvas(portfolio, plist.value(PlistKeys::ReferenceSheet), context);
    CanvasThemeCoding::decodeSharedTheme(portfolio, plist, context);
    decodeViewFlags(portfolio, plist.dictionaryValue(ViewFlagsKey));
    // Shared layers and jumps to other canvases find their targets now that every canvas exists.
    context.resolveDeferredPortfolio(portfolio);
    // Needed because loadCanvases() succeeds even if it skipped every entry: three unreadable
    // sheets give three warnings and then this error. Master canvases alone are not enough. After
    // false the portfolio still holds whatever was read before.
    if (portfolio.models().empty())
        return setError(error, Error(TavloErrors::Domain, TavloErrors::ParseFailed,
                                     tr("The document holds no canvas that could be read.")));
    return true;
}

} // namespace PortfolioCoding
