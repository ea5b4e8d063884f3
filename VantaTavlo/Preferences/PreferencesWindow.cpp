#include "PreferencesWindow.h"

#include "PreferenceClient.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

PreferencesWindow::PreferencesWindow(QWidget *parent)
    : QDialog(parent), m_list(new QListWidget), m_stack(new QStackedWidget), m_reset(new QPushButton(tr("Restore Defaults")))
{
    setWindowTitle(tr("Preferences"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMaximumWidth(180);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    buttons->addButton(m_reset, QDialogButtonBox::ResetRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(m_reset, &QPushButton::clicked, this, [this] {
        if (PreferenceClient *client = currentClient()) {
            client->restoreDefaultsNoPrompt();
            updateResetButton();
        }
    });
    connect(m_list, &QListWidget::currentRowChanged, this, &PreferencesWindow::showClient);

    auto *content = new QHBoxLayout;
    content->addWidget(m_list);
    content->addWidget(m_stack, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(content, 1);
    layout->addWidget(buttons);
}

PreferencesWindow::~PreferencesWindow() = default;

void PreferencesWindow::addClient(PreferenceClient *client)
{
    m_clients.push_back(client);
    m_stack->addWidget(client);
    m_list->addItem(client->title());
    connect(client, &PreferenceClient::valuesChanged, this, &PreferencesWindow::updateResetButton);
    if (m_list->currentRow() < 0)
        m_list->setCurrentRow(0);
}

PreferenceClient *PreferencesWindow::clientWithIdentifier(const QString &identifier) const
{
    for (PreferenceClient *client : m_clients)
        if (client->identifier() == identifier)
            return client;
    return nullptr;
}

PreferenceClient *PreferencesWindow::currentClient() const
{
    return qobject_cast<PreferenceClient *>(m_stack->currentWidget());
}

bool PreferencesWindow::selectClient(const QString &identifier)
{
    for (size_t i = 0; i < m_clients.size(); ++i) {
        if (m_clients[i]->identifier() == identifier) {
            m_list->setCurrentRow(int(i));
            return true;
        }
    }
    return false;
}

void PreferencesWindow::showClient(int index)
{
    if (index < 0 || index >= int(m_clients.size()))
        return;
    PreferenceClient *client = m_clients[size_t(index)];
    m_stack->setCurrentWidget(client);
    client->updateUI();
    if (client->wantsAutosizing())
        adjustSize();
    updateResetButton();
}

void PreferencesWindow::updateResetButton()
{
    PreferenceClient *client = currentClient();
    m_reset->setEnabled(client && client->haveAnyDefaultsChanged());
}
