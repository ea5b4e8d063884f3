#pragma once
// What drags of canvases, layers and graphics carry to say where they come from, and the
// type identifiers of the drags of layers, canvases and styles. Drag payloads travel as
// binary property lists; a drop reads the source back with dragSource(), which takes only
// well-typed values.
//
// Keys: "ModelDragID" (the source canvas's unique ID: an integer for layers and graphics, an
// array of integers for canvases), "ModelDragBookmark" (data: the source document's file URL,
// absent without a file), "ModelDragShared" (true for a shared layer or graphics of a master
// canvas; never written false). Two keys name the source within the running program, so that
// documents without a file are told apart and payloads of other programs are never taken for
// this program's own: "ModelDragProcess" (this run of the program) and "ModelDragDocument"
// (the open document). A layer payload names its layer within that document by
// "ModelDragLayerID" (the layer's identifier) and "ModelDragLayerIndex" (its place among the
// canvas's combined layers), since layer names need not be unique.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/Plist.h>

#include <vector>

class VTLayer;
class VTModel;
class VTPortfolio;

namespace DragIdentities {

inline const QString LayerType = QStringLiteral("com.vantaworks.vantatavlo.layer");
inline const QString CanvasType = QStringLiteral("com.vantaworks.vantatavlo.canvas");
inline const QString ShapeStyleType = QStringLiteral("com.vantaworks.VantaTavlo.ShapeStyle");
inline const QString LineStyleType = QStringLiteral("com.vantaworks.VantaTavlo.LineStyle");
inline const QString TextStyleType = QStringLiteral("com.vantaworks.VantaTavlo.TextStyle");
inline const QString ThemeVariantType = QStringLiteral("com.vantaworks.VantaTavlo.ThemeVariant");

inline const QString DragIDKey = QStringLiteral("ModelDragID");
inline const QString DragBookmarkKey = QStringLiteral("ModelDragBookmark");
inline const QString DragSharedKey = QStringLiteral("ModelDragShared");
inline const QString DragProcessKey = QStringLiteral("ModelDragProcess");
inline const QString DragDocumentKey = QStringLiteral("ModelDragDocument");
inline const QString DragLayerIDKey = QStringLiteral("ModelDragLayerID");
inline const QString DragLayerIndexKey = QStringLiteral("ModelDragLayerIndex");

/// Names this run of the program.
TAVLOSHAPES_EXPORT QString processToken();
/// Names an open document within this run of the program (never saved).
TAVLOSHAPES_EXPORT QString documentToken(const VTPortfolio &portfolio);

/// The layer payload: where the layer comes from.
TAVLOSHAPES_EXPORT PlistDictionary layerDragPropertyList(const VTLayer &layer);
/// Adds the identity of dragged canvases (in drag order) to a canvas payload.
TAVLOSHAPES_EXPORT void addCanvasDragIdentity(PlistDictionary &payload, const std::vector<const VTModel *> &canvases);
/// Adds the identity of dragged graphics (their canvas) to a graphics payload.
TAVLOSHAPES_EXPORT void addGraphicsDragIdentity(PlistDictionary &payload, const GraphicList &graphics);

struct DragSource
{
    std::vector<int> canvasIDs;
    QString documentPath; // empty: no file
    bool shared = false;
    QString process;  // empty: not named
    QString document; // empty: not named
    int layerID = 0;      // 0: not named
    int layerIndex = -1;  // -1: not named
};
/// The source a payload names; wrong-typed values count as absent.
TAVLOSHAPES_EXPORT DragSource dragSource(const PlistDictionary &payload);
/// Whether the source is the open document of `portfolio` in this run of the program. A payload
/// that does not name both (another program's, or a forged one) comes from elsewhere.
TAVLOSHAPES_EXPORT bool comesFromDocument(const DragSource &source, const VTPortfolio *portfolio);

} // namespace DragIdentities
