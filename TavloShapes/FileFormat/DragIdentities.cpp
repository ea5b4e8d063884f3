#include "DragIdentities.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

#include <limits>

namespace DragIdentities {

namespace {

void addBookmark(PlistDictionary &payload, const VTModel *canvas)
{
    const VTPortfolio *portfolio = canvas ? canvas->portfolio() : nullptr;
    const GraphDocument *document = portfolio ? portfolio->document() : nullptr;
    if (!document || document->fileURL().isEmpty())
        return;
    payload.insert(DragBookmarkKey, QUrl::fromLocalFile(QFileInfo(document->fileURL()).absoluteFilePath()).toEncoded());
}

} // namespace

PlistDictionary layerDragPropertyList(const VTLayer &layer)
{
    PlistDictionary payload;
    if (const VTModel *canvas = layer.model()) {
        payload.insert(DragIDKey, canvas->uniqueID());
        addBookmark(payload, canvas);
    }
    if (layer.isClone())
        payload.insert(DragSharedKey, true);
    return payload;
}

void addCanvasDragIdentity(PlistDictionary &payload, const std::vector<const VTModel *> &canvases)
{
    PlistArray ids;
    for (const VTModel *canvas : canvases)
        if (canvas)
            ids.push_back(canvas->uniqueID());
    payload.insert(DragIDKey, ids);
    if (!canvases.empty())
        addBookmark(payload, canvases.front());
}

void addGraphicsDragIdentity(PlistDictionary &payload, const GraphicList &graphics)
{
    if (graphics.empty() || !graphics.front())
        return;
    const VTModel *canvas = graphics.front()->model();
    if (!canvas)
        return;
    payload.insert(DragIDKey, canvas->uniqueID());
    if (canvas->isMasterModel())
        payload.insert(DragSharedKey, true);
    addBookmark(payload, canvas);
}

DragSource dragSource(const PlistDictionary &payload)
{
    DragSource source;
    auto addID = [&](const Plist &value) {
        if (value.isInteger() && value.toInteger() > 0 && value.toInteger() <= std::numeric_limits<int>::max())
            source.canvasIDs.push_back(int(value.toInteger()));
    };
    const Plist &ids = payload.value(DragIDKey);
    if (ids.isArray())
        for (const Plist &id : ids.toArray())
            addID(id);
    else
        addID(ids);
    if (const Plist &bookmark = payload.value(DragBookmarkKey); bookmark.isData()) {
        const QUrl url = QUrl::fromEncoded(bookmark.toData());
        if (url.isLocalFile())
            source.documentPath = url.toLocalFile();
    }
    const Plist &shared = payload.value(DragSharedKey);
    source.shared = shared.isBoolean() && shared.toBool();
    return source;
}

} // namespace DragIdentities
