// The commands a document window answers itself: the view commands, the canvases, find,
// replace, spelling and the toolbar's search, presentation, the actions of graphics (jumps),
// and the canvas commands it passes on to the canvas view.

#include "TavloWindowController.h"

#include "AutomaticLayout.h"
#include "CanvasCommandForwarding.h"
#include "FeedbackSheet.h"
#include "FloatingPalettes.h"
#include "CanvasListCommands.h"
#include "PaletteFocusCommands.h"
#include "PaletteSidebars.h"
#include "PaletteWindowOpening.h"
#include "PresentationMode.h"
#include "SpellingChecker.h"
#include "SpellingPanel.h"
#include "VTWindow.h"
#include "WindowCanvasCommands.h"
#include "WindowCommandIds.h"
#include "WindowFindBar.h"
#include "WindowFrames.h"
#include "WindowMagnetCommands.h"
#include "WindowMenus.h"
#include "WindowStyleTray.h"
#include "WindowToolbar.h"
#include "WindowZoomValues.h"

#include "Documents/VTAbstractDocument.h"
#include "Scripting/AutomationMenu.h"
#include "Scripting/ScriptPlugIns.h"
#include "Scripting/ScriptActions.h"
#include "Fonts/FontPanel.h"
#include "Gadgets/StyleBox.h"
#include "Canvas/GraphicView.h"
#include "Canvas/GraphicViewController.h"
#include "TextEditor/CanvasTextEditing.h"
#include "Tools/VTModeController.h"
#include "Shell/CommandIds.h"
#include "Shell/CommandRouter.h"
#include "Tools/ToolBar.h"
#include "Tools/WindowTools.h"

#include <TavloShapes/Actions/DocumentJump.h>
#include <TavloShapes/Actions/LayersActionLink.h>
#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Graphics/CombinedShapes.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Layout/LayoutManager.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/ViewModel/ColorPanelRelay.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <array>

#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStatusBar>

#include <algorithm>
#include <iterator>
#include <tuple>

namespace {

// Writes the check mark into the state the router handed over and returns the same flag. It leaves
// enabled and title alone, so a validator can set those before or after calling it.
bool isOnOff(CommandState &state, bool on)
{
    state.state = on ? CommandState::Check::On : CommandState::Check::Off;
    return on;
}

} // namespace

WindowToolbar *TavloWindowController::toolbar() const
{
    return m_toolbar.data();
}

WindowFindBar *TavloWindowController::findBar() const
{
    return m_findBar.data();
}

// Builds the window's bars, commands and presentation mode in one pass. The window and its canvas
// view must exist already, since both are dereferenced here. Many lambdas test members that are
// filled in further down or that can go away, so they look them up at the time of the call instead
// of capturing them.
void TavloWindowController::installToolbarAndFindBar()
{
    m_automaticLayout = new AutomaticLayout(this);
    m_toolbar = new WindowToolbar(m_router, m_window);
    m_window->addToolBar(Qt::TopToolBarArea, m_toolbar);
    m_toolbar->setCombineShapesValidator([this] { return combineShapesEnabled(); });
    // The test follows the current canvas to its portfolio each time it is asked, so it keeps
    // working after the window switches canvases. With no canvas, or a canvas without a portfolio,
    // the answer is that nothing is read-only.
    m_toolbar->setReadOnlyTest([this] {
        const VTModel *canvas = currentModel();
        return canvas && canvas->portfolio() && canvas->portfolio()->readOnly();
    });
    m_styleTray = std::make_unique<WindowStyleTray>(*this);
    // The tray sits on its rounded background box.
    m_toolbar->setStyleTray(m_styleTray->view() ? VTStyleBox::around(m_styleTray->view(), 2) : nullptr);
    // The second one sits in the canvas area's status row.
    m_canvasStyleWidget = std::make_unique<WindowStyleTray>(*this, WindowStyleTray::Placement::canvasArea);
    // The tray is owned by m_canvasStyleWidget and the canvas area is given just its view, so the
    // tray object has to stay alive as long as that view is in use.
    if (GraphicViewController *canvasArea = m_window->graphicViewController())
        canvasArea->setStyleWidget(m_canvasStyleWidget->view());
    connect(m_toolbar->searchField(), &ToolbarSearchField::searchRequested, this,
            [this](const QString &term) { startSearch(term); });
    connect(m_toolbar->searchField(), &ToolbarSearchField::scopeToggled, this,
            [this](int tag) { changeSearchParameters(tag); });
    m_toolbar->searchField()->setScopeStates([this](int tag) { return m_searchScopes.isOn(tag); });
    // The automation plug-ins' actions, when the scripts folder has any.
    if (!ScriptPlugIns::shared().plugIns().empty()) {
        // The plug-ins are looked up once, here. When there are none, the button is left out
        // entirely instead of opening an empty menu.
        auto *automation = new QMenu(m_toolbar);
        automation->setObjectName(QStringLiteral("automationToolbarMenu"));
        AutomationMenu::addPlugInActions(*automation);
        m_toolbar->addPullDown(QStringLiteral("Automation"), tr("Automation"), QStringLiteral("system-run"), automation);
    }
    // The break starts a new tool bar row, so the find bar gets a line of its own under the main
    // toolbar instead of sharing one with it. It starts hidden and comes up through the ShowFind
    // command.
    m_window->addToolBarBreak(Qt::TopToolBarArea);
    m_findBar = new WindowFindBar(m_router, m_window);
    m_window->addToolBar(Qt::TopToolBarArea, m_findBar);
    m_findBar->hide();
    WindowMenus::install(*m_window, m_router);

    // The target is given as a function, not a pointer, so the canvas view is looked up when it is
    // needed and not fixed at the time of installation.
    m_forwarding = std::make_unique<CanvasCommandForwarding>(m_router, [this]() -> QWidget * { return tavloView(); });
    m_forwarding->install(*m_commands);
    new PaletteFocusCommands(m_router, m_window);
    new CanvasListCommands(m_router, m_window);

    // Chrome is the set of callbacks through which presentation mode reads, hides and restores the
    // parts of this window. It is moved into PresentationMode below, so whatever the callbacks
    // need must be captured or reached through this.
    PresentationMode::Chrome chrome;
    chrome.statusBarShown = [this] { return statusBarShown(); };
    chrome.setStatusBarShown = [this](bool shown) { setStatusBarShown(shown); };
    // The sidebars, the tool bar and the ruler bar's palettes come back as they were: one hidden
    // before stays hidden.
    auto shownBefore = std::make_shared<QHash<QWidget *, bool>>();
    auto sidebarsShownBefore = std::make_shared<std::array<bool, 2>>(std::array<bool, 2> {true, true});
    chrome.setPalettesShown = [this, shownBefore, sidebarsShownBefore](bool shown) {
        QList<QWidget *> palettes;
        if (m_tools)
            palettes << m_tools->toolBar();
        if (m_paletteSidebars)
            palettes << m_paletteSidebars->rulerAccessory();
        // A hide starts a fresh record. Hide and show have to come in pairs: a second hide in a
        // row would record the palettes as already hidden, and the next show would then leave them
        // hidden.
        if (!shown)
            shownBefore->clear();
        for (QWidget *palette : palettes) {
            if (!palette)
                continue;
            // isHidden tells whether this widget itself was hidden, whatever its parents do, while
            // isVisible would also be false under a hidden parent. The state has to be noted
            // before setVisible changes it.
            if (!shown)
                shownBefore->insert(palette, !palette->isHidden());
            // On a show, a palette that has no entry in the record counts as shown before.
            // Example: the tool bar recorded as false stays hidden, while a ruler accessory
            // created since the hide comes up.
            palette->setVisible(shown && shownBefore->value(palette, true));
        }
        // Slot 0 is the left sidebar and slot 1 the right one. The old state is read before the
        // sidebar is hidden; both slots start as true, so a show without an earlier hide brings up
        // both.
        for (bool left : {true, false}) {
            bool &before = (*sidebarsShownBefore)[left ? 0 : 1];
            if (!shown)
                before = sidebarShown(left);
            if (m_paletteSidebars)
                m_paletteSidebars->setSidebarShown(left, shown && before);
        }
    };
    chrome.rulersShown = [this] { return m_viewModel && m_viewModel->rulersVisible.get(); };
    // Sets the view model directly and not through setRulersShouldBeVisible, so hiding the rulers
    // for a presentation does not register an undo step.
    chrome.setRulersShown = [this](bool shown) {
        if (m_viewModel)
            m_viewModel->rulersVisible.set(shown);
    };
    chrome.toolbar = m_toolbar;
    chrome.zoomToFitGraphics = [this] { zoomToFitGraphics(); };
    chrome.restoreZoom = [this] { applyZoom(); };
    chrome.focusCanvas = [this] { resetLastKeyView(); };
    chrome.setBrowsing = [this](bool browsing) {
        if (VTModeController *modes = modeController())
            browsing ? modes->switchToActionMode() : modes->switchToSelectionMode();
    };
    // The color panel is asked for through its command's check mark and opened by performing that
    // command, so the command's own handler does the opening. Hiding goes straight to the shared
    // panel.
    chrome.colorPanelShown = [this] {
        return m_router.validate(CommandIds::ShowColorPanel).state == CommandState::Check::On;
    };
    chrome.setColorPanelShown = [this](bool shown) {
        if (shown) {
            m_router.perform(CommandIds::ShowColorPanel);
            return;
        }
        SharedColorPanel::shared().hide();
    };
    // m_canvasCommands is created near the end of this method, after this callback is set up. The
    // null test at the time of the call covers the stretch in between.
    chrome.nextArtboard = [this] {
        if (m_canvasCommands)
            m_canvasCommands->nextArtboard();
    };
    chrome.previousArtboard = [this] {
        if (m_canvasCommands)
            m_canvasCommands->previousArtboard();
    };
    // Comes before installWindowCommands because the ShowPresentation command uses m_presentation
    // without a null test, both to toggle it and to choose its title.
    m_presentation = new PresentationMode(*m_window, *tavloView(), std::move(chrome), this);
    // The find bar is hidden when a presentation starts and is not brought back when it ends.
    connect(m_presentation, &PresentationMode::presentingChanged, this, [this](bool presenting) {
        if (m_findBar && presenting)
            m_findBar->hide();
    });
    // The signal belongs to the whole application, so this also runs when the focus moves in
    // another window or dialog. validateWindowItems does nothing once the window is closing.
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, [this] { validateWindowItems(); });
    installWindowCommands();
    installScrollViewCommands();
    m_canvasCommands = std::make_unique<WindowCanvasCommands>(*this);
    m_canvasCommands->installMenus(*m_window, m_router);
    (new WindowMagnetCommands(*this))->installMenus(*m_window, m_router);
}

