#pragma once
// What a graphic needs to know about the surface it draws on: screen or printer, the
// scale, and what of the editing state to show. Passed to every draw call.

#include <QtCore/QRectF>
#include <QtGui/QColor>

class Graphic;
class GraphicPictureCache;
class VTModel;

struct VTDrawingViewProperties
{
    /// View points per canvas point (zoom).
    double scale = 1.0;
    /// Device pixels per canvas point; bitmaps use it to pick image resolutions.
    double pixelsPerPoint = 1.0;
    /// No line is drawn thinner than this many device pixels.
    double thinnestLine = 1.0;
    bool printing = false;
    bool exporting = false;
    /// Vector output (PDF, EPS, SVG, print): no pixel snapping, no cached bitmaps.
    bool vector = false;
    bool drawBackground = true;
    /// Show notes and link badges, magnets, and other editing-only marks.
    bool showEditingMarks = true;
    double opacity = 1.0;
    /// Draw the graphics' shadows (thumbnails and hit-test images leave them out).
    bool drawShadows = true;
    /// Width of the selection highlight in view points.
    double selectionHighlightWidth = 3.0;
    /// The visible area in canvas coordinates; null = everything.
    QRectF drawingRect;
    QColor canvasColor = Qt::white;
    QColor highlightColor = QColor(59, 153, 252);
    /// Highlights of graphics on master canvases, of locked graphics and of graphics on
    /// artboard layers.
    QColor masterHighlightColor = QColor(140, 89, 217, 153);
    QColor lockedHighlightColor = QColor(77, 77, 204, 102);
    QColor artboardsHighlightColor = QColor(255, 128, 0, 153);
    /// Images may be drawn from copies reduced to the resolution they are shown at (sidebar
    /// icons, chits, quick previews) instead of from the full image.
    bool useChitImages = false;
    bool useDownscaledImages = false;
    const VTModel *model = nullptr;
    /// The graphic whose text is being edited (its text is drawn by the editor).
    const Graphic *editingGraphic = nullptr;
    /// The view's drawing cache, where it keeps pictures of unchanged graphics between
    /// repaints (none: every graphic is drawn).
    GraphicPictureCache *drawingCache = nullptr;
};
