/*
 * Builds the editor window, fills its outline from the controller's shortcuts, and turns recorded
 * keys and set commands into calls on that controller. Rows carry bare pointers to shortcuts, and
 * reload throws all rows away and builds them anew, so nothing may hold on to an item across it. A
 * recorded key goes from the recorder in the row through shortcutRecorded, which saves it, to
 * followChangedShortcuts, which stores it in a set. The flag m_applying keeps the preference
 * observer from reloading in the middle of the window's own changes, and those paths refresh the
 * view themselves. Dialogs are reached through replaceable hooks.
 */
#include "KeyboardShortcutsWindow.h"

#include "CommandShortcuts.h"
#include "KeyboardShortcut.h"
#include "KeyboardShortcutsController.h"

#include "Documents/VTDocumentController.h"
#include "Preferences/VTModePreferences.h"
#include "Tools/ToolStrings.h"

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QScopedValueRollback>

#include <QtCore/QFileInfo>
#include <QtCore/QUrl>
#include <QtGui/QCloseEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QKeySequenceEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

using ToolStrings::localized;

// Holds the row's KeyboardShortcut as a void pointer in column 0. The row does not own it.
constexpr int ShortcutRole = Qt::UserRole + 1;
// True only on the closing row, which is how footerItem tells it from a group.
constexpr int FooterRole = Qt::UserRole + 2;

// Group rows and the footer have no ShortcutRole data. An invalid variant converts to a null
// pointer, so null means "not a shortcut row" throughout this code.
KeyboardShortcut *shortcutOf(const QTreeWidgetItem *item)
{
    return item ? static_cast<KeyboardShortcut *>(item->data(0, ShortcutRole).value<void *>()) : nullptr;
}

/// The editor of one shortcut: it tells as soon as a key combination has been pressed, where
/// the plain editor waits for more combinations and a pause.
class ShortcutRecorder : public QKeySequenceEdit
{
public:
    using QKeySequenceEdit::QKeySequenceEdit;
    std::function<void()> combinationPressed;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The base class has to run first: it puts the pressed combination into keySequence(),
        // which is tested next.
        QKeySequenceEdit::keyPressEvent(event);
        // A modifier pressed alone leaves the sequence empty, so recording goes on until a real
        // key joins it.
        if (!keySequence().isEmpty() && combinationPressed)
            combinationPressed();
    }
};

QString userName()
{
    // An unset and an empty variable both come back as an empty string, and both give the
    // localized fallback.
    const QString name = qEnvironmentVariable("USER");
    return name.isEmpty() ? localized("User") : name;
}

} // namespace

KeyboardShortcutsWindow &KeyboardShortcutsWindow::sharedWindow()
{
    // The static is a pointer that is never deleted, so no widget destructor runs at exit, when
    // the QApplication may already be gone.
    static KeyboardShortcutsWindow *window = new KeyboardShortcutsWindow(KeyboardShortcutsController::sharedController());
    return *window;
}

void KeyboardShortcutsWindow::showSharedWindow()
{
    KeyboardShortcutsWindow &window = sharedWindow();
    // Comes before reload, so that the rows are built from the refreshed menu shortcuts.
    window.m_controller.updateMenuItems();
    window.reload();
    window.show();
    window.raise();
    window.activateWindow();
}

void KeyboardShortcutsWindow::installApplicationHooks(VTDocumentController &documents)
{
    VTModePreferences::setShowKeyboardPreferences(&KeyboardShortcutsWindow::showSharedWindow);
    documents.hooks().importShortcuts = [](const QString &path) {
        // Showing the window first gives the conflict and error boxes of the import a visible
        // parent. The window is not made until one of these hooks is called.
        showSharedWindow();
        sharedWindow().importShortcuts(path);
    };
}

