#include "GeneralPreferences.h"

#include <Vanta/NotificationCenter.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <atomic>

namespace {

std::atomic_bool allowActions = false;

std::function<void()> &openConnectedFolders()
{
    static std::function<void()> open;
    return open;
}

} // namespace

bool ScriptActionsTrust::allowRunningActionsOnObjects()
{
    return allowActions;
}

void ScriptActionsTrust::setAllowRunningActionsOnObjects(bool allow)
{
    allowActions = allow;
}

GeneralPreferences::GeneralPreferences(QWidget *parent)
    : PreferenceClient(parent), m_connectedFolders(new QPushButton(tr("Template Folders...")))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Folders that new documents find their templates in:")));
    layout->addWidget(m_connectedFolders, 0, Qt::AlignLeft);
    layout->addStretch(1);
    m_connectedFolders->setEnabled(bool(openConnectedFolders()));
    connect(m_connectedFolders, &QPushButton::clicked, this, [] {
        if (openConnectedFolders())
            openConnectedFolders()();
    });
    setFixedSize(500, 400);
}

void GeneralPreferences::setOpenConnectedFoldersForTemplates(std::function<void()> open)
{
    openConnectedFolders() = std::move(open);
}

void GeneralPreferences::restoreDefaultsNoPrompt()
{
    ScriptActionsTrust::setAllowRunningActionsOnObjects(false);
    PreferenceClient::restoreDefaultsNoPrompt();
    NotificationCenter::defaultCenter().post(ListViewPreferencesDidChangeNotification);
}

bool GeneralPreferences::haveAnyDefaultsChanged() const
{
    return ScriptActionsTrust::allowRunningActionsOnObjects() || PreferenceClient::haveAnyDefaultsChanged();
}
