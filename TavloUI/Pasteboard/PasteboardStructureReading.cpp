// The reading half of PasteboardHelper for whole canvases, layers with their graphics, and
// guides. Everything is read and checked before the document changes: a paste is all or nothing.

#include "PasteboardHelper.h"

#include "PasteboardHelper_p.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/FileFormat/CanvasSettingsCoding.h>
#include <TavloShapes/FileFormat/CanvasThemeCoding.h>
#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/LayerCoding.h>
#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PlistKeys.h>
#include <TavloShapes/FileFormat/PortfolioCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QDebug>
#include <QtCore/QMimeData>
#include <QtCore/QUuid>

using namespace PasteboardDetail;

namespace {

// Reads the first usable property list under `types` and insists on a dictionary at its top. Both
// failures give an empty optional, so callers need only one test; a list or plain value at the top
// is refused as unreadable.
std::optional<PlistDictionary> readDictionary(const QMimeData &data, const QStringList &types, Error *error)
{
    auto plist = PasteboardHelper::readPropertyList(data, types, error);
    if (!plist)
        return std::nullopt;
    if (!plist->isDictionary()) {
        refuse(error, PasteboardErrors::Unreadable, tr("The clipboard's data has the wrong form."));
        return std::nullopt;
    }
    return plist->toDictionary();
}

// A canvas made from a list entry, attached to the portfolio but not yet inserted.
VTModelPtr canvasFromEntry(const Plist &entry, VTPortfolio &portfolio, PropertyListImportContext &context,
                           Error *error)
{
    if (!entry.isDictionary()) {
        refuse(error, PasteboardErrors::Unreadable, tr("An entry of the list of canvases is not a canvas."));
        return nullptr;
    }
    auto model = std::make_shared<VTModel>();
    // The portfolio is set before loading, so the canvas already has it while its contents are
    // read. Nothing is added to the portfolio's own lists here, so a canvas dropped after a later
    // refusal leaves the document's canvases as they were.
    model->setPortfolio(&portfolio);
    Error problem;
    if (!ModelCoding::loadPropertyListRepresentation(*model, entry.toDictionary(), context, &problem)) {
        Error refusal(PasteboardErrors::Domain, PasteboardErrors::UnknownContent,
                      tr("The clipboard contents could not be pasted."), tr("A canvas could not be read."));
        // The reader sees the general refusal, while the precise cause from the coding layer
        // travels along as the underlying error.
        refusal.setUnderlyingError(problem);
        setError(error, refusal);
        return nullptr;
    }
    return model;
}

// Whether a list of canvases was copied from `document`: the same file path when both name
// one (compared as text; the path is never opened), else the same document identity. A list
// that names neither counts as coming from this document.
bool copiedFromDocument(const PlistDictionary &plist, const GraphDocument &document)
{
    // A bookmark stored as anything but a string counts as no path, and the decision falls to the
    // identity below.
    const QString path = plist.value(PasteboardKeys::DocumentBookmark).isString()
        ? plist.stringValue(PasteboardKeys::DocumentBookmark)
        : QString();
    // Paths decide only when both exist. A document not yet saved has no path, so it is compared
    // by identity even if the list carries a path.
    if (!path.isEmpty() && !document.fileURL().isEmpty())
        return path == document.fileURL();
    // A missing or malformed identity parses to the null UUID, which is the "names neither" case
    // and answers true, as does a document without a portfolio.
    const QUuid copiedFrom = QUuid::fromString(plist.stringValue(PasteboardKeys::DocumentUUIDKey));
    return copiedFrom.isNull() || !document.portfolio() || copiedFrom == document.portfolio()->UUID();
}

} // namespace

// Canvases -----------------------------------------------------------------------------------------

bool PasteboardHelper::unloadModelsFromPasteboard(const QMimeData &data, GraphDocument &document, Error *error)
{
    auto plist = readDictionary(data, {PasteboardTypes::ModelPasteboardType, PasteboardTypes::PreUTIModelPasteboardType},
                                error);
    return plist && unloadModels(*plist, document, error);
}

