// The reading half of PasteboardHelper for graphics: free-standing graphics for a canvas, and
// the unload that pastes graphics into a canvas with their layers, scale and shared layers.

#include "PasteboardHelper.h"

#include "PasteboardHelper_p.h"

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/FileFormat/GeometryCoding.h>
#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/ImageListCoding.h>
#include <TavloShapes/FileFormat/LayerCoding.h>
#include <TavloShapes/FileFormat/DuplicationContext.h>
#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PlistKeys.h>
#include <TavloShapes/FileFormat/PortfolioCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/FileFormat/StyleCoding.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Scale/VTScale.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QBuffer>
#include <QtCore/QDebug>
#include <QtCore/QMimeData>
#include <QtCore/QUuid>
#include <QtGui/QImageReader>

#include <TavloUI/Rendering/PDFPages.h>

#include <algorithm>
#include <cmath>
#include <map>

using namespace PasteboardDetail;

namespace {

// Moves a graphic from the source's ruler origin and scale to the destination's: subtract the
// source origin, multiply by the factor, add the destination origin. With factor 2, source origin
// (10, 10) and destination origin (100, 50), a graphic at (30, 20) of size 40 by 10 lands at (140,
// 70) with size 80 by 20.
struct ScaleAdjustment
{
    double factor = 1.0;
    QPointF sourceOrigin;
    QPointF destinationOrigin;

    void apply(Graphic &graphic) const
    {
        const QRectF b = graphic.bounds();
        // A conversion of what was read, not an edit: nothing to undo.
        VFWithoutUndo(graphic.undoManager(), [&] {
            graphic.setBounds(QRectF((b.x() - sourceOrigin.x()) * factor + destinationOrigin.x(),
                                     (b.y() - sourceOrigin.y()) * factor + destinationOrigin.y(), b.width() * factor,
                                     b.height() * factor));
            scaleTextAndStroke(graphic);
        });
    }

