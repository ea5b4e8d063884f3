#pragma once
// Drags over a canvas view and what dropping does: graphics from other windows and the
// stencils land at the drop point, pictures, picture files, SVG files and text become new
// graphics there, a colour fills the graphic under the pointer, an address becomes a link
// of that graphic (or of a new text graphic). Each drop is one undo step. Nothing dropped is
// opened by another program or run. Installed on the view as an event filter.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "DropDecision.h"

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QObject>
#include <QtCore/QPointF>

#include <functional>

class CanvasClipboard;
class EditingHost;
class QDropEvent;
class QMimeData;

class VANTATAVLOAPP_EXPORT CanvasDropHandler : public QObject
{
    Q_OBJECT

public:
    CanvasDropHandler(EditingHost &host, QWidget *view);

    /// The operation a drag of `data` at `viewPoint` is offered.
    Qt::DropAction dropAction(const QMimeData &data, const QPointF &viewPoint, Qt::KeyboardModifiers modifiers) const;
    /// Drops `data` at `viewPoint`; answers whether the canvas changed.
    bool drop(const QMimeData &data, const QPointF &viewPoint, Qt::KeyboardModifiers modifiers);

    /// The graphic that would receive the drop (highlighted by the view), or null.
    GraphicPtr targetGraphic() const { return m_target; }
    /// Where dragged graphics would land (canvas points), shown as an outline; empty when
    /// the drag carries no graphics.
    QRectF landingRect() const { return m_landing; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool dropGraphics(const QMimeData &data, const QPointF &point);
    bool dropColor(const QMimeData &data);
    /// The dragged style onto the target (the selection when the target is part of it).
    bool dropStyle(const QMimeData &data);
    bool dropLink(const QMimeData &data, const QPointF &point);
    bool dropNewGraphics(const QMimeData &data, const QPointF &point, bool centred);
    /// Reads `data` into the canvas, moves what it made by `offsetFor` its bounds and selects it.
    bool placeRead(const QMimeData &data, const std::function<QPointF(const QRectF &)> &offsetFor);
    GraphicList receivers() const;
    /// The corner offset that puts `bounds` centred on `point`, snapped to the grid.
    QPointF graphicsLandingOffset(const QRectF &bounds, const QPointF &point) const;
    void updateLanding(const QMimeData &data, const QPointF &viewPoint, bool entering);
    void clearLanding();

    EditingHost &m_host;
    GraphicPtr m_target;
    GraphicList m_dragged; // decoded once per drag to size the landing outline, never inserted
    QRectF m_landing;
};
