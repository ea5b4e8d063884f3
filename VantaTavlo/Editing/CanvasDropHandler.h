#pragma once
// Drags over a canvas view and what dropping does: graphics from other windows and the
// stencils land where the drag shows them (DropLanding), joined by lines to the shapes
// selected before when Ctrl is held; pictures, picture files, SVG files and text become new
// graphics at the drop point, except that a picture dropped on a shape becomes its image; a
// colour goes to the fill, stroke or text of the graphic under the pointer, a style styles
// it, an address or another file becomes its link (an address over empty canvas a new text
// linked to it); with Meta held, picture files are linked instead of copied in. Each drop is
// one undo step, after which the canvas has the keyboard focus. Nothing dropped is opened by
// another program or run. Installed on the view as an event filter.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "ClipboardReader.h"
#include "DropDecision.h"
#include "DropLanding.h"
#include "OpenGroupPlacement.h"

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QUrl>
#include <QtGui/QImage>

#include <functional>

class CanvasClipboard;
class EditingHost;
class QDragMoveEvent;
class QDropEvent;
class QMimeData;
class SolidGraphic;

class VANTATAVLOAPP_EXPORT CanvasDropHandler : public QObject
{
    Q_OBJECT

public:
    CanvasDropHandler(EditingHost &host, QWidget *view);

    /// The operation a drag of `data` at `viewPoint` is offered.
    Qt::DropAction dropAction(const QMimeData &data, const QPointF &viewPoint, Qt::KeyboardModifiers modifiers) const;
    /// Drops `data` at `viewPoint`; answers whether the canvas changed. `source` is the drag's
    /// source widget when it is one of ours (its picture places the graphics), else null.
    bool drop(const QMimeData &data, const QPointF &viewPoint, Qt::KeyboardModifiers modifiers,
              QObject *source = nullptr);

    /// The graphic that would receive the drop (highlighted by the view), or null.
    GraphicPtr targetGraphic() const { return m_target; }
    /// Where dragged graphics would land (canvas points), shown as an outline with their
    /// picture; empty when the drag carries no graphics.
    QRectF landingRect() const { return m_landing; }
    const QImage &landingPreview() const { return m_preview; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// What a dropped colour changes; the values are the overlay's highlight modes.
    enum class ColorPart { Fill = 2, Stroke = 16, Text = 32 };
    /// Window units from a graphic's outline within which a colour goes to its stroke.
    static constexpr double ColorEdgeReach = 4.0;
    ColorPart colorPartAt(const Graphic &graphic, const QPointF &point) const;
    bool dropColor(const QMimeData &data, ColorPart part);
    /// The dragged style onto the target (the selection when the target is part of it).
    bool dropStyle(const QMimeData &data);
    bool dropLink(const QMimeData &data, const QPointF &point);
    /// A file that is no picture becomes a link of the target (or of the selection it is in).
    bool dropFileLink(const QUrl &file);
    /// The unlocked solid graphic under the drop that a dropped picture would fill, or null.
    SolidGraphic *imageTarget() const;
    /// The dropped picture becomes the image of the target; a picture file's, with
    /// `toSelection`, that of the selection the target is part of.
    bool dropImageOntoTarget(const QMimeData &data, const ClipboardReader::Options &options = {},
                             bool toSelection = false);
    /// New graphics read from `data` with their corner at `point`, or their centre with
    /// `centred`; with `snapCorner` the corner goes to the interesting point nearest it.
    bool dropNewGraphics(const QMimeData &data, const QPointF &point, bool centred,
                         const ClipboardReader::Options &options = {}, bool snapCorner = false);
    /// New graphics read from dropped text, each centred on `point`.
    bool dropText(const QMimeData &data, const QPointF &point);
    /// Reads `data` into the canvas, moves what it made by `offsetFor` them and selects it.
    bool placeRead(const QMimeData &data, const QPointF &point,
                   const std::function<QPointF(const GraphicList &)> &offsetFor,
                   const ClipboardReader::Options &options = {});
    /// The same, `position` moving each of the graphics (without undo: they are new), and
    /// an open symbol instance meeting them as `instances` says.
    bool placeRead(const QMimeData &data, const QPointF &point, const std::function<void(const GraphicList &)> &position,
                   const ClipboardReader::Options &options, OpenGroupPlacement::Instances instances);
    /// The graphic a drag of `data` at `point` (canvas points) highlights: the open group that
    /// would take dragged graphics, else the graphic under the point.
    GraphicPtr dragTarget(const QMimeData &data, const QPointF &point) const;
    /// What a colour, style, link or file dropped at `point` goes to: the graphic under it
    /// (inside a group, the member under it); none inside a locked group.
    GraphicPtr receivingGraphic(const QPointF &point) const;
    GraphicList receivers() const;
    /// Ctrl-drops join the dropped shapes to the shapes selected before: a line from each of
    /// them (to each of them with Shift), or with Alt from each of their parents.
    void joinToEarlierSelection(const GraphicList &earlier, const GraphicList &dropped, Qt::KeyboardModifiers modifiers);
    void join(const GraphicPtr &tail, const GraphicPtr &head);
    /// Where `graphics` land for a drag at `viewPoint` (DropLanding), the picture the drag
    /// shows taken from `source`'s drag when there is one.
    DropLanding::Result landing(const GraphicList &graphics, const QPointF &viewPoint,
                                Qt::KeyboardModifiers modifiers, QObject *source) const;
    void updateLanding(const QDragMoveEvent &drag, bool entering);
    void clearLanding();

    EditingHost &m_host;
    GraphicPtr m_target;
    int m_targetMode = 0;
    GraphicList m_dragged; // decoded once per drag to size the landing outline, never inserted
    QRectF m_landing;
    QImage m_preview;
};
