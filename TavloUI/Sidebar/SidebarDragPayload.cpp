/*
 * Packs dragged layers and graphics into mime data, and turns received bytes back into a drop
 * type, IDs, layers and graphics. On the way out, a closure holds the dragged objects, and their
 * property list is built and encoded when a receiver first asks for it. On the way in, bytes first
 * pass a size, parse and dictionary check, then the drag identity in them decides how the drop is
 * classed. The lookups at the end find the dragged objects in the source canvas by name or ID.
 * Input that does not fit gives an empty or null result, mostly with a debug line.
 */
#include "SidebarDragPayload.h"

#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/Pasteboard/PasteboardMimeData.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/FileFormat/DragIdentities.h>
#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/PlistKeys.h>
#include <TavloShapes/Graphics/GraphicDisplayModel.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <limits>
#include <unordered_map>

// The warning threshold keeps the qCDebug lines below silent until a logging rule enables them.
Q_LOGGING_CATEGORY(sidebarDrag, "vantatavlo.sidebar-drag", QtWarningMsg)

namespace SidebarDragPayload {

namespace {

const QString MasterSheetsKey = QStringLiteral("MasterSheets");
const QString SheetTitleKey = QStringLiteral("SheetTitle");

/// The payload made when a drop asks for it; pictures of graphics come from the base class.
class PayloadMimeData final : public PasteboardMimeData
{
public:
    // `failure` is kept as a bare pointer, so it must outlive this object; the callers here pass
    // string literals.
    PayloadMimeData(QStringList types, std::function<std::optional<PlistDictionary>()> make, const char *failure)
        : m_types(std::move(types)), m_make(std::move(make)), m_failure(failure)
    {
    }