KeyboardShortcutsWindow::KeyboardShortcutsWindow(KeyboardShortcutsController &controller, QWidget *parent)
    : QWidget(parent, Qt::Window), m_controller(controller), m_undo(std::make_unique<UndoManager>())
{
    setObjectName(QStringLiteral("keyboardShortcutsWindow"));
    setWindowTitle(localized("Keyboard Shortcuts"));
    // These are the default hooks; a caller may replace any of them through hooks().
    m_hooks.chooseImportPaths = [](QWidget *window) {
        // A cancelled dialog gives an empty list, for which importShortcuts does nothing.
        return QFileDialog::getOpenFileNames(window, localized("Import Shortcuts…"), QString(),
                                             QStringLiteral("*.") + KeyboardShortcutsController::FileExtension);
    };
    m_hooks.chooseExportPath = [](QWidget *window, const QString &name) {
        // Cancelling gives an empty path, on which exportShortcuts returns at once.
        return QFileDialog::getSaveFileName(window, localized("Export Shortcuts…"),
                                            name + QStringLiteral(".") + KeyboardShortcutsController::FileExtension,
                                            QStringLiteral("*.") + KeyboardShortcutsController::FileExtension);
    };
    m_hooks.resolveNameConflict = [](QWidget *window, const QString &name) {
        QMessageBox box(QMessageBox::Warning, localized("Keyboard Shortcuts name conflict"),
                        localized("Keyboard Shortcuts name conflict"), QMessageBox::NoButton, window);
        box.setInformativeText(localized("Another set of shortcuts named '%@' already exists. Do you want to replace it "
                                         "with the one you are importing?")
                                   .replace(QLatin1String("%@"), name));
        QPushButton *replace = box.addButton(localized("Replace"), QMessageBox::AcceptRole);
        // As the only button with the reject role, this is also what Escape chooses.
        QPushButton *stop = box.addButton(localized("Stop"), QMessageBox::RejectRole);
        box.addButton(localized("Keep Both"), QMessageBox::ActionRole);
        box.exec();
        if (box.clickedButton() == replace)
            return Hooks::NameConflict::Replace;
        return box.clickedButton() == stop ? Hooks::NameConflict::Stop : Hooks::NameConflict::KeepBoth;
    };
    // The written file is shown in the file browser: its folder opens.
    m_hooks.revealFile = [](const QString &path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    };
    m_hooks.presentError = [](QWidget *window, const QString &message, const QString &detail) {
        QMessageBox box(QMessageBox::Warning, message, message, QMessageBox::Ok, window);
        box.setInformativeText(detail);
        box.exec();
    };

    auto *top = new QHBoxLayout;
    m_sets = new QComboBox;
    m_sets->setObjectName(QStringLiteral("setPopup"));
    m_setMenu = new QToolButton;
    m_setMenu->setObjectName(QStringLiteral("setMenuButton"));
    m_setMenu->setText(QStringLiteral("\u2026"));
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(localized("Search"));
    m_search->setClearButtonEnabled(true);
    m_conflicts = new QToolButton;
    m_conflicts->setObjectName(QStringLiteral("conflictsButton"));
    m_conflicts->setCheckable(true);
    m_conflicts->setAccessibleName(localized("Show conflicts"));
    m_conflicts->setToolTip(localized("Show conflicts"));
    m_conflicts->setIconSize(QSize(16, 16));
    m_renameField = new QLineEdit;
    m_renameField->setObjectName(QStringLiteral("renameField"));
    // Shares its place in the row with the set popup: startRenaming and stopRenaming show one and
    // hide the other.
    m_renameField->hide();
    top->addWidget(m_sets, 1);
    top->addWidget(m_renameField, 1);
    top->addWidget(m_setMenu);
    top->addWidget(m_search, 2);
    top->addWidget(m_conflicts);
    m_outline = new QTreeWidget;
    m_outline->setObjectName(QStringLiteral("shortcutOutline"));
    m_outline->setColumnCount(2);
    m_outline->setHeaderLabels({localized("Command"), localized("Shortcut")});
    m_outline->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_outline, 1);
    resize(520, 600);

    connect(m_search, &QLineEdit::textChanged, this, &KeyboardShortcutsWindow::searchChanged);
    connect(m_conflicts, &QToolButton::toggled, this, [this] { reload(); });
    // The activated signal comes from the user's choice only, so the setCurrentIndex in
    // fillSetPopup does not lead back into chooseSet.
    connect(m_sets, &QComboBox::activated, this, &KeyboardShortcutsWindow::chooseSet);
    connect(m_setMenu, &QToolButton::clicked, this, &KeyboardShortcutsWindow::showSetMenu);
    connect(m_outline, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { beginRecording(item); });
    connect(m_outline, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem *item) {
        // Only the unfiltered outline has groups worth remembering; the filtered list is flat.
        if (!m_filtered)
            m_collapsed.insert(groupPath(item));
    });
    connect(m_outline, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
        if (!m_filtered)
            m_collapsed.remove(groupPath(item));
    });
    // Return, or the focus going elsewhere, ends a rename.
    connect(m_renameField, &QLineEdit::editingFinished, this, &KeyboardShortcutsWindow::stopRenaming);
    // Must run before the popup is filled, because fillSetPopup leaves out own sets that bear a
    // built-in name.
    renameOwnSetsHiddenByBuiltinSets();
    fillSetPopup();
    reload();
    // Shortcuts changed elsewhere (a menu item's, a tool's, another window's set) show at once.
    m_customShortcutsToken = VFPreference::addObserverForPreference(
        VFPreference::preferenceForKey(KeyboardShortcutsController::CustomShortcutsKey), [this](VFPreference *) {
            // While the window applies a change itself, a reload here would rebuild the rows
            // halfway through, and would delete a recorder still in use.
            if (!m_applying)
                reload();
        });
}