    /// Line widths and type sizes grow with the graphic, members of groups alike.
    void scaleTextAndStroke(Graphic &graphic) const
    {
        // Recursion reaches only the strokes and text of the members. Bounds are set once, for the
        // outermost graphic in apply, and not again for each member.
        if (const auto *group = dynamic_cast<const Group *>(&graphic)) {
            for (const GraphicPtr &member : group->graphics())
                if (member)
                    scaleTextAndStroke(*member);
            return;
        }
        if (const auto stroke = graphic.strokeStyle())
            graphic.setStrokeStyle(stroke->styleWithLineWidth(stroke->lineWidth() * factor));
        auto *solid = dynamic_cast<SolidGraphic *>(&graphic);
        if (!solid || solid->textContents().isEmpty())
            return;
        AttributedString text = solid->textContents();
        // Walks a copy of the runs, because setCharacterAttributes changes the text whose runs are
        // being read. The starts and lengths in the copy stay valid, since only attributes change
        // and no characters are added or removed.
        for (const CharacterRun &run : QList<CharacterRun>(text.characterRuns())) {
            CharacterAttributes attributes = run.value;
            attributes.fontSize *= factor;
            text.setCharacterAttributes(run.start, run.length, attributes);
        }
        solid->setTextContents(text);
    }
};

// Whether graphics of the list are converted to the destination's scale, and how.
std::optional<ScaleAdjustment> scaleAdjustment(const PlistDictionary &plist, const VTModel *destination)
{
    // Conversion needs a scale string in the list and a destination that asks to keep graphics to
    // scale. If either is lacking, or one of the two scale strings cannot be read, the graphics
    // keep their size and place.
    if (!destination || !plist.value(PasteboardKeys::Scale).isString())
        return std::nullopt;
    const auto target = PasteboardHelper::scaleSettings(*destination);
    if (!target || !target->keepGraphicsToScale)
        return std::nullopt;
    auto source = VTScale::create();
    auto goal = VTScale::create();
    if (!source->setScaleString(plist.stringValue(PasteboardKeys::Scale)) || !goal->setScaleString(target->scaleString))
        return std::nullopt;
    // Source over destination: values of 1 and 2 give 0.5, which halves the graphics. A zero
    // divisor gives infinity or NaN, which the finite test below catches.
    const double factor = source->representativeFraction() / goal->representativeFraction();
    // A scale that reads but gives no usable factor leaves the graphics as they are.
    if (!std::isfinite(factor) || factor <= 0 || factor > 1e6 || factor < 1e-6)
        return std::nullopt;
    ScaleAdjustment adjustment;
    adjustment.factor = factor;
    adjustment.sourceOrigin =
        GeometryCoding::pointFromString(plist.stringValue(PasteboardKeys::Origin)).value_or(QPointF());
    adjustment.destinationOrigin = target->rulerOrigin;
    // An origin that is missing or unreadable already counts as (0, 0). One that is not finite is
    // reset too, because it would spread into the bounds of each graphic that is adjusted.
    if (!std::isfinite(adjustment.sourceOrigin.x()) || !std::isfinite(adjustment.sourceOrigin.y()))
        adjustment.sourceOrigin = {};
    // Nothing would move or grow, so the graphics are left untouched. With factor 1 and an origin
    // other than zero the adjustment is still needed, as a plain shift.
    if (factor == 1.0 && adjustment.sourceOrigin.isNull() && adjustment.destinationOrigin.isNull())
        return std::nullopt;
    return adjustment;
}

// Every envelope count checked before anything is made.
bool checkGraphicsEnvelope(const PlistDictionary &plist, Error *error)
{
    // A list that is absent passes, while a value of another type is refused. The chained checks
    // stop at the first count that is too high, so the error describes that one.
    const Plist &list = plist.value(PlistKeys::GraphicsList);
    if (!list.isNull() && !list.isArray())
        return refuse(error, PasteboardErrors::Unreadable, tr("The list of graphics is not a list."));
    return checkCount(list.toArray(), GraphicCoding::maximumGraphicsInList, "graphics", error)
        && checkCount(plist.arrayValue(PlistKeys::Layers), ModelCoding::maximumLayers, "layers", error)
        && checkCount(plist.arrayValue(PasteboardKeys::MasterSheets), PortfolioCoding::maximumCanvases,
                      "shared canvases", error)
        && checkCount(plist.arrayValue(PlistKeys::ImageList), ImageListCoding::maximumImages, "images", error);
}

// The document the list was copied from is the destination's document.
bool fromSameDocument(const PlistDictionary &plist, const GraphDocument *document)
{
    // The answer decides whether layer indexes and canvas identifiers in the list mean anything in
    // the destination, and where instances look for their masters. A list that names no document
    // counts as foreign.
    if (!document || !document->portfolio())
        return false;
    const QString copied = plist.dictionaryValue(PasteboardKeys::DocumentSettings).stringValue(PasteboardKeys::DocumentUUIDKey);
    return !copied.isEmpty()
        && QUuid::fromString(copied) == document->portfolio()->UUID();
}

// Masters pasted from other documents, by where they came from: a document pasted into twice
// from the same one gets each master once.
struct AdoptedMaster
{
    // The first three fields together are the key: the portfolio pasted into, the document copied
    // from, and the master's identifier there, noted before it is wiped. The pointer is weak so
    // that this table does not keep a master alive after its document lets go of it.
    QUuid destination;
    QUuid source;
    int sourceID = 0;
    std::weak_ptr<Graphic> master;
};

// One table for the whole process, kept until it ends. Changes to it are not locked, so pasting
// has to stay on one thread.
std::vector<AdoptedMaster> &adoptedMasters()
{
    static std::vector<AdoptedMaster> adopted;
    return adopted;
}

GraphicPtr adoptedMaster(const QUuid &destination, const QUuid &source, int sourceID, const VTModel &symbols)
{
    auto &adopted = adoptedMasters();
    // Entries whose master is gone are dropped on each lookup, which keeps the table from growing
    // with dead ones.
    std::erase_if(adopted, [](const AdoptedMaster &entry) { return entry.master.expired(); });
    for (const AdoptedMaster &entry : adopted)
        if (entry.destination == destination && entry.source == source && entry.sourceID == sourceID)
            if (GraphicPtr master = entry.master.lock(); master && master->model() == &symbols)
                return master;
    return nullptr;
}

/// The graphics and their members, flattened.
GraphicList withMembers(const GraphicList &graphics)
{
    GraphicList all;
    for (const GraphicPtr &graphic : graphics) {
        // A group is listed itself and then followed by its members, so that code changing links
        // also reaches instances inside groups.
        all.push_back(graphic);
        if (auto *group = dynamic_cast<Group *>(graphic.get()))
            for (const GraphicPtr &member : group->flattenedGraphics())
                all.push_back(member);
    }
    return all;
}

// Instances pasted from another document bring the masters they show ("ReferenceGraphics"):
// each master goes into the destination's reference-graphics canvas once, and the instances
// (and masters that are instances themselves) refer to the master there.
void adoptCarriedMasters(const PlistDictionary &plist, PropertyListImportContext &context, VTPortfolio &portfolio,
                         const GraphicList &made)
{
    // A list of masters that is empty or too long is passed over whole, and the paste goes on
    // without it. This differs from the list of graphics, where too many entries refuse the paste.
    const PlistArray &carried = plist.arrayValue(PasteboardKeys::ReferenceGraphics);
    if (carried.empty() || carried.size() > size_t(GraphicCoding::maximumGraphicsInList))
        return;
    // These two lists run in parallel: sourceIDs[i] is the identifier that masters[i] had in its
    // own document. An entry that is skipped goes into neither. The identifiers are noted now
    // because wipeUniqueID discards them further down.
    GraphicList masters;
    std::vector<int> sourceIDs;
    for (const Plist &entry : carried) {
        if (!entry.isDictionary())
            continue;
        Error problem;
        GraphicPtr master = GraphicCoding::graphicWithPropertyListRepresentation(entry.toDictionary(), context, true, &problem);
        // Instances name their master by identifier, so a master without a positive one could not
        // be found by them and is dropped with a warning.
        if (!master || master->uniqueID() <= 0) {
            context.addWarning(tr("A symbol carried with the graphics could not be read."));
            continue;
        }
        sourceIDs.push_back(master->uniqueID());
        masters.push_back(std::move(master));
    }
    // The instances name their masters by the identifiers of the document they came from: they
    // are resolved against a scratch document whose symbols are the carried masters alone.
    VTPortfolio scratch;
    VTModel *scratchSymbols = scratch.makeReferenceGraphicsModel();
    VTLayer *scratchLayer = scratchSymbols->layerToAddGraphics();
    if (!scratchLayer)
        return;
    // Each master is both placed in the scratch layer and noted by its identifier, so that the
    // lookup in resolveDeferredPortfolio can find it.
    for (const GraphicPtr &master : masters) {
        scratchLayer->insertGraphicRaw(master, scratchLayer->graphicCount());
        scratchSymbols->noteUniqueID(master.get());
    }
    {
        // The inner block limits the quiet to the resolving; adding the masters to the real canvas
        // below happens outside it.
        NotificationsOff quiet(masters);
        context.resolveDeferredPortfolio(scratch);
    }
    // The masters leave the scratch layer before they enter the destination and before the scratch
    // document is destroyed. Taking the last one each time keeps the remaining indexes valid, and
    // the masters list keeps the graphics alive meanwhile.
    while (scratchLayer->graphicCount() > 0)
        scratchLayer->removeGraphicRaw(scratchLayer->graphicCount() - 1);

    VTModel *symbols = portfolio.makeReferenceGraphicsModel();
    const QUuid source = QUuid::fromString(plist.dictionaryValue(PasteboardKeys::DocumentSettings).stringValue(PasteboardKeys::DocumentUUIDKey));
    // Masters are included beside the pasted graphics because a master can itself be an instance
    // of another carried master.
    GraphicList linked = withMembers(made);
    linked.insert(linked.end(), masters.begin(), masters.end());
    for (size_t i = 0; i < masters.size(); ++i) {
        const GraphicPtr &master = masters[i];
        const GraphicPtr existing = source.isNull() ? nullptr : adoptedMaster(portfolio.UUID(), source, sourceIDs[i], *symbols);
        // First arrival of this master: its old identifier belongs to the other document and is
        // wiped before it joins the symbols canvas. The instances already refer to this very
        // object after the resolving above, so no link has to change. It is remembered only if the
        // source document is known, since otherwise a later paste could not recognise it.
        if (!existing) {
            master->wipeUniqueID();
            symbols->addGraphic(master);
            if (!source.isNull())
                adoptedMasters().push_back({portfolio.UUID(), source, sourceIDs[i], master});
            continue;
        }
        // The destination already has this master from an earlier paste. Links to the copy just
        // read are moved to the existing one, and the copy is not added to the document. For
        // example, pasting an instance of master 7 twice from one document leaves a single master
        // 7 in the destination.
        for (const GraphicPtr &graphic : linked)
            if (graphic->referenceGraphic() == master)
                graphic->setReferenceGraphic(existing);
    }
}

void logWarnings(const PropertyListImportContext &context, const char *operation)
{
    if (!context.warnings().isEmpty())
        qWarning().noquote() << QStringLiteral("%1: %2").arg(QString::fromLatin1(operation), context.errors());
}

// The layer made from the list that a graphics-list entry names, or none.
VTLayerPtr copiedLayerOf(const Plist &entry, const PropertyListImportContext &context)
{
    // Gives none when the entry has no integer index; the callers then fall back to another layer
    // or leave the graphic without one.
    const Plist &index = entry.toDictionary().value(PlistKeys::LayerIndex);
    return index.isInteger() ? context.layerFromIdentifier(index.toInteger(), false) : nullptr;
}

} // namespace