// Sets up a second command context, tied to the scroll area. The router gets a bare pointer to it,
// so m_scrollCommands must keep it alive for as long as the router can look it up.
void TavloWindowController::installScrollViewCommands()
{
    // The scroll view zooms the canvas it shows (the canvas view is asked first).
    m_scrollCommands = std::make_unique<CommandContext>();
    // The validator asks for a current canvas, while the actions below test the view model again
    // for themselves, since they can be run without being validated first.
    auto hasCanvas = [this](CommandState &state, const QVariant &) { state.enabled = currentModel() != nullptr; };
    m_scrollCommands->addCommand(CanvasCommands::id(u"zoomIn"_qs), [this](const QVariant &) {
        if (m_viewModel)
            m_viewModel->zoomIn();
    }, hasCanvas);
    m_scrollCommands->addCommand(CanvasCommands::id(u"zoomOut"_qs), [this](const QVariant &) {
        if (m_viewModel)
            m_viewModel->zoomOut();
    }, hasCanvas);
    // The zoom level is a factor, so 1.0 is 100 percent. It is applied to the selected canvases,
    // which can be more than the one on show.
    m_scrollCommands->addCommand(CanvasCommands::id(u"zoomTo100Percent"_qs), [this](const QVariant &) {
        if (m_viewModel)
            m_viewModel->setZoomLevelForSelectedCanvases(1.0);
    }, hasCanvas);
    m_router.setContextForWidget(m_window->scrollArea(), m_scrollCommands.get());
}

