#pragma once
// Asks the user in a message box before a URL runs or installs a script, changes a
// preference or sends feedback. "Don't Allow" is the default answer.

#include "URLSchemeHandler.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

class QWidget;

class VANTATAVLOAPP_EXPORT ConsentDialog : public ConsentProvider
{
public:
    explicit ConsentDialog(QWidget *parent = nullptr) : m_parent(parent) {}

    bool askConsent(const ConsentRequest &request) override;
    /// Whether the platform can show dialogs (not offscreen or minimal).
    static bool canAsk();

private:
    QWidget *m_parent;
};