namespace PasteboardDetail {

// Has to run before the graphics are made, since they find their images through the context by
// identifier. Only too many images make it fail; a single bad image costs a warning and the rest
// are still read.
bool registerImages(const PlistArray &list, PropertyListImportContext &context, VTPortfolio *portfolio, Error *error)
{
    if (!checkCount(list, ImageListCoding::maximumImages, "images", error))
        return false;
    const ImageListCoder *coder = ImageListCoding::coder();
    // With no image coder available no image is registered, but the paste itself still goes on.
    if (!coder)
        return true;
    for (const Plist &entry : list) {
        const PlistDictionary &dict = entry.toDictionary();
        const qint64 identifier = dict.integerValue(PlistKeys::ImageReferenceID);
        if (identifier <= 0 || identifier > ImageListCoding::maximumImages) {
            context.addWarning(tr("An image without a valid identifier was skipped."));
            continue;
        }
        auto image = coder->decode(dict, {}, context);
        if (!image) {
            context.addWarning(tr("An image could not be read."));
            continue;
        }
        // The reference that the portfolio answers replaces the decoded one, so the graphics made
        // later use the image as the portfolio holds it.
        if (portfolio)
            image = portfolio->addImageFromReference(image);
        context.setImageReference(int(identifier), image);
    }
    return true;
}

// All or nothing: the graphics are gathered in a local list and handed over only at the end, so a
// refusal leaves the caller's list as it was. The result has exactly one graphic per entry in the
// same order, and unloadFromPropertyList relies on this when it pairs made[i] with list[i].
bool makeGraphics(const PlistArray &list, PropertyListImportContext &context, GraphicList *graphics, Error *error)
{
    GraphicList made;
    made.reserve(list.size());
    for (const Plist &entry : list) {
        if (!entry.isDictionary())
            return refuse(error, PasteboardErrors::Unreadable, tr("An entry of the list of graphics is not a graphic."));
        Error problem;
        GraphicPtr graphic = GraphicCoding::graphicWithPropertyListRepresentation(entry.toDictionary(), context, true,
                                                                                &problem);
        if (!graphic) {
            Error refusal(PasteboardErrors::Domain, PasteboardErrors::UnknownContent,
                          tr("The clipboard contents could not be pasted."),
                          tr("A graphic of the list could not be read."));
            // The reader's own reason is attached beneath the general message, so the cause is not
            // lost.
            if (!problem.isNull())
                refusal.setUnderlyingError(problem);
            return setError(error, refusal);
        }
        made.push_back(std::move(graphic));
    }
    *graphics = std::move(made);
    return true;
}

// Runs after all graphics are made and before they are placed in a canvas. Links are resolved
// first and identifiers wiped last: the lookup needs the copied identifiers, which could clash
// with those of the destination if they were kept.
void restoreConnectionsAndWipeIDs(const GraphicList &graphics, PropertyListImportContext &context)
{
    // Lines name the graphics they are glued to by identifier. The identifiers are those of the
    // copied canvas, so they are looked up among the pasted graphics alone: a scratch canvas
    // knows just them, and nothing is posted or registered for undo while it works.
    VTModel scratch;
    auto layer = std::make_shared<VTLayer>(nullptr);
    for (const GraphicPtr &graphic : graphics) {
        layer->insertGraphicRaw(graphic, layer->graphicCount());
        scratch.noteUniqueID(graphic.get());
        // Members are noted as well, because a line may be glued to a graphic inside a group. They
        // are not inserted separately, as they already belong to their group.
        if (auto *group = dynamic_cast<Group *>(graphic.get()))
            for (const GraphicPtr &member : group->allGraphics())
                scratch.noteUniqueID(member.get());
    }
    context.resolveDeferred(scratch);
    // The graphics are taken out again, from the end so that indexes stay valid, and are then free
    // to go into their real layer.
    while (layer->graphicCount() > 0)
        layer->removeGraphicRaw(layer->graphicCount() - 1);
    for (const GraphicPtr &graphic : graphics)
        graphic->wipeUniqueID();
}

} // namespace PasteboardDetail

