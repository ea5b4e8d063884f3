#pragma once
// A grab handle for the nearest divider of the split view around it: dragging the handle moves
// that divider with the mouse, a double-click folds the pane beside it away or opens it again
// to the smallest width it can take.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class QSplitter;

class VANTATAVLOAPP_EXPORT VTTractionBar : public QWidget
{
    Q_OBJECT

public:
    explicit VTTractionBar(QWidget *parent = nullptr);

    /// The nearest split view among the bar's parents, or null.
    QSplitter *enclosingSplitter() const;
    /// The index of the divider nearest to the bar (divider i follows pane i); -1 without a
    /// split view of two or more panes.
    int nearestDivider() const;
    /// Folds the pane beside `divider` away, or opens it when it is folded.
    void togglePaneAt(int divider);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QPointer<QSplitter> m_tracking;
    int m_trackedDivider = -1;
    int m_startPosition = 0;
    double m_startX = 0;
};
