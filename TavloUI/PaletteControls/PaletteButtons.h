#pragma once
// Small buttons of the palettes: the round help button, the area that tells a single tap
// from a double tap, and the wrapper that runs an action on a right click.

#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QWidget>

#include <functional>

class QTimer;

class TAVLOUI_EXPORT HelpButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit HelpButton(std::function<void()> action, QWidget *parent = nullptr);
    QSize sizeHint() const override { return QSize(20, 20); }
    /// The fill of the circle: the accent while pressed, the control colour otherwise.
    QColor fillColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// Fills the space it is given, centres its content and runs the single action 0.2 s after a
/// release inside, or the double action when a new press came within that time.
class TAVLOUI_EXPORT MaxSizeButton : public QWidget
{
    Q_OBJECT

public:
    static constexpr int tapDecisionMilliseconds = 200;

    MaxSizeButton(std::function<void()> singleAction, std::function<void()> doubleAction, QWidget *content,
                  QWidget *parent = nullptr);

    bool isDepressed() const { return m_depressed; }
    bool isWaiting() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void decide();

    std::function<void()> m_single;
    std::function<void()> m_double;
    QTimer *m_tapTimer;
    bool m_depressed = false;
    bool m_doubleTap = false;
};

/// Runs `action` on a right click over `widget` (before its context menu opens), and on a
/// context-menu request from the keyboard while `widget` has it: the menu key or Shift+F10
/// ask for the widget's context menu as a right click does. The returned object belongs to the
/// widget. The action is told where on the screen to answer: the pointer for a click, a point of
/// the widget for a request from the keyboard.
using RightClickAction = std::function<void(const QPoint &globalPosition)>;
TAVLOUI_EXPORT QObject *onRightClick(QWidget *widget, RightClickAction action);
