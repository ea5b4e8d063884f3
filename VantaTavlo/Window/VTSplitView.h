#pragma once
// The split view of a document window: the left sidebar's columns, the canvas and the right
// sidebar's columns side by side. Its dividers take no room and draw nothing; each one answers
// the mouse over a grab strip of `dividerGrabWidth` that starts at the divider and lies over the
// pane to its right (in a vertical split view, over the pane below it), so a person can still
// drag or double-click it.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtWidgets/QSplitter>

class VANTATAVLOAPP_EXPORT SplitView : public QSplitter
{
    Q_OBJECT

public:
    /// The room a divider takes between two panes.
    static constexpr int dividerThickness = 0;
    /// The width of the strip over which a divider takes the mouse.
    static constexpr int dividerGrabWidth = 8;

    explicit SplitView(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    QSplitterHandle *createHandle() override;
};

/// A divider of a `SplitView`: no width of its own, a grab strip over the next pane.
class VANTATAVLOAPP_EXPORT SplitViewHandle : public QSplitterHandle
{
    Q_OBJECT

public:
    SplitViewHandle(Qt::Orientation orientation, QSplitter *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void extendGrabArea();
};
