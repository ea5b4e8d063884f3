#pragma once
// The preferences window: the list of pages on the left, the chosen page on the right, and a
// button that resets the chosen page's defaults.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtWidgets/QDialog>

#include <vector>

class PreferenceClient;
class QListWidget;
class QPushButton;
class QStackedWidget;

class VANTATAVLOAPP_EXPORT PreferencesWindow : public QDialog
{
    Q_OBJECT

public:
    explicit PreferencesWindow(QWidget *parent = nullptr);
    ~PreferencesWindow() override;

    /// Appends a page (the window owns it).
    void addClient(PreferenceClient *client);
    const std::vector<PreferenceClient *> &clients() const { return m_clients; }
    PreferenceClient *clientWithIdentifier(const QString &identifier) const;

    PreferenceClient *currentClient() const;
    /// Shows the page; false for an unknown identifier.
    bool selectClient(const QString &identifier);

    QPushButton *resetButton() const { return m_reset; }

private:
    void showClient(int index);
    void updateResetButton();

    QListWidget *m_list;
    QStackedWidget *m_stack;
    QPushButton *m_reset;
    std::vector<PreferenceClient *> m_clients;
};