// Works in two phases. The first builds canvases and theme copies in local lists and may return
// false at any entry; the second, from the clearing of `m_copiedModels` on, has no failing return,
// so the canvases go in together or not at all.
bool PasteboardHelper::unloadModels(const PlistDictionary &plist, GraphDocument &document, Error *error)
{
    VTPortfolio *portfolio = document.portfolio();
    if (!plist.value(PlistKeys::Sheets).isArray() || !portfolio)
        return refuse(error, PasteboardErrors::NoData, tr("The clipboard holds no canvases."));
    const PlistArray &list = plist.arrayValue(PlistKeys::Sheets);
    // The limit is the room left, not the full maximum. If the maximum were 100 and the document
    // held 98 canvases, a list of 2 would pass and a list of 3 would be refused.
    if (!checkCount(list, PortfolioCoding::maximumCanvases - qsizetype(portfolio->models().size()), "canvases", error))
        return false;
    PropertyListImportContext context(plist, GraphDocument::currentDocumentVersion);
    context.setStyleContext(&portfolio->styleContext());
    // Images are registered before any canvas is read, because the canvases are read through this
    // same context.
    if (!registerImages(plist.arrayValue(PlistKeys::ImageList), context, portfolio, error))
        return false;

    std::vector<VTModelPtr> made;
    for (const Plist &entry : list) {
        VTModelPtr model = canvasFromEntry(entry, *portfolio, context, error);
        if (!model)
            return false;
        made.push_back(std::move(model));
    }
    // Canvases from another document that follow its shared theme keep their look: each
    // takes a copy of that theme as its own, and this document's shared theme stays as it is.
    std::vector<VTModelPtr> ownThemes(made.size());
    // Decided once, before anything is inserted, and used twice: for the themes just below and for
    // resolving references at the end.
    const bool sameDocument = copiedFromDocument(plist, document);
    if (plist.value(PasteboardKeys::SharedCanvasTheme).isDictionary() && !sameDocument) {
        VTPortfolio reader; // holds the theme only while it is copied
        CanvasThemeCoding::decodeSharedTheme(reader, plist, context);
        // Each canvas gets a separate `themeCopy()`, so a later change to one canvas's theme does
        // not reach the others. Entries of `ownThemes` left null mean that the canvas keeps the
        // theme setting it was read with.
        if (const VTModelPtr sourceTheme = reader.sharedTheme())
            for (size_t i = 0; i < made.size(); ++i)
                if (made[i]->themeScope() == 0)
                    ownThemes[i] = sourceTheme->themeCopy();
    }
    // Cleared only now that every entry has been read, so a refused paste leaves the previous list
    // in place. The list holds plain pointers; the shared pointers given to the portfolio keep the
    // canvases alive.
    m_copiedModels.clear();
    for (size_t i = 0; i < made.size(); ++i) {
        const VTModelPtr &model = made[i];
        // A pasted canvas is a new canvas of this document: new identity, a title of its own.
        model->setUniqueID(portfolio->nextModelID());
        model->setUUID(QUuid::createUuid());
        // Identifier and title are asked for inside the loop, after the earlier canvases went in,
        // so two pasted canvases with the same title are told apart from each other as well as
        // from those already there.
        model->internalSetSheetTitle(portfolio->uniqueSheetTitle(model->sheetTitle()));
        portfolio->insertModel(model, int(portfolio->models().size()));
        if (const VTModelPtr &own = ownThemes[i]) {
            // Part of the paste, not a step of its own.
            VFWithoutUndo(document.undoManager(), [&] {
                own->setPortfolio(portfolio);
                model->setThemeScope(1);
                model->setTheme(own);
            });
        }
        m_copiedModels.push_back(model.get());
    }
    // Shared layers, instances of symbols and jumps name canvases and graphics of the document
    // the canvases came from: they are found again only when that is this document.
    if (sameDocument)
        context.resolveDeferredPortfolio(*portfolio);
    // Warnings do not undo the paste: the canvases are already in, so problems are only logged.
    if (!context.warnings().isEmpty())
        qWarning().noquote() << QStringLiteral("unloadModels: %1").arg(context.errors());
    return true;
}