KeyboardShortcutsWindow::~KeyboardShortcutsWindow() = default;

// Walks from the item up to its top-level row, putting each label in front. A group "Export"
// inside "File" gives "MENUS", "File" and "Export" on three lines, so groups with equal labels
// under different parents stay distinct.
QString KeyboardShortcutsWindow::groupPath(const QTreeWidgetItem *item)
{
    QStringList labels;
    for (; item; item = item->parent())
        labels.prepend(item->text(0));
    return labels.join(QLatin1Char('\n'));
}

QIcon KeyboardShortcutsWindow::conflictButtonImage(bool conflictExists)
{
    return QIcon(conflictExists ? QStringLiteral(":/shortcuts/active.svg") : QStringLiteral(":/shortcuts/inactive.svg"));
}

QTreeWidgetItem *KeyboardShortcutsWindow::footerItem() const
{
    // With an empty outline the index is -1, for which topLevelItem returns null.
    QTreeWidgetItem *last = m_outline->topLevelItem(m_outline->topLevelItemCount() - 1);
    return last && last->data(0, FooterRole).toBool() ? last : nullptr;
}

void KeyboardShortcutsWindow::searchChanged(const QString &text)
{
    const QString search = text.trimmed();
    if (search == m_searchText)
        return;
    // Reload brings back whatever is selected, so the selection has to go before it, or the old
    // row would be selected again in the new result.
    m_outline->clearSelection();
    m_outline->setCurrentItem(nullptr);
    m_searchText = search;
    reload();
}