// Fills the window's command table. An entry has an action and, as a rule, a validator that sets
// enabled, the check mark or the title. Validators read live state on each call, so nothing has to
// tell them about a change. Actions mostly repeat the null tests, because a disabled state does
// not by itself stop a call.
void TavloWindowController::installWindowCommands()
{
    using namespace WindowCommandIds;
    CommandContext &commands = *m_commands;
    auto hasViewModel = [this](CommandState &state, const QVariant &) { state.enabled = m_viewModel != nullptr; };

    // View -----------------------------------------------------------------------------------
    commands.addCommand(
        ToggleRulers, [this](const QVariant &) { setRulersShouldBeVisible(!(m_viewModel && m_viewModel->rulersVisible.get())); },
        [this](CommandState &state, const QVariant &) {
            state.enabled = m_viewModel != nullptr;
            isOnOff(state, m_viewModel && m_viewModel->rulersVisible.get());
            state.title = state.state == CommandState::Check::On ? tr("Hide Rulers") : tr("Show Rulers");
        });
    commands.addCommand(ToggleExtras, [this](const QVariant &) { toggleExtras(); },
                        [this](CommandState &state, const QVariant &) {
                            VTPortfolio *portfolio = this->portfolio();
                            state.enabled = portfolio != nullptr;
                            // Uses the same four flags as toggleExtras, so the title offered
                            // matches what the command does. If a flag is added to one of them,
                            // add it to the other too.
                            const bool shown = portfolio && (portfolio->magnetsVisible() || portfolio->linksVisible() ||
                                                             portfolio->showGuides() || portfolio->notesVisible());
                            state.title = shown ? tr("Hide Extras") : tr("Show Extras");
                        });
    // One row of the table below: a command with the portfolio's getter and setter, held as member
    // pointers. This lets a single pair of lambdas serve all the visibility flags.
    struct Flag
    {
        QString command;
        bool (VTPortfolio::*get)() const;
        void (VTPortfolio::*set)(bool);
    };
    for (const Flag &flag : {Flag {ToggleMagnetsVisible, &VTPortfolio::magnetsVisible, &VTPortfolio::setMagnetsVisible},
                             Flag {ToggleLinksVisible, &VTPortfolio::linksVisible, &VTPortfolio::setLinksVisible},
                             Flag {ToggleNotesVisible, &VTPortfolio::notesVisible, &VTPortfolio::setNotesVisible},
                             Flag {ToggleOriginVisible, &VTPortfolio::originVisible, &VTPortfolio::setOriginVisible},
                             Flag {ToggleReferenceGraphicsBadgesVisible, &VTPortfolio::referenceGraphicsBadgesVisible,
                                   &VTPortfolio::setReferenceGraphicsBadgesVisible}}) {
        // Both lambdas take flag by copy. The loop variable refers to an element of a temporary
        // list that is gone after the loop, while the commands stay in the table.
        commands.addCommand(
            flag.command,
            [this, flag](const QVariant &) {
                // The new value is the opposite of what the portfolio holds now, not of what the
                // menu showed last. The whole view is invalidated because such marks can be
                // anywhere on the canvas.
                if (VTPortfolio *portfolio = this->portfolio()) {
                    (portfolio->*flag.set)(!(portfolio->*flag.get)());
                    if (tavloView())
                        tavloView()->invalidateAll();
                }
            },
            [this, flag](CommandState &state, const QVariant &) {
                state.enabled = portfolio() != nullptr;
                isOnOff(state, portfolio() && (portfolio()->*flag.get)());
            });
    }
    // Another window on the same document, opened by the window registry.
    commands.addCommand(
        CommandIds::NewEditorWindow,
        [this](const QVariant &) {
            // The maker may return no controller, and the controller may have no window; in either
            // case nothing is opened. The new window is moved before it is shown, so it does not
            // appear in one place and jump to another.
            TavloWindowController *other = m_document ? makeNewWindowController() : nullptr;
            if (VTWindow *window = other ? other->window() : nullptr) {
                // It cascades from this window: one step down and to the right of its corner.
                if (m_window) {
                    const int step = int(WindowFrames::WindowCascade::Step);
                    window->move(m_window->pos() + QPoint(step, step));
                }
                window->show();
                window->raise();
                window->activateWindow();
            }
        },
        [this](CommandState &state, const QVariant &) {
            // Needs both a maker for new windows and a document; the title is set even when the
            // command is disabled.
            state.enabled = m_newWindowMaker && m_document;
            state.title = newWindowTitle();
        });
    commands.addCommand(
        ToggleToolbar, [this](const QVariant &) { m_toolbar->setVisible(!m_toolbar->isVisible()); },
        [this](CommandState &state, const QVariant &) {
            // The bars and sidebars belong to presentation mode while it runs and are restored
            // when it ends. Toggling them in between would clash with the remembered state, so
            // these commands are disabled for that time.
            state.enabled = !(m_presentation && m_presentation->isPresenting());
            state.title = m_toolbar->isVisible() ? tr("Hide Toolbar") : tr("Show Toolbar");
        });
    commands.addCommand(
        ToggleStatusBar, [this](const QVariant &) { setStatusBarShown(!statusBarShown()); },
        [this](CommandState &state, const QVariant &) {
            state.enabled = !(m_presentation && m_presentation->isPresenting());
            state.title = statusBarShown() ? tr("Hide Status Bar") : tr("Show Status Bar");
        });
    commands.addCommand(
        TogglePalettes, [this](const QVariant &) { setPalettesShown(!palettesShown()); },
        [this](CommandState &state, const QVariant &) {
            state.enabled = m_paletteSidebars != nullptr && !(m_presentation && m_presentation->isPresenting());
            state.title = palettesShown() ? tr("Hide Palettes") : tr("Show Palettes");
        });
    commands.addCommand(
        FloatingTools,
        [this](const QVariant &) { setFloatingTools(!FloatingPalettes::toolWindowShown()); },
        [this](CommandState &state, const QVariant &) {
            state.enabled = m_paletteSidebars != nullptr && m_viewModel != nullptr;
            state.state = FloatingPalettes::toolWindowShown() ? CommandState::Check::On : CommandState::Check::Off;
        });
    commands.addCommand(
        ToggleAutoCollapsePalettes,
        [this](const QVariant &) {
            if (m_paletteSidebars && m_viewModel) {
                PaletteModel &palettes = m_paletteSidebars->paletteModel();
                palettes.updateAutoCollapsePalettes(!palettes.autoCollapsePalettes());
            }
        },
        [this](CommandState &state, const QVariant &) {
            state.enabled = m_paletteSidebars != nullptr && m_viewModel != nullptr;
            // Without a view model the setting reads as on.
            isOnOff(state, !state.enabled || m_paletteSidebars->paletteModel().autoCollapsePalettes());
        });
    // Inspect and Align of the canvas menu: the palette beside the graphics it is about.
    for (const auto &[command, type] : {std::pair {InspectSelection, PaletteType::smart}, std::pair {AlignSelection, PaletteType::align}}) {
        // A copy under a new name, because a lambda cannot capture a name from a structured
        // binding in C++17. The loops below that register several commands do the same.
        const PaletteType palette = type;
        commands.addCommand(
            command, [this, palette](const QVariant &) { openPalettePopoverBeside(selectedGraphics(), palette); },
            [this](CommandState &state, const QVariant &) {
                state.enabled = m_paletteSidebars && m_viewModel && currentModel() && !selectedGraphics().empty();
            });
    }
    commands.addCommand(
        RevealInLayersPalette,
        [this](const QVariant &) {
            // When the view is not a GraphicView the cast gives null and no context menu target is
            // passed on; the selected graphics are passed in either case.
            auto *canvasView = qobject_cast<GraphicView *>(tavloView());
            PaletteWindowOpening::revealInLayersPalette(*this, selectedGraphics(),
                                                        canvasView ? canvasView->contextMenuTarget().get() : nullptr);
        },
        [this](CommandState &state, const QVariant &) { state.enabled = m_viewModel != nullptr; });
    commands.addCommand(
        InspectGuides, [this](const QVariant &) { openPalettePopoverAtGuide(); },
        [this](CommandState &state, const QVariant &) {
            TavloView *view = tavloView();
            state.enabled = m_paletteSidebars && m_viewModel && view && view->selection()
                            && !view->selection()->selectedGuides().empty();
        });
    // Shared by the two commands below, which open at a point that comes with the command's
    // argument. Neither needs a selection, just a view to convert the point.
    const auto mayOpenAtPoint = [this](CommandState &state, const QVariant &) {
        state.enabled = m_paletteSidebars && m_viewModel && tavloView();
    };
    commands.addCommand(
        ConfigureDiagramLayout,
        [this](const QVariant &argument) { openPalettePopoverAt(argument.toPointF(), PaletteType::layout); },
        mayOpenAtPoint);
    commands.addCommand(
        InspectCanvas,
        [this](const QVariant &argument) {
            // The argument is a list of two: the index of the inspector, then the canvas point.
            // For example, index 3 with a point opens the canvas size palette there. A list of
            // another length is ignored, and an index outside the table gives no popover.
            const QVariantList indexAndPoint = argument.toList();
            if (indexAndPoint.size() == 2)
                openPalettePopoverAt(indexAndPoint[1].toPointF(), canvasInspectorType(indexAndPoint[0].toInt()));
        },
        mayOpenAtPoint);
    // The toolbar's palette popovers: only a toolbar item has a place to open them.
    for (const auto &[command, identifier, type] :
         {std::tuple {DisplayAlignmentPopover, u"AlignmentPopover"_qs, PaletteType::align},
          std::tuple {DisplayAutoresizingPopover, u"AutoresizingPopover"_qs, PaletteType::autoresizing},
          std::tuple {DisplayCanvasAppearancePopover, u"CanvasAppearancePopover"_qs, PaletteType::canvasAppearance},
          std::tuple {DisplayStencilsPopover, u"StencilsPopover"_qs, PaletteType::stencils}}) {
        const QString item = identifier;
        const PaletteType palette = type;
        commands.addCommand(
            command,
            [this, item, palette](const QVariant &) {
                QAction *action = m_toolbar ? m_toolbar->itemAction(item) : nullptr;
                // widgetForAction gives the button that the popover is attached to. The validator
                // does not look at the toolbar, so a missing item or a hidden toolbar is caught
                // here and the command then does nothing.
                QWidget *button = action && m_toolbar->isVisible() ? m_toolbar->widgetForAction(action) : nullptr;
                if (m_paletteSidebars && button)
                    m_paletteSidebars->toggleToolbarPalettePopover(palette, button);
            },
            [this](CommandState &state, const QVariant &) {
                state.enabled = m_paletteSidebars != nullptr && m_viewModel != nullptr;
            });
    }
    for (const auto &[command, left] : {std::pair {ToggleLeftPalettes, true}, std::pair {ToggleRightPalettes, false}}) {
        const bool isLeft = left;
        commands.addCommand(
            command,
            [this, isLeft](const QVariant &) { setSidebarShown(isLeft, !sidebarShown(isLeft)); },
            [this, isLeft](CommandState &state, const QVariant &) {
                // Enabled depends on the sidebars and on presentation mode, but the title is
                // worked out in any case; sidebarShown answers false when there are no sidebars.
                state.enabled = m_paletteSidebars != nullptr && !(m_presentation && m_presentation->isPresenting());
                const bool shown = sidebarShown(isLeft);
                if (isLeft)
                    state.title = shown ? tr("Hide Left Sidebar Palettes") : tr("Show Left Sidebar Palettes");
                else
                    state.title = shown ? tr("Hide Right Sidebar Palettes") : tr("Show Right Sidebar Palettes");
            });
    }
    // The tool palette on the canvas, or back in the sidebar.
    commands.addCommand(
        ToggleCanvasTools,
        [this](const QVariant &) { setCanvasTools(!canvasTools()); },
        [this](CommandState &state, const QVariant &) {
            state.enabled = m_paletteSidebars != nullptr && !(m_presentation && m_presentation->isPresenting());
            isOnOff(state, canvasTools());
        });
    // The tool palette, wherever the palette layout puts it. The tools count as in the sidebar
    // only while the layout places them there and their column shows.
    auto toolsInSidebar = [this] { return sidebarTools(); };
    commands.addCommand(
        ToggleTools, [this](const QVariant &) { m_paletteSidebars->setToolsHidden(!m_paletteSidebars->toolsHidden()); },
        [this](CommandState &state, const QVariant &) {
            state.enabled = m_paletteSidebars != nullptr && !(m_presentation && m_presentation->isPresenting());
            state.title = m_paletteSidebars && m_paletteSidebars->toolsHidden() ? tr("Show Tools") : tr("Hide Tools");
        });
    commands.addCommand(
        SidebarTools, [this, toolsInSidebar](const QVariant &) { setSidebarTools(!toolsInSidebar()); },
        [this, toolsInSidebar](CommandState &state, const QVariant &) {
            state.enabled = m_paletteSidebars != nullptr && m_viewModel != nullptr;
            isOnOff(state, toolsInSidebar());
        });
    // The font panel goes away when it already shows.
    commands.addCommand(
        CommandIds::ShowFontPanel,
        [](const QVariant &) {
            // Captures nothing, since the font panel is shared by the whole application. The check
            // mark reflects that one panel whichever window answers the command.
            FontPanel &fonts = FontPanel::sharedFontPanel();
            if (fonts.isVisible())
                fonts.existingPanel()->hide();
            else
                fonts.show();
        },
        [](CommandState &state, const QVariant &) { isOnOff(state, FontPanel::sharedFontPanel().isVisible()); });
    // The current canvas's layout settings.
    commands.addCommand(
        ToggleAutostyling,
        [this](const QVariant &) {
            if (VTModel *canvas = currentModel(); canvas && canvas->layoutInfo())
                canvas->layoutInfo()->setAutoStyle(!canvas->layoutInfo()->autoStyle());
        },
        [this](CommandState &state, const QVariant &) {
            VTModel *canvas = currentModel();
            state.enabled = canvas && canvas->layoutInfo() && isDocumentWritable();
            // state.enabled is set first and guards the second half: the layout info is read only
            // when there is a canvas that has one. On a document that cannot be written, the check
            // mark therefore shows as off.
            isOnOff(state, state.enabled && canvas->layoutInfo()->autoStyle());
        });
    commands.addCommand(
        CancelModalLayout,
        [this](const QVariant &) {
            // The layout manager is looked up again when the command runs, because the layout may
            // have ended since the menu was validated. In that case there may be nothing left to
            // stop.
            if (LayoutManager *running = m_automaticLayout ? m_automaticLayout->currentLayoutManager() : nullptr)
                running->stopLayout();
        },
        [this](CommandState &state, const QVariant &) {
            LayoutManager *running = m_automaticLayout ? m_automaticLayout->currentLayoutManager() : nullptr;
            state.enabled = running && running->isLayingOut();
        });
    commands.addCommand(
        ShowPresentation, [this](const QVariant &) { m_presentation->toggle(); },
        [this](CommandState &state, const QVariant &) {
            state.enabled = currentModel() != nullptr;
            state.title = m_presentation->isPresenting() ? tr("End Presentation") : tr("Start Presentation");
        });

    // Canvases -----------------------------------------------------------------------------------
    const std::pair<QString, int> steps[] = {{PreviousCanvas, -1}, {NextCanvas, 1}};
    // The validator makes the same range test as showCanvasAtIndex, so the menu item goes grey at
    // the ends. Example with three canvases and the last one current: index is 2 + 1 = 3, which is
    // not below 3, so NextCanvas is disabled.
    for (const auto &[command, offset] : steps) {
        const int step = offset;
        commands.addCommand(command, [this, step](const QVariant &) { showCanvasAtOffset(step); },
                            [this, step](CommandState &state, const QVariant &) {
                                const auto models = currentModelArray();
                                const auto found = std::find_if(models.begin(), models.end(), [this](const VTModelPtr &m) {
                                    return m.get() == currentModel();
                                });
                                const long index = found - models.begin() + step;
                                state.enabled = found != models.end() && index >= 0 && index < long(models.size());
                            });
    }
    commands.addCommand(FirstCanvas, [this](const QVariant &) { showCanvasAtIndex(0); }, hasViewModel);
    // With no canvases the index is 0 - 1 = -1, which showCanvasAtIndex ignores, so an empty list
    // needs no test here.
    commands.addCommand(LastCanvas, [this](const QVariant &) { showCanvasAtIndex(int(currentModelArray().size()) - 1); },
                        hasViewModel);

    // Find ------------------------------------------------------------------------------------------
    commands.addCommand(ShowFind, [this](const QVariant &) { m_findBar->showAndFocus(); }, hasViewModel);
    // Looks at the text in the find field and not at the last match, so Find Next can be used as
    // soon as something has been typed.
    auto canFind = [this](CommandState &state, const QVariant &) {
        state.enabled = m_viewModel && m_findBar && !m_findBar->findField()->text().isEmpty();
    };
    commands.addCommand(FindNext, [this](const QVariant &) { findPattern(m_findBar->pattern(), false); }, canFind);
    commands.addCommand(FindPrevious, [this](const QVariant &) { findPattern(m_findBar->pattern(), true); }, canFind);
    // Builds on canFind, which it holds by copy: canFind sets enabled first, and this can only
    // narrow it. ReplaceAllInSelection narrows it once more by asking for a selection.
    auto canReplace = [this, canFind](CommandState &state, const QVariant &argument) {
        canFind(state, argument);
        state.enabled = state.enabled && isDocumentWritable();
    };
    commands.addCommand(Replace, [this](const QVariant &) { replaceFoundText(m_findBar->pattern()); }, canReplace);
    commands.addCommand(ReplaceAll, [this](const QVariant &) { replaceAllOfPattern(m_findBar->pattern()); }, canReplace);
    commands.addCommand(
        ReplaceAllInSelection, [this](const QVariant &) { replaceAllOfPatternInCurrentSelection(m_findBar->pattern()); },
        [this, canReplace](CommandState &state, const QVariant &argument) {
            canReplace(state, argument);
            state.enabled = state.enabled && !selectedGraphics().empty();
        });
    commands.addCommand(ShowGuessPanel, [this](const QVariant &) { showGuessPanel(); });
    commands.addCommand(CheckSpelling, [this](const QVariant &) { checkSpelling(); },
                        [this](CommandState &state, const QVariant &) { state.enabled = isDocumentWritable(); });
    commands.addCommand(StartSearch, [this](const QVariant &argument) { startSearch(argument.toString()); }, hasViewModel);
    // Feedback from a document window can carry a copy of its document.
    commands.addCommand(CommandIds::SendFeedback,
                        [this](const QVariant &) { FeedbackSheet::present(m_window, m_document.get()); });
    // One command serves all the scopes: the tag in the argument says which. The validator gets
    // the same argument, so a menu item shows the check mark of its own scope.
    commands.addCommand(ChangeSearchParameters, [this](const QVariant &argument) { changeSearchParameters(argument.toInt()); },
                        [this](CommandState &state, const QVariant &argument) {
                            isOnOff(state, m_searchScopes.isOn(argument.toInt()));
                        });
}