// Layers -------------------------------------------------------------------------------------------

std::vector<VTLayerPtr> PasteboardHelper::unloadLayersFromPasteboard(const QMimeData &data, VTModel &model,
                                                                     bool duplicateMasters, Error *error)
{
    VTLayer *active = model.activeLayer();
    // The active layer's index is the insertion place, so the pasted layers take its position and
    // push it back. Without an active layer, or when it is not found and the index is negative,
    // they go in at 0.
    const int index = active ? std::max(0, model.layerIndexInCombinedLayers(active)) : 0;
    return unloadLayersFromPasteboard(data, model, index, duplicateMasters, error);
}

std::vector<VTLayerPtr> PasteboardHelper::unloadLayersFromPasteboard(const QMimeData &data, VTModel &model,
                                                                     int atIndex, bool duplicateMasters, Error *error)
{
    auto plist = readDictionary(data, {PasteboardTypes::LayerPasteboardType, PasteboardTypes::PreUTILayerPasteboardType},
                                error);
    if (!plist)
        return {};
    return unloadLayers(*plist, model, atIndex, duplicateMasters, error);
}

// Reads layers, graphics and shared canvases into local lists first, then inserts them. The result
// lists the canvas's new own layers, followed by the clones that stand for shared layers. An empty
// result is not proof of failure: sheets without any layers give one with no error set.
std::vector<VTLayerPtr> PasteboardHelper::unloadLayers(const PlistDictionary &plist, VTModel &model, int atIndex,
                                                       bool duplicateMasters, Error *error)
{
    VTPortfolio *portfolio = model.portfolio();
    const PlistArray &sheets = plist.arrayValue(PasteboardKeys::Sheets);
    const PlistArray &masters = plist.arrayValue(PasteboardKeys::MasterSheets);
    if (sheets.empty() && masters.empty()) {
        refuse(error, PasteboardErrors::NoData, tr("The clipboard holds no layers."));
        return {};
    }
    if (!checkCount(sheets, PortfolioCoding::maximumCanvases, "canvases", error)
        || !checkCount(masters, PortfolioCoding::maximumCanvases, "shared canvases", error))
        return {};
    PropertyListImportContext context(plist, GraphDocument::currentDocumentVersion);
    // The context is told the target canvas before the first sheet is read; `beginModelImport` and
    // `finishModelImport` then bracket each sheet in turn.
    context.setupLayerImport(&model);
    if (!registerImages(plist.arrayValue(PlistKeys::ImageList), context, portfolio, error))
        return {};

    // Read every sheet's layers and graphics before the canvas changes.
    struct ReadLayer
    {
        VTLayerPtr layer;
        GraphicList graphics;
    };
    std::vector<ReadLayer> read;
    // Starts with the canvas's present layers and grows with each sheet, so the limit holds for
    // the total after the paste.
    qsizetype layerCount = qsizetype(model.layers().size());
    for (const Plist &sheetValue : sheets) {
        if (!sheetValue.isDictionary()) {
            refuse(error, PasteboardErrors::Unreadable, tr("An entry of the list of layers is not a canvas's layers."));
            return {};
        }
        const PlistDictionary &sheet = sheetValue.toDictionary();
        context.beginModelImport(sheet, &model);
        const PlistArray &layerList = sheet.arrayValue(PlistKeys::Layers);
        layerCount += qsizetype(layerList.size());
        if (layerCount > ModelCoding::maximumLayers) {
            // `checkCount` is called here for its error. The maximum passed is the room left
            // before this sheet: with a limit of 100, 95 layers counted and 10 in this list, the
            // count is 105 and the room 100 - (105 - 10) = 5, so 10 is refused.
            checkCount(layerList, ModelCoding::maximumLayers - (layerCount - qsizetype(layerList.size())), "layers", error);
            return {};
        }
        // `read` runs on across sheets, while graphics number their layers within their own sheet;
        // `first` is the offset between the two.
        const size_t first = read.size();
        for (const Plist &entry : layerList) {
            if (!entry.isDictionary()) {
                refuse(error, PasteboardErrors::Unreadable, tr("An entry of the list of layers is not a layer."));
                return {};
            }
            read.push_back({LayerCoding::layerWithPropertyList(entry.toDictionary(), context), {}});
        }
        std::vector<VTLayerPtr> sheetLayers;
        for (size_t i = first; i < read.size(); ++i)
            sheetLayers.push_back(read[i].layer);
        // The context gets only this sheet's layers, and must get them before the graphics are
        // read and looked up below, since the lookup by index depends on it.
        context.setLayersByIndex(sheetLayers, false);
        const PlistArray &graphicList = sheet.arrayValue(PlistKeys::GraphicsList);
        if (!checkCount(graphicList, GraphicCoding::maximumGraphicsInList, "graphics", error))
            return {};
        GraphicList made;
        if (!makeGraphics(graphicList, context, &made, error))
            return {};
        // `makeGraphics` makes one graphic for every entry or fails, so `made[i]` belongs to
        // `graphicList[i]`.
        for (size_t i = 0; i < made.size(); ++i) {
            const Plist &key = graphicList[i].toDictionary().value(PlistKeys::Layer);
            // A graphic without a layer key belongs to the sheet's first layer, index 0.
            const qint64 k = key.isNull() ? 0 : key.toInteger(-1);
            if (!key.isNull() && !key.isInteger()) {
                refuse(error, PasteboardErrors::Unreadable, tr("A graphic names its layer in a wrong form."));
                return {};
            }
            // This lookup guards the indexing that follows: an index matching no layer of the
            // sheet is refused before it is used on `read`.
            if (!context.layerFromIdentifier(k, false)) {
                refuse(error, PasteboardErrors::UnknownContent, tr("A graphic names a layer that is not on the clipboard."));
                return {};
            }
            // With 2 layers in the first sheet, the second sheet has `first` = 2, so its graphic
            // naming layer 1 lands in `read[3]`.
            read[first + size_t(k)].graphics.push_back(made[i]);
        }
        // Done sheet by sheet, so lines are matched only against graphics of their own sheet.
        restoreConnectionsAndWipeIDs(made, context);
        context.finishModelImport();
    }
    // Shared canvases are matched by identifier only within the document they came from;
    // identifiers of another document would name unrelated canvases.
    const QUuid copiedFrom = QUuid::fromString(plist.stringValue(PasteboardKeys::DocumentUUIDKey));
    // Without an identity in the list the layers count as coming from this document. Unlike the
    // canvas paste, file paths play no part here.
    const bool sameDocument = portfolio && (copiedFrom.isNull() || copiedFrom == portfolio->UUID());
    std::vector<VTModelPtr> newMasters;
    std::vector<VTModel *> masterFor;
    for (const Plist &entry : masters) {
        if (!entry.isDictionary()) {
            refuse(error, PasteboardErrors::Unreadable, tr("An entry of the list of shared layers is not a canvas."));
            return {};
        }
        VTModel *reused = nullptr;
        // With `duplicateMasters` set the search is skipped, so every shared canvas is read anew
        // even if this document already has it.
        if (!duplicateMasters && sameDocument) {
            const qint64 uniqueID = entry.toDictionary().integerValue(PasteboardKeys::UniqueID, -1);
            for (const VTModelPtr &candidate : portfolio->masterModels())
                if (candidate->uniqueID() == uniqueID)
                    reused = candidate.get();
        }
        if (!reused) {
            if (!portfolio) {
                refuse(error, PasteboardErrors::WrongDocument, tr("Shared layers need a document to live in."));
                return {};
            }
            VTModelPtr master = canvasFromEntry(entry, *portfolio, context, error);
            if (!master)
                return {};
            master->setIsMasterModel(true);
            // `newMasters` owns the canvas until the portfolio takes it, which keeps the plain
            // pointer put into `masterFor` valid.
            newMasters.push_back(master);
            reused = master.get();
        }
        masterFor.push_back(reused);
    }

    // Now change the canvas: layers at `atIndex` in list order, each graphic on its layer.
    std::vector<VTLayerPtr> result;
    const auto combined = model.combinedLayers();
    // `atIndex` counts in the combined list of own layers and clones, so it is held between 0 and
    // that list's size.
    atIndex = std::clamp(atIndex, 0, int(combined.size()));
    int ownIndex = 0;
    // `insertLayer` takes an index among own layers only, so clones before the place are left out.
    // With own, clone, own in the combined list and `atIndex` 2, `ownIndex` becomes 1.
    for (int i = 0; i < atIndex; ++i)
        if (!combined[size_t(i)]->isClone())
            ++ownIndex;
    for (size_t i = 0; i < read.size(); ++i) {
        VTLayerPtr layer = read[i].layer;
        // The name is made unique just before its layer goes in, so pasted layers that share a
        // name are also kept apart from one another.
        layer->setName(model.uniqueNameForLayer(layer->name()));
        model.insertLayer(layer, ownIndex + int(i));
        if (!read[i].graphics.empty())
            model.insertGraphics(read[i].graphics, 0, layer.get());
        result.push_back(layer);
    }
    // New shared canvases get their identifier and title and join the portfolio before the loop
    // below places them on the canvas.
    for (const VTModelPtr &master : newMasters) {
        master->setUniqueID(portfolio->nextModelID());
        master->internalSetSheetTitle(portfolio->uniqueSheetTitle(master->sheetTitle()));
        portfolio->insertMasterModel(master, int(portfolio->masterModels().size()));
    }
    const PlistArray &titles = plist.arrayValue(PlistKeys::CombinedLayers);
    for (VTModel *master : masterFor) {
        int at = atIndex;
        // A title found at position `t` moves the place by that much: with `atIndex` 2 and the
        // title at position 1, `at` is 3. Without a match the place stays `atIndex`.
        for (size_t t = 0; t < titles.size(); ++t)
            if (titles[t].toString() == master->sheetTitle())
                at = atIndex + int(t);
        // The size beforehand marks where new clones start, so clones the canvas already had stay
        // out of the result.
        const size_t before = model.layerClones().size();
        model.addMasterModel(*master, at);
        for (size_t c = before; c < model.layerClones().size(); ++c)
            result.push_back(model.layerClones()[c]);
    }
    // Instances among the pasted graphics find their masters in the document they came from.
    context.finishLayerImport(sameDocument);
    if (!context.warnings().isEmpty())
        qWarning().noquote() << QStringLiteral("unloadLayers: %1").arg(context.errors());
    return result;
}