// Rebuilds in a fixed order: save the view state, clear, fill, expand, collapse, select, scroll.
// Each later step relies on the earlier ones.
void KeyboardShortcutsWindow::reload()
{
    // Leaving the unfiltered outline, remember how it looked.
    if (!m_filtered) {
        // Here m_filtered still describes the old list. Going from the full outline to a search
        // saves the state, going from one search to another leaves it alone, and clearing the
        // search restores it below.
        m_savedScroll = m_outline->verticalScrollBar()->value();
        m_savedCollapsed = m_collapsed;
    }
    // The selected row, known again by its shortcut or, for a group, by its labels.
    const QList<QTreeWidgetItem *> selection = m_outline->selectedItems();
    // Read before clear(), which deletes the items. Afterwards this pointer is only compared,
    // never followed.
    const KeyboardShortcut *selectedShortcut = selection.isEmpty() ? nullptr : shortcutOf(selection.constFirst());
    const QString selectedGroup = selection.isEmpty() || selectedShortcut ? QString() : groupPath(selection.constFirst());
    m_outline->clear();
    m_conflicts->setIcon(conflictButtonImage(m_controller.conflictExists()));
    const QString search = m_searchText;
    // With the toggle on but no conflict left, the filter drops out and the full outline appears
    // instead of an empty list.
    const bool conflictsOnly = m_conflicts->isChecked() && m_controller.conflictExists();
    const bool filtered = !search.isEmpty() || conflictsOnly;
    // With both filters on, a row is listed when either one accepts it: a conflicting shortcut
    // shows even if the search text does not match.
    auto matches = [&](const KeyboardShortcut &shortcut) {
        if (conflictsOnly && shortcut.hasConflictsInContext())
            return true;
        // The search ignores case and looks at the name, the archive string and the shown keys.
        return !search.isEmpty()
            && (shortcut.name().contains(search, Qt::CaseInsensitive) || shortcut.archiveString().contains(search, Qt::CaseInsensitive)
                || shortcut.shortcutString().contains(search, Qt::CaseInsensitive));
    };
    // A null parent makes a top-level row, as the filtered list needs.
    auto addRow = [&](QTreeWidgetItem *parent, KeyboardShortcut *shortcut) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_outline);
        item->setText(0, shortcut->name());
        item->setText(1, shortcut->shortcutString());
        item->setToolTip(1, shortcut->localizedWarning());
        item->setData(0, ShortcutRole, QVariant::fromValue(static_cast<void *>(shortcut)));
        if (!shortcut->isAvailable())
            item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
    };
    // Set before any row is expanded or collapsed, since the handlers of those signals read it.
    m_filtered = filtered;
    if (filtered) {
        for (KeyboardShortcut *shortcut : m_controller.allShortcuts()) {
            if (matches(*shortcut))
                addRow(nullptr, shortcut);
        }
    } else {
        auto *tools = new QTreeWidgetItem(m_outline, {localized("TOOLS")});
        for (const auto &shortcut : m_controller.toolShortcuts())
            addRow(tools, shortcut.get());
        auto *menus = new QTreeWidgetItem(m_outline, {localized("MENUS")});
        QHash<QString, QTreeWidgetItem *> groups;
        for (const auto &shortcut : m_controller.menuShortcuts()) {
            // The last part is the command itself, the parts before it are its groups. "File ▸
            // Export ▸ PDF" makes the groups "File" and "Export", with the row under "Export". An
            // identifier with one part goes directly under MENUS.
            const QStringList path = shortcut->archiveIdentifier().split(QStringLiteral(" \u25B8 "));
            QTreeWidgetItem *parent = menus;
            QString key;
            for (qsizetype i = 0; i + 1 < path.size(); ++i) {
                // The key grows with each level, "File" and then "File", "Export", so a submenu is
                // shared only by commands with the same full path.
                key += path[i] + QLatin1Char('\n');
                // A new key starts as a null pointer and is filled through the reference. The
                // reference is used up before the next insertion, which could move the hash's
                // contents.
                QTreeWidgetItem *&group = groups[key];
                if (!group)
                    group = new QTreeWidgetItem(parent, {path[i]});
                parent = group;
            }
            addRow(parent, shortcut.get());
        }
    }
    // The footer closes the list, filtered or not: an empty row that is never selected.
    auto *footer = new QTreeWidgetItem(m_outline);
    footer->setData(0, FooterRole, true);
    footer->setFlags(Qt::ItemIsEnabled);
    footer->setSizeHint(0, QSize(0, m_outline->fontMetrics().height()));
    m_outline->expandAll();
    if (!filtered) {
        // Back unfiltered: the groups the user had collapsed, at the former scroll position.
        m_collapsed.clear();
        // Everything is expanded at this point, so only the groups that were collapsed need a
        // change.
        for (QTreeWidgetItemIterator it(m_outline); *it; ++it) {
            if ((*it)->childCount() > 0 && m_savedCollapsed.contains(groupPath(*it)))
                (*it)->setExpanded(false);
        }
        // The loop could record only groups that exist now. Taking the whole saved set keeps the
        // state of a group that is absent at the moment, so it is still collapsed if it returns.
        m_collapsed = m_savedCollapsed;
    }
    if (selectedShortcut || !selectedGroup.isEmpty()) {
        for (QTreeWidgetItemIterator it(m_outline); *it; ++it) {
            const KeyboardShortcut *shortcut = shortcutOf(*it);
            // A shortcut is matched by its pointer, a group by its path. The footer's path is
            // empty and so never equals a selected group's.
            if (selectedShortcut ? shortcut == selectedShortcut : !shortcut && groupPath(*it) == selectedGroup) {
                m_outline->selectionModel()->setCurrentIndex(m_outline->indexFromItem(*it),
                                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                break;
            }
        }
    }
    if (!filtered) {
        // The scroll bar's range comes from the layout. Without laying out first, the saved
        // position would be cut to an outdated range. It is set last because selecting a row may
        // scroll too.
        m_outline->doItemsLayout();
        m_outline->verticalScrollBar()->setValue(m_savedScroll);
    }
}

