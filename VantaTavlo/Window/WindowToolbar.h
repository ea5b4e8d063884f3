#pragma once
// The toolbar of a document window, made from its configuration ("VantaTavloZelvo": the items,
// their labels and commands) with the items the window makes itself: the search field and the
// Combine Shapes pull-down. Its items run their commands through the command router; the
// window validates them as its state changes (validateItems).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QLineEdit>
#include <QtGui/QIcon>
#include <QtWidgets/QToolBar>

#include <functional>

class CommandRouter;
class QContextMenuEvent;
class QMenu;

/// The search field of the toolbar: 200 points wide, with the search scopes and the recent
/// searches in its menu. It sends its term as it changes; Return also records the term among
/// the recent searches (at most five, kept under "graphicSearchAutosaveName").
class VANTATAVLOAPP_EXPORT ToolbarSearchField : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr int MaximumRecents = 5;
    static inline const QString AutosaveName = QStringLiteral("graphicSearchAutosaveName");

    explicit ToolbarSearchField(QWidget *parent = nullptr);

    QMenu *searchMenu() const { return m_menu; }
    QStringList recentSearches() const { return m_recents; }
    void addRecentSearch(const QString &term);
    /// Marks the scope items (tags 1 to 4) on or off, as `isOn` says.
    void setScopeStates(const std::function<bool(int tag)> &isOn);

signals:
    void searchRequested(const QString &term);
    void scopeToggled(int tag);

private:
    void rebuildMenu();

    QMenu *m_menu = nullptr;
    QStringList m_recents;
    std::function<bool(int)> m_scopeState;
};

class VANTATAVLOAPP_EXPORT WindowToolbar : public QToolBar
{
    Q_OBJECT

public:
    static inline const QString Identifier = QStringLiteral("VantaTavlo8 Toolbar");
    static inline const QString ConfigurationName = QStringLiteral("VantaTavloZelvo");

    struct Item
    {
        QString identifier;
        QString label;
        QString command; ///< empty for the items made here
        QString icon;    ///< a theme icon name
    };
    /// The configuration's items in their default order.
    static const QList<Item> &configuration();

    explicit WindowToolbar(CommandRouter &router, QWidget *parent = nullptr);

    ToolbarSearchField *searchField() const { return m_search; }
    QAction *itemAction(const QString &identifier) const;
    /// Enables and marks every item as the commands' validation says.
    void validateItems();
    /// Puts the style tray into the toolbar as its "StyleTray" item, before the search field
    /// (it replaces an earlier one).
    void setStyleTray(QWidget *tray);
    /// The toolbar image of that name ("ShowRulers", "HideRulers", "ShowExtras", "HideExtras",
    /// "SnapToGrid", "DontSnapToGrid", "SmartGuidesOn", "SmartGuidesOff").
    static QIcon itemImage(const QString &name);
    /// Adds a pull-down item showing `menu` (owned by the toolbar), before the search field.
    QAction *addPullDown(const QString &identifier, const QString &label, const QString &icon, QMenu *menu);
    /// Decides the Combine Shapes item (the window knows the selection).
    void setCombineShapesValidator(std::function<bool()> validator) { m_combineValidator = std::move(validator); }
    /// Tells whether the window's document is read-only (the switches and pairs are then off).
    void setReadOnlyTest(std::function<bool()> test) { m_readOnlyTest = std::move(test); }
    /// The menu of a context click on the toolbar: its two display modes, icon and label or
    /// icon only (the current one checked), then the item that hides the toolbar.
    QMenu *displayModeMenu();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    /// The property of a paired item holding the command its next click performs.
    static constexpr const char *PairedCommandProperty = "pairedCommand";
    /// Group and Ungroup, Lock and Unlock: each pair shows both commands, the one that is
    /// possible first.
    static bool isPairedItem(const QString &identifier);
    /// Makes the paired item `identifier` show its pair's other command (tag 1) or the plain one
    /// (tag 0), enabled when the command it shows can run.
    void showPairedCommand(const QString &identifier, bool other, bool canPlain, bool canOther);
    void validatePairedItems();

    CommandRouter &m_router;
    QPointer<ToolbarSearchField> m_search;
    QHash<QString, QAction *> m_items;
    QHash<QAction *, QString> m_commands;
    QMenu *m_combineMenu = nullptr;
    QMenu *m_displayModeMenu = nullptr;
    QAction *m_searchSeparator = nullptr;
    std::function<bool()> m_combineValidator;
    std::function<bool()> m_readOnlyTest;
};
