#include "KeyboardShortcutsWindow.h"

#include "CommandShortcuts.h"
#include "KeyboardShortcut.h"
#include "KeyboardShortcutsController.h"

#include "Tools/ToolStrings.h"

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QFileInfo>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QKeySequenceEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

using ToolStrings::localized;

constexpr int ShortcutRole = Qt::UserRole + 1;

KeyboardShortcut *shortcutOf(const QTreeWidgetItem *item)
{
    return item ? static_cast<KeyboardShortcut *>(item->data(0, ShortcutRole).value<void *>()) : nullptr;
}

QString userName()
{
    const QString name = qEnvironmentVariable("USER");
    return name.isEmpty() ? localized("User") : name;
}

} // namespace

KeyboardShortcutsWindow &KeyboardShortcutsWindow::sharedWindow()
{
    static KeyboardShortcutsWindow *window = new KeyboardShortcutsWindow(KeyboardShortcutsController::sharedController());
    return *window;
}

KeyboardShortcutsWindow::KeyboardShortcutsWindow(KeyboardShortcutsController &controller, QWidget *parent)
    : QWidget(parent, Qt::Window), m_controller(controller), m_undo(std::make_unique<UndoManager>())
{
    setObjectName(QStringLiteral("keyboardShortcutsWindow"));
    setWindowTitle(localized("Keyboard Shortcuts"));
    m_hooks.chooseImportPath = [](QWidget *window) {
        return QFileDialog::getOpenFileName(window, localized("Import Shortcuts…"), QString(),
                                            QStringLiteral("*.") + KeyboardShortcutsController::FileExtension);
    };
    m_hooks.chooseExportPath = [](QWidget *window, const QString &name) {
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
        QPushButton *stop = box.addButton(localized("Stop"), QMessageBox::RejectRole);
        box.addButton(localized("Keep Both"), QMessageBox::ActionRole);
        box.exec();
        if (box.clickedButton() == replace)
            return Hooks::NameConflict::Replace;
        return box.clickedButton() == stop ? Hooks::NameConflict::Stop : Hooks::NameConflict::KeepBoth;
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
    m_conflicts->setText(QStringLiteral("⚠️"));
    m_conflicts->setToolTip(localized("Show conflicts"));
    top->addWidget(m_sets, 1);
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

    connect(m_search, &QLineEdit::textChanged, this, [this] { reload(); });
    connect(m_conflicts, &QToolButton::toggled, this, [this] { reload(); });
    connect(m_sets, &QComboBox::activated, this, &KeyboardShortcutsWindow::chooseSet);
    connect(m_setMenu, &QToolButton::clicked, this, &KeyboardShortcutsWindow::showSetMenu);
    connect(m_outline, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) { beginRecording(item); });
    fillSetPopup();
    reload();
}

KeyboardShortcutsWindow::~KeyboardShortcutsWindow() = default;