// Expects a real shortcut: null would match the first group row, which has no shortcut either.
QTreeWidgetItem *KeyboardShortcutsWindow::itemForShortcut(const KeyboardShortcut *shortcut) const
{
    for (QTreeWidgetItemIterator it(m_outline); *it; ++it) {
        if (shortcutOf(*it) == shortcut)
            return *it;
    }
    return nullptr;
}

QKeySequenceEdit *KeyboardShortcutsWindow::beginRecording(QTreeWidgetItem *item)
{
    // Group rows and the footer cannot be recorded; activating them ends here.
    KeyboardShortcut *shortcut = shortcutOf(item);
    if (!shortcut)
        return nullptr;
    auto *recorder = new ShortcutRecorder(KeyboardShortcut::keySequenceForSettings(shortcut->currentSettings()));
    recorder->setObjectName(QStringLiteral("shortcutRecorder"));
    // The outline owns the recorder from here on and deletes it together with its row.
    m_outline->setItemWidget(item, 1, recorder);
    recorder->setFocus();
    // One key combination makes the shortcut: the first one pressed ends the recording at once.
    // Ending it otherwise (the editor's own end) keeps what it shows, nothing for an empty one.
    auto finished = std::make_shared<bool>(false);
    const auto finish = [this, recorder, shortcut, finished] {
        // Both the key press and editingFinished, which follows when the focus leaves, call this.
        // The flag lets only the first one save, and it is shared because the lambda is copied
        // into both places.
        if (std::exchange(*finished, true))
            return;
        const QKeySequence sequence = recorder->keySequence();
        // An empty sequence is stored as no settings at all, not as settings for an empty key.
        shortcut->setCurrentSettings(sequence.isEmpty() ? std::nullopt
                                                        : std::optional<ShortcutSettings>(
                                                              KeyboardShortcut::settingsForKeySequence(sequence)));
        shortcutRecorded(shortcut);
    };
    recorder->combinationPressed = finish;
    connect(recorder, &QKeySequenceEdit::editingFinished, this, finish);
    return recorder;
}

