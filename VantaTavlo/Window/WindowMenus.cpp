#include "WindowMenus.h"

#include "Canvas/CanvasCommandIds.h"

#include "WindowCommandIds.h"

#include "Shell/CommandIds.h"
#include "Shell/CommandRouter.h"

#include <QtGui/QAction>
#include <QtGui/QKeySequence>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

namespace {

struct Entry
{
    QString command; ///< empty: a separator
    QString title;
    QKeySequence shortcut;
};

void addEntries(QMenu &menu, CommandRouter &router, const QList<Entry> &entries)
{
    for (const Entry &entry : entries) {
        if (entry.command.isEmpty()) {
            menu.addSeparator();
            continue;
        }
        QAction *action = menu.addAction(entry.title);
        action->setObjectName(entry.command);
        action->setShortcut(entry.shortcut);
        router.bindAction(action, entry.command);
    }
}

} // namespace

namespace WindowMenus {

QMenu *menuTitled(QMainWindow &window, const QString &title)
{
    for (QAction *action : window.menuBar()->actions()) {
        QString text = action->text();
        text.remove(QLatin1Char('&'));
        if (action->menu() && text == title)
            return action->menu();
    }
    return nullptr;
}

void install(QMainWindow &window, CommandRouter &router)
{
    using namespace WindowCommandIds;
    QMenu *edit = menuTitled(window, QObject::tr("Edit"));
    if (!edit)
        edit = window.menuBar()->addMenu(QObject::tr("&Edit"));
    edit->addSeparator();
    QMenu *find = edit->addMenu(QObject::tr("Find"));
    find->setObjectName(QStringLiteral("findMenu"));
    addEntries(*find, router,
               {{ShowFind, QObject::tr("Find\u2026"), QKeySequence::Find},
                {FindNext, QObject::tr("Find Next"), QKeySequence::FindNext},
                {FindPrevious, QObject::tr("Find Previous"), QKeySequence::FindPrevious},
                {Replace, QObject::tr("Replace"), {}},
                {ReplaceAll, QObject::tr("Replace All"), {}},
                {ReplaceAllInSelection, QObject::tr("Replace All in Selection"), {}},
                {CommandIds::UseSelectionForFind, QObject::tr("Use Selection for Find"), QKeySequence(QStringLiteral("Ctrl+E"))}});
    router.attachMenu(find);
    // The application's Spelling menu (Check Spelling While Typing) takes the window's items.
    QMenu *spelling = nullptr;
    for (QAction *item : edit->actions())
        if (item->menu() && item->text() == QObject::tr("Spelling"))
            spelling = item->menu();
    if (spelling)
        spelling->addSeparator();
    else
        spelling = edit->addMenu(QObject::tr("Spelling"));
    addEntries(*spelling, router,
               {{ShowGuessPanel, QObject::tr("Show Spelling Panel"), QKeySequence(QStringLiteral("Ctrl+:"))},
                {CheckSpelling, QObject::tr("Check Spelling"), QKeySequence(QStringLiteral("Ctrl+;"))}});
    router.attachMenu(spelling);

    QMenu *view = menuTitled(window, QObject::tr("View"));
    if (!view)
        view = window.menuBar()->addMenu(QObject::tr("&View"));
    view->addSeparator();
    addEntries(*view, router,
               {{ToggleToolbar, QObject::tr("Hide Toolbar"), QKeySequence(QStringLiteral("Ctrl+Alt+T"))},
                {ToggleStatusBar, QObject::tr("Hide Status Bar"), {}},
                {TogglePalettes, QObject::tr("Hide Palettes"), QKeySequence(QStringLiteral("Ctrl+Alt+S"))},
                {ToggleLeftPalettes, QObject::tr("Hide Left Sidebar Palettes"), {}},
                {ToggleRightPalettes, QObject::tr("Hide Right Sidebar Palettes"), {}},
                {ToggleCanvasTools, QObject::tr("Tools on Canvas"), {}},
                {ToggleTools, QObject::tr("Hide Tools"), {}},
                {},
                {ToggleRulers, QObject::tr("Show Rulers"), QKeySequence(QStringLiteral("Ctrl+Alt+R"))},
                {ToggleExtras, QObject::tr("Hide Extras"), {}},
                {ToggleMagnetsVisible, QObject::tr("Magnets"), {}},
                {ToggleLinksVisible, QObject::tr("Links"), {}},
                {ToggleNotesVisible, QObject::tr("Notes"), {}},
                {ToggleOriginVisible, QObject::tr("Origin"), {}},
                {ToggleReferenceGraphicsBadgesVisible, QObject::tr("Reference Object Badges"), {}},
                {CanvasCommandIds::ToggleHUD, QObject::tr("Show Inspector HUD"), {}},
                {},
                {PreviousCanvas, QObject::tr("Previous Canvas"), QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
                {NextCanvas, QObject::tr("Next Canvas"), QKeySequence(Qt::CTRL | Qt::Key_PageDown)},
                {FirstCanvas, QObject::tr("First Canvas"), QKeySequence(Qt::CTRL | Qt::Key_Home)},
                {LastCanvas, QObject::tr("Last Canvas"), QKeySequence(Qt::CTRL | Qt::Key_End)},
                {},
                {ShowPresentation, QObject::tr("Start Presentation"), QKeySequence(QStringLiteral("Ctrl+Alt+P"))},
                {},
                {ToggleAutostyling, QObject::tr("Automatic Styling"), {}},
                {CancelModalLayout, QObject::tr("Cancel Layout"), QKeySequence(QStringLiteral("Ctrl+."))}});
    router.attachMenu(view);

    QMenu *windowMenu = menuTitled(window, QObject::tr("Window"));
    if (!windowMenu)
        windowMenu = window.menuBar()->addMenu(QObject::tr("&Window"));
    windowMenu->addSeparator();
    addEntries(*windowMenu, router,
               {{FloatingTools, QObject::tr("Floating Tools"), {}},
                {SidebarTools, QObject::tr("Tools in Sidebar"), {}},
                {ToggleAutoCollapsePalettes, QObject::tr("Auto-Collapse Palettes"), {}}});
    router.attachMenu(windowMenu);
}

} // namespace WindowMenus
