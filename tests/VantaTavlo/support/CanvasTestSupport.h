#pragma once
// A canvas view in its scroll area over a document with one canvas, driven the way a person
// drives it: mouse and key events built by hand and sent to the real widget.

#include "AppTestSupport.h"

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Canvas/GraphicViewController.h>
#include <VantaTavlo/Window/TavloWindowController.h>

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/Plist.h>

#include <QtCore/QEvent>
#include <QtWidgets/QScrollArea>

#include <memory>
#include <set>

class TableGroup;

class UndoManager;

struct CanvasHarness
{
    CanvasHarness();
    ~CanvasHarness();

    /// A rectangle on the canvas's first layer, added without undo.
    GraphicPtr addShape(const QRectF &bounds);
    /// Groups `graphics` on the canvas, without undo; answers the group.
    GraphicPtr addGroup(const GraphicList &graphics);
    /// Makes a table of `cells` (in reading order) on the canvas, without undo.
    std::shared_ptr<TableGroup> addTable(const GraphicList &cells);
    void withoutUndo(const std::function<void()> &f);
    /// Snap to a grid of `spacing` points (no minor lines).
    void snapToGrid(double spacing);

    // Events at canvas points.
    void press(const QPointF &point, Qt::KeyboardModifiers modifiers = {});
    void drag(const QPointF &point, Qt::KeyboardModifiers modifiers = {});
    void release(const QPointF &point, Qt::KeyboardModifiers modifiers = {});
    void click(const QPointF &point, Qt::KeyboardModifiers modifiers = {});
    void doubleClick(const QPointF &point, Qt::KeyboardModifiers modifiers = {});
    /// press, drag in `steps` moves, release.
    void dragFromTo(const QPointF &from, const QPointF &to, Qt::KeyboardModifiers modifiers = {}, int steps = 4);
    void rightClick(const QPointF &point);
    void key(int key, Qt::KeyboardModifiers modifiers = {}, bool autoRepeat = false);

    std::set<Graphic *> selected() const;
    /// The canvas as it would be saved.
    PlistDictionary canvasPlist() const;
    UndoManager &undo() const;
    /// Ends the event turn, so automatic undo groups close.
    void settle();

    AppTestSupport::CanvasSandbox sandbox;
    GraphDocument document;
    VTModel *canvas = nullptr;
    std::shared_ptr<TavloViewModel> viewModel;
    GraphicViewController area;
    GraphicView *view = nullptr;

private:
    void send(QEvent::Type type, const QPointF &point, Qt::MouseButton button, Qt::MouseButtons buttons,
              Qt::KeyboardModifiers modifiers);
    quint64 m_time = 1000;
};