void KeyboardShortcutsWindow::reload()
{
    m_outline->clear();
    const QString search = m_search->text().trimmed();
    const bool conflictsOnly = m_conflicts->isChecked() && m_controller.conflictExists();
    const bool filtered = !search.isEmpty() || conflictsOnly;
    auto matches = [&](const KeyboardShortcut &shortcut) {
        if (conflictsOnly && shortcut.hasConflictsInContext())
            return true;
        return !search.isEmpty()
            && (shortcut.name().contains(search, Qt::CaseInsensitive) || shortcut.archiveString().contains(search, Qt::CaseInsensitive));
    };
    auto addRow = [&](QTreeWidgetItem *parent, KeyboardShortcut *shortcut) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_outline);
        item->setText(0, shortcut->name());
        item->setText(1, shortcut->shortcutString());
        item->setToolTip(1, shortcut->localizedWarning());
        item->setData(0, ShortcutRole, QVariant::fromValue(static_cast<void *>(shortcut)));
        if (!shortcut->isAvailable())
            item->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
    };
    if (filtered) {
        for (KeyboardShortcut *shortcut : m_controller.allShortcuts()) {
            if (matches(*shortcut))
                addRow(nullptr, shortcut);
        }
        return;
    }
    auto *tools = new QTreeWidgetItem(m_outline, {localized("TOOLS")});
    for (const auto &shortcut : m_controller.toolShortcuts())
        addRow(tools, shortcut.get());
    auto *menus = new QTreeWidgetItem(m_outline, {localized("MENUS")});
    QHash<QString, QTreeWidgetItem *> groups;
    for (const auto &shortcut : m_controller.menuShortcuts()) {
        const QStringList path = shortcut->archiveIdentifier().split(QStringLiteral(" \u25B8 "));
        QTreeWidgetItem *parent = menus;
        QString key;
        for (qsizetype i = 0; i + 1 < path.size(); ++i) {
            key += path[i] + QLatin1Char('\n');
            QTreeWidgetItem *&group = groups[key];
            if (!group)
                group = new QTreeWidgetItem(parent, {path[i]});
            parent = group;
        }
        addRow(parent, shortcut.get());
    }
    m_outline->expandAll();
}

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
    KeyboardShortcut *shortcut = shortcutOf(item);
    if (!shortcut)
        return nullptr;
    auto *recorder = new QKeySequenceEdit(KeyboardShortcut::keySequenceForSettings(shortcut->currentSettings()));
    recorder->setObjectName(QStringLiteral("shortcutRecorder"));
    m_outline->setItemWidget(item, 1, recorder);
    recorder->setFocus();
    connect(recorder, &QKeySequenceEdit::editingFinished, this, [this, recorder, shortcut] {
        const QKeySequence sequence = recorder->keySequence();
        shortcut->setCurrentSettings(sequence.isEmpty() ? std::nullopt
                                                        : std::optional<ShortcutSettings>(
                                                              KeyboardShortcut::settingsForKeySequence(sequence)));
        shortcutRecorded(shortcut);
    });
    return recorder;
}

void KeyboardShortcutsWindow::shortcutRecorded(KeyboardShortcut *shortcut)
{
    shortcut->save();
    m_controller.flushPendingSave();
    followChangedShortcuts();
    // The recorder goes with the rows it sat in.
    QMetaObject::invokeMethod(this, [this] { reload(); }, Qt::QueuedConnection);
}

void KeyboardShortcutsWindow::followChangedShortcuts()
{
    // Under a built-in set the first change makes an own copy; an own set follows every change.
    const QString active = m_controller.activeSetName();
    QString target = active;
    if (m_controller.builtinSetNames().contains(active)) {
        const auto current = m_controller.archivedShortcutsDictionary();
        if (m_controller.setNamed(active) && current == *m_controller.setNamed(active))
            return;
        target = localized("%@'s %@");
        target.replace(target.indexOf(QLatin1String("%@")), 2, userName());
        target.replace(target.indexOf(QLatin1String("%@")), 2, active);
    }
    m_controller.saveCurrentAsSet(target);
    m_undo->removeAllActions();
    fillSetPopup();
}

void KeyboardShortcutsWindow::fillSetPopup()
{
    m_sets->clear();
    for (const QString &name : m_controller.builtinSetNames()) {
        const QString shown = m_controller.builtinSet(name).stringValue(KeyboardShortcutsController::LocalizedNameKey, name);
        m_sets->addItem(shown, name);
    }
    const QStringList own = m_controller.userSets().keys();
    if (!own.isEmpty())
        m_sets->insertSeparator(m_sets->count());
    for (const QString &name : own) {
        if (!m_controller.builtinSetNames().contains(name))
            m_sets->addItem(name, name);
    }
    const int index = m_sets->findData(m_controller.activeSetName());
    m_sets->setCurrentIndex(index >= 0 ? index : 0);
}

void KeyboardShortcutsWindow::chooseSet(int index)
{
    const QString name = m_sets->itemData(index).toString();
    if (name.isEmpty() || !m_controller.activateSet(name))
        m_controller.activateSet(KeyboardShortcutsController::DefaultSetName);
    m_undo->removeAllActions();
    fillSetPopup();
    reload();
}

