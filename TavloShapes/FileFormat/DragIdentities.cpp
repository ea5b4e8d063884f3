/*
 * Writes the origin of a drag into its payload and reads it back at the drop. The three payload
 * builders share addBookmark, which adds the process token, the document token and the file URL.
 * dragSource turns a payload into a DragSource, checking types and ranges, and comesFromDocument
 * compares its tokens with those of a portfolio. Tokens are made on first use and kept in static
 * storage, so they match only within one run.
 */
#include "DragIdentities.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/GraphicDisplayModel.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtCore/QUuid>

#include <limits>
#include <map>
#include <utility>

namespace DragIdentities {

namespace {

void addBookmark(PlistDictionary &payload, const VTModel *canvas)
{
    // Without a canvas only the process token is written; without a portfolio there is no document
    // token, and an unsaved document gets no bookmark.
    const VTPortfolio *portfolio = canvas ? canvas->portfolio() : nullptr;
    payload.insert(DragProcessKey, processToken());
    if (portfolio)
        payload.insert(DragDocumentKey, documentToken(*portfolio));
    const GraphDocument *document = portfolio ? portfolio->document() : nullptr;
    if (!document || document->fileURL().isEmpty())
        return;
    // toEncoded gives bytes, which is why dragSource expects data here. A space in the path
    // travels as %20 and is decoded again by toLocalFile.
    payload.insert(DragBookmarkKey, QUrl::fromLocalFile(QFileInfo(document->fileURL()).absoluteFilePath()).toEncoded());
}

} // namespace

QString processToken()
{
    static const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return token;
}

QString documentToken(const VTPortfolio &portfolio)
{
    // A portfolio made later at the same address is told apart by its own UUID; two documents
    // made from one template share a UUID but not an address.
    static std::map<std::pair<const VTPortfolio *, QUuid>, QString> tokens;
    // Looking up an unknown pair inserts an empty string, which the next lines fill; later calls
    // with the same pair return the same token.
    QString &token = tokens[{&portfolio, portfolio.UUID()}];
    if (token.isEmpty())
        token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return token;
}

PlistDictionary layerDragPropertyList(const VTLayer &layer)
{
    PlistDictionary payload;
    if (const VTModel *canvas = layer.model()) {
        payload.insert(DragIDKey, canvas->uniqueID());
        addBookmark(payload, canvas);
        // Identifier 0 is left out because DragSource uses 0 for a layer that is not named. Index
        // 0 is a real place, so only a negative result is left out below.
        if (layer.identifier() != 0)
            payload.insert(DragLayerIDKey, layer.identifier());
        if (const int index = canvas->layerIndexInCombinedLayers(&layer); index >= 0)
            payload.insert(DragLayerIndexKey, index);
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
    // The first canvas speaks for all, so the canvases of one drag should belong to one document.
    if (!canvases.empty())
        addBookmark(payload, canvases.front());
}

void addGraphicsDragIdentity(PlistDictionary &payload, const GraphicList &graphics)
{
    if (graphics.empty() || !graphics.front())
        return;
    // Only the first graphic is asked, so the list should come from one canvas. For graphics of
    // master canvas 3 seen on canvas 8, the payload gets ID 3 and the shared mark, but the
    // document of canvas 8.
    const VTModel *canvas = graphics.front()->model();
    const VTModel *display = GraphicDisplay::displayModel(*graphics.front());
    if (!display)
        display = canvas;
    if (canvas && canvas->isMasterModel()) {
        payload.insert(DragIDKey, canvas->uniqueID());
        payload.insert(DragSharedKey, true);
    } else if (display) {
        payload.insert(DragIDKey, display->uniqueID());
    } else {
        return;
    }
    // The document is the one the graphics are seen in.
    addBookmark(payload, display);
}

DragSource dragSource(const PlistDictionary &payload)
{
    DragSource source;
    // Accepts 1 to 2147483647 and skips the rest, so the array 5, 0, "x", 9 yields the canvases 5
    // and 9.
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
    // Only a true boolean counts; the integer 1 does not.
    source.shared = shared.isBoolean() && shared.toBool();
    if (const Plist &process = payload.value(DragProcessKey); process.isString())
        source.process = process.toString();
    if (const Plist &document = payload.value(DragDocumentKey); document.isString())
        source.document = document.toString();
    // Unlike canvas IDs, 0 passes here, since it is the first layer index. Rejected values leave
    // the defaults 0 and -1 in place.
    auto smallInteger = [](const Plist &value) {
        return value.isInteger() && !value.isUnsignedBeyondInt64() && value.toInteger() >= 0
               && value.toInteger() <= std::numeric_limits<int>::max();
    };
    if (const Plist &layerID = payload.value(DragLayerIDKey); smallInteger(layerID))
        source.layerID = int(layerID.toInteger());
    if (const Plist &layerIndex = payload.value(DragLayerIndexKey); smallInteger(layerIndex))
        source.layerIndex = int(layerIndex.toInteger());
    return source;
}

bool comesFromDocument(const DragSource &source, const VTPortfolio *portfolio)
{
    // A payload from an earlier run fails on the process token, even if it names the same file.
    return portfolio && !source.process.isEmpty() && source.process == processToken() && !source.document.isEmpty()
           && source.document == documentToken(*portfolio);
}

} // namespace DragIdentities