// Looks at the offered format names first and parses the data only if one of them matches. It
// merely answers a question, so no error is collected: a list that is unreadable or empty counts
// as not held.
bool PasteboardHelper::holdsListUnder(const QMimeData &data, const QStringList &types)
{
    if (std::none_of(types.begin(), types.end(), [&data](const QString &type) { return data.hasFormat(type); }))
        return false;
    const auto plist = readPropertyList(data, types, nullptr);
    return plist && plist->count() > 0;
}

bool PasteboardHelper::holdsModels(const QMimeData &data)
{
    return holdsListUnder(data, {PasteboardTypes::ModelPasteboardType, PasteboardTypes::PreUTIModelPasteboardType});
}

bool PasteboardHelper::holdsLayers(const QMimeData &data)
{
    return holdsListUnder(data, {PasteboardTypes::LayerPasteboardType, PasteboardTypes::PreUTILayerPasteboardType});
}

// Graphics are recognised by format name alone, while models and layers are parsed to see that
// they hold something. A true answer therefore does not promise that the paste will succeed.
bool PasteboardHelper::holdsPastableGraphics(const QMimeData *data)
{
    if (!data)
        return false;
    const QStringList graphicsTypes = graphicsTypesInReadingOrder();
    return std::any_of(graphicsTypes.begin(), graphicsTypes.end(), [data](const QString &type) { return data->hasFormat(type); })
           || holdsModels(*data) || holdsLayers(*data) || data->hasFormat(PasteboardTypes::GuidesPasteboardType)
           || data->hasUrls() || data->hasImage() || data->hasText() || data->hasHtml()
           || data->hasFormat(QStringLiteral("text/rtf"));
}