// Runs inside the recorder's own event handler, so the rows, and the recorder with them, must
// survive until it returns. That is why the reload is queued.
void KeyboardShortcutsWindow::shortcutRecorded(KeyboardShortcut *shortcut)
{
    // The outline has the focus again, before a copy of a built-in set opens its rename field.
    m_outline->setFocus();
    {
        const QScopedValueRollback applying(m_applying, true);
        shortcut->save();
        // Written out while m_applying is still set, so that a notification it sends does not
        // reload the outline.
        m_controller.flushPendingSave();
        followChangedShortcuts();
    }
    // The recorder goes with the rows it sat in; the recorded row stays the current one.
    QMetaObject::invokeMethod(
        this,
        [this, shortcut] {
            reload();
            if (QTreeWidgetItem *row = itemForShortcut(shortcut))
                m_outline->setCurrentItem(row);
            // While a rename is open its field keeps the focus; taking it away would fire
            // editingFinished and end the rename at once.
            if (!m_renaming)
                m_outline->setFocus();
        },
        Qt::QueuedConnection);
}

void KeyboardShortcutsWindow::followChangedShortcuts()
{
    // Under a built-in set the first change makes an own copy; an own set follows every change.
    const QString active = m_controller.activeSetName();
    const bool builtin = m_controller.builtinSetNames().contains(active);
    if (builtin) {
        // Recording the same key again leaves the shortcuts equal to the built-in set, and then no
        // copy is made.
        const auto current = m_controller.archivedShortcutsDictionary();
        if (m_controller.setNamed(active) && current == *m_controller.setNamed(active))
            return;
    }
    // An own set of the copy's name is never overwritten: the copy takes the next number.
    m_controller.saveCurrentAsSet(builtin ? ownSetNameFor(active, m_controller.userSets()) : active);
    // The undo steps hold older snapshots of all own sets. Undoing one now would drop the change
    // just saved.
    m_undo->removeAllActions();
    fillSetPopup();
    if (builtin)
        startRenaming(); // the copy's name is there to be typed over
}

QString KeyboardShortcutsWindow::ownSetNameFor(const QString &base, const PlistDictionary &ownSets) const
{
    // Looks in the dictionary passed in, not the controller's, so a caller can ask about sets it
    // has not stored yet.
    const auto taken = [&](const QString &name) {
        return m_controller.builtinSetNames().contains(name) || ownSets.value(name).isDictionary();
    };
    QString name = localized("%@'s %@");
    // Fills the first placeholder with the user and the next line fills the second with the base
    // name, so a translation must keep both, in that order. User "ann" and base "Default" give
    // "ann's Default", then "ann's Default 2" and "ann's Default 3" while those are taken.
    name.replace(name.indexOf(QLatin1String("%@")), 2, userName());
    name.replace(name.indexOf(QLatin1String("%@")), 2, base);
    if (!taken(name))
        return name;
    for (int number = 2;; ++number) {
        const QString numbered = QStringLiteral("%1 %2").arg(name).arg(number);
        if (!taken(numbered))
            return numbered;
    }
}

// Works on a copy of the own sets and stores it once, only when something was moved.
void KeyboardShortcutsWindow::renameOwnSetsHiddenByBuiltinSets()
{
    PlistDictionary sets = m_controller.userSets();
    bool moved = false;
    for (const QString &builtin : m_controller.builtinSetNames()) {
        if (!sets.value(builtin).isDictionary())
            continue;
        const PlistDictionary set = sets.dictionaryValue(builtin);
        sets.remove(builtin);
        // The name is chosen against the dictionary being changed, so two sets moved in one pass
        // cannot end up with the same name.
        sets.insert(ownSetNameFor(builtin, sets), set);
        moved = true;
    }
    if (moved)
        m_controller.setUserSets(sets);
}

void KeyboardShortcutsWindow::startRenaming()
{
    const QString active = m_controller.activeSetName();
    // Only an own set that is actually stored can be renamed; otherwise the popup stays in place.
    if (m_controller.builtinSetNames().contains(active) || !m_controller.userSets().value(active).isDictionary())
        return;
    m_renaming = true;
    m_renameField->setText(active);
    m_sets->hide();
    m_renameField->show();
    m_renameField->setFocus();
    m_renameField->selectAll();
}

