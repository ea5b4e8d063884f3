#pragma once
// The general page: the template folders and the reset of the trust in script actions.

#include "PreferenceClient.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <functional>

class QPushButton;

/// Whether script actions attached to objects may run without asking. Held for the session only.
class VANTATAVLOAPP_EXPORT ScriptActionsTrust
{
public:
    static bool allowRunningActionsOnObjects();
    static void setAllowRunningActionsOnObjects(bool allow);
};

class VANTATAVLOAPP_EXPORT GeneralPreferences : public PreferenceClient
{
    Q_OBJECT

public:
    /// Posted (no object) after the page's defaults were restored.
    static inline const QString ListViewPreferencesDidChangeNotification = QStringLiteral("ListPreferencesChangedNotification");

    explicit GeneralPreferences(QWidget *parent = nullptr);

    static QStringList defaultsKeys() { return {}; }

    /// Opens the connected-folders window for templates; without it the button is disabled.
    static void setOpenConnectedFoldersForTemplates(std::function<void()> open);
    QPushButton *connectedFoldersButton() const { return m_connectedFolders; }

    void restoreDefaultsNoPrompt() override;
    bool haveAnyDefaultsChanged() const override;

private:
    QPushButton *m_connectedFolders;
};
