#pragma once
// The multi-touch page: the touchpad gestures on canvases, pinching to zoom and turning two
// fingers to rotate the selection. The gesture switch governs the other two, which are shown
// dimmed while it is off. Every open canvas reads the switches at the start of each gesture.

#include "PreferenceClient.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

class QCheckBox;

class VANTATAVLOAPP_EXPORT MultiTouchPreferences : public PreferenceClient
{
    Q_OBJECT

public:
    explicit MultiTouchPreferences(QWidget *parent = nullptr);

    /// The gestures switch, then zoom and rotation.
    static QStringList defaultsKeys();
    QCheckBox *checkBoxForKey(const QString &key) const;

    void updateUI() override;
    bool wantsAutosizing() const override { return true; }

private:
    QList<QCheckBox *> m_checkBoxes;
};