void KeyboardShortcutsWindow::stopRenaming()
{
    // Hiding the field below takes its focus, which can fire editingFinished and call this again.
    // The flag is already cleared by then, so the rename is applied once.
    if (!std::exchange(m_renaming, false))
        return;
    m_renameField->hide();
    m_sets->show();
    renameActiveSet(m_renameField->text());
}

void KeyboardShortcutsWindow::closeEvent(QCloseEvent *event)
{
    // Closing during a rename applies the typed name and brings the popup back for the next
    // showing.
    stopRenaming();
    QWidget::closeEvent(event);
}

void KeyboardShortcutsWindow::fillSetPopup()
{
    // The own sets by name, then the built-in ones.
    m_sets->clear();
    QStringList own = m_controller.userSets().keys();
    own.removeIf([this](const QString &name) { return m_controller.builtinSetNames().contains(name); });
    own.sort(Qt::CaseInsensitive);
    for (const QString &name : own)
        m_sets->addItem(name, name);
    if (!own.isEmpty())
        m_sets->insertSeparator(m_sets->count());
    for (const QString &name : m_controller.builtinSetNames()) {
        // The popup shows the localized name, while the item data holds the real one, which
        // chooseSet and findData work with.
        const QString shown = m_controller.builtinSet(name).stringValue(KeyboardShortcutsController::LocalizedNameKey, name);
        m_sets->addItem(shown, name);
    }
    const int index = m_sets->findData(m_controller.activeSetName());
    // An active name that is not in the list falls back to the first entry.
    m_sets->setCurrentIndex(index >= 0 ? index : 0);
}

void KeyboardShortcutsWindow::chooseSet(int index)
{
    const QString name = m_sets->itemData(index).toString();
    const QScopedValueRollback applying(m_applying, true);
    // A row without a name, or a set that cannot be activated, leads to the default set. The popup
    // is filled again below so that it shows the set really in use.
    if (name.isEmpty() || !m_controller.activateSet(name))
        m_controller.activateSet(KeyboardShortcutsController::DefaultSetName);
    // An earlier undo step would also bring back the set that was active before this choice.
    m_undo->removeAllActions();
    fillSetPopup();
    reload();
}

// Takes the state from before the change and keeps it by value. Undo replaces all own sets with
// it, not just the one affected.
void KeyboardShortcutsWindow::registerSetsUndo(const QString &actionName, const PlistDictionary &sets, const QString &active)
{
    m_undo->registerUndo(this, [this, sets, active] {
        const QScopedValueRollback applying(m_applying, true);
        m_controller.setUserSets(sets);
        // The formerly active set may no longer be available, in which case the default takes
        // over.
        if (!m_controller.activateSet(active))
            m_controller.activateSet(KeyboardShortcutsController::DefaultSetName);
        fillSetPopup();
        reload();
    });
    m_undo->setActionName(actionName);
}

void KeyboardShortcutsWindow::renameActiveSet(const QString &typed)
{
    // A blank name, or one a built-in set or another own set has, is refused.
    const QString name = typed.trimmed();
    const QString active = m_controller.activeSetName();
    PlistDictionary sets = m_controller.userSets();
    // Typing the unchanged name is refused here as well, since the active set itself already has
    // it.
    if (name.isEmpty() || m_controller.builtinSetNames().contains(active) || !sets.value(active).isDictionary()
        || sets.value(name).isDictionary() || m_controller.builtinSetNames().contains(name))
        return;
    const PlistDictionary set = sets.dictionaryValue(active);
    sets.remove(active);
    sets.insert(name, set);
    // The sets are stored before the active name changes, so that name refers to a stored set. The
    // shortcuts stay the same, so the outline needs no reload.
    m_controller.setUserSets(sets);
    m_controller.setActiveSetName(name);
    fillSetPopup();
}