// Tries the sources in turn: the ready-made image, then each "image/" format, then the first page
// of a PDF. A candidate that is too large or does not decode is skipped in favour of the next one,
// and a null image comes back when none works.
QImage PasteboardHelper::newImageFromPasteboard(const QMimeData &data)
{
    if (data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        if (!image.isNull())
            return image;
    }
    for (const QString &format : data.formats()) {
        if (!format.startsWith(QLatin1String("image/")))
            continue;
        QByteArray bytes = data.data(format);
        if (bytes.size() > MaximumDataSize)
            continue;
        QBuffer buffer(&bytes);
        // The reader can tell the size before it decodes the pixels. The limit is 2^28: 16384 by
        // 16384 is exactly that and passes, 20000 by 20000 is 400 million and is skipped. The
        // product is taken in 64 bits because 50000 by 50000 would overflow an int.
        QImageReader reader(&buffer);
        // Pictures that would decode to more than 256 megapixels are refused unread.
        if (reader.size().isValid() && qint64(reader.size().width()) * reader.size().height() > (qint64(1) << 28))
            continue;
        const QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    return imageFromPDF(data.data(PasteboardTypes::PDF));
}

QImage PasteboardHelper::imageFromPDF(const QByteArray &pdf)
{
    if (pdf.isEmpty() || pdf.size() > MaximumDataSize)
        return {};
    return PDFPages::firstPage({QString(), pdf}, [](const QSizeF &size) {
        // The first page at its own size; pages that would give more than 256 megapixels are refused.
        return size.width() > 0 && size.height() > 0 && size.width() * size.height() <= double(qint64(1) << 28) ? 1.0 : 0.0;
    });
}

// Makes graphics that lie in no canvas; the destination supplies only its styles, its images and
// the scale to convert to. An empty result can mean failure or simply an empty list, so a caller
// that cares has to look at the error.
GraphicList PasteboardHelper::pasteboardGraphics(const QMimeData &data, const VTModel *destination, Error *error)
{
    auto plist = readPropertyList(data, graphicsTypesInReadingOrder(), error);
    if (!plist)
        return {};
    if (!plist->isDictionary()) {
        refuse(error, PasteboardErrors::Unreadable, tr("The clipboard's graphics are not a list of graphics."));
        return {};
    }
    const PlistDictionary &dict = plist->toDictionary();
    if (!checkGraphicsEnvelope(dict, error))
        return {};
    PropertyListImportContext context(dict, GraphDocument::currentDocumentVersion);
    // Without a destination there is no portfolio: styles get no shared context and the images
    // stay as decoded.
    VTPortfolio *portfolio = destination ? destination->portfolio() : nullptr;
    context.setStyleContext(portfolio ? &portfolio->styleContext() : nullptr);
    context.beginModelImport(dict, nullptr);
    if (!registerImages(dict.arrayValue(PlistKeys::ImageList), context, portfolio, error))
        return {};
    GraphicList made;
    if (!makeGraphics(dict.arrayValue(PlistKeys::GraphicsList), context, &made, error))
        return {};
    const auto adjustment = scaleAdjustment(dict, destination);
    if (adjustment)
        for (const GraphicPtr &graphic : made)
            adjustment->apply(*graphic);
    restoreConnectionsAndWipeIDs(made, context);
    context.finishModelImport();
    logWarnings(context, "pasteboardGraphics");
    // The result runs opposite to the stored list: entries A, B, C come back as C, B, A. copiesFor
    // depends on this and turns them round again.
    GraphicList reversed(made.rbegin(), made.rend());
    return reversed;
}

bool PasteboardHelper::unloadFromPasteboard(const QMimeData &data, GraphDocument *document, VTModel *model,
                                            UnloadOptions options, Error *error)
{
    auto plist = readPropertyList(data, graphicsTypesInReadingOrder(), error);
    if (!plist)
        return false;
    if (!plist->isDictionary())
        return refuse(error, PasteboardErrors::Unreadable, tr("The clipboard's graphics are not a list of graphics."));
    // A paste from the clipboard into a canvas uses the canvas's own layers, whatever the caller
    // asked for. The options are passed by value, so the caller's copy is unchanged; only a direct
    // call of unloadFromPropertyList can force the import of layers.
    options.forceLayerImport = false;
    return unloadFromPropertyList(plist->toDictionary(), document, model, options, error);
}

bool PasteboardHelper::unloadFromPasteboard(const QMimeData &data, VTModel *model, UnloadOptions options, Error *error)
{
    // The document is found through the canvas and stays null when the canvas has no portfolio or
    // the portfolio no document.
    GraphDocument *document = model && model->portfolio() ? model->portfolio()->document() : nullptr;
    return unloadFromPasteboard(data, document, model, options, error);
}

// Does the work behind the paste calls. Without a canvas the graphics go into layers made from the
// list. Each refusal comes before the graphics are placed, so a false result leaves the canvas as
// it was, though images read by then may already be in the portfolio. After the graphics are made
// nothing returns false: later problems become warnings or skipped entries.
bool PasteboardHelper::unloadFromPropertyList(const PlistDictionary &plist, GraphDocument *document, VTModel *model,
                                              UnloadOptions options, Error *error)
{
    VTPortfolio *portfolio = model ? model->portfolio() : (document ? document->portfolio() : nullptr);
    // Images and masters go into the portfolio while graphics go into the canvas, so the two must
    // belong together.
    if (model && document && model->portfolio() != document->portfolio())
        return refuse(error, PasteboardErrors::WrongDocument, tr("The canvas does not belong to the document."));
    if (!checkGraphicsEnvelope(plist, error))
        return false;

    // 1-2: the context and the images.
    PropertyListImportContext context(plist, GraphDocument::currentDocumentVersion);
    context.setStyleContext(portfolio ? &portfolio->styleContext() : nullptr);
    if (!registerImages(plist.arrayValue(PlistKeys::ImageList), context, portfolio, error))
        return false;

    // 3-4: the list's own layers.
    std::vector<VTLayerPtr> copiedLayers;
    const PlistArray &layerList = plist.arrayValue(PlistKeys::Layers);
    // With a canvas and no forced import the list's layers are not read at all, and indexes then
    // refer to the layers of the canvas.
    const bool makeLayers = (!model && !layerList.empty()) || options.forceLayerImport;
    if (makeLayers)
        for (const Plist &entry : layerList) {
            // A bad entry refuses the paste instead of being skipped, because graphics name their
            // layer by position: leaving out layer 1 would send the graphics of layer 2 to the
            // wrong one.
            if (!entry.isDictionary())
                return refuse(error, PasteboardErrors::Unreadable, tr("An entry of the list of layers is not a layer."));
            copiedLayers.push_back(LayerCoding::layerWithPropertyList(entry.toDictionary(), context));
        }

    // 5-7: the graphics, made, scaled, unlocked and given their layer, which they name by its
    // index among the list's layers when those were made, else among the canvas's.
    context.beginModelImport(plist, model);
    if (makeLayers)
        context.setLayersByIndex(copiedLayers, false);
    else if (model)
        context.setLayersByIndex(model->layers(), false);
    const PlistArray &list = plist.arrayValue(PlistKeys::GraphicsList);
    GraphicList made;
    if (!makeGraphics(list, context, &made, error))
        return false;
    const auto adjustment = scaleAdjustment(plist, model);
    const bool sameDocument = fromSameDocument(plist, document);
    std::vector<int> layerIndexes(made.size(), -1);
    {
        NotificationsOff quiet(made);
        for (size_t i = 0; i < made.size(); ++i) {
            Graphic &graphic = *made[i];
            if (adjustment)
                adjustment->apply(graphic);
            graphic.setIsLocked(false);
            if (model && options.preserveLayerInformation) {
                // The stored index is used only if the list comes from this document and the
                // canvas has such a layer. Otherwise the graphic goes to the active layer, or to
                // layer 0 when none is active. For example, index 3 pasted into a canvas with two
                // layers falls back to the active layer.
                const Plist &index = list[i].toDictionary().value(PlistKeys::LayerIndex);
                const qint64 wanted = index.isInteger() ? index.toInteger() : -1;
                VTLayer *active = model->activeLayer();
                const int fallback = active ? std::max(0, active->layerIndex()) : 0;
                layerIndexes[i] = (sameDocument && context.layerFromIdentifier(wanted, false)) ? int(wanted) : fallback;
            }
        }
        // 8: links among the pasted graphics, then new identifiers.
        restoreConnectionsAndWipeIDs(made, context);
    }
    // Instances (and masters copied as instances) find their masters in the document they came
    // from; pasted elsewhere, among the masters the list carries.
    if (sameDocument && portfolio)
        context.resolveDeferredPortfolio(*portfolio);
    else if (portfolio && document)
        adoptCarriedMasters(plist, context, *portfolio, made);

    if (makeLayers && model) {
        // Layers made from the list go in at the active layer's place, named uniquely.
        VTLayer *active = model->activeLayer();
        const int at = active ? std::max(0, active->layerIndex()) : 0;
        // Goes backwards because each layer is inserted at the same index and pushes the earlier
        // ones up. With at = 2 and copied layers A and B, B goes in first and then A, which leaves
        // A at 2 and B at 3.
        for (auto it = copiedLayers.rbegin(); it != copiedLayers.rend(); ++it) {
            (*it)->setName(model->uniqueNameForLayer((*it)->name()));
            model->insertLayer(*it, at);
        }
    }

    // 9-10: placing.
    m_graphics.insert(m_graphics.end(), made.begin(), made.end());
    // By now m_graphics has been extended with all pasted graphics, including any that find no
    // layer below. It accumulates over several calls, while the resolution, the background and the
    // copied layers are replaced.
    if (model) {
        if (makeLayers) {
            // Inserted one at a time, since each graphic may name a different copied layer. One
            // that names none goes to the layer where the canvas adds graphics.
            for (size_t i = 0; i < made.size(); ++i) {
                const VTLayerPtr copied = copiedLayerOf(list[i], context);
                model->insertGraphics({made[i]}, made.size(), copied ? copied.get() : model->layerToAddGraphics());
            }
        } else if (options.preserveLayerInformation) {
            // Grouping gives each layer its graphics in a single call and in list order; the map
            // visits the layers from the lowest index up.
            std::map<int, GraphicList> byLayer;
            for (size_t i = 0; i < made.size(); ++i)
                byLayer[layerIndexes[i]].push_back(made[i]);
            for (const auto &[index, graphics] : byLayer) {
                VTLayer *layer = model->layerAtIndex(index);
                // Graphics meant for a hidden or locked layer stay out of the canvas.
                if (layer && layer->isVisibleAndUnlocked())
                    model->addGraphics(graphics, layer);
            }
        } else if (VTLayer *layer = model->layerToAddGraphics()) {
            model->addGraphics(made, layer);
        }
    } else if (!copiedLayers.empty()) {
        // There is no canvas, so graphics go straight into the copied layers. One that names no
        // layer remains reachable only through m_graphics.
        for (size_t i = 0; i < made.size(); ++i)
            if (const VTLayerPtr copied = copiedLayerOf(list[i], context))
                copied->insertGraphicRaw(made[i], copied->graphicCount());
    }
    if (makeLayers)
        m_copiedLayers = copiedLayers;

    // 11: resolution and background of the copy.
    m_pixelsPerPoint = plist.value(PasteboardKeys::ZoomLevel).toReal(1.0);
    // A zoom level that is missing, zero, negative or not finite counts as 1, so users of the
    // value can divide by it.
    if (!std::isfinite(m_pixelsPerPoint) || m_pixelsPerPoint <= 0)
        m_pixelsPerPoint = 1.0;
    const auto color = StyleCoding::colorFromPlist(plist.value(PasteboardKeys::Color));
    m_backgroundColor = color ? color->toQColor() : QColor();

    // 13: the copied document's shape, for documents made only to render the clipboard.
    const PlistDictionary &settings = plist.dictionaryValue(PasteboardKeys::DocumentSettings);
    if (options.useDocumentInformation && !settings.isEmpty() && portfolio) {
        // Starts at 2 and stops before the count: a count of 5 adds three canvases, for n = 2, 3
        // and 4, and a count of 2 or less adds none. The upper bound limits the loop to
        // MaximumAddedCanvases additions, however large the stored count is.
        const qint64 count = settings.integerValue(PasteboardKeys::ModelCount, 0);
        for (qint64 n = 2; n < std::min(count, MaximumAddedCanvases + 2); ++n)
            portfolio->addModel();
        // A canvas that is not yet in the portfolio takes the place it had in the copied document,
        // clamped to the canvases present: index 4 among three canvases becomes 3, the end. The
        // lock succeeds only for a canvas owned by a shared pointer; any other is not inserted.
        if (model && portfolio->indexOfModel(model) < 0) {
            const qint64 index = settings.integerValue(PasteboardKeys::ModelIndex, 0);
            if (VTModelPtr shared = model->weak_from_this().lock())
                portfolio->insertModel(shared, int(std::clamp<qint64>(index, 0, qint64(portfolio->models().size()))));
        }
        if (model && settings.value(PlistKeys::SheetTitle).isString())
            model->internalSetSheetTitle(settings.stringValue(PlistKeys::SheetTitle));
    }

    // 14: shared layers the graphics came from.
    if (model && portfolio) {
        const PlistArray titles = plist.arrayValue(PlistKeys::CombinedLayers);
        VTLayer *active = model->activeLayer();
        // Position of the active layer in the order that mixes own and shared layers; the shared
        // layers below are placed relative to it.
        const int activeIndex = active ? std::max(0, model->layerIndexInCombinedLayers(active)) : 0;
        for (const Plist &entry : plist.arrayValue(PasteboardKeys::MasterSheets)) {
            if (!entry.isDictionary())
                continue;
            const qint64 uniqueID = entry.toDictionary().integerValue(PasteboardKeys::UniqueID);
            VTModel *master = nullptr;
            // Identifiers are compared only within the same document, because an equal number in
            // another document means a different canvas. A list from elsewhere therefore always
            // brings its own shared canvases.
            for (const VTModelPtr &candidate : portfolio->masterModels())
                if (sameDocument && candidate->uniqueID() == uniqueID)
                    master = candidate.get();
            if (!master) {
                auto made = std::make_shared<VTModel>();
                made->setPortfolio(portfolio);
                made->setIsMasterModel(true);
                // The shared canvas is read in a context of its own, apart from the one used for
                // the pasted graphics. If it cannot be read it is skipped and the rest of the
                // paste stands.
                PropertyListImportContext sheetContext(entry.toDictionary(), GraphDocument::currentDocumentVersion);
                Error problem;
                if (!ModelCoding::loadPropertyListRepresentation(*made, entry.toDictionary(), sheetContext, &problem))
                    continue;
                // Set after loading, so that the new identifier replaces any that came with the
                // copied data and stays unique in this portfolio.
                made->setUniqueID(portfolio->nextModelID());
                portfolio->insertMasterModel(made, int(portfolio->masterModels().size()));
                // A bare pointer is enough here because the portfolio has just been given the
                // canvas; the local shared pointer ends with this block.
                master = made.get();
            }
            // Without a matching title the shared canvas goes in at the active layer's position.
            // With activeIndex 2 and its title second in the list (t = 1) it goes to 3. If a title
            // occurs more than once, the last match counts.
            int at = activeIndex;
            for (size_t t = 0; t < titles.size(); ++t)
                if (titles[t].toString() == master->sheetTitle())
                    at = activeIndex + int(t);
            model->addMasterModel(*master, at);
        }
    }
    context.finishModelImport();
    logWarnings(context, "unloadFromPropertyList");
    return true;
}

// Copies by writing the graphics to a property list and reading it back, so they go through the
// same steps as a paste without touching the clipboard. Nothing to copy, or no canvas to copy
// into, counts as success. The canvas of the last graphic stands as the source for the whole list,
// so the graphics should share one canvas.
bool PasteboardHelper::copyGraphics(const GraphicList &graphics, VTModel *model, bool resetInheritance, Error *error)
{
    if (graphics.empty() || !model)
        return true;
    const PlistDictionary plist =
        propertyListDictionaryForGraphics(graphics, graphics.back()->model(), QColor(), 1.0, resetInheritance, false);
    GraphDocument *document = model->portfolio() ? model->portfolio()->document() : nullptr;
    return unloadFromPropertyList(plist, document, model, UnloadOptions {}, error);
}

// Copies graphics from several canvases and answers them in the order given. A graphic without a
// canvas is returned itself and not copied, so the result can share objects with the input. The
// entries must not be null.
GraphicList PasteboardHelper::copiesFor(const GraphicList &graphics, VTModel &destination)
{
    GraphicList copies(graphics.size());
    // Remembers the positions for each source canvas. For graphics a1, b1, a2 from canvases A and
    // B, A holds 0 and 2 and B holds 1, so the copies can be put back in their places whatever
    // order the map visits the canvases in.
    std::map<VTModel *, std::vector<size_t>> bySource;
    for (size_t i = 0; i < graphics.size(); ++i) {
        if (!graphics[i]->model())
            copies[i] = graphics[i];
        else
            bySource[graphics[i]->model()].push_back(i);
    }
    for (const auto &[source, positions] : bySource) {
        GraphicList originals;
        for (size_t i : positions)
            originals.push_back(graphics[i]);
        GraphicList made;
        // Within one portfolio the graphics are duplicated directly. Across portfolios they take
        // the route of a paste, through a local QMimeData and not the system clipboard, which also
        // converts the scale and registers the images with the destination.
        if (source->portfolio() == destination.portfolio()) {
            made = DuplicationContext(source, false).duplicateGraphics(originals);
        } else {
            QMimeData data;
            PasteboardHelper().loadGraphics(originals, source, QColor(), 1.0, data);
            made = PasteboardHelper().pasteboardGraphics(data, &destination);
            // Undoes the reversal in pasteboardGraphics, so that made[k] belongs to originals[k].
            std::reverse(made.begin(), made.end());
        }
        for (size_t k = 0; k < positions.size() && k < made.size(); ++k)
            copies[positions[k]] = made[k];
    }
    // Places left empty by a failed copy are dropped, so the result can be shorter than the input
    // and its positions then no longer match.
    std::erase(copies, nullptr);
    return copies;
}
