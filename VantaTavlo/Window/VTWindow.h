#pragma once
// The document window: the application's menus (bound to the command router) over the canvas
// in its scroll area. It reports moves, resizes, activation and close requests to its
// controller, which is its delegate.

#include "Shell/MainWindow.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QPointer>

class GraphicViewController;
class QScrollArea;
class TavloView;
class TavloWindowController;

class VANTATAVLOAPP_EXPORT VTWindow : public MainWindow
{
    Q_OBJECT

public:
    VTWindow(CommandRouter &router, QWidget *parent = nullptr);
    ~VTWindow() override;

    void setDelegate(TavloWindowController *controller) { m_delegate = controller; }
    TavloWindowController *delegate() const { return m_delegate.data(); }

    QScrollArea *scrollArea() const { return m_scrollArea; }
    TavloView *canvasView() const { return m_canvasView; }
    GraphicViewController *graphicViewController() const { return m_canvasArea; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QPointer<TavloWindowController> m_delegate;
    QScrollArea *m_scrollArea = nullptr;
    TavloView *m_canvasView = nullptr;
    GraphicViewController *m_canvasArea = nullptr;
};
