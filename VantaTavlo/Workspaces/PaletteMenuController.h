#pragma once
// The Palettes menu (Window ▸ Palettes): the saved workspaces, hiding the palettes, automatic
// collapsing, where the tool palette sits, and one item per inspector palette with a badge
// naming where that palette sits in the front document window; the floating palette windows
// that are closed follow, to open again. One controller serves the process: each window's
// Palettes menu becomes its menu as it opens, and the menu is rebuilt whenever "Palettes",
// "Palettes-Windows" or "PaletteWorkspaces" change. Every command works on the front document
// window and does nothing without one. Pointing at a palette's item highlights that palette.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "PaletteWorkspaceModel.h"

#include <TavloUI/Palettes/PaletteType.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QMenu>

class DocumentWindows;
class QAction;
class TavloWindowController;

/// Where a palette kind sits in the front window.
struct VANTATAVLOAPP_EXPORT PaletteMenuLocation
{
    enum class Kind { none, leftSidebar, rightSidebar, window };
    Kind kind = Kind::none;
    /// The zero-based number of the floating window (Kind::window).
    int index = 0;

    /// The badge: U+1014A2 (left sidebar), U+1014A3 (right sidebar), "Window " and index + 1;
    /// empty for none.
    QString badgeText() const;
    /// What the menu shows for the badge: the sidebars' characters have no glyph in the
    /// desktop's fonts, so a half-filled square stands for each sidebar.
    QString displayedBadge() const;
    bool operator==(const PaletteMenuLocation &other) const = default;
};

class VANTATAVLOAPP_EXPORT PaletteMenuController : public QObject
{
    Q_OBJECT

public:
    /// The actions of the menu's items (each item's "action" property).
    enum class Action {
        none,
        showPalette,
        togglePaletteVisibility,
        toggleWindowVisibility,
        reset,
        edit,
        hidePalettes,
        hideTools,
        sidebarTools,
        floatingTools,
        canvasTools,
        autoCollapsePalettes,
    };

    static PaletteMenuController &shared();
    ~PaletteMenuController() override;

    QMenu *menu() const { return m_menu; }
    /// Stores the menu and rebuilds it (also when it is the menu held already); with a null
    /// menu nothing is built.
    void setMenu(QMenu *menu);
    void updateMenu();
    /// Adds the Palettes submenu to `windowMenu`: as it opens, it becomes the controller's menu.
    QMenu *addPalettesMenu(QMenu &windowMenu);

    PaletteWorkspaceModel &paletteWorkspacesModel() { return m_workspaces; }
    /// Where the front window comes from (none: no window commands).
    void setDocumentWindows(DocumentWindows *windows);
    TavloWindowController *currentTavloWindowController() const;

    /// Carries out the item's action; items of other actions or without their represented
    /// object do nothing.
    void perform(QAction *item);
    /// Enables the item and sets its check, title and badge; answers whether it is enabled.
    bool validateMenuItem(QAction *item);
    /// The pointer is over `item` (null: over none): its palette is highlighted in the front window.
    void willHighlightItem(QAction *item);

    PaletteMenuLocation location(PaletteType type) const;
    bool isPaletteVisible(PaletteType type) const;
    /// The open workspaces panel, or null.
    static QWidget *workspacesPanel();
    /// The front window opens the floating window of `record`.
    void openPaletteWindow(const PaletteWindowData &record);

    static Action actionOf(const QAction *item);
    /// The palette groups of the menu, in their order before sorting.
    static const QList<PaletteType> &groupA();
    static const QList<PaletteType> &groupB();
    static const QList<PaletteType> &groupC();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PaletteMenuController();
    QAction *addItem(QMenu &menu, const QString &title, Action action);
    void addPaletteItems(const QList<PaletteType> &types, QMenu &menu);
    void validateAll(QMenu &menu);
    void toggleWindowControllerFlag(bool (TavloWindowController::*getter)() const,
                                    void (TavloWindowController::*setter)(bool));

    QPointer<QMenu> m_menu;
    PaletteWorkspaceModel m_workspaces;
    /// The DocumentWindows (a QObject: the pointer clears when it goes).
    QPointer<QObject> m_windows;
    NotificationToken m_palettesToken;
    NotificationToken m_windowsToken;
    NotificationToken m_workspacesToken;
};