QString TavloWindowController::newWindowTitle() const
{
    // Windows on this desktop never open as tabs.
    return tr("New Window on \"%1\"").arg(m_document ? m_document->displayName() : QString());
}

// Focus changes keep arriving while the window is being taken down, so the closing flag is tested
// as well as the toolbar pointer.
void TavloWindowController::validateWindowItems()
{
    if (m_toolbar && !m_isClosing)
        m_toolbar->validateItems();
}

// View commands ---------------------------------------------------------------------------------------

void TavloWindowController::setRulersShouldBeVisible(bool visible)
{
    // Asking for the value already set returns before an undo step is registered; otherwise undo
    // would contain a step that changes nothing.
    if (!m_viewModel || m_viewModel->rulersVisible.get() == visible)
        return;
    const bool old = m_viewModel->rulersVisible.get();
    if (UndoManager *undo = undoManager()) {
        // The undo step can outlive this window, since the undo manager keeps it. The QPointer
        // turns null when the controller is deleted, and the step then does nothing.
        QPointer<TavloWindowController> self(this);
        undo->registerUndo(this, [self, old] {
            // Undo goes through this same method with the old value, so it registers the opposite
            // change in turn and refits the zoom in the same way.
            if (self)
                self->setRulersShouldBeVisible(old);
        });
    }
    m_viewModel->rulersVisible.set(visible);
    // Showing or hiding the rulers changes the room left for the canvas. A canvas set to fit the
    // window has to be fitted again; any other keeps its zoom.
    if (m_viewModel->fitInWindowForModel(currentModel()))
        applyZoom();
    validateWindowItems();
}

