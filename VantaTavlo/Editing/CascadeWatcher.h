#pragma once
// Feeds the paste and duplicate cascades from what happens in the canvas view: a click (or
// the click that opens the context menu) makes the next paste land there, an arrow-key nudge
// of the selection (or a drag of it) teaches the cascade its step, losing the focus forgets the click, and a
// real change of the selection restarts the duplicate cascade. The selection's bounds a nudge
// is read from are kept from one nudge to the next while no graphic and not the selection
// changed: a run of nudges of thousands of graphics works them out once a nudge.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <optional>

class CanvasClipboard;
class EditingHost;
class NotificationCenter;
class QWidget;

class VANTATAVLOAPP_EXPORT CascadeWatcher : public QObject
{
    Q_OBJECT

public:
    /// A press that moves less than this (view pixels) along each axis counts as a click.
    static constexpr double ClickSlop = 5.0;

    CascadeWatcher(EditingHost &host, CanvasClipboard &clipboard, QWidget *view, NotificationCenter &center);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The union of the selected graphics' bounds, as kept or worked out now.
    QRectF selectionBounds();

    EditingHost &m_host;
    CanvasClipboard &m_clipboard;
    NotificationCenter &m_center;
    QPointF m_pressAt;
    bool m_pressed = false;
    NotificationToken m_selectionToken;
    NotificationToken m_graphicsToken;
    /// The bounds of the selection they were worked out for, until a change drops them.
    struct KeptBounds
    {
        const void *selection;
        QRectF bounds;
    };
    std::optional<KeptBounds> m_kept;
};
