#include "VTWindow.h"

#include "FullScreenToolbar.h"
#include "TavloWindowController.h"
#include "WindowToolbar.h"
#include "WindowStatusBar.h"

#include "Canvas/GraphicView.h"
#include "Canvas/GraphicViewController.h"
#include "Preferences/GeneralPreferences.h"
#include "Shell/CommandRouter.h"

#include <TavloUI/Controls/ControlHelpers.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStatusBar>

#include <cmath>

VTWindow::VTWindow(CommandRouter &router, QWidget *parent) : MainWindow(router, parent)
{
    setAttribute(Qt::WA_DeleteOnClose, false); // the controller decides when the window goes
    m_canvasArea = new GraphicViewController(this);
    m_scrollArea = m_canvasArea->scrollArea();
    GraphicView *canvas = m_canvasArea->graphicView();
    // The canvas answers its own commands while it has the focus.
    router.setContextForWidget(canvas, &canvas->commands());
    canvas->setCommandRouter(&router);
    m_canvasView = canvas;
    setCentralWidget(m_canvasArea->view());
    m_windowStatusBar = new WindowStatusBar(m_canvasArea->selectionButton());
    m_windowStatusBar->setObjectName(QStringLiteral("windowStatusBar"));
    statusBar()->addWidget(m_windowStatusBar, 1);
    statusBar()->setSizeGripEnabled(false);
    connect(qApp, &QApplication::focusChanged, this, &VTWindow::focusWillMove);
    m_fullScreenToolbarToken = VFPreference::addObserverForPreference(
        VFPreference::preferenceForKey(GeneralPreferences::ShowToolbarsInFullScreenKey, true), [this](VFPreference *) {
            if (isFullScreen() && m_delegate)
                FullScreenToolbar::windowDidChangeFullScreen(*this, m_delegate->toolbar());
        });
}

void VTWindow::focusWillMove(QWidget *old, QWidget *now)
{
    // Focus leaving a widget that is neither the remembered key view nor inside it: the
    // controller forgets the key view, so it does not take the focus back later.
    if (!m_delegate || !old || (now && now->window() != this) || old->window() != this)
        return;
    QWidget *last = m_delegate->lastKeyView();
    if (last && last != old && !last->isAncestorOf(old))
        m_delegate->setLastKeyView(nullptr);
}

VTWindow::~VTWindow() = default;

bool VTWindow::event(QEvent *event)
{
    if (event->type() != QEvent::UpdateRequest)
        return MainWindow::event(event);
    // While a redisplay waits, further requests join it.
    if (m_deferredDisplay && m_deferredDisplay->isActive())
        return true;
    const int wait = ControlHelpers::scriptCommandWaitMilliseconds();
    if (wait == 0)
        return MainWindow::event(event);
    if (!m_deferredDisplay) {
        m_deferredDisplay = new QTimer(this);
        m_deferredDisplay->setObjectName(QStringLiteral("deferredDisplay"));
        m_deferredDisplay->setSingleShot(true);
        // The held request is delivered again then, and may wait once more while commands come.
        connect(m_deferredDisplay, &QTimer::timeout, this, [this] {
            QEvent request(QEvent::UpdateRequest);
            VTWindow::event(&request);
        });
    }
    m_deferredDisplay->start(wait + 1);
    return true;
}

void VTWindow::closeEvent(QCloseEvent *event)
{
    if (m_delegate && !m_delegate->windowShouldClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

void VTWindow::moveEvent(QMoveEvent *event)
{
    MainWindow::moveEvent(event);
    if (m_delegate)
        m_delegate->windowDidMove();
}

void VTWindow::resizeEvent(QResizeEvent *event)
{
    MainWindow::resizeEvent(event);
    if (m_delegate)
        m_delegate->windowDidResize();
}

void VTWindow::changeEvent(QEvent *event)
{
    MainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && m_delegate) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        if (bool(change->oldState() & Qt::WindowFullScreen) != isFullScreen())
            FullScreenToolbar::windowDidChangeFullScreen(*this, m_delegate->toolbar());
    }
    if (event->type() == QEvent::ActivationChange && m_delegate) {
        if (isActiveWindow())
            m_delegate->windowDidBecomeKey();
        else
            m_delegate->windowDidResignKey();
    }
}
