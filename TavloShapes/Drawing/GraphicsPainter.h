#pragma once
// Draws graphics in canvas order. Per layer, bottom layer first: all shadows that fall only
// on lower layers, then each graphic from back to front with its own shadow, its selection
// highlight and its body. Groups are opened up: their members cast their own shadows (inside
// the group's rotation and flip), but a merged group casts the shadow of its merged outline
// in their place; a table draws all its cells' shadows, then all cells, then
// all cells' highlights. Shapes on artboard layers cast no shadow. Every output (screen,
// bitmaps, PDF, print, SVG) draws through here, so they agree.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <functional>

class QColor;
class QPainter;
class VTModel;
struct VTDrawingViewProperties;

namespace GraphicsPainter {

using SelectionTest = std::function<bool(const Graphic &)>;

/// The layer the graphics lie on: shapes on artboard layers cast no shadow.
enum class LayerKind { Ordinary, Artboard };

/// What a caller may add around the drawing.
struct Options
{
    SelectionTest isSelected;
    LayerKind layer = LayerKind::Ordinary;
    /// Called before and after each graphic with adornments (groups around their members),
    /// as vector writers that mark each graphic's output need.
    std::function<void(const Graphic &)> willDrawGraphic;
    std::function<void(const Graphic &)> didDrawGraphic;
};

/// Shadow kinds as graphics answer them (Graphic::shadowType).
inline constexpr int ShadowBelow = 1;
inline constexpr int ShadowOnLowerLayersOnly = 2;

/// Draws one layer's graphics, given front-most first (as layers list them).
TAVLOSHAPES_EXPORT void drawLayerGraphics(QPainter &painter, const GraphicList &frontMostFirst,
                                          const VTDrawingViewProperties &properties, const SelectionTest &isSelected = {});
TAVLOSHAPES_EXPORT void drawLayerGraphics(QPainter &painter, const GraphicList &frontMostFirst,
                                          const VTDrawingViewProperties &properties, const Options &options);
/// One top-level graphic with its own shadow, highlight and body (a group with its members').
TAVLOSHAPES_EXPORT void drawGraphicWithAdornments(QPainter &painter, const Graphic &graphic,
                                                  const VTDrawingViewProperties &properties, const Options &options = {});
/// The shadow of `graphic` when it is of `shadowType` (a group's: its members').
TAVLOSHAPES_EXPORT void drawShadowForGraphic(QPainter &painter, const Graphic &graphic, int shadowType,
                                             const VTDrawingViewProperties &properties,
                                             LayerKind layer = LayerKind::Ordinary);
/// Draws the visible layers of a canvas, bottom layer first.
TAVLOSHAPES_EXPORT void drawModel(QPainter &painter, const VTModel &model, const VTDrawingViewProperties &properties,
                                  const SelectionTest &isSelected = {});
/// The colour a selected graphic is highlighted in: the master colour on a master canvas,
/// the artboards colour on an artboard layer, the locked colour when it or a group holding
/// it is locked, else the highlight colour.
TAVLOSHAPES_EXPORT QColor selectionHighlightColor(const Graphic &graphic, const VTDrawingViewProperties &properties);
/// The selection highlight of one graphic: its outline in its highlight colour.
TAVLOSHAPES_EXPORT void drawSelectionHighlight(QPainter &painter, const Graphic &graphic,
                                               const VTDrawingViewProperties &properties);

} // namespace GraphicsPainter