void KeyboardShortcutsWindow::registerSetsUndo(const QString &actionName, const PlistDictionary &sets, const QString &active)
{
    m_undo->registerUndo(this, [this, sets, active] {
        m_controller.setUserSets(sets);
        if (!m_controller.activateSet(active))
            m_controller.activateSet(KeyboardShortcutsController::DefaultSetName);
        fillSetPopup();
        reload();
    });
    m_undo->setActionName(actionName);
}

void KeyboardShortcutsWindow::renameActiveSet(const QString &name)
{
    const QString active = m_controller.activeSetName();
    PlistDictionary sets = m_controller.userSets();
    if (name.isEmpty() || m_controller.builtinSetNames().contains(active) || !sets.value(active).isDictionary()
        || sets.value(name).isDictionary())
        return;
    const PlistDictionary set = sets.dictionaryValue(active);
    sets.remove(active);
    sets.insert(name, set);
    m_controller.setUserSets(sets);
    m_controller.setActiveSetName(name);
    fillSetPopup();
}

void KeyboardShortcutsWindow::deleteActiveSet()
{
    const QString active = m_controller.activeSetName();
    PlistDictionary sets = m_controller.userSets();
    if (m_controller.builtinSetNames().contains(active) || !sets.value(active).isDictionary())
        return;
    registerSetsUndo(localized("Delete %@ Set").replace(QLatin1String("%@"), active), sets, active);
    sets.remove(active);
    m_controller.setUserSets(sets);
    m_controller.activateSet(KeyboardShortcutsController::DefaultSetName);
    fillSetPopup();
    reload();
}

void KeyboardShortcutsWindow::importShortcuts(const QString &path)
{
    if (path.isEmpty())
        return;
    const PlistDictionary before = m_controller.userSets();
    const QString active = m_controller.activeSetName();
    bool keepBoth = false;
    if (before.value(QFileInfo(path).completeBaseName()).isDictionary() && m_hooks.resolveNameConflict) {
        switch (m_hooks.resolveNameConflict(this, QFileInfo(path).completeBaseName())) {
        case Hooks::NameConflict::Stop: return;
        case Hooks::NameConflict::Replace: break;
        case Hooks::NameConflict::KeepBoth: keepBoth = true; break;
        }
    }
    Error error;
    if (!m_controller.importSetFile(path, keepBoth, &error)) {
        if (m_hooks.presentError)
            m_hooks.presentError(this, error.localizedDescription(), error.localizedFailureReason());
        return;
    }
    registerSetsUndo(localized("Import Shortcuts"), before, active);
    fillSetPopup();
    reload();
}

void KeyboardShortcutsWindow::exportShortcuts(const QString &path)
{
    if (path.isEmpty())
        return;
    Error error;
    if (!m_controller.exportSet(m_controller.activeSetName(), path, &error) && m_hooks.presentError)
        m_hooks.presentError(this, error.localizedDescription(), error.localizedFailureReason());
}

void KeyboardShortcutsWindow::showSetMenu()
{
    QMenu menu(this);
    if (m_undo->canUndo())
        menu.addAction(m_undo->undoMenuItemTitle(), this, [this] { m_undo->undo(); });
    const QString active = m_controller.activeSetName();
    if (!m_controller.builtinSetNames().contains(active)) {
        menu.addSeparator();
        menu.addAction(localized("Rename %@ Set").replace(QLatin1String("%@"), active), this, [this, active] {
            bool ok = false;
            const QString name = QInputDialog::getText(this, localized("Rename %@ Set").replace(QLatin1String("%@"), active),
                                                       QString(), QLineEdit::Normal, active, &ok);
            if (ok)
                renameActiveSet(name.trimmed());
        });
        menu.addAction(localized("Delete %@ Set").replace(QLatin1String("%@"), active), this, [this] { deleteActiveSet(); });
    }
    menu.addSeparator();
    menu.addAction(localized("Import Shortcuts…"), this, [this] { importShortcuts(m_hooks.chooseImportPath(this)); });
    menu.addAction(localized("Export Shortcuts…"), this,
                   [this, active] { exportShortcuts(m_hooks.chooseExportPath(this, active)); });
    menu.exec(m_setMenu->mapToGlobal(QPoint(0, m_setMenu->height())));
}