void TavloWindowController::toggleExtras()
{
    VTPortfolio *portfolio = this->portfolio();
    if (!portfolio)
        return;
    // The origin does not count: with only the origin showing, everything comes on.
    const bool shown =
        portfolio->magnetsVisible() || portfolio->linksVisible() || portfolio->showGuides() || portfolio->notesVisible();
    // If any one of the four is on, everything goes off; otherwise all come on. Example: with just
    // the guides showing, shown is true and all five setters get false. The origin is set along
    // with the rest although it had no say.
    portfolio->setNotesVisible(!shown);
    portfolio->setShowGuides(!shown);
    portfolio->setMagnetsVisible(!shown);
    portfolio->setLinksVisible(!shown);
    portfolio->setOriginVisible(!shown);
    if (tavloView())
        tavloView()->invalidateAll();
}

// The status bar is both strips at the bottom: the palette toolbar under the canvas and the
// window's status strip under the whole window. They show and hide together.
bool TavloWindowController::statusBarShown() const
{
    if (!m_window)
        return false;
    const QWidget *row = m_paletteSidebars ? m_paletteSidebars->paletteToolbarRow() : nullptr;
    // isVisibleTo asks whether the widget would show if the window did, so the answer is right
    // before the window is first shown too. One visible strip is enough, so a toggle with just one
    // showing hides both.
    return m_window->statusBar()->isVisibleTo(m_window) || (row && row->isVisibleTo(m_window));
}

void TavloWindowController::setStatusBarShown(bool shown)
{
    if (!m_window)
        return;
    m_window->statusBar()->setVisible(shown);
    if (QWidget *row = m_paletteSidebars ? m_paletteSidebars->paletteToolbarRow() : nullptr)
        row->setVisible(shown);
}

bool TavloWindowController::sidebarShown(bool left) const
{
    return m_paletteSidebars && m_paletteSidebars->sidebarShown(left);
}

void TavloWindowController::setSidebarShown(bool left, bool shown)
{
    if (m_paletteSidebars)
        m_paletteSidebars->setSidebarShown(left, shown);
}

bool TavloWindowController::palettesShown() const
{
    // One visible sidebar counts as palettes showing. A toggle then hides both, and the next one
    // shows both, even if just one was open at the start.
    return sidebarShown(true) || sidebarShown(false);
}

void TavloWindowController::setPalettesShown(bool shown)
{
    for (bool left : {true, false})
        setSidebarShown(left, shown);
    if (m_paletteSidebars)
        FloatingPalettes::setPalettesShown(m_paletteSidebars->paletteModel(), m_viewModel.get(), shown);
}

void TavloWindowController::showCanvasAtIndex(int index)
{
    const auto models = currentModelArray();
    // The range test makes this the common guard for the first, last and neighbouring canvas: an
    // index such as -1, or one equal to the size, leaves the current canvas on show.
    if (index >= 0 && index < int(models.size()))
        displayModel(models[size_t(index)].get());
}

void TavloWindowController::showCanvasAtOffset(int offset)
{
    const auto models = currentModelArray();
    const auto found =
        std::find_if(models.begin(), models.end(), [this](const VTModelPtr &model) { return model.get() == currentModel(); });
    // Does nothing when the current canvas is not in the list. A step past either end is dropped
    // by showCanvasAtIndex, so there is no wrap from the last canvas to the first.
    if (found != models.end())
        showCanvasAtIndex(int(found - models.begin()) + offset);
}

bool TavloWindowController::isDocumentWritable() const
{
    // A view model is required as well, so callers that pass this test may use it. Replacing and
    // spell checking test this again themselves, not just in their validators.
    return m_document && !m_document->readOnly() && m_viewModel;
}

bool TavloWindowController::combineShapesEnabled() const
{
    VTSelection *selection = m_viewModel ? m_viewModel->currentSelection() : nullptr;
    if (!selection)
        return false;
    // Locked graphics, and those on a locked layer, are passed over and not held against the rest.
    // A graphic inside a group ends the test with false. Example: two free shapes and a locked one
    // give shaped = 2, which is enough; one plain shape gives 1 and 0, which is not.
    int shaped = 0;
    int combined = 0;
    for (const GraphicPtr &graphic : selection->orderedSelectedGraphics()) {
        if (!graphic || graphic->isLocked() || (graphic->layer() && graphic->layer()->isLocked()))
            continue;
        if (graphic->group())
            return false;
        if (const auto *shape = dynamic_cast<const ShapedGraphic *>(graphic.get())) {
            ++shaped;
            // One shape made by an earlier combination can be uncombined on its own.
            if (!CombinedShapes::combinedShapes(*shape).empty())
                ++combined;
        }
    }
    return shaped >= 2 || combined >= 1;
}

void TavloWindowController::zoomToFitGraphics()
{
    // The canvas area fits the canvas's content and centres it.
    if (GraphicViewController *canvasArea = m_window ? m_window->graphicViewController() : nullptr)
        canvasArea->zoomCanvasToFitOnCanvasGraphics();
}

// Find, replace and spelling ------------------------------------------------------------------------------

CanvasTextEditing *TavloWindowController::canvasTextEditing() const
{
    VTModeController *modes = modeController();
    return modes ? modes->textEditing() : nullptr;
}

// Finds where the next search starts. The open editor comes first, then the last match; if neither
// is there, the position has no text, which replaceFoundText takes as a sign that it must find
// something first.
TextPosition TavloWindowController::searchPosition() const
{
    TextPosition position;
    // The text being edited and its selection, as the person may have moved it since.
    if (CanvasTextEditing *editing = canvasTextEditing(); editing && editing->editingGraphic() && editing->editor()) {
        // Only the first selected range counts. With none, the text is still set and the selection
        // keeps the default values of TextPosition.
        const QList<VTTextRange> ranges = editing->editor()->selectedRanges();
        position.text = editing->editingGraphic()->textArea();
        if (!ranges.isEmpty()) {
            position.selectionStart = ranges.front().location;
            position.selectionLength = ranges.front().length;
        }
        return position;
    }
    // Else looking on from the last match while it is still in the document.
    if (m_lastMatch && m_lastMatch->text && portfolio()) {
        // The last match may belong to a text area that has since been removed, so its pointer is
        // looked for among the texts of the document before it is used as a position. Only the
        // pointers are compared.
        const auto texts = DocumentTextSearch::allText(*portfolio(), false);
        if (std::find(texts.begin(), texts.end(), m_lastMatch->text) != texts.end()) {
            position.text = m_lastMatch->text;
            position.selectionStart = m_lastMatch->location;
            position.selectionLength = m_lastMatch->length;
        }
    }
    return position;
}

// Brings a match into view: ends the current editing, switches canvas, selects the graphic,
// scrolls to it and opens the editor on the range. The steps depend on each other, since selection
// and view are those of the canvas on show after the switch.
void TavloWindowController::showMatch(const TextMatch &match)
{
    VTPortfolio *portfolio = this->portfolio();
    SolidGraphic *graphic = match.text ? match.text->solidGraphic() : nullptr;
    if (!portfolio || !graphic || !m_viewModel)
        return;
    CanvasTextEditing *editing = canvasTextEditing();
    // Ends first, while the canvas with the edited text is still the one on show; changing the
    // canvas or the selection comes after.
    if (editing)
        editing->endEditing();
    VTModel *canvas = DocumentTextSearch::canvasForText(*portfolio, *match.text, currentModel());
    // Switches only when the text is on another canvas, so a match on the current one does not
    // make the window display it anew.
    if (canvas && canvas != currentModel())
        displayModel(canvas);
    if (VTSelection *selection = m_viewModel->currentSelection())
        selection->clearAndSelectGraphic(graphic->shared_from_this());
    TavloView *view = tavloView();
    if (!view)
        return;
    view->ensureDocumentRectVisible(graphic->frame());
    // The editor opens on the match with the found range selected (text that cannot be
    // edited stays selected as a graphic).
    const bool editable = !m_viewModel->readOnly() && graphic->textArea() == match.text;
    if (editing && editable && editing->beginEditing(graphic->shared_from_this(), nullptr)) {
        // Location and length count within the text of the match, which is the text now in the
        // editor, so they can be used for the selection unchanged.
        if (VSStyledTextView *editor = editing->editor())
            editor->setSelectedRange(VTTextRange {match.location, match.length});
        // The find bar keeps the keyboard for the next find.
        if (m_findBar && m_findBar->isVisible())
            m_findBar->findField()->setFocus();
    }
    view->invalidateAll();
}

