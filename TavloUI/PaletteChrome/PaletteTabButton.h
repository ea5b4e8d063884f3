#pragma once
// The invisible button laid over a palette tab, a group's drag handle or a column button. It
// tells a click from a double click and from a drag: a press released inside its 5-point
// hysteresis area is a click, every press counted as a second (or later) click of a series is a
// double click, and leaving the hysteresis area starts a drag that carries the owner's palette
// payload. A drag that ends without being taken anywhere is a peel-off at the end point. The
// button draws nothing: the owner's view beneath gives the look.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QByteArray>
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QDrag;

class TAVLOUI_EXPORT PaletteTabButton : public QWidget
{
    Q_OBJECT

public:
    using TapHandler = std::function<void(QWidget *button)>;
    using DragHandler = std::function<std::optional<QByteArray>()>;
    using PeelOffHandler = std::function<void(const QPointF &screenPoint)>;

    /// Lays itself over `owner` and follows its size.
    PaletteTabButton(const QString &title, TapHandler onTap, std::function<void()> onDoubleTap, DragHandler onDrag,
                     std::function<void()> onDragStart, PeelOffHandler onPeelOff, QWidget *owner);

    const QString &title() const { return m_title; }
    /// The image a drag shows: the title, at least `minimumWidth` wide.
    static QPixmap dragImage(const QString &title, int minimumWidth, const QFont &font, const QColor &color);
    /// The distance the pointer may move from the press before the press becomes a drag.
    static constexpr int hysteresis = 5;

    /// Runs a drag to its end and answers the operation it ended with (QDrag::exec unless set).
    static void setDragRunner(std::function<Qt::DropAction(QDrag &)> runner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void press(QMouseEvent *event, bool doubleClick);
    bool insideHysteresis(const QPoint &point) const;
    void startDrag();

    QString m_title;
    TapHandler m_onTap;
    std::function<void()> m_onDoubleTap;
    DragHandler m_onDrag;
    std::function<void()> m_onDragStart;
    PeelOffHandler m_onPeelOff;
    QPoint m_pressPoint;
    QPoint m_lastPressPoint;
    QElapsedTimer m_lastPress;
    bool m_tracking = false;
    bool m_seriesHandled = false;
};
