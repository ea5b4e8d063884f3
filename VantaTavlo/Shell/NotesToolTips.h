#pragma once
// Notes tool tips: while the application is active, a repeating timer looks every half second
// at the canvas of the front document window. When the mouse has rested on the same point for
// two ticks, the graphic under it shows its notes and its key/value data in a small tip window
// below the mouse; once shown, the tip follows the mouse from graphic to graphic without a new
// rest, and goes away after two ticks over no graphic with something to show.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloUI/DrawingViews/TavloView.h>

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QPoint>
#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtWidgets/QLabel>

#include <functional>
#include <memory>
#include <optional>

class Graphic;


/// What the tips ask of the canvas view of the front window.
class VANTATAVLOAPP_EXPORT ToolTipCanvas
{
public:
    virtual ~ToolTipCanvas();
    /// The window the canvas is in.
    virtual QWidget *window() const = 0;
    /// Whether a sheet (a window-modal dialog) is attached to that window.
    virtual bool hasAttachedSheet() const = 0;
    /// The mouse position in screen coordinates.
    virtual QPoint mouseLocationOnScreen() const = 0;
    /// A screen point in the canvas view's coordinates.
    virtual QPointF viewPointFromScreen(const QPoint &screenPoint) const = 0;
    virtual QRectF visibleRect() const = 0;
    /// The graphic under a view point, shared-layer canvases, locked layers and locked
    /// graphics included; null when none.
    virtual Graphic *graphicUnderPoint(const QPointF &viewPoint) const = 0;
    /// The graphic whose text or group is being edited, or null.
    virtual Graphic *editingGraphic() const = 0;
};

/// The canvas view of the UI framework as tip canvas.
class VANTATAVLOAPP_EXPORT TavloViewToolTipCanvas : public ToolTipCanvas
{
public:
    explicit TavloViewToolTipCanvas(TavloView *view) : m_view(view) {}
    QWidget *window() const override;
    bool hasAttachedSheet() const override;
    QPoint mouseLocationOnScreen() const override;
    QPointF viewPointFromScreen(const QPoint &screenPoint) const override;
    QRectF visibleRect() const override;
    Graphic *graphicUnderPoint(const QPointF &viewPoint) const override;
    Graphic *editingGraphic() const override;

private:
    QPointer<TavloView> m_view;
};

/// The text of a graphic's tip: its notes (as shown) and the rows of its data table.
struct VANTATAVLOAPP_EXPORT NotesTipText
{
    QString notes;
    QList<QPair<QString, QString>> rows;

    /// The tip as rich text: the notes, then a table with right-aligned keys.
    QString html() const;
    friend bool operator==(const NotesTipText &, const NotesTipText &) = default;
};

/// The small window that shows a tip; it belongs to one owner at a time.
class VANTATAVLOAPP_EXPORT MouseTipWindow : public QLabel
{
    Q_OBJECT

public:
    /// Where the tip opens relative to its active rectangle.
    enum class Edge { MinX = 0, MinY = 1, MaxX = 2, MaxY = 3 };

    static MouseTipWindow &shared();
    /// The shared window when it was made already, else null.
    static MouseTipWindow *existing();

    /// Shows `html` for `owner` beside `activeRect` (screen coordinates), at most `maximumWidth` wide.
    void showTip(const void *owner, const QString &html, const QRect &activeRect, int maximumWidth, Edge edge);
    /// Hides the tip when it belongs to `owner`.
    void hideTip(const void *owner);
    const void *owner() const { return m_owner; }

private:
    MouseTipWindow();
    const void *m_owner = nullptr;
};

class VANTATAVLOAPP_EXPORT NotesToolTips
{
public:
    /// Whether the tips show at all ("Display note and metadata tags when mousing over objects").
    static inline const QString DisplayNoteMouseTipsKey = QStringLiteral("VADisplayNoteMouseTips");
    enum State { Idle = 0, SwitchedOff = 1, PositionRecorded = 2, TipShown = 5, TipLostGraphic = 6 };
    static constexpr int TimerInterval = 500;
    static constexpr int MaximumTipWidth = 500;

    /// `frontCanvas` answers the canvas of the front document window, or null.
    explicit NotesToolTips(std::function<ToolTipCanvas *()> frontCanvas);
    ~NotesToolTips();

    /// Starts the timer (when none runs) and returns to Idle.
    void enableToolTips();
    /// Hides the tip, stops the timer and switches the tips off.
    void disableToolTips();
    /// The timer's action.
    void checkToolTips();
    /// One tick for `canvas`; false when the mouse was not over it (or it was covered).
    bool checkToolTips(ToolTipCanvas &canvas);
    /// Shows the tip of `graphic` below `screenPoint`; false when it has nothing to show.
    bool showNotesForGraphic(Graphic *graphic, const QPoint &screenPoint, ToolTipCanvas &canvas);
    /// Whether a visible window of a higher level than `window` (other than a tip) covers the point.
    static bool areThereWindowsAboveWindow(const QWidget *window, const QPoint &screenPoint);
    /// The window level used for that comparison: floating and stay-on-top windows above others.
    static int windowLevel(const QWidget *window);

    /// The tip of a graphic, or none when it has no notes and no data to show.
    static std::optional<NotesTipText> tipTextForGraphic(const Graphic &graphic);

    int toolTipState() const { return m_state; }
    QPointF lastToolTipLocation() const { return m_lastLocation; }
    const Graphic *lastToolTipGraphic() const { return m_lastGraphic; }
    bool isTimerRunning() const { return m_timer != nullptr; }
    /// The text shown last (tests and accessibility).
    QString shownTipHtml() const { return m_shownHtml; }

    /// Replaces how tips are shown and hidden (tests); null returns to the tip window.
    using Presenter = std::function<void(const QString *html, const QRect &activeRect)>;
    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }

private:
    void hideTip();

    std::function<ToolTipCanvas *()> m_frontCanvas;
    std::unique_ptr<QTimer> m_timer;
    int m_state = Idle;
    QPointF m_lastLocation;
    const Graphic *m_lastGraphic = nullptr;
    QString m_shownHtml;
    Presenter m_presenter;
};
