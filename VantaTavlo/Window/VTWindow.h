#pragma once
// The document window: the application's menus (bound to the command router) over the canvas
// in its scroll area, and the status strip under it. It reports moves, resizes, activation and
// close requests to its controller, which is its delegate.

#include "Shell/MainWindow.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>

class GraphicViewController;
class QScrollArea;
class QTimer;
class TavloView;
class TavloWindowController;
class WindowStatusBar;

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
    WindowStatusBar *windowStatusBar() const { return m_windowStatusBar; }
    GraphicViewController *graphicViewController() const { return m_canvasArea; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    /// Holds the window's redisplay until 0.2 seconds after the last script command began, so
    /// a script's many changes show as one redisplay.
    bool event(QEvent *event) override;

private:
    void focusWillMove(QWidget *old, QWidget *now);

    QPointer<TavloWindowController> m_delegate;
    QTimer *m_deferredDisplay = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    TavloView *m_canvasView = nullptr;
    WindowStatusBar *m_windowStatusBar = nullptr;
    GraphicViewController *m_canvasArea = nullptr;
    // "Show toolbars" in full screen, followed while the window is in full screen.
    NotificationToken m_fullScreenToolbarToken;
};
