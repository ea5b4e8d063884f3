#pragma once
// The badge of group editing: a small dark panel in the lower left corner of the canvas's
// scroll area naming the open group after the chain of groups that hold it. Every containing
// group is a link that reopens group editing at that level; the close button ends group
// editing. The badge can be dragged elsewhere and keeps clear of the scroll bars, the rulers,
// the status bar floating over the bottom of the canvas and the tool strip on the canvas.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class GraphicView;
class Group;
class QAbstractScrollArea;
class QLabel;
class QToolButton;

class VANTATAVLOAPP_EXPORT GroupEditingBadge : public QWidget
{
    Q_OBJECT

public:
    /// Distance from the scroll area's edges and scroll bars.
    static constexpr int Margin = 8;
    static constexpr double CornerRadius = 6.0;

    GroupEditingBadge(GraphicView *view, QAbstractScrollArea *scrollArea);

    /// The link that reopens editing at `group`.
    static QString linkForGroup(const Group &group);
    /// The path of `group` as rich text: outer groups first, each a link; the group itself plain.
    static QString pathText(const Group &group);
    QLabel *textLabel() const { return m_text; }
    QToolButton *closeButton() const { return m_close; }

    /// Shows the badge for the canvas view's innermost open group, or hides it without one;
    /// done whenever the open groups, the selection or the canvas change.
    void update();
    /// Ends group editing: clears the selection, which closes every open group.
    void close();
    /// Opens group editing at the group a path link names, through the window's handler of
    /// set-mask links.
    void openLink(const QString &link);
    /// The window's status bar floating over the bottom of the canvas: while it shows, the
    /// badge stays above it.
    void setStatusBar(QWidget *bar);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();
    /// Where the badge may be (scroll area coordinates): the canvas's visible area clear of
    /// the rulers, the scroll bars and the status bar, less the margin.
    QRect limits() const;
    /// The frames of the status bar and of the tool strip in the scroll area, empty while hidden.
    QRect statusBarFrame() const;
    QRect toolViewFrame() const;
    /// `box` off the tool strip when they meet (the margin apart): the nearest place beside,
    /// above or below it that `room` holds.
    QRect clearOfToolView(const QRect &box, const QRect &room) const;
    /// A drag of the badge: a press, moves that carry the badge once past a small hysteresis
    /// (true then), and the release (true when the press became a drag).
    void pressAt(const QPoint &globalPoint);
    bool dragTo(const QPoint &globalPoint);
    bool release();

    QPointer<GraphicView> m_view;
    QPointer<QAbstractScrollArea> m_scrollArea;
    QPointer<QWidget> m_statusBar;
    QLabel *m_text = nullptr;
    QToolButton *m_close = nullptr;
    bool m_moved = false;    // dragged away from its corner
    QPoint m_offset;         // top left from the lower left corner when moved
    QPoint m_pressPoint;
    QPoint m_pressPosition;
    bool m_pressed = false;
    bool m_dragging = false;
};
