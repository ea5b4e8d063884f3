#pragma once
// The keyboard-shortcut editor: every tool and menu shortcut in an outline (tools, then the
// menus by their top-level menu), filtered by a search and by conflicts; a shortcut is
// recorded in place by activating its row and pressing the keys. The set popup chooses the
// active set; a change under a built-in set copies it into an own set first, a change under
// an own set rewrites that set. Own sets are renamed, deleted, imported and exported from the
// set menu; import and delete can be undone.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationToken.h>
#include <Vanta/Plist.h>

#include <QtCore/QSet>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class KeyboardShortcut;
class KeyboardShortcutsController;
class QComboBox;
class QIcon;
class QKeySequenceEdit;
class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class UndoManager;
class VTDocumentController;

class VANTATAVLOAPP_EXPORT KeyboardShortcutsWindow : public QWidget
{
    Q_OBJECT

public:
    /// Asks which file to import or where to export (tests answer without a dialog).
    struct Hooks
    {
        std::function<QStringList(QWidget *)> chooseImportPaths;
        std::function<QString(QWidget *, const QString &proposedName)> chooseExportPath;
        std::function<void(QWidget *, const QString &message, const QString &detail)> presentError;
        /// Shows a file just written in the file browser.
        std::function<void(const QString &path)> revealFile;
        /// An imported set is named like an own set: replace it, stop, or keep both.
        enum class NameConflict { Replace, Stop, KeepBoth };
        std::function<NameConflict(QWidget *, const QString &name)> resolveNameConflict;
    };

    /// The application's editor window, made on first use.
    static KeyboardShortcutsWindow &sharedWindow();
    /// Brings the application's editor to the front, its list up to date.
    static void showSharedWindow();
    /// Hands the editor to the application: the "Keyboard Shortcuts..." button of the tools
    /// preferences shows it, and a set file opened as a document is imported by it.
    static void installApplicationHooks(VTDocumentController &documents);

    explicit KeyboardShortcutsWindow(KeyboardShortcutsController &controller, QWidget *parent = nullptr);
    ~KeyboardShortcutsWindow() override;

    Hooks &hooks() { return m_hooks; }
    QTreeWidget *outline() const { return m_outline; }
    QComboBox *setPopup() const { return m_sets; }
    QLineEdit *searchField() const { return m_search; }
    QToolButton *conflictsButton() const { return m_conflicts; }
    UndoManager &undoManager() const { return *m_undo; }

    /// The conflicts button's picture: "active" while two shortcuts share a key in either
    /// context, else "inactive".
    static QIcon conflictButtonImage(bool conflictExists);
    /// The outline's last top-level row, which closes the list: never a shortcut or a group.
    QTreeWidgetItem *footerItem() const;

    /// Starts recording the shortcut of `item`; the next key combination becomes its key.
    QKeySequenceEdit *beginRecording(QTreeWidgetItem *item);
    /// The row of a shortcut, or null when the filter hides it.
    QTreeWidgetItem *itemForShortcut(const KeyboardShortcut *shortcut) const;
    /// Fills the outline anew from the shortcuts, the search and the conflicts toggle; the
    /// selected row stays selected while it is still listed.
    void reload();

    /// The field in which the active own set's name is typed while it is renamed.
    QLineEdit *renameField() const { return m_renameField; }
    bool isRenaming() const { return m_renaming; }
    /// Opens the rename field on the active own set's name, all of it selected.
    void startRenaming();
    /// Ends renaming: the typed name becomes the set's name when no set has it.
    void stopRenaming();
    void renameActiveSet(const QString &name);
    void deleteActiveSet();
    void importShortcuts(const QString &path) { importShortcuts(QStringList {path}); }
    /// Imports set files in order, as one undoable step; the last one imported becomes active.
    void importShortcuts(const QStringList &paths);
    void exportShortcuts(const QString &path);

private:
    void closeEvent(QCloseEvent *event) override;
    void chooseSet(int index);
    void shortcutRecorded(KeyboardShortcut *shortcut);
    void followChangedShortcuts();
    /// The user's own name for a copy of `base` ("Ann's Default"), numbered from 2 while a
    /// set, built-in or own, has it.
    QString ownSetNameFor(const QString &base, const PlistDictionary &ownSets) const;
    /// Own sets named like a built-in set, which hides them, take the user's form of the name.
    void renameOwnSetsHiddenByBuiltinSets();
    /// Undo puts back the own sets and the active set as given.
    void registerSetsUndo(const QString &actionName, const PlistDictionary &sets, const QString &active);
    /// A search of other text (spaces around it aside) clears the selection and filters anew;
    /// the same search changes nothing.
    void searchChanged(const QString &text);
    void fillSetPopup();
    void showSetMenu();
    /// The group labels from the top down to `item`, one a line: how a group is known again
    /// when the outline is filled anew.
    static QString groupPath(const QTreeWidgetItem *item);

    KeyboardShortcutsController &m_controller;
    Hooks m_hooks;
    QComboBox *m_sets = nullptr;
    QToolButton *m_setMenu = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_conflicts = nullptr;
    QTreeWidget *m_outline = nullptr;
    QString m_searchText;
    QLineEdit *m_renameField = nullptr;
    bool m_renaming = false;
    // The unfiltered outline as the user left it: collapsed groups and the scroll position, kept
    // while a filter shows its flat, expanded list.
    bool m_filtered = false;
    QSet<QString> m_collapsed;
    QSet<QString> m_savedCollapsed;
    int m_savedScroll = 0;
    std::unique_ptr<UndoManager> m_undo;
    // Set while the window itself changes the shortcuts: it shows the change when done.
    bool m_applying = false;
    NotificationToken m_customShortcutsToken;
};
