#pragma once
// What the editing commands need of the canvas view they act in: its canvas and selection,
// what part of the canvas shows, and how to tell the user something. The document window's
// canvas view answers it; tests answer it with a canvas of their own.

#include "Canvas/CanvasValidation.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>

#include <QtCore/QLineF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <vector>

class Group;
class QWidget;
class TavloViewModel;
class VTModel;
class VTSelection;

class VANTATAVLOAPP_EXPORT EditingHost
{
public:
    virtual ~EditingHost() = default;

    /// The canvas shown, or null.
    virtual VTModel *graphModel() const = 0;
    /// The selection of the canvas shown, or null.
    virtual VTSelection *selection() const = 0;
    /// The visible part of the canvas, in canvas points.
    virtual QRectF visibleRect() const = 0;
    /// The whole extent of the view, in canvas points.
    virtual QRectF viewBounds() const { return visibleRect(); }
    /// The extent of the canvas as the view lays it out, in canvas points (the paper size
    /// divided by the canvas's scale); without a view, the canvas's own.
    virtual QSizeF canvasSize() const
    {
        const VTModel *model = graphModel();
        return model ? model->finiteCanvasRect().size() : QSizeF();
    }
    /// The size of one window unit (a pixel at the current zoom) in canvas points.
    virtual QSizeF windowUnitSize() const { return {1.0, 1.0}; }
    virtual double pixelsPerPoint() const { return 1.0; }
    /// Screen pixels per canvas point: the zoom times the screen's pixels per window unit.
    virtual double devicePixelsPerPoint() const { return pixelsPerPoint(); }
    /// True when the document may not change.
    virtual bool isReadOnly() const { return false; }
    /// True while the canvas is presented.
    virtual bool isPresenting() const { return false; }
    /// Redraws the whole view.
    virtual void redisplay() {}
    /// Brings the selection into view.
    virtual void scrollSelectionToVisible() {}
    /// A refusal without words (a group that takes no graphics).
    virtual void beep() {}
    /// A point of the view's widget in canvas points.
    virtual QPointF viewToCanvas(const QPointF &point) const { return point; }
    /// The graphic a drop at `point` (canvas points) would reach, or null: inside a group the
    /// member under the point.
    virtual GraphicPtr graphicUnderPoint(const QPointF &point) const { (void)point; return nullptr; }
    /// Tells the user why something they asked for did not happen.
    virtual void showMessage(const QString &message) { (void)message; }
    /// The canvas view's answer for `command` (CanvasValidation); Undecided without a view.
    virtual CommandAnswer validateCommand(const QString &command) const
    {
        (void)command;
        return CommandAnswer::Undecided;
    }
    /// Before graphics are added: a window focused on a group opens it, so they go into it.
    virtual void prepareToAddGraphics() {}
    /// The innermost group open for editing on the canvas, or null.
    virtual Group *innermostOpenGroup() const { return nullptr; }
    /// Closes every open group and clears the selection.
    virtual void closeOpenGroups() {}
    /// Starts editing the text of `graphic` on the canvas, all of it selected; false when it
    /// cannot be edited there.
    virtual bool editText(const GraphicPtr &graphic)
    {
        (void)graphic;
        return false;
    }
    /// The graphic whose text is being typed on the canvas, or null.
    virtual GraphicPtr editingGraphic() const { return nullptr; }
    /// The graphic the canvas's open context menu was opened on, or null.
    virtual GraphicPtr contextMenuTarget() const { return nullptr; }
    /// Ends typing on the canvas, keeping what was typed.
    virtual void endTextEditing() {}
    /// Shows where dragged graphics would land (canvas points) with their picture inside; an
    /// empty rectangle hides both.
    virtual void setDropOutline(const QRectF &rect, const QImage &preview)
    {
        (void)rect;
        (void)preview;
    }
    /// Shows the smart guides a drop would land on (canvas coordinates); none hides them.
    /// The graphics a dropped graphic lines up with (the selection among them).
    virtual GraphicList dropGuideGraphics() const
    {
        const VTModel *model = graphModel();
        return model ? model->graphics() : GraphicList {};
    }
    virtual void showDropGuides(const std::vector<QLineF> &guides, bool measuring)
    {
        (void)guides;
        (void)measuring;
    }
    /// While something is dragged over the canvas the selection HUD steps out of the way;
    /// false brings it back.
    virtual void holdSelectionHud(bool hold) { (void)hold; }
    /// After a drop: the canvas becomes the window's key view and takes the keyboard focus,
    /// from a palette field say.
    virtual void focusCanvas() {}
    /// Whether the canvas has the window's keys (it is the focus widget of its window).
    virtual bool canvasHasKeys() const { return true; }
    /// The window's view model, or null.
    virtual TavloViewModel *viewModel() const { return nullptr; }
    /// What dialogs of the commands open over, or null.
    virtual QWidget *dialogParent() const { return nullptr; }
};
