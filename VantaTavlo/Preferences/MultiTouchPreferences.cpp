/*
 * Shows one check box for each key of defaultsKeys and stores its value when clicked. The titles,
 * the keys and m_checkBoxes share one order, and the other methods find a box by its key's index.
 * The constructor reads no settings; updateUI fills the boxes in.
 */
#include "MultiTouchPreferences.h"

#include "PreferencesController.h"

#include <Vanta/VFPreference.h>

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QVBoxLayout>

MultiTouchPreferences::MultiTouchPreferences(QWidget *parent) : PreferenceClient(parent)
{
    // Must match defaultsKeys in order and number, as the loop below indexes it by key.
    const QString titles[] = {tr("Use touchpad gestures on the canvas"), tr("Pinch to zoom"),
                              tr("Rotate the selection with two fingers")};
    auto *layout = new QVBoxLayout(this);
    auto *governed = new QVBoxLayout;
    governed->setContentsMargins(20, 0, 0, 0); // under the gestures switch
    const QStringList keys = defaultsKeys();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        auto *box = new QCheckBox(titles[i]);
        const QString key = keys[i];
        connect(box, &QCheckBox::clicked, this, [this, key](bool on) {
            VFPreference::preferenceForKey(key, true)->setBoolValue(on);
            valuesHaveChanged();
        });
        m_checkBoxes.append(box);
        (i == 0 ? layout : governed)->addWidget(box);
    }
    layout->addLayout(governed);
    layout->addStretch(1);
}

QStringList MultiTouchPreferences::defaultsKeys()
{
    return {PreferencesController::MultiTouchGesturesKey, PreferencesController::MultiTouchZoomGestureKey,
            PreferencesController::MultiTouchRotationGestureKey};
}

QCheckBox *MultiTouchPreferences::checkBoxForKey(const QString &key) const
{
    // An unknown key gives -1 and so null.
    const qsizetype index = defaultsKeys().indexOf(key);
    return index < 0 ? nullptr : m_checkBoxes[index];
}

void MultiTouchPreferences::updateUI()
{
    const QStringList keys = defaultsKeys();
    const bool gestures = VFPreference::preferenceForKey(keys[0], true)->boolValue();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QSignalBlocker blocker(m_checkBoxes[i]);
        m_checkBoxes[i]->setChecked(VFPreference::preferenceForKey(keys[i], true)->boolValue());
        // Only dims the box: with gestures off, a stored zoom setting of true still shows checked.
        // Index 0 stays enabled so that gestures can be switched on again.
        if (i > 0)
            m_checkBoxes[i]->setEnabled(gestures);
    }
}
