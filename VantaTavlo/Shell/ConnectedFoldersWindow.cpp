/*
 * Shows a registry's folders as a table with a check box column for each supported use, and turns
 * ticks and button presses into registry calls. Column 0 holds the path, which is the key for
 * every edit, and column n stands for entry n - 1 of supportedUses(). A tick is written straight
 * to the registry, while adding or removing a folder rebuilds the table through reload(). The
 * window does not observe the registry, so changes made elsewhere appear at the next reload().
 */
#include "ConnectedFoldersWindow.h"

#include "ConnectedFolderRegistry.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// The QPointer turns null when the window is destroyed by any route, so openWindow() then makes a
// new one instead of using a dead pointer.
QPointer<ConnectedFoldersWindow> &shared()
{
    static QPointer<ConnectedFoldersWindow> window;
    return window;
}

ConnectedFoldersWindow::FolderChooser &chooser()
{
    static ConnectedFoldersWindow::FolderChooser function;
    return function;
}

} // namespace

ConnectedFoldersWindow *ConnectedFoldersWindow::openWindow(ConnectedFolderRegistry &registry, int proposedUseForNewFolders)
{
    // A window is tied to its registry by a reference set at construction, so a different registry
    // needs a new window. Deleting null is harmless when there was none.
    if (!shared() || &shared()->registry() != &registry) {
        delete shared().data();
        shared() = new ConnectedFoldersWindow(registry);
    }
    ConnectedFoldersWindow *window = shared();
    window->setProposedUseForNewFolders(proposedUseForNewFolders);
    window->reload();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

ConnectedFoldersWindow *ConnectedFoldersWindow::sharedWindow()
{
    return shared();
}

void ConnectedFoldersWindow::setFolderChooser(FolderChooser function)
{
    chooser() = std::move(function);
}

QString ConnectedFoldersWindow::useTitle(int use)
{
    switch (use) {
    case ConnectedFolderUse::LinkedDocuments:
        return tr("Linked Documents");
    case ConnectedFolderUse::Templates:
        return tr("Templates");
    case ConnectedFolderUse::Stencils:
        return tr("Stencils");
    case ConnectedFolderUse::Themes:
        return tr("Themes");
    case ConnectedFolderUse::Automation:
        return tr("Automation");
    default:
        return tr("Use %1").arg(use);
    }
}

ConnectedFoldersWindow::ConnectedFoldersWindow(ConnectedFolderRegistry &registry, QWidget *parent)
    : QWidget(parent, Qt::Window), m_registry(registry)
{
    setWindowTitle(tr("Connected Folders"));
    m_table = new QTableWidget(this);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_add = new QPushButton(tr("Add Folder…"), this);
    m_remove = new QPushButton(tr("Remove"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table);
    layout->addLayout(buttons);
    resize(640, 320);

    connect(m_add, &QPushButton::clicked, this, &ConnectedFoldersWindow::addFolder);
    connect(m_remove, &QPushButton::clicked, this, &ConnectedFoldersWindow::removeSelectedFolder);
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // The table also signals the changes reload() makes while filling it. Acting on those
        // would read rows whose cells are not all there yet and write them back to the registry.
        if (m_reloading || item->column() == 0)
            return;
        const QString path = m_table->item(item->row(), 0)->text();
        QList<int> uses;
        // The whole row is read, not just the changed cell, because setUses() replaces the full
        // list. With the uses 0, 2, 1, 3 and 6, ticks in columns 1 and 3 give {0, 1}.
        for (int column = 1; column < m_table->columnCount(); ++column) {
            if (m_table->item(item->row(), column)->checkState() == Qt::Checked)
                uses << m_registry.supportedUses().at(column - 1);
        }
        m_registry.setUses(path, uses);
    });
    reload();
}

void ConnectedFoldersWindow::reload()
{
    m_reloading = true;
    const QList<int> &uses = m_registry.supportedUses();
    QStringList titles{tr("Folder")};
    for (int use : uses)
        titles << useTitle(use);
    const QList<ConnectedFolder> folders = m_registry.connectedFolders();
    // Deletes the header items along with the cells, so the titles are set again below, after the
    // column count, since labels only reach columns that exist.
    m_table->clear();
    m_table->setColumnCount(int(titles.size()));
    m_table->setHorizontalHeaderLabels(titles);
    m_table->setRowCount(int(folders.size()));
    for (int row = 0; row < folders.size(); ++row) {
        auto *name = new QTableWidgetItem(folders[row].folderURL);
        // The text is read back as the key for setUses() and removeFolder(); if it could be
        // retyped, those calls would name another folder.
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(row, 0, name);
        for (int column = 1; column <= uses.size(); ++column) {
            auto *check = new QTableWidgetItem;
            check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            check->setCheckState(folders[row].acceptsUse(uses[column - 1]) ? Qt::Checked : Qt::Unchecked);
            m_table->setItem(row, column, check);
        }
    }
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_reloading = false;
}

void ConnectedFoldersWindow::addFolder()
{
    const QString folder = chooser() ? chooser()(this)
                                     : QFileDialog::getExistingDirectory(this, tr("Connect a Folder"));
    if (folder.isEmpty())
        return;
    // A folder already connected gains the proposed use and keeps its others. If the registry
    // refuses the path, the table stays as it is.
    if (m_registry.addFolder(folder, {m_proposedUse}))
        reload();
}

void ConnectedFoldersWindow::removeSelectedFolder()
{
    // The current row is -1 when there is none, as in an empty table.
    const int row = m_table->currentRow();
    if (row < 0 || !m_table->item(row, 0))
        return;
    m_registry.removeFolder(m_table->item(row, 0)->text());
    // Runs whatever removeFolder() answers, so a row whose folder was already disconnected
    // elsewhere disappears too.
    reload();
}