// Guides -------------------------------------------------------------------------------------------

std::vector<std::shared_ptr<VTManualGuide>> PasteboardHelper::unloadGuidesFromPasteboard(const QMimeData &data,
                                                                                         VTModel &model, Error *error)
{
    // Guides are stored as a bare array, so this goes past `readDictionary`, which would refuse
    // them.
    auto plist = readPropertyList(data, {PasteboardTypes::GuidesPasteboardType}, error);
    if (!plist)
        return {};
    if (!plist->isArray()) {
        refuse(error, PasteboardErrors::Unreadable, tr("The clipboard's guides are not a list of guides."));
        return {};
    }
    const PlistArray &list = plist->toArray();
    if (!checkCount(list, CanvasSettingsCoding::MaximumGuides, "guides", error))
        return {};
    std::vector<std::shared_ptr<VTManualGuide>> guides;
    for (const Plist &entry : list) {
        // An entry that is no dictionary and one the guide's own reader rejects both end as null,
        // and one such entry refuses the whole list before any guide is added.
        auto guide = entry.isDictionary() ? VTManualGuide::fromPropertyList(entry.toDictionary()) : nullptr;
        if (!guide) {
            refuse(error, PasteboardErrors::Unreadable, tr("An entry of the list of guides is not a guide."));
            return {};
        }
        guides.push_back(std::move(guide));
    }
    std::vector<std::shared_ptr<VTManualGuide>> added;
    for (const auto &guide : guides)
        if (model.addGuide(guide))
            added.push_back(guide);
    return added;
}
