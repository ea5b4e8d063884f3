/*
 * Turns graphics, canvases, layers and guides into property lists, stores them as binary data
 * under named clipboard formats, and reads back the first format that parses. A writer passes one
 * export context through all its encoding steps; the context gathers layers, masters and images
 * along the way, so the image list is taken from it last. The load methods call the property list
 * builders, serialise the result and set it on the QMimeData. Reading tries formats in order of
 * preference and reports an error only when none of them can be used. The scale provider is shared
 * by all instances, while the builders keep their state in locals.
 */
#include "PasteboardHelper.h"

#include <TavloShapes/Scale/VTScale.h>

#include "PasteboardHelper_p.h"
#include "PasteboardMimeData.h"

#include <TavloUI/Rendering/LazyImageData.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/FileFormat/CanvasThemeCoding.h>
#include <TavloShapes/FileFormat/GeometryCoding.h>
#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/ImageListCoding.h>
#include <TavloShapes/FileFormat/LayerCoding.h>
#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PlistKeys.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/FileFormat/ShapedGraphicCoding.h>
#include <TavloShapes/FileFormat/StyleCoding.h>
#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Plist.h>

#include <QtCore/QMimeData>
#include <QtCore/QUuid>

#include <algorithm>

namespace {

// Function-local static, so it is built on first use and shared by setScaleProvider() and
// scaleSettings() regardless of the order in which translation units are initialised.
PasteboardHelper::ScaleProvider &scaleProvider()
{
    static PasteboardHelper::ScaleProvider provider;
    return provider;
}

// Document identifiers are written through here wherever they occur, so that the same document
// gives the same text in the graphics, canvas and layer lists and can be compared as a string.
QString uuidString(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

// Must stay the same format that readPropertyList() asks for, since the reader does not try
// others.
QByteArray binary(const Plist &plist)
{
    return PlistIO::write(plist, PlistIO::Format::Binary);
}

} // namespace

namespace PasteboardDetail {

// The limit is inclusive: with a maximum of 10, a list of 10 passes, while one of 12 is refused
// with "It holds 12 ...; at most 10 can be pasted." The noun in `what` is translated separately
// before it goes into the sentence.
bool checkCount(const PlistArray &list, qsizetype maximum, const char *what, Error *error)
{
    if (qsizetype(list.size()) <= maximum)
        return true;
    return setError(error, Error(PasteboardErrors::Domain, PasteboardErrors::TooLarge,
                                 tr("The clipboard contents could not be pasted."),
                                 tr("It holds %1 %2; at most %3 can be pasted.")
                                     .arg(qsizetype(list.size()))
                                     .arg(tr(what))
                                     .arg(maximum)));
}

// Call this only after everything else has been encoded with `context`, because it lists just the
// images the context has gathered so far. Without a registered coder the result is empty, and
// callers then leave the image list key out altogether.
PlistArray imageList(PropertyListExportContext &context)
{
    PlistArray images;
    const ImageListCoder *coder = ImageListCoding::coder();
    if (!coder)
        return images;
    int identifier = 0;
    for (const auto &image : context.imageReferences()) {
        PlistDictionary entry = coder->encode(*image, context);
        // Identifiers follow the order of imageReferences() and begin at 1: the counter is raised
        // before use, so the first image gets 1 and the second 2.
        entry.insert(PlistKeys::ImageReferenceID, ++identifier);
        images.emplace_back(std::move(entry));
    }
    return images;
}

} // namespace PasteboardDetail

PasteboardHelper::PasteboardHelper() = default;
PasteboardHelper::~PasteboardHelper() = default;

void PasteboardHelper::setScaleProvider(ScaleProvider provider)
{
    // Replaces the provider for all helpers at once; an empty function brings back the fallback in
    // scaleSettings().
    scaleProvider() = std::move(provider);
}

// A provider's answer is final: if it returns nothing, the canvas counts as having no scale and
// the graphics list carries neither scale nor origin. The model's own values are used only when no
// provider is set.
std::optional<CanvasScaleSettings> PasteboardHelper::scaleSettings(const VTModel &model)
{
    const ScaleProvider &provider = scaleProvider();
    if (provider)
        return provider(model);
    return CanvasScaleSettings {model.displayScale()->scaleString(), model.rulerOrigin(), model.keepGraphicsToScale()};
}

// Property lists ---------------------------------------------------------------------------------

PlistDictionary PasteboardHelper::propertyListForGraphics(const GraphicList &graphics, const VTModel *model,
                                                          bool resetInheritance, bool replaceBookmark) const
{
    // The returned identifier is dropped; the call is made for its effect on the graphic, and the
    // whole list is gone through before the first entry is encoded.
    for (const GraphicPtr &graphic : graphics)
        graphic->getUID();

    PropertyListExportContext context(model, true, true);
    context.setResetInheritance(resetInheritance);
    // Copying masters from the reference-objects canvas gives instances of them where they land.
    context.setInstancesFromReferences(replaceBookmark && model && model->isReferenceGraphicsModel());
    PlistArray list;
    for (const GraphicPtr &graphic : graphics) {
        PlistDictionary entry = GraphicCoding::propertyListRepresentation(*graphic, context);
        // Instances carry the masters they show, so that the copy keeps its look elsewhere.
        const GraphicPtr reference = graphic->referenceGraphic();
        // A graphic with a master contributes the master's exportable references, one without
        // contributes its own. They are only registered with the context here and written out
        // after the loop.
        for (const GraphicPtr &needed : reference ? reference->exportableReferences() : graphic->exportableReferences())
            context.addReferenceGraphic(needed);
        // Tests whether there is an identifier, not its value, so a layer numbered 0 is still
        // written. A graphic whose layer the context does not know gets no layer index.
        if (const std::optional<int> layer = context.identifierForLayer(graphic->layer()))
            entry.insert(PlistKeys::LayerIndex, *layer);
        list.emplace_back(std::move(entry));
    }

    PlistDictionary plist;
    plist.insert(PlistKeys::GraphicsList, std::move(list));
    // The custom shapes the graphics use go with them: where they land, a shape of the same name
    // may have another outline.
    if (PlistArray shapes = ShapedGraphicCoding::exportShapesForGraphics(graphics); !shapes.empty())
        plist.insert(PlistKeys::ExportShapes, std::move(shapes));
    // Has to follow the loop, which is what tells the context about the graphics and their layers.
    context.finishModelExport(plist);
    if (model) {
        // Scale and origin are written as a pair or not at all, so a reader that finds one can
        // expect the other.
        if (auto scale = scaleSettings(*model)) {
            plist.insert(PasteboardKeys::Scale, scale->scaleString);
            plist.insert(PasteboardKeys::Origin, GeometryCoding::stringFromPoint(scale->rulerOrigin));
        }
    }
    // Masters are left out when the entries themselves are exported as instances of them.
    // Otherwise they are encoded with the same context, without a layer index, and before the
    // image list is taken so that images they add to the context are included.
    if (!context.instancesFromReferences() && !context.referenceGraphics().empty()) {
        PlistArray references;
        for (const GraphicPtr &master : context.referenceGraphics())
            references.emplace_back(GraphicCoding::propertyListRepresentation(*master, context));
        plist.insert(PasteboardKeys::ReferenceGraphics, std::move(references));
    }
    PlistArray images = PasteboardDetail::imageList(context);
    if (!images.empty())
        plist.insert(PlistKeys::ImageList, std::move(images));
    return plist;
}

// Without a portfolio only the title can be given, and without a model only the document's
// identifier and canvas count.
PlistDictionary PasteboardHelper::pasteboardDictionary(const GraphDocument &document, const VTModel *model)
{
    PlistDictionary settings;
    const VTPortfolio *portfolio = document.portfolio();
    if (portfolio) {
        settings.insert(PasteboardKeys::DocumentUUIDKey, uuidString(portfolio->UUID()));
        settings.insert(PasteboardKeys::ModelCount, qint64(portfolio->models().size()));
        if (model)
            settings.insert(PasteboardKeys::ModelIndex, portfolio->indexOfModel(model));
    }
    if (model)
        settings.insert(PlistKeys::SheetTitle, model->sheetTitle());
    return settings;
}

// Wraps the plain graphics list with what belongs to the view and document it came from. The zoom
// level is written as passed, even when it is zero or negative.
PlistDictionary PasteboardHelper::propertyListDictionaryForGraphics(const GraphicList &graphics, const VTModel *model,
                                                                    const QColor &backgroundColor,
                                                                    double pixelsPerPoint, bool resetInheritance,
                                                                    bool replaceBookmark) const
{
    PlistDictionary plist = propertyListForGraphics(graphics, model, resetInheritance, replaceBookmark);
    // The colour key is absent both for an invalid colour and for one that VTColor cannot convert.
    if (backgroundColor.isValid())
        if (auto color = VTColor::fromQColor(backgroundColor))
            plist.insert(PasteboardKeys::Color, StyleCoding::toPlist(*color));
    plist.insert(PasteboardKeys::ZoomLevel, pixelsPerPoint);
    // Each link is tested before the next is followed, because pasteboardDictionary() takes the
    // document by reference and needs a real one.
    if (model && model->portfolio() && model->portfolio()->document())
        plist.insert(PasteboardKeys::DocumentSettings, pasteboardDictionary(*model->portfolio()->document(), model));
    return plist;
}

PlistDictionary PasteboardHelper::propertyListForModels(const std::vector<const VTModel *> &models) const
{
    PlistDictionary plist;
    if (models.empty())
        return plist;
    // The first canvas stands for them all: the context, document identifier and shared theme come
    // from its portfolio, so the canvases must belong to one document and the first must not be
    // null.
    VTPortfolio *portfolio = models.front()->portfolio();
    PropertyListExportContext context(portfolio);
    PlistArray list;
    for (const VTModel *model : models)
        list.emplace_back(ModelCoding::propertyListRepresentation(*model, context));
    plist.insert(PlistKeys::Sheets, std::move(list));
    // The document is named by its path, compared as text by readers (no file system access).
    if (portfolio && portfolio->document() && !portfolio->document()->fileURL().isEmpty())
        plist.insert(PasteboardKeys::DocumentBookmark, portfolio->document()->fileURL());
    if (portfolio) {
        plist.insert(PasteboardKeys::DocumentUUIDKey, uuidString(portfolio->UUID()));
        // Canvases following the shared theme need it to keep their look in another document.
        CanvasThemeCoding::encodeSharedTheme(*portfolio, plist, context);
    }
    // Last, so that images of the theme's style graphics are listed too.
    PlistArray images = PasteboardDetail::imageList(context);
    if (!images.empty())
        plist.insert(PlistKeys::ImageList, std::move(images));
    return plist;
}

PlistDictionary PasteboardHelper::propertyListForLayers(const std::vector<const VTLayer *> &layers) const
{
    PlistDictionary plist;
    if (layers.empty())
        return plist;
    // As with canvases, the first layer decides the document. A layer that is on no canvas gives a
    // context without a portfolio and a list without a document identifier.
    const VTModel *first = layers.front()->model();
    PropertyListExportContext context(first ? first->portfolio() : nullptr);
    // Layers are only announced here; the dictionary is filled by finishLayerExport(), which
    // therefore has to come after the last of them and before the image list.
    for (const VTLayer *layer : layers)
        context.beginLayerExport(layer);
    context.finishLayerExport(plist);
    if (first && first->portfolio())
        plist.insert(PasteboardKeys::DocumentUUIDKey, uuidString(first->portfolio()->UUID()));
    PlistArray images = PasteboardDetail::imageList(context);
    if (!images.empty())
        plist.insert(PlistKeys::ImageList, std::move(images));
    return plist;
}

// Null guides are skipped, so the list can be shorter than the input: a guide, a null and a guide
// give two entries. The root is an array, unlike the dictionaries of the other formats.
PlistArray PasteboardHelper::propertyListForGuides(const std::vector<std::shared_ptr<VTManualGuide>> &guides) const
{
    PlistArray list;
    for (const auto &guide : guides)
        if (guide)
            list.emplace_back(guide->propertyListRepresentation());
    return list;
}

// Onto clipboard data -------------------------------------------------------------------------------

void PasteboardHelper::loadGraphics(const GraphicList &graphics, const QColor &backgroundColor, double pixelsPerPoint,
                                    QMimeData &data, bool replaceBookmark) const
{
    // Scale, layers and document settings are taken from the first graphic's canvas, even if later
    // graphics are on another one. An empty list has no source canvas.
    loadGraphics(graphics, graphics.empty() ? nullptr : graphics.front()->model(), backgroundColor, pixelsPerPoint,
                 data, replaceBookmark);
}

void PasteboardHelper::loadGraphics(const GraphicList &graphics, const VTModel *model, const QColor &backgroundColor,
                                    double pixelsPerPoint, QMimeData &data, bool replaceBookmark) const
{
    // Encoded once, and the same bytes go under both formats, so a reader gets the same graphics
    // whichever of the two it picks.
    const QByteArray bytes =
        binary(propertyListDictionaryForGraphics(graphics, model, backgroundColor, pixelsPerPoint, false, replaceBookmark));
    data.setData(PasteboardTypes::GraphicsPasteboardType, bytes);
    data.setData(PasteboardTypes::v7GraphicsPasteboardType, bytes);
}

void PasteboardHelper::addImageTypes(QMimeData &data, const GraphicList &graphics, const VTModel *model,
                                     const QStringList &types, const QColor &backgroundColor,
                                     double pixelsPerPoint) const
{
    std::optional<QColor> background;
    if (backgroundColor.isValid())
        background = backgroundColor;
    // One renderer is shared by all requested types. Shared ownership lets it outlive this call
    // when the data is produced later. A scale that is zero, negative or not a number becomes 1.0,
    // while 2.0 stays 2.0.
    auto images = std::make_shared<const LazyImageData>(graphics, model, background,
                                                        pixelsPerPoint > 0 ? pixelsPerPoint : 1.0);
    // Casting the pointer gives null for a plain QMimeData, where casting the reference would
    // throw. Null selects rendering at once in the loop below.
    auto *lazy = dynamic_cast<PasteboardMimeData *>(&data);
    for (const QString &type : types) {
        if (!LazyImageData::offeredTypes().contains(type))
            continue;
        // Rendering at once can yield nothing for a type; that type is then not offered, rather
        // than offered with empty data.
        if (lazy)
            lazy->addLazyImage(type, images);
        else if (auto bytes = images->dataForType(type))
            data.setData(type, *bytes);
    }
}

void PasteboardHelper::loadModels(const std::vector<const VTModel *> &models, QMimeData &data) const
{
    loadModelsAndLayers(models, {}, data);
}

void PasteboardHelper::loadLayers(const std::vector<const VTLayer *> &layers, QMimeData &data) const
{
    loadModelsAndLayers({}, layers, data);
}

// Both formats are set on each call, an empty dictionary standing for the list that has nothing.
// This also replaces what an earlier load left in `data` under either format.
void PasteboardHelper::loadModelsAndLayers(const std::vector<const VTModel *> &models,
                                           const std::vector<const VTLayer *> &layers, QMimeData &data) const
{
    data.setData(PasteboardTypes::ModelPasteboardType,
                 binary(models.empty() ? PlistDictionary() : propertyListForModels(models)));
    data.setData(PasteboardTypes::LayerPasteboardType,
                 binary(layers.empty() ? PlistDictionary() : propertyListForLayers(layers)));
}

void PasteboardHelper::loadGuides(const std::vector<std::shared_ptr<VTManualGuide>> &guides, QMimeData &data) const
{
    data.setData(PasteboardTypes::GuidesPasteboardType, binary(propertyListForGuides(guides)));
}

// Reading -------------------------------------------------------------------------------------------

QStringList PasteboardHelper::graphicsTypesInReadingOrder()
{
    // loadGraphics() writes the second and fourth of these, so its data is normally read from the
    // second, with the fourth as a fallback.
    return {PasteboardTypes::GraphicUTType, PasteboardTypes::GraphicsPasteboardType, PasteboardTypes::PreUTIGraphicType,
            PasteboardTypes::v7GraphicsPasteboardType};
}

// A bad format does not end the search. If the first type is too large, the second unreadable and
// the third good, the third is returned and `error` is left alone; if the third is missing, the
// error of the first is reported.
std::optional<Plist> PasteboardHelper::readPropertyList(const QMimeData &data, const QStringList &types, Error *error)
{
    bool present = false;
    Error firstProblem;
    for (const QString &type : types) {
        if (!data.hasFormat(type))
            continue;
        present = true;
        const QByteArray bytes = data.data(type);
        // Checked before parsing, so that oversized data never reaches the property list reader.
        // Exactly MaximumDataSize bytes are still accepted.
        if (bytes.size() > MaximumDataSize) {
            if (firstProblem.isNull())
                firstProblem = Error(PasteboardErrors::Domain, PasteboardErrors::TooLarge,
                                     PasteboardDetail::tr("The clipboard contents could not be pasted."),
                                     PasteboardDetail::tr("The data is larger than can be pasted."));
            continue;
        }
        Error problem;
        Plist plist = PlistIO::read(bytes, PlistIO::Format::Binary, &problem);
        if (!plist.isNull())
            return plist;
        // Only the earliest problem is kept, since it concerns the format the caller prefers most.
        // The parser's own error is attached beneath it.
        if (firstProblem.isNull()) {
            firstProblem = Error(PasteboardErrors::Domain, PasteboardErrors::Unreadable,
                                 PasteboardDetail::tr("The clipboard contents could not be pasted."),
                                 PasteboardDetail::tr("The data is not a property list."));
            firstProblem.setUnderlyingError(problem);
        }
    }
    // Tells a clipboard with none of the formats from one whose formats all failed. In the second
    // case `firstProblem` has been set, because each present format that fails either records its
    // problem or finds an earlier one there.
    if (!present)
        PasteboardDetail::refuse(error, PasteboardErrors::NoData,
                                 PasteboardDetail::tr("The clipboard holds nothing that can be pasted here."));
    else
        setError(error, firstProblem);
    return std::nullopt;
}
