#pragma once
// The automatic layout of the canvas a document window shows: while the canvas's layout
// settings ask for it, every change of the canvas (its graphics added or removed, or anything
// else it announces, but its size and view settings) asks for a layout. The requests of one
// event-loop turn make one, and it starts "LMGraphVizLayoutDelay" seconds after the last of a
// burst; one already running for the canvas covers new requests. Changes that undo or redo
// make ask for none: each layout is an undo step of its own, replayed as it was. Closing the
// window stops it.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <memory>
#include <vector>

class LayoutManager;
class VTModel;
struct Notification;

class VANTATAVLOAPP_EXPORT AutomaticLayout : public QObject
{
    Q_OBJECT

public:
    static inline const QString DelayPreferenceKey = QStringLiteral("LMGraphVizLayoutDelay");

    explicit AutomaticLayout(QObject *parent = nullptr);
    ~AutomaticLayout() override;

    /// Follows `canvas` from now on (null: none).
    void setCanvas(VTModel *canvas);
    /// Asks for a layout of the canvas when its settings want automatic layout.
    void requestLayout();
    /// Drops pending requests and stops the layout running for the canvas.
    void cancel();
    /// The layout started last, while its canvas lives.
    LayoutManager *currentLayoutManager() const;
    int layoutsStarted() const { return m_started; }

private:
    /// Whether the canvas's changes ask for no layout now: while undo or redo runs, and for a
    /// moment after its first layout was undone.
    static bool holdsBack(const VTModel &canvas);
    bool wantsLayout() const;
    void canvasChanged(const Notification &notification);
    void layoutCanvas();
    void startDelayedLayout();

    std::weak_ptr<VTModel> m_canvas;
    std::vector<NotificationToken> m_tokens;
    QTimer m_turn;
    QTimer m_delay;
    std::weak_ptr<VTModel> m_laidOut;
    int m_started = 0;
};
