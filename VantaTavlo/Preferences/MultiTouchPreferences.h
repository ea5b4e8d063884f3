#pragma once
// The multi-touch page: haptic feedback when snapping to guides and rotation guides, and deep
// presses on steppers. These switches are kept for settings shared with other systems; this
// platform gives no haptic feedback and no deep press, so nothing here changes what the
// application does.

#include "PreferenceClient.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

class QCheckBox;

class VANTATAVLOAPP_EXPORT MultiTouchPreferences : public PreferenceClient
{
    Q_OBJECT

public:
    explicit MultiTouchPreferences(QWidget *parent = nullptr);

    static QStringList defaultsKeys();
    QCheckBox *checkBoxForKey(const QString &key) const;

    void updateUI() override;
    bool wantsAutosizing() const override { return true; }

private:
    QList<QCheckBox *> m_checkBoxes;
};