// Returns whether a match was found. On a failure m_lastMatch is left as it was, so a later search
// still has a place to go on from.
bool TavloWindowController::findPattern(const FindPattern &pattern, bool backwards)
{
    VTPortfolio *portfolio = this->portfolio();
    if (!portfolio)
        return false;
    const auto texts = DocumentTextSearch::allText(*portfolio, false);
    // The search starts from searchPosition, so a caret or selection moved by hand in the open
    // editor shifts the start. The list of texts is made anew each time, because the document may
    // have changed since the last search.
    const auto match = DocumentTextSearch::find(texts, pattern, backwards, searchPosition(), currentModel());
    if (!match) {
        if (m_findBar)
            m_findBar->setMessage(tr("Not found"));
        return false;
    }
    m_lastMatch = match;
    if (m_findBar)
        m_findBar->setMessage({});
    showMatch(*match);
    return true;
}

// Returns true only when text was replaced. When the selection does not read as the pattern, this
// call just finds the next match and returns false; calling it again then replaces that match.
bool TavloWindowController::replaceFoundText(const FindPattern &pattern)
{
    if (!isDocumentWritable())
        return false;
    // Replace what was found (or is selected in the editor) when it still reads as the
    // pattern; else find first.
    const TextPosition position = searchPosition();
    if (!position.text) {
        findPattern(pattern, false);
        return false;
    }
    const QString found = DocumentTextSearch::liveText(*position.text).mid(position.selectionStart, position.selectionLength);
    // The pattern must cover the whole stretch and not just occur in it. Example: for the pattern
    // cat, a selection of cat starts at 0 with length 3 and is replaced; in a selection of "a cat"
    // the match starts at 2, so a search is made instead.
    if (found.isEmpty() || pattern.findIn(found, 0, int(found.size())) != std::pair {0, int(found.size())}) {
        findPattern(pattern, false);
        return false;
    }
    SolidGraphic *graphic = position.text->solidGraphic();
    if (!graphic || !graphic->isEditable())
        return false;
    // An open editor hands its text over first, so that its end of editing keeps the replacement.
    CanvasTextEditing *editing = canvasTextEditing();
    // Noted before the editing ends, since afterwards the editing object can no longer tell. It
    // decides below whether the editor is opened again.
    const bool wasEditing = editing && editing->editingGraphic() == graphic;
    if (wasEditing)
        editing->endEditing();
    const TextMatch replaced {position.text, position.selectionStart, position.selectionLength};
    if (!DocumentTextSearch::replace(replaced, pattern.replacement, undoManager()))
        return false;
    // The match now covers the replacement, so the next search goes on from the new text. Example:
    // replacing cat with horse at 10 changes the length from 3 to 5 while the location stays 10.
    m_lastMatch = TextMatch {position.text, position.selectionStart, int(pattern.replacement.size())};
    if (wasEditing)
        showMatch(*m_lastMatch);
    return true;
}

int TavloWindowController::replaceAllOfPattern(const FindPattern &pattern)
{
    if (!isDocumentWritable() || !portfolio())
        return 0;
    return replaceAllOfPatternIn(DocumentTextSearch::allText(*portfolio(), true), pattern);
}

int TavloWindowController::replaceAllOfPatternInCurrentSelection(const FindPattern &pattern)
{
    if (!isDocumentWritable() || !portfolio())
        return 0;
    // The same work as for the whole document, but the texts are collected from the selected
    // graphics. An empty selection gives no graphics to collect from.
    return replaceAllOfPatternIn(DocumentTextSearch::textOfGraphics(selectedGraphics(), true), pattern);
}

// The common end of both replace-all commands, which have checked that the document can be
// written. Returns how many replacements were made, and the find bar shows that number, also when
// it is 0.
int TavloWindowController::replaceAllOfPatternIn(const std::vector<TextArea *> &texts, const FindPattern &pattern)
{
    // The text being edited is replaced in too: the editor hands it over first.
    if (CanvasTextEditing *editing = canvasTextEditing())
        editing->endEditing();
    const int count = DocumentTextSearch::replaceAll(texts, pattern, undoManager());
    // The replacements may have moved or removed the text of the last match, so its location no
    // longer means anything. The next search starts without it.
    m_lastMatch.reset();
    if (m_findBar)
        m_findBar->setMessage(count == 1 ? tr("1 replaced") : tr("%1 replaced").arg(count));
    if (tavloView())
        tavloView()->invalidateAll();
    return count;
}

// Finds the next misspelt word, shows it and tells the status bar and the panel. Returns true when
// there is one. It remembers the word in m_lastMisspelling and its place in m_lastMatch, and
// changeMisspelling relies on the two belonging together.
bool TavloWindowController::checkSpelling()
{
    if (!isDocumentWritable() || !portfolio())
        return false;
    const SpellingChecker &checker = SpellingChecker::shared();
    const auto texts = DocumentTextSearch::allText(*portfolio(), true);
    TextPosition position = searchPosition();
    // searchPosition looks through a list made with a different setting, so its text may be
    // missing from this one. The position is then dropped and the search begins without one.
    if (position.text && std::find(texts.begin(), texts.end(), position.text) == texts.end())
        position = {};
    const auto match = checker.nextMisspelling(texts, position, currentModel());
    if (!match) {
        // An empty word makes changeMisspelling return at once, so the panel's change button
        // cannot touch the last match after the check has run out.
        m_lastMisspelling.clear();
        const QString message = checker.isAvailable() ? tr("No misspelt words") : tr("No spelling dictionary is installed");
        if (m_window)
            m_window->statusBar()->showMessage(message, 4000);
        if (m_spellingPanel)
            m_spellingPanel->showMisspelling({}, {}, message);
        return false;
    }
    m_lastMatch = match;
    // The word is read before showMatch opens an editor on it. This copy is what changeMisspelling
    // later compares with the live text.
    m_lastMisspelling = match->text->contents().text().mid(match->location, match->length);
    showMatch(*match);
    const QStringList guesses = checker.guesses(m_lastMisspelling);
    if (m_window) {
        // The status bar has room for a few suggestions, so it gets the first five; the panel gets
        // the whole list. Without a time limit this message stays until another replaces it,
        // unlike the one above, which goes after four seconds.
        const QStringList first = guesses.mid(0, 5);
        m_window->statusBar()->showMessage(first.isEmpty()
                                               ? tr("Misspelt: \u201c%1\u201d").arg(m_lastMisspelling)
                                               : tr("Misspelt: \u201c%1\u201d (%2)").arg(m_lastMisspelling, first.join(u", ")));
    }
    if (m_spellingPanel)
        m_spellingPanel->showMisspelling(m_lastMisspelling, guesses);
    return true;
}

void TavloWindowController::showGuessPanel()
{
    if (!m_window)
        return;
    // The panel is made on first use and kept with the window as its parent. Later calls just
    // bring it to the front, with whatever checkSpelling last put in it.
    if (!m_spellingPanel) {
        SpellingPanel::Actions actions;
        actions.findNext = [this] { checkSpelling(); };
        actions.change = [this](const QString &correction) { changeMisspelling(correction); };
        // The word must be ignored before the check runs, or the same word could be reported again
        // at once.
        actions.ignore = [this](const QString &word) {
            SpellingChecker::shared().ignoreWord(word);
            checkSpelling();
        };
        m_spellingPanel = new SpellingPanel(std::move(actions), m_window);
        // A check may have run before there was a panel. Its result is filled in here, since
        // checkSpelling only updates a panel that already exists.
        if (!m_lastMisspelling.isEmpty())
            m_spellingPanel->showMisspelling(m_lastMisspelling, SpellingChecker::shared().guesses(m_lastMisspelling));
    }
    m_spellingPanel->show();
    m_spellingPanel->raise();
    m_spellingPanel->activateWindow();
}

