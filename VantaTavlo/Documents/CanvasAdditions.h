#pragma once
// What the application offers on a canvas for scripts, plug-ins and the model: its graphics as
// property lists and clipboard data and back, an image of the whole canvas at a given size, and
// the first canvas of a diagram-style file loaded as a free-standing canvas (the sidebar icon
// and its graphics are TavloUI's CanvasIconDrawing). Main thread only.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/Plist.h>

#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <vector>

class Error;
class QMimeData;
class VTLayer;

namespace CanvasAdditions {

/// The graphics list of `graphics` on `canvas`, as the clipboard carries it.
VANTATAVLOAPP_EXPORT PlistDictionary propertyListForGraphics(const VTModel &canvas, const GraphicList &graphics);
VANTATAVLOAPP_EXPORT PlistDictionary propertyListForLayers(const std::vector<const VTLayer *> &layers);
/// New graphics made from a graphics list into `canvas` (empty when it holds none).
VANTATAVLOAPP_EXPORT GraphicList unloadFromPropertyList(VTModel &canvas, const PlistDictionary &plist);
/// Replaces what `data` holds by the graphics alone (no images).
VANTATAVLOAPP_EXPORT void loadGraphicsOntoPasteboard(const VTModel &canvas, const GraphicList &graphics, QMimeData &data);
/// The graphics on the clipboard data, pasted into `canvas`.
VANTATAVLOAPP_EXPORT GraphicList unloadGraphicsFromPasteboard(VTModel &canvas, const QMimeData &data);

/// An image of every graphic of the canvas fitting `sides`: the background graphic's bounds
/// when its stroke draws, else the graphics' bounds grown by 8 points; never enlarged when
/// `capScale`; on the canvas background when `background`.
VANTATAVLOAPP_EXPORT QImage generateImageWithSides(VTModel &canvas, const QSizeF &sides, bool capScale, bool background);
/// The first canvas of the document at `path`, free-standing (belonging to no document); null
/// with `error` set when the file's type cannot be told or the file cannot be read.
VANTATAVLOAPP_EXPORT VTModelPtr styleModelForURL(const QString &path, Error *error);

} // namespace CanvasAdditions
