/*
 * Turns a main window into a full-screen presentation of its canvas and back again. start records
 * what is on show before hiding it, and stop uses those saved values to bring back only what was
 * there, so the two have to stay in step. The surrounding interface is reached through optional
 * callbacks in Chrome, each tested before it is called. While presenting, an event filter on the
 * canvas turns arrow keys into artboard steps and mouse activity into a brief return of the
 * pointer, and Escape ends the mode.
 */
#include "PresentationMode.h"

#include "Canvas/GraphicView.h"

#include <TavloUI/DrawingViews/TavloView.h>

#include <QtGui/QKeyEvent>
#include <QtGui/QKeySequence>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtGui/QShortcut>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenuBar>

PresentationMode::PresentationMode(QMainWindow &window, TavloView &canvas, Chrome chrome, QObject *parent)
    : QObject(parent), m_window(&window), m_canvas(&canvas), m_chrome(std::move(chrome))
{
    // The window is the shortcut's parent and owns it. It stays disabled outside a presentation,
    // so Escape keeps its usual meaning in the window until start enables it.
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), &window);
    m_escape->setObjectName(QStringLiteral("presentationEscape"));
    m_escape->setContext(Qt::WindowShortcut);
    m_escape->setEnabled(false);
    connect(m_escape, &QShortcut::activated, this, &PresentationMode::stop);
    // Single shot, so the pointer is hidden once after the last mouse activity; each restart
    // begins the delay afresh.
    m_pointerTimer.setSingleShot(true);
    m_pointerTimer.setInterval(PointerHidingDelayMilliseconds);
    connect(&m_pointerTimer, &QTimer::timeout, this, &PresentationMode::hidePointer);
    canvas.installEventFilter(this);
}

// Gives the canvas its normal cursor back if this object goes away while the pointer is hidden;
// otherwise the call does nothing.
PresentationMode::~PresentationMode()
{
    showPointer();
}

void PresentationMode::toggle()
{
    if (m_presenting)
        stop();
    else
        start();
}

void PresentationMode::start()
{
    if (m_presenting || !m_window || !m_canvas)
        return;
    // Set before the rest because hidePointer, called near the end, does nothing unless the mode
    // is on. It also makes a second start return at once instead of saving the already hidden
    // state over the real one.
    m_presenting = true;
    m_canvas->setPresentationMode(true);
    if (auto *view = qobject_cast<GraphicView *>(m_canvas.data()); view && view->viewController())
        view->viewController()->setPresentationMode(true);
    // A missing query callback counts as not shown, so stop will not try to bring that part back.
    // The values must be read before the hiding below.
    m_wasShowingStatusBar = m_chrome.statusBarShown && m_chrome.statusBarShown();
    m_wasShowingRulers = m_chrome.rulersShown && m_chrome.rulersShown();
    m_wasShowingColorPanel = m_chrome.colorPanelShown && m_chrome.colorPanelShown();
    if (m_wasShowingColorPanel && m_chrome.setColorPanelShown)
        m_chrome.setColorPanelShown(false);
    if (m_chrome.setPalettesShown)
        m_chrome.setPalettesShown(false);
    if (m_chrome.setStatusBarShown)
        m_chrome.setStatusBarShown(false);
    // Clicks run the graphics' actions.
    if (m_chrome.setBrowsing)
        m_chrome.setBrowsing(true);
    if (m_wasShowingRulers && m_chrome.setRulersShown)
        m_chrome.setRulersShown(false);
    m_wasShowingToolbar = m_chrome.toolbar && m_chrome.toolbar->isVisible();
    if (m_chrome.toolbar)
        m_chrome.toolbar->hide();
    QMenuBar *menus = m_window->menuBar();
    // A native menu bar lies outside the window's own layout and is left alone; the flag is then
    // false, and stop leaves it alone too.
    m_wasShowingMenus = menus && !menus->isNativeMenuBar() && menus->isVisible();
    if (m_wasShowingMenus)
        menus->hide();
    // Read before showFullScreen changes all three. A window that was already full screen skips
    // the block below, and stop then leaves it full screen.
    m_wasInFullScreen = m_window->isFullScreen();
    m_wasMaximized = m_window->isMaximized();
    m_normalGeometry = m_window->geometry();
    if (!m_wasInFullScreen) {
        m_window->showFullScreen();
        // Without a window manager to honour full screen, the window covers its screen itself.
        if (QScreen *screen = m_window->screen())
            m_window->setGeometry(screen->geometry());
    }
    m_escape->setEnabled(true);
    if (m_chrome.zoomToFitGraphics) {
        m_chrome.zoomToFitGraphics();
        // Again once the window has taken its full-screen size.
        QTimer::singleShot(0, this, [this] {
            // The mode may have ended before this turn comes, and zooming then would undo the zoom
            // that stop restored.
            if (m_presenting && m_chrome.zoomToFitGraphics)
                m_chrome.zoomToFitGraphics();
        });
    }
    if (m_chrome.focusCanvas)
        m_chrome.focusCanvas();
    // Without tracking, Qt sends move events only while a button is held, so moving the mouse
    // would not bring the pointer back.
    m_canvas->setMouseTracking(true);
    hidePointer();
    m_canvas->invalidateAll();
    emit presentingChanged(true);
}

