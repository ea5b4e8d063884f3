#pragma once
// The document window's commands on whole canvases and layers: new, duplicate and delete
// canvases and layers, merging a layer down, the layer flags, selecting a layer's graphics,
// moving the selection to another layer, and the lists of canvases and layers in the Canvas
// and Layer menus that show one and choose the active one. The canvas and layer changes are
// the model's, each one undo step.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <memory>
#include <vector>

class CommandRouter;
class QMainWindow;
class QMenu;
class TavloWindowController;
class VTLayer;
class VTModel;

class VANTATAVLOAPP_EXPORT WindowCanvasCommands
{
public:
    explicit WindowCanvasCommands(TavloWindowController &controller);

    /// Adds the Canvas and Layer menus to the window's menu bar.
    void installMenus(QMainWindow &window, CommandRouter &router);

    /// The layers a layer command acts on: the selected layers of the canvas shown, else its
    /// active layer.
    std::vector<VTLayer *> targetLayers() const;
    /// Makes `layer` the one selected layer of the window (the layers list follows it).
    void selectLayer(VTLayer &layer);
    /// After the active layer of `canvas` changed: when it is the canvas shown, its active layer
    /// becomes the selected layer, unless it is among the selected layers already.
    void activeLayerChanged(const VTModel *canvas);
    /// Removes `layers` in order, each one undo step. The only copy of a shared layer in a
    /// document of several canvases is removed only once a sheet on the window confirms it;
    /// the layers after it wait for that sheet.
    // `confirmed`, when given, is a layer whose only-copy alert was already answered.
    void removeLayers(const std::vector<VTLayer *> &layers, const VTLayer *confirmed = nullptr);
    /// Removes `layer` (a layer of its canvas, or a shared layer shown there) at once; beeps
    /// when the canvas refuses.
    void forceRemoveLayer(VTLayer *layer);
    /// Shows the canvas after (`offset` 1) or before (-1) the current one.
    void newCanvas();
    void duplicateCanvas();
    /// Shows the canvas before the current one (the second when it is the first), then deletes
    /// the one that was shown; nothing with a single canvas.
    void deleteCanvas();
    /// Deletes `canvases` (those carrying shared layers as such) in one undo step; beeps and
    /// deletes none when every canvas of the document would go.
    void removeCanvases(const std::vector<std::shared_ptr<VTModel>> &canvases);
    /// Copies the canvases list's selection: the graphics of the canvas shown (as graphics and
    /// as PDF, PNG and TIFF pictures), the selected canvases and the selected layers.
    void copyCanvasListSelection();
    /// Selects the artboard after the one selected on this canvas, or the first one of the
    /// next canvas that has any (shown then); nothing after the last.
    void nextArtboard();
    /// The same backwards: the last artboard of an earlier canvas.
    void previousArtboard();

    /// Fills the canvas list at the end of `menu` anew (one item per canvas, the current one
    /// checked).
    void setupCanvasList(QMenu &menu, CommandRouter &router) const;
    /// Fills the "Active Layer" list anew; a canvas with fewer than two layers leaves the menu
    /// as it is.
    void setupLayerList(QMenu &menu, CommandRouter &router) const;

private:
    void installCommands();
    VTModel *canvas() const;
    bool editable() const;
    /// Shows `canvas` and selects `artboard` on it, in view.
    void showArtboard(VTModel *canvas, const GraphicPtr &artboard);
    void stepArtboard(int direction);

    TavloWindowController &m_controller;
};
