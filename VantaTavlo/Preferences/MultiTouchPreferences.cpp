#include "MultiTouchPreferences.h"

#include "PreferencesController.h"

#include <Vanta/VFPreferenceWrapper.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QVBoxLayout>

MultiTouchPreferences::MultiTouchPreferences(QWidget *parent) : PreferenceClient(parent)
{
    const char *const titles[] = {"Haptic feedback", "When snapping to guides", "When snapping to rotation guides",
                                  "Deep press on steppers steps by ten"};
    auto *layout = new QVBoxLayout(this);
    const QStringList keys = defaultsKeys();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        auto *box = new QCheckBox(tr(titles[i]));
        const QString key = keys[i];
        connect(box, &QCheckBox::clicked, this, [this, key](bool on) {
            defaults().setObject(on, key);
            valuesHaveChanged();
        });
        if (i > 0)
            box->setContentsMargins(20, 0, 0, 0);
        m_checkBoxes.append(box);
        layout->addWidget(box);
    }
    layout->addStretch(1);
}

QStringList MultiTouchPreferences::defaultsKeys()
{
    return {PreferencesController::EnableHapticFeedbackKey, PreferencesController::HapticFeedbackForGuidesKey,
            PreferencesController::HapticFeedbackForRotationGuidesKey, PreferencesController::HapticFeedbackForSteppersKey};
}

QCheckBox *MultiTouchPreferences::checkBoxForKey(const QString &key) const
{
    const qsizetype index = defaultsKeys().indexOf(key);
    return index < 0 ? nullptr : m_checkBoxes[index];
}

void MultiTouchPreferences::updateUI()
{
    const QStringList keys = defaultsKeys();
    const bool master = defaults().boolForKey(keys[0]);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        m_checkBoxes[i]->setChecked(defaults().boolForKey(keys[i]));
        if (i > 0)
            m_checkBoxes[i]->setEnabled(master);
    }
}