void KeyboardShortcutsWindow::deleteActiveSet()
{
    // An open rename is finished first, so the name read next is the one the set really has.
    stopRenaming();
    const QString active = m_controller.activeSetName();
    PlistDictionary sets = m_controller.userSets();
    if (m_controller.builtinSetNames().contains(active) || !sets.value(active).isDictionary())
        return;
    // Registered while the dictionary still holds the set about to be removed.
    registerSetsUndo(localized("Delete %@ Set").replace(QLatin1String("%@"), active), sets, active);
    const QScopedValueRollback applying(m_applying, true);
    sets.remove(active);
    m_controller.setUserSets(sets);
    m_controller.activateSet(KeyboardShortcutsController::DefaultSetName);
    fillSetPopup();
    reload();
}

void KeyboardShortcutsWindow::importShortcuts(const QStringList &paths)
{
    // Taken before the first file, so one undo reverts the whole batch.
    const PlistDictionary before = m_controller.userSets();
    const QString active = m_controller.activeSetName();
    const QScopedValueRollback applying(m_applying, true);
    bool imported = false;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString &path = paths[i];
        if (path.isEmpty())
            continue;
        // Only the last suffix is cut off: a file "My.Keys.ext" is checked for a conflict as
        // "My.Keys".
        const QString name = QFileInfo(path).completeBaseName();
        bool keepBoth = false;
        // The own sets are read again for each file, so a second file with the same name in one
        // batch meets the set the first one made. Without a hook to ask, keepBoth stays false.
        if (m_controller.userSets().value(name).isDictionary() && m_hooks.resolveNameConflict) {
            const Hooks::NameConflict answer = m_hooks.resolveNameConflict(this, name);
            if (answer == Hooks::NameConflict::Stop)
                continue;
            keepBoth = answer == Hooks::NameConflict::KeepBoth;
        }
        Error error;
        if (!m_controller.importSetFile(path, keepBoth, &error, i + 1 == paths.size())) {
            // A file that fails is reported and the rest are still tried.
            if (m_hooks.presentError)
                m_hooks.presentError(this, error.localizedDescription(), error.localizedFailureReason());
            continue;
        }
        imported = true;
    }
    // Without a successful import there is nothing to undo or to show anew.
    if (!imported)
        return;
    registerSetsUndo(localized("Import Shortcuts"), before, active);
    fillSetPopup();
    reload();
}

void KeyboardShortcutsWindow::exportShortcuts(const QString &path)
{
    if (path.isEmpty())
        return;
    Error error;
    if (!m_controller.exportSet(m_controller.activeSetName(), path, &error)) {
        if (m_hooks.presentError)
            m_hooks.presentError(this, error.localizedDescription(), error.localizedFailureReason());
        return;
    }
    // Reached only after a successful export, so a failed one opens no folder.
    if (m_hooks.revealFile)
        m_hooks.revealFile(path);
}

void KeyboardShortcutsWindow::showSetMenu()
{
    QMenu menu(this);
    // The undo entry appears only when there is a step to undo, titled with that step's action
    // name.
    if (m_undo->canUndo())
        menu.addAction(m_undo->undoMenuItemTitle(), this, [this] { m_undo->undo(); });
    const QString active = m_controller.activeSetName();
    // Built-in sets can be neither renamed nor deleted, so their menu leaves out both entries.
    if (!m_controller.builtinSetNames().contains(active)) {
        menu.addSeparator();
        menu.addAction(localized("Rename %@ Set").replace(QLatin1String("%@"), active), this, [this] { startRenaming(); });
        menu.addAction(localized("Delete %@ Set").replace(QLatin1String("%@"), active), this, [this] { deleteActiveSet(); });
    }
    menu.addSeparator();
    menu.addAction(localized("Import Shortcuts…"), this, [this] { importShortcuts(m_hooks.chooseImportPaths(this)); });
    menu.addAction(localized("Export Shortcuts…"), this,
                   [this, active] { exportShortcuts(m_hooks.chooseExportPath(this, active)); });
    // Opens at the button's lower left corner and blocks until the menu closes, which is why the
    // menu can live on the stack.
    menu.exec(m_setMenu->mapToGlobal(QPoint(0, m_setMenu->height())));
}