// Needs the window but copes with a canvas that has gone, which is why the canvas is tested at
// each use. Clearing the flag first makes a repeated call harmless.
void PresentationMode::stop()
{
    if (!m_presenting || !m_window)
        return;
    m_presenting = false;
    m_escape->setEnabled(false);
    if (m_wasShowingStatusBar && m_chrome.setStatusBarShown)
        m_chrome.setStatusBarShown(true);
    if (m_chrome.setPalettesShown)
        m_chrome.setPalettesShown(true);
    if (m_wasShowingColorPanel && m_chrome.setColorPanelShown)
        m_chrome.setColorPanelShown(true);
    if (m_wasShowingRulers && m_chrome.setRulersShown)
        m_chrome.setRulersShown(true);
    if (m_wasShowingToolbar && m_chrome.toolbar)
        m_chrome.toolbar->show();
    if (m_wasShowingMenus && m_window->menuBar())
        m_window->menuBar()->show();
    if (!m_wasInFullScreen) {
        // A maximized window goes back through showMaximized alone; the saved geometry is used
        // only for a normal window, whose position and size it describes.
        if (m_wasMaximized) {
            m_window->showMaximized();
        } else {
            m_window->showNormal();
            m_window->setGeometry(m_normalGeometry);
        }
    }
    if (m_canvas)
        m_canvas->setPresentationMode(false);
    if (auto *view = qobject_cast<GraphicView *>(m_canvas.data()); view && view->viewController())
        view->viewController()->setPresentationMode(false);
    // Stopped before the pointer is shown, so that no pending timeout is left over from the
    // presentation.
    m_pointerTimer.stop();
    showPointer();
    if (m_chrome.setBrowsing)
        m_chrome.setBrowsing(false);
    if (m_chrome.restoreZoom)
        m_chrome.restoreZoom();
    if (m_canvas)
        m_canvas->invalidateAll();
    emit presentingChanged(false);
}

// Mouse events are only observed and still reach the canvas. A key press is consumed only when it
// steps to another artboard: a plain Right runs nextArtboard and returns true, while Up yields an
// empty function and passes through.
bool PresentationMode::eventFilter(QObject *watched, QEvent *event)
{
    if (m_presenting && watched == m_canvas) {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
            // The browse tool takes the clicks; the pointer shows while it moves.
            restartPointerTimer();
            break;
        case QEvent::KeyPress: {
            const auto *keyEvent = static_cast<QKeyEvent *>(event);
            const int key = keyEvent->key();
            // Shift or Alt arrows still nudge the selection on the canvas.
            if (keyEvent->modifiers() & (Qt::ShiftModifier | Qt::AltModifier))
                break;
            // The last branch is a temporary, so the whole expression yields a copy, which this
            // reference keeps alive to the end of the case. An unset callback gives an empty
            // function, and the key goes on to the canvas.
            const std::function<void()> &step = key == Qt::Key_Right ? m_chrome.nextArtboard
                                                : key == Qt::Key_Left ? m_chrome.previousArtboard
                                                                      : std::function<void()>();
            if (!step)
                break;
            step();
            return true;
        }
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void PresentationMode::restartPointerTimer()
{
    showPointer();
    // Starting a running timer restarts it, so the pointer stays visible as long as events arrive
    // closer together than the delay.
    m_pointerTimer.start();
}

void PresentationMode::hidePointer()
{
    if (!m_presenting || m_pointerHidden || !m_canvas)
        return;
    m_canvas->setCursor(Qt::BlankCursor);
    m_pointerHidden = true;
}

void PresentationMode::showPointer()
{
    // Runs on each mouse move, and the flag keeps it from unsetting a cursor that hidePointer did
    // not blank.
    if (!m_pointerHidden)
        return;
    m_pointerHidden = false;
    if (m_canvas)
        m_canvas->unsetCursor();
}
