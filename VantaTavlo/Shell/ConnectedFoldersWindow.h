#pragma once
// The window in which the user connects folders to the application and says what each serves.
// New folders start with the use the opener proposes. One window exists at a time; opening it
// again brings it forward with the new proposal.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>

class ConnectedFolderRegistry;
class QPushButton;
class QTableWidget;

class VANTATAVLOAPP_EXPORT ConnectedFoldersWindow : public QWidget
{
    Q_OBJECT

public:
    /// Asks for a folder to connect; empty when the user gave none.
    using FolderChooser = std::function<QString(QWidget *parent)>;

    /// Shows the window for `registry` (made on first use) and answers it.
    static ConnectedFoldersWindow *openWindow(ConnectedFolderRegistry &registry, int proposedUseForNewFolders);
    /// The window made by openWindow, or null.
    static ConnectedFoldersWindow *sharedWindow();
    /// Replaces the folder dialog (tests); null returns to it.
    static void setFolderChooser(FolderChooser chooser);

    ConnectedFoldersWindow(ConnectedFolderRegistry &registry, QWidget *parent = nullptr);

    ConnectedFolderRegistry &registry() const { return m_registry; }
    int proposedUseForNewFolders() const { return m_proposedUse; }
    void setProposedUseForNewFolders(int use) { m_proposedUse = use; }

    /// Asks for a folder and connects it with the proposed use.
    void addFolder();
    void removeSelectedFolder();
    /// Shows the registry's folders again.
    void reload();

    QTableWidget *folderTable() const { return m_table; }

    /// The column title of each use.
    static QString useTitle(int use);

private:
    ConnectedFolderRegistry &m_registry;
    int m_proposedUse = 0;
    bool m_reloading = false;
    QTableWidget *m_table = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
};
