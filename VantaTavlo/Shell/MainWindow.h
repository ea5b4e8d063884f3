#pragma once
// A window with the application's menus, bound to the command router. Shown bare (over a
// short hint) while no document is open; every document window (VTWindow) derives from it and
// puts its canvas in the central area.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtWidgets/QMainWindow>

class CommandRouter;
class QMenu;

class VANTATAVLOAPP_EXPORT MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(CommandRouter &router, QWidget *parent = nullptr);

private:
    void fillRecentMenu(QMenu *menu);
    QMenu *addCommandMenu(const QString &title, const QList<std::pair<QString, QString>> &items);
    QMenu *addCommandSubmenu(QMenu *parent, const QString &title, const QList<std::pair<QString, QString>> &items);
    void addCommandItems(QMenu *menu, const QList<std::pair<QString, QString>> &items);

    CommandRouter &m_router;
};
