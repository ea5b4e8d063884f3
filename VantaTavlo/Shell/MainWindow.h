#pragma once
// The application's window until document windows exist: the menus, bound to the command
// router, over an empty central area.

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
    QMenu *addCommandMenu(const QString &title, const QList<std::pair<QString, QString>> &items);

    CommandRouter &m_router;
};
