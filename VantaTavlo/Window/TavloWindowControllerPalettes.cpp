// What the Palettes menu reads and switches for a document window: whether its palettes and
// tools show, where the tool palette sits, automatic collapsing, the kinds its sidebars show,
// and the floating palette windows that follow it.

#include "TavloWindowController.h"

#include "PaletteSidebars.h"
#include "VTWindow.h"
#include "WindowFrames.h"

#include <TavloUI/Palettes/PaletteLocations.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Palettes/PaletteWindow.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtCore/QDebug>
#include <QtWidgets/QApplication>

// A visible sidebar palette settles the answer at once. The floating windows come from one list
// that takes no document window, so a single visible one makes this false for whichever controller
// asks.
bool TavloWindowController::palettesHidden() const
{
    if (palettesShown())
        return false;
    for (PaletteWindow *window : PaletteWindow::paletteWindows())
        if (window->isVisible())
            return false;
    return true;
}

// Without sidebars there are no tools to show, so they count as hidden, and setToolsHidden() then
// does nothing.
bool TavloWindowController::toolsHidden() const
{
    return !m_paletteSidebars || m_paletteSidebars->toolsHidden();
}

void TavloWindowController::setToolsHidden(bool hidden)
{
    if (m_paletteSidebars)
        m_paletteSidebars->setToolsHidden(hidden);
}

// Without a view model or sidebars this answers true, while the setter drops the value it is
// given. Both log a warning, so a lost setting leaves a trace.
bool TavloWindowController::autoCollapsePalettes() const
{
    if (!m_viewModel || !m_paletteSidebars) {
        qWarning().noquote() << QStringLiteral("warning: view model nil while reading the auto-collapse setting");
        return true;
    }
    return m_paletteSidebars->paletteModel().autoCollapsePalettes();
}

void TavloWindowController::setAutoCollapsePalettes(bool collapse)
{
    if (!m_viewModel || !m_paletteSidebars) {
        qWarning().noquote() << QStringLiteral("warning: view model nil while storing the auto-collapse setting");
        return;
    }
    m_paletteSidebars->paletteModel().updateAutoCollapsePalettes(collapse);
}

// The left sidebar's kinds come before the right's, and a missing sidebar is skipped. Nothing
// removes repeats, so a kind visible in both sidebars is listed twice.
QList<PaletteType> TavloWindowController::visibleSidebarPaletteTypes() const
{
    if (!m_viewModel || !m_paletteSidebars)
        return {};
    PaletteModel &palettes = m_paletteSidebars->paletteModel();
    QList<PaletteType> types;
    for (const PaletteContainerGroupPtr &place : {palettes.leftSidebar(), palettes.rightSidebar()})
        if (place)
            types += PaletteLocations::allVisiblePaletteTypes(place->containers());
    return types;
}

void TavloWindowController::updateFloatingPalettes()
{
    if (m_paletteSidebars && m_viewModel)
        m_paletteSidebars->updateFloatingPalettes();
}

void TavloWindowController::cascadeFloatingPalettes()
{
    const QList<WindowFrames::Screen> screens = WindowFrames::currentScreens();
    // The first screen's visible area bounds the cascade; a fixed area stands in when no screen is
    // reported.
    const QRectF visible = screens.isEmpty() ? WindowFrames::NoScreenArea : screens.front().visibleFrame;
    const double height = WindowFrames::primaryScreenHeight();
    QList<QRectF> documents;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<VTWindow *>(widget); window && window->isVisible())
            documents.append(WindowFrames::toDesktop(window->geometry(), height));
    // One cascade serves each call. It is const, so what has been placed so far is kept in the
    // local list instead.
    static const WindowFrames::WindowCascade cascade;
    QList<QRectF> placed;
    for (PaletteWindow *window : PaletteWindow::paletteWindows()) {
        if (!window->isVisible())
            continue;
        // Frames are worked out in desktop coordinates and turned back for Qt with the same
        // height; a different height on the way back would shift the window.
        const QRectF frame =
            cascade.nextWindowFrame(WindowFrames::toDesktop(window->geometry(), height), documents, placed, visible);
        // Recorded before the next window is handled, so that its frame is chosen knowing this
        // one. Hidden windows are skipped and take no place.
        placed.append(frame);
        window->setGeometry(WindowFrames::fromDesktop(frame, height).toRect());
    }
}

void TavloWindowController::reloadPaletteLayout()
{
    if (m_paletteSidebars)
        m_paletteSidebars->paletteModel().readPaletteStorage();
}
