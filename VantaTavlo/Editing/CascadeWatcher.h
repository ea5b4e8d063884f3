#pragma once
// Feeds the paste and duplicate cascades from what happens in the canvas view: a click (or
// the click that opens the context menu) makes the next paste land there, an arrow-key nudge
// of the selected graphics (or a drag of them) teaches the cascade its step, losing the focus
// forgets the click, and a real change of the selection restarts the duplicate cascade.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QObject>
#include <QtCore/QPointF>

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
    EditingHost &m_host;
    CanvasClipboard &m_clipboard;
    QPointF m_pressAt;
    bool m_pressed = false;
    NotificationToken m_selectionToken;
};