// Replaces the word found by the last check and goes on to the next. It refuses quietly when the
// document cannot be written, when no word is pending or when the text at that place has changed.
void TavloWindowController::changeMisspelling(const QString &correction)
{
    if (!isDocumentWritable() || !m_lastMatch || !m_lastMatch->text || m_lastMisspelling.isEmpty())
        return;
    // Only while the word found is still there: the text may have changed since.
    const QString there = DocumentTextSearch::liveText(*m_lastMatch->text).mid(m_lastMatch->location, m_lastMatch->length);
    const SolidGraphic *graphic = m_lastMatch->text->solidGraphic();
    if (there != m_lastMisspelling || !graphic || !graphic->isEditable())
        return;
    // The editor open on the word hands its text over first, so its end keeps the correction.
    if (CanvasTextEditing *editing = canvasTextEditing(); editing && editing->editingGraphic() == graphic)
        editing->endEditing();
    // If the replacement fails, the match and the word stay as they are and the check does not
    // move on, so the correction can be tried again.
    if (!DocumentTextSearch::replace(*m_lastMatch, correction, undoManager()))
        return;
    // Keeps the match in step with the new text before the next check starts from it. Example:
    // alot corrected to "a lot" changes the length from 4 to 5; with the old length the match
    // would end inside the correction.
    m_lastMatch->length = int(correction.size());
    checkSpelling();
}

void TavloWindowController::startSearch(const QString &term)
{
    if (!m_viewModel)
        return;
    // Uses the scopes as they stand at this moment. The view is invalidated and the toolbar
    // validated afterwards, since both can depend on the outcome.
    DocumentTextSearch::searchCanvases(*m_viewModel, term, m_searchScopes);
    if (tavloView())
        tavloView()->invalidateAll();
    validateWindowItems();
}

void TavloWindowController::changeSearchParameters(int tag)
{
    // The field is given its test again only when toggle reports true. The test itself reads
    // m_searchScopes, so it always gives the current scopes.
    if (m_searchScopes.toggle(tag) && m_toolbar)
        m_toolbar->searchField()->setScopeStates([this](int scope) { return m_searchScopes.isOn(scope); });
}

// Actions of graphics ------------------------------------------------------------------------------------------

void TavloWindowController::beep()
{
    ++m_beeps;
    QApplication::beep();
}

// Returns true on all paths, also without a view or a canvas, so a link of this kind counts as
// handled even when there was nothing to open.
bool TavloWindowController::handleSetMaskURL(const QUrl &url)
{
    GraphicView *view = m_window ? m_window->graphicViewController()->graphicView() : nullptr;
    // The first selected canvas is used when there is one, otherwise the canvas on show.
    VTModel *model = m_viewModel && !m_viewModel->selectedCanvases().empty() ? m_viewModel->selectedCanvases().front().get()
                                                                             : currentModel();
    if (!view || !model)
        return true;
    // Each "groupID" opens its group in turn: the last one named stays open.
    for (const auto &[name, value] : QUrlQuery(url).queryItems()) {
        if (name != QLatin1String("groupID"))
            continue;
        const auto *group = dynamic_cast<const Group *>(model->getGraphicForUniqueID(value.toInt()));
        // The view is given the first member of the group, not the group itself. An unknown
        // number, a graphic that is not a group or an empty group gives null instead. Example: for
        // groupID=12&groupID=15 the call is made for 12 and then for 15.
        view->resetOpenGroups(group && !group->graphics().empty() ? group->graphics().front().get() : nullptr);
        if (VTSelection *selection = view->selection())
            selection->clearSelection();
    }
    return true;
}

// Carries out a jump in two stages: the first switch goes to the canvas, object or area, the
// second sets zoom and scrolling as the jump asks. A return in the first stage skips the second.
void TavloWindowController::performJump(const DocumentJump &jump)
{
    TavloView *view = tavloView();
    // Visible area, zoom and scroll position are read before any displayModel call, because the
    // switch replaces them with those of the new canvas.
    const QRectF visible = view ? view->visibleDocumentRect() : QRectF();
    const double zoom = view ? view->zoomLevel() : 1.0;
    QScrollArea *scroll = m_window ? m_window->scrollArea() : nullptr;
    const QPoint scrollPosition =
        scroll ? QPoint(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value()) : QPoint();
    if (!jump.isValid()) {
        if (jump.type() == DocumentJumpType::GivenModel)
            beep(); // a canvas that is gone
        return;
    }
    const std::shared_ptr<VTModel> target = jump.model();
    switch (jump.type()) {
    case DocumentJumpType::HighlightObject: {
        GraphicPtr graphic = jump.graphic();
        if (!graphic)
            return;
        // A jump without a canvas of its own goes to the one that holds the graphic, found through
        // its layer.
        VTModel *canvas = target ? target.get() : (graphic->layer() ? graphic->layer()->model() : nullptr);
        displayModel(canvas);
        // Climbs to the outermost group, so the group is selected and scrolled to, not its member.
        // For a shape in group B inside group A, the result is A.
        while (graphic->group())
            graphic = graphic->group()->shared_from_this();
        if (m_viewModel && m_viewModel->currentSelection())
            m_viewModel->currentSelection()->clearAndSelectGraphic(graphic);
        if (view)
            view->ensureDocumentRectVisible(graphic->frame());
        break;
    }
    case DocumentJumpType::CenterOnPoint: {
        displayModel(target.get());
        const QPointF center = jump.centerPoint();
        // Builds an area as large as the visible one around the point, so that scrolling it into
        // view centres the point. Example: centre (500, 400) and a view of 200 by 100 give an area
        // from (400, 350) to (600, 450), then one unit more on each side.
        QRectF area(center.x() - visible.width() / 2, center.y() - visible.height() / 2, visible.width(), visible.height());
        if (view)
            view->ensureDocumentRectVisible(area.adjusted(-1, -1, 1, 1));
        break;
    }
    case DocumentJumpType::ZoomToRect: {
        displayModel(target.get());
        const QRectF z = jump.zoomRect();
        if (view && !z.isEmpty() && !visible.isEmpty()) {
            // Takes the smaller of the two ratios, so the whole rectangle fits. Example: for 200
            // by 100 in a view of 800 by 600, 200 * 600 is more than 100 * 800, so the factor is
            // 800 / 200 = 4; the height then needs 400 of the 600.
            const double factor = z.width() * visible.height() > z.height() * visible.width() ? visible.width() / z.width()
                                                                                               : visible.height() / z.height();
            // The factor is relative to the zoom at which the visible area was measured, so the
            // two are multiplied. The result goes both to the view model, for this canvas, and to
            // the view, before the rectangle is scrolled to.
            const double zoomed = std::clamp(zoom * factor, WindowZoomValues::MinimumZoom, WindowZoomValues::MaximumZoom);
            if (m_viewModel && currentModel())
                m_viewModel->setZoomLevelForModel(zoomed, currentModel());
            view->setZoomLevel(zoomed);
            view->ensureDocumentRectVisible(z);
        }
        break;
    }
    case DocumentJumpType::PreviousModel:
        showCanvasAtOffset(-1);
        break;
    case DocumentJumpType::NextModel:
        showCanvasAtOffset(1);
        break;
    case DocumentJumpType::GivenModel: {
        const std::vector<VTModelPtr> models = currentModelArray();
        // The canvas may still exist without being in this window's list, so being non-null is not
        // enough. Returning here leaves the current canvas, its zoom and its scrolling untouched.
        if (!target || std::find(models.begin(), models.end(), target) == models.end()) {
            beep();
            return;
        }
        displayModel(target.get());
        break;
    }
    }
    if (!view)
        return;
    switch (jump.jumpRegion()) {
    case CanvasJumpRegion::MatchZoomAndScroll:
        // The destination at the zoom and scroll position of the canvas left behind.
        if (m_viewModel && currentModel())
            m_viewModel->setZoomLevelForModel(zoom, currentModel());
        // The zoom comes before the scroll bars, because their range depends on it: a scroll bar
        // cuts a value down to its present range, and the old position could be lost.
        view->setZoomLevel(zoom);
        if (scroll) {
            scroll->horizontalScrollBar()->setValue(scrollPosition.x());
            scroll->verticalScrollBar()->setValue(scrollPosition.y());
        }
        break;
    case CanvasJumpRegion::EntireCanvas:
        // The whole canvas, but never larger than life; the canvas's own fit setting stays.
        if (VTModel *model = currentModel(); model && scroll && m_viewModel) {
            // Example: a canvas of 1600 by 900 in a viewport of 800 by 600 gives 0.5 and about
            // 0.67, so the zoom is 0.5. A canvas of 400 by 300 would give 2, and the 1.0 in the
            // list holds it at actual size. The isEmpty test keeps a zero side out of the
            // division.
            const QSize area = scroll->viewport()->size();
            const QSizeF canvas = model->canvasSize();
            if (!canvas.isEmpty())
                m_viewModel->setZoomLevelForModel(
                    std::clamp(std::min({1.0, area.width() / canvas.width(), area.height() / canvas.height()}),
                               WindowZoomValues::MinimumZoom, WindowZoomValues::MaximumZoom),
                    model);
        }
        break;
    default:
        break;
    }
}