    bool hasFormat(const QString &type) const override
    {
        // Answers without running m_make, so a type can be offered here and still give empty bytes
        // when the payload cannot be made.
        return m_types.contains(type) || PasteboardMimeData::hasFormat(type);
    }
    // The payload types stand ahead of the pictures, for receivers that take the first format they
    // know.
    QStringList formats() const override { return m_types + PasteboardMimeData::formats(); }

protected:
    QVariant retrieveData(const QString &type, QMetaType metaType) const override
    {
        if (!m_types.contains(type))
            return PasteboardMimeData::retrieveData(type, metaType);
        // Empty bytes mean "not made yet". After a failure the next request tries again; after a
        // success the same bytes serve all of m_types, and later edits to the dragged objects no
        // longer show in them.
        if (m_bytes.isEmpty()) {
            const std::optional<PlistDictionary> payload = m_make();
            if (!payload) {
                qCDebug(sidebarDrag, "%s", m_failure);
                return QByteArray();
            }
            m_bytes = encode(*payload);
        }
        return m_bytes;
    }

private:
    QStringList m_types;
    std::function<std::optional<PlistDictionary>()> m_make;
    const char *m_failure;
    // Mutable because retrieveData() is const and fills this cache.
    mutable QByteArray m_bytes;
};

/// The payload as a dictionary, or none (after the log line of `prefix`).
std::optional<PlistDictionary> readPayload(const QByteArray &data, const char *prefix)
{
    // Tested before parsing, so oversized data never reaches the property list reader. Data of
    // exactly the maximum size still passes.
    if (data.size() > PasteboardHelper::MaximumDataSize) {
        qCDebug(sidebarDrag, "%s: problem extracting data %s", prefix, "too large");
        return std::nullopt;
    }
    Error error;
    const Plist plist = PlistIO::read(data, &error);
    // A null result counts as a failure even when the reader set no error.
    if (!error.isNull() || plist.isNull()) {
        qCDebug(sidebarDrag, "%s: problem extracting data %s", prefix, qPrintable(error.toString()));
        return std::nullopt;
    }
    if (!plist.isDictionary()) {
        qCDebug(sidebarDrag, "%s: property list data issue", prefix);
        return std::nullopt;
    }
    return plist.toDictionary();
}

bool isIntegerID(const Plist &value)
{
    // The range test is what lets callers cast to int without changing the value: 2147483647
    // passes, 2147483648 does not. The last test turns away unsigned values beyond the signed
    // 64-bit range, whatever toInteger() gives for them.
    return value.isInteger() && value.toInteger() >= std::numeric_limits<int>::min()
           && value.toInteger() <= std::numeric_limits<int>::max() && !value.isUnsignedBeyondInt64();
}

/// The layer of `model` called `name` that the payload drags. Names need not be unique: among
/// layers of that name, the one at the payload's place with its identifier, else the first with
/// its identifier, else (payloads that name neither) the first.
VTLayer *layerNamed(const VTModel &model, const QString &name, const PlistDictionary &payload)
{
    const DragIdentities::DragSource source = DragIdentities::dragSource(payload);
    const std::vector<VTLayerPtr> combined = model.combinedLayers();
    // An ID of 0 or a negative index counts as not given, and the sign is tested before the cast
    // to size_t. The place alone is not enough: the canvas may have changed since the drag began,
    // so name and ID must match there too. With layers "A" (ID 5) and "A" (ID 7), a payload with
    // ID 7 and index 1 ends here; with index 0 it goes on to the loop.
    if (source.layerID != 0 && source.layerIndex >= 0 && size_t(source.layerIndex) < combined.size()) {
        const VTLayerPtr &placed = combined[size_t(source.layerIndex)];
        if (placed->name() == name && placed->identifier() == source.layerID)
            return placed.get();
    }
    VTLayer *first = nullptr;
    for (const VTLayerPtr &layer : combined) {
        if (layer->name() != name)
            continue;
        // Without an ID the first layer of that name wins at once. With one, the search goes on
        // past namesakes and remembers the first of them.
        if (source.layerID == 0 || layer->identifier() == source.layerID)
            return layer.get();
        if (!first)
            first = layer.get();
    }
    // Reached when no layer of that name has the payload's ID: ID 9 against "A" (5) and "A" (7)
    // gives the first "A". Null only if no layer has the name.
    return first;
}

} // namespace

QByteArray encode(const PlistDictionary &payload)
{
    return PlistIO::write(Plist(payload), PlistIO::Format::Binary);
}

PlistDictionary layerDragPropertyList(const VTLayer &layer)
{
    PlistDictionary payload = PasteboardHelper::sharedPasteboardHelper()->propertyListForLayers({&layer});
    const PlistDictionary identity = DragIdentities::layerDragPropertyList(layer);
    // These keys are what graphicDropInfo() reads to class the drop and layerNamed() to choose
    // among layers of one name.
    for (const QString &key : identity.keys())
        payload.insert(key, identity.value(key));
    return payload;
}

std::optional<PlistDictionary> graphicsDragPropertyList(const GraphicList &graphics, bool resetInheritance,
                                                        bool replaceBookmark)
{
    if (graphics.empty() || !graphics.front())
        return std::nullopt;
    // The first graphic stands for the whole list: the canvas it is displayed on is used for all,
    // or its own canvas when there is no display canvas.
    const VTModel *display = GraphicDisplay::displayModel(*graphics.front());
    if (!display)
        display = graphics.front()->model();
    PlistDictionary payload = PasteboardHelper::sharedPasteboardHelper()->propertyListForGraphics(
        graphics, display, resetInheritance, replaceBookmark);
    // Tested before the identity keys go in, because with them a payload without content would no
    // longer look empty.
    if (payload.isEmpty())
        return std::nullopt;
    DragIdentities::addGraphicsDragIdentity(payload, graphics);
    return payload;
}

QMimeData *layerItemProvider(const VTLayerPtr &layer)
{
    // The closure keeps its own VTLayerPtr, and the payload shows the layer as it is when first
    // asked for, not as it was when the drag began.
    return new PayloadMimeData(
        {LayerMimeType, PasteboardTypes::LayerPasteboardType},
        [layer]() -> std::optional<PlistDictionary> {
            if (!layer)
                return std::nullopt;
            return layerDragPropertyList(*layer);
        },
        "problem encoding layer data");
}

QMimeData *layersItemProvider(const std::vector<VTLayerPtr> &layers)
{
    if (layers.empty())
        return nullptr;
    QMimeData *data = layerItemProvider(layers.front());
    if (layers.size() > 1) {
        PlistArray payloads;
        // Unlike the single payload, the list is encoded right away, so with more than one layer
        // no pointer may be null. The bytes are stored in the base class, where retrieveData()
        // finds them because this type is not in m_types.
        for (const VTLayerPtr &layer : layers)
            payloads.push_back(Plist(layerDragPropertyList(*layer)));
        data->setData(LayerListMimeType, PlistIO::write(Plist(payloads), PlistIO::Format::Binary));
    }
    return data;
}

std::vector<QByteArray> layerPayloads(const QMimeData &data, const QStringList &singleTypes)
{
    // Once the list type is present it alone decides. Falling back to the single type after a bad
    // list would quietly drop just the first of several layers.
    if (data.hasFormat(LayerListMimeType)) {
        const QByteArray bytes = data.data(LayerListMimeType);
        Error error;
        // Oversized data becomes a null Plist, which is not an array and so takes the same exit as
        // unreadable data.
        const Plist list = bytes.size() > PasteboardHelper::MaximumDataSize ? Plist() : PlistIO::read(bytes, &error);
        if (!error.isNull() || !list.isArray() || list.toArray().empty()
            || qsizetype(list.toArray().size()) > MaximumDraggedLayers) {
            qCDebug(sidebarDrag, "layer drop: problem extracting the list of layers");
            return {};
        }
        std::vector<QByteArray> payloads;
        for (const Plist &payload : list.toArray()) {
            // One bad entry discards the whole list, so a drop never gets part of the layers.
            if (!payload.isDictionary()) {
                qCDebug(sidebarDrag, "layer drop: property list data issue");
                return {};
            }
            // Encoding each dictionary again gives the same form as a single layer's drag, so
            // graphicDropInfo() can read either.
            payloads.push_back(encode(payload.toDictionary()));
        }
        return payloads;
    }
    // The order of `singleTypes` is the order of preference. A type that is offered but gives no
    // bytes is passed over for the next one.
    for (const QString &type : singleTypes)
        if (data.hasFormat(type))
            if (QByteArray bytes = data.data(type); !bytes.isEmpty())
                return {bytes};
    return {};
}

QMimeData *graphicsItemProvider(const GraphicList &graphics, bool resetInheritance, bool replaceBookmark)
{
    auto *data = new PayloadMimeData(
        {PasteboardTypes::GraphicUTType, PasteboardTypes::GraphicsPasteboardType},
        [graphics, resetInheritance, replaceBookmark] {
            return graphicsDragPropertyList(graphics, resetInheritance, replaceBookmark);
        },
        "problem encoding graphic data");
    // front() needs a list that is not empty. The pictures follow the same choice of canvas as
    // graphicsDragPropertyList().
    if (!graphics.empty()) {
        const VTModel *display = GraphicDisplay::displayModel(*graphics.front());
        PasteboardHelper().addImageTypes(*data, graphics, display ? display : graphics.front()->model(),
                                         {PasteboardTypes::PDF, PasteboardTypes::PNG, PasteboardTypes::TIFF}, QColor(),
                                         1.0);
    }
    return data;
}

GraphicDropInfo graphicDropInfo(const QByteArray &data, const VTModel &dropModel)
{
    std::optional<PlistDictionary> payload = readPayload(data, "graphic drop");
    if (!payload)
        return {};
    // Makes the cast to int below sound. A canvas payload holds an array under this key, so it is
    // turned away here.
    if (!isIntegerID(payload->value(DragIdentities::DragIDKey))) {
        qCDebug(sidebarDrag, "graphic drop: no source model id");
        return {};
    }
    const DragIdentities::DragSource source = DragIdentities::dragSource(*payload);
    GraphicDropInfo info;
    info.sourceModelID = int(payload->value(DragIdentities::DragIDKey).toInteger());
    info.shared = source.shared;
    // The document is compared first because a canvas ID is matched only within its own document.
    // Dropping on canvas 3, source 3 gives intraModel and source 5 interModel, but either of them
    // from another document gives interDocument.
    if (DragIdentities::comesFromDocument(source, dropModel.portfolio()))
        info.dropType = info.sourceModelID == dropModel.uniqueID() ? DropType::intraModel : DropType::interModel;
    else
        info.dropType = DropType::interDocument;
    info.propertyList = std::move(*payload);
    return info;
}

ModelDropInfo modelDropInfo(const QByteArray &data, const VTPortfolio &dropPortfolio)
{
    std::optional<PlistDictionary> payload = readPayload(data, "model drop");
    if (!payload)
        return {};
    const Plist &ids = payload->value(DragIdentities::DragIDKey);
    // All IDs are checked before one is stored, so a single bad ID rejects the payload. An empty
    // array passes and gives no IDs.
    bool wellTyped = ids.isArray();
    if (wellTyped)
        for (const Plist &id : ids.toArray())
            wellTyped = wellTyped && isIntegerID(id);
    if (!wellTyped) {
        qCDebug(sidebarDrag, "model drop: no source model id");
        return {};
    }
    ModelDropInfo info;
    for (const Plist &id : ids.toArray())
        info.sourceModelIDs.push_back(int(id.toInteger()));
    info.dropType = DragIdentities::comesFromDocument(DragIdentities::dragSource(*payload), &dropPortfolio)
                        ? DropType::interModel
                        : DropType::interDocument;
    // Moved out last, since the reads above still need the payload.
    info.propertyList = std::move(*payload);
    return info;
}

GraphicList graphicsWithUniqueIDs(const VTModel &model, const std::vector<int> &ids)
{
    // For ids {7, 3, 7} this holds 7 at place 0 and 3 at place 1, so a canvas that lists 3 before
    // 7 still gives 7, then 3.
    std::unordered_map<int, size_t> position;
    for (size_t i = 0; i < ids.size(); ++i)
        position.emplace(ids[i], i); // the first place of a repeated ID
    GraphicList found;
    for (const GraphicPtr &graphic : model.allGraphics())
        if (position.count(graphic->uniqueID()))
            found.push_back(graphic);
    std::stable_sort(found.begin(), found.end(), [&](const GraphicPtr &a, const GraphicPtr &b) {
        return position.at(a->uniqueID()) < position.at(b->uniqueID());
    });
    // Sorting puts graphics of one ID side by side, so a pointer that appears twice running is
    // dropped. Pointers are compared, not IDs: two different graphics with one ID both stay.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

std::vector<VTLayerPtr> layersWithUniqueNames(const VTModel &model, const QStringList &names)
{
    std::vector<VTLayerPtr> layers;
    // Names may repeat on a canvas: one "Base" in `names` brings back both of two layers called
    // "Base". A name that no layer has adds nothing.
    for (const VTLayerPtr &layer : model.combinedLayers())
        if (names.contains(layer->name()))
            layers.push_back(layer);
    return layers;
}

VTLayer *draggedLayer(const VTModel &source, const PlistDictionary &payload)
{
    // A shared layer is looked up by the title of the first master sheet. A malformed MasterSheets
    // entry ends the search with null, while a title that matches no layer falls through to the
    // ordinary path below.
    if (const Plist &shared = payload.value(DragIdentities::DragSharedKey); shared.isBoolean() && shared.toBool()) {
        const Plist &masters = payload.value(MasterSheetsKey);
        if (!masters.isArray()) {
            qCDebug(sidebarDrag, "layers property list (MasterSheets) not recognized");
            return nullptr;
        }
        if (masters.toArray().empty() || !masters.toArray().front().isDictionary()
            || !masters.toArray().front().toDictionary().value(SheetTitleKey).isString()) {
            qCDebug(sidebarDrag, "layers property list (Layers) not recognized");
            return nullptr;
        }
        if (VTLayer *layer = layerNamed(source, masters.toArray().front().toDictionary().stringValue(SheetTitleKey),
                                        payload))
            return layer;
    }
    // Follows the first sheet, then its first layer, then that layer's name. Each step checks type
    // and emptiness before front() is called, as the payload may come from another program.
    const Plist &sheets = payload.value(PlistKeys::Sheets);
    if (!sheets.isArray()) {
        qCDebug(sidebarDrag, "layers property list (Sheets) not recognized");
        return nullptr;
    }
    if (sheets.toArray().empty() || !sheets.toArray().front().isDictionary()) {
        qCDebug(sidebarDrag, "layers property list (Layers) not recognized");
        return nullptr;
    }
    const Plist &layers = sheets.toArray().front().toDictionary().value(PlistKeys::Layers);
    if (!layers.isArray()) {
        qCDebug(sidebarDrag, "layers property list (Layers) not recognized");
        return nullptr;
    }
    if (layers.toArray().empty() || !layers.toArray().front().isDictionary()
        || !layers.toArray().front().toDictionary().value(PlistKeys::Name).isString()) {
        qCDebug(sidebarDrag, "layers property list (Layer) not recognized");
        return nullptr;
    }
    return layerNamed(source, layers.toArray().front().toDictionary().stringValue(PlistKeys::Name), payload);
}

std::optional<std::vector<int>> graphicIDs(const PlistDictionary &payload)
{
    const Plist &list = payload.value(PlistKeys::GraphicsList);
    if (!list.isArray())
        return std::nullopt;
    std::vector<int> ids;
    for (const Plist &entry : list.toArray()) {
        // One entry of the wrong type voids the list. An empty list gives an empty vector instead,
        // so callers can tell it from a payload without a list.
        if (!entry.isDictionary())
            return std::nullopt;
        ids.push_back(GraphicCoding::uniqueIDFromPropertyList(entry.toDictionary()));
    }
    return ids;
}

} // namespace SidebarDragPayload