void TavloWindowController::performHideShowLayers(const LayersActionLink &layers)
{
    layers.performAction();
    if (tavloView())
        tavloView()->invalidateAll();
}

bool TavloWindowController::openURL(const QUrl &url, Error *error)
{
    // A link of the document asking the application to do something says where it comes from.
    const QString origin = m_document ? tr("the document \u201c%1\u201d").arg(m_document->displayName()) : QString();
    return Link::openURL(url, error, origin);
}

bool TavloWindowController::performPluginAction(const QString &pluginIdentifier, const QString &action, Graphic *graphic,
                                                Error *error)
{
    // The action gets the clicked graphic as its selection, in the document's context.
    GraphicList graphics;
    if (graphic)
        if (GraphicPtr clicked = graphic->weak_from_this().lock())
            graphics.push_back(std::move(clicked));
    return ScriptPlugIns::shared().perform(pluginIdentifier, action, document(), this, graphics, error);
}

bool TavloWindowController::runScriptAction(const QString &source, Graphic *, Error *error)
{
    // The graphic is the clicked one already: scripts read it as app.clickedGraphic.
    if (ScriptActions *actions = ScriptActions::installed())
        return actions->run(m_document, source, error);
    // Falls back on the base class when no script actions are installed; it also decides what is
    // reported in the error.
    return LinkWindowController::runScriptAction(source, nullptr, error);
}

void TavloWindowController::displayError(const Error &error)
{
    if (!m_window)
        return;
    // What failed, then why: the person reads it, the error's domain and code are for the log.
    auto *box = new QMessageBox(QMessageBox::Warning, tr("Script Error"), error.localizedDescription(), QMessageBox::Ok,
                                m_window);
    box->setObjectName(QStringLiteral("actionError"));
    box->setInformativeText(error.localizedFailureReason());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    // open returns at once and the box deletes itself when closed, so nothing after this may use
    // the pointer. The box blocks this window only, not the rest of the application.
    box->open();
}

QWidget *TavloWindowController::openPalettePopoverBeside(const GraphicList &graphics, PaletteType type)
{
    TavloView *view = tavloView();
    if (!view || !m_window || !m_paletteSidebars || !m_viewModel || !currentModel() || graphics.empty())
        return nullptr;
    // Starts empty, and uniting with an empty rectangle gives the other one, so the first graphic
    // sets the bounds. Example: (10, 10) to (30, 30) and (50, 40) to (60, 50) give (10, 10) to
    // (60, 50).
    QRectF bounds;
    for (const GraphicPtr &graphic : graphics)
        if (graphic)
            bounds = bounds.united(graphic->drawingBounds());
    // The point goes from document to view to window coordinates, because the popover is placed
    // within the window. Both corners are converted, so the size follows the zoom as well.
    const QPointF topLeft = view->mapTo(m_window.data(), view->documentToView(bounds.topLeft()).toPoint());
    const QPointF bottomRight = view->mapTo(m_window.data(), view->documentToView(bounds.bottomRight()).toPoint());
    return m_paletteSidebars->openPalettePopover(type, QRectF(topLeft, bottomRight).toAlignedRect());
}

QWidget *TavloWindowController::openPalettePopoverAtGuide()
{
    TavloView *view = tavloView();
    if (!view || !m_window || !m_paletteSidebars || !m_viewModel || !view->selection())
        return nullptr;
    const auto &guides = view->selection()->selectedGuides();
    if (guides.empty())
        return nullptr;
    // On the guide, level with the middle of what the canvas shows.
    const VTManualGuide &guide = *guides.front();
    const QPointF centre = view->visibleDocumentRect().center();
    // The guide fixes one coordinate and the visible centre supplies the other. Example: with the
    // centre at (500, 300), a vertical guide at 200 gives (200, 300) and a horizontal one gives
    // (500, 200).
    const QPointF at = guide.isVertical() ? QPointF(guide.position(), centre.y()) : QPointF(centre.x(), guide.position());
    const QPoint inWindow = view->mapTo(m_window.data(), view->documentToView(at).toPoint());
    return m_paletteSidebars->openPalettePopover(PaletteType::smart, QRect(inWindow, QSize(0, 0)));
}

QWidget *TavloWindowController::openPalettePopoverAt(const QPointF &canvasPoint, PaletteType type)
{
    TavloView *view = tavloView();
    // PaletteType::none is what canvasInspectorType returns for an unknown index, so such a
    // request ends here with no popover.
    if (!view || !m_window || !m_paletteSidebars || !m_viewModel || type == PaletteType::none)
        return nullptr;
    const QPoint inWindow = view->mapTo(m_window.data(), view->documentToView(canvasPoint).toPoint());
    return m_paletteSidebars->openPalettePopover(type, QRect(inWindow, QSize(1, 1)));
}

PaletteType TavloWindowController::canvasInspectorType(int index)
{
    // The position in this table is the index that InspectCanvas gets in its argument, so a new
    // entry belongs at the end; putting it in between would shift the ones after it. With eight
    // entries, index 7 is unit and index 8 gives none.
    static constexpr PaletteType types[] = {PaletteType::canvasAppearance, PaletteType::canvasMetadata,
                                            PaletteType::canvasImage,      PaletteType::canvasSize,
                                            PaletteType::documentData,     PaletteType::grid,
                                            PaletteType::margins,          PaletteType::unit};
    return index >= 0 && index < int(std::size(types)) ? types[index] : PaletteType::none;
}

bool TavloWindowController::followLinkAtPoint(const QPointF &canvasPoint)
{
    TavloView *view = tavloView();
    if (!view)
        return false;
    // The climb stops at the first graphic with a link, so a member's own link wins over that of
    // its group. If none has one, it ends at the outermost group, and followLinkOfGraphic returns
    // false for it.
    GraphicPtr graphic = view->hitGraphic(canvasPoint);
    // The action of a group's member, else of the group.
    while (graphic && !graphic->link() && graphic->group())
        graphic = graphic->group()->shared_from_this();
    return graphic && followLinkOfGraphic(*graphic);
}

namespace {

std::weak_ptr<Graphic> &lastClickedGraphic()
{
    // One value for the whole process, shared by all window controllers. It is a weak pointer, so
    // remembering the click does not keep a deleted graphic alive, and clickedGraphic then returns
    // null.
    static std::weak_ptr<Graphic> graphic;
    return graphic;
}

} // namespace

GraphicPtr TavloWindowController::clickedGraphic()
{
    return lastClickedGraphic().lock();
}

void TavloWindowController::setClickedGraphic(const GraphicPtr &graphic)
{
    lastClickedGraphic() = graphic;
}

bool TavloWindowController::followLinkOfGraphic(Graphic &graphic)
{
    const auto link = graphic.link();
    if (!link)
        return false;
    // Recorded before the link is followed, because the link gets this controller and may call
    // back into it while it runs.
    setActivatedLinkGraphic(&graphic);
    // A failure is shown on the window by the link itself (through displayError), once.
    return link->followLinkForGraphic(&graphic, this);
}
