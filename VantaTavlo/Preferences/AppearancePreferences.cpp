#include "AppearancePreferences.h"

#include "PreferenceControls.h"
#include "PreferencesController.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/VFPreference.h>
#include <Vanta/VFPreferenceWrapper.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>

AppearancePreferences::AppearancePreferences(QWidget *parent)
    : PreferenceClient(parent)
    , m_guidesColorButton(new ColorButton)
    , m_smartGuidesColorButton(new ColorButton)
    , m_bezierControlHandlesColorButton(new ColorButton)
    , m_controlPointSizeSegmentedControl(new SegmentedControl)
    , m_paletteControlSizeSegmentedControl(new SegmentedControl)
    , m_groupEditMaskButton(new QCheckBox(tr("Dim objects outside the group being edited")))
{
    m_controlPointSizeSegmentedControl->addSegment(tr("Small"), 0);
    m_controlPointSizeSegmentedControl->addSegment(tr("Medium"), 1);
    m_controlPointSizeSegmentedControl->addSegment(tr("Large"), 2);
    m_paletteControlSizeSegmentedControl->addSegment(tr("Regular"), int(VTPaletteControlSize::Regular));
    m_paletteControlSizeSegmentedControl->addSegment(tr("Small"), int(VTPaletteControlSize::Small));
    m_paletteControlSizeSegmentedControl->addSegment(tr("Mini"), int(VTPaletteControlSize::Mini));

    auto *layout = new QFormLayout(this);
    layout->addRow(tr("Guides:"), m_guidesColorButton);
    layout->addRow(tr("Smart guides:"), m_smartGuidesColorButton);
    layout->addRow(tr("Bezier control handles:"), m_bezierControlHandlesColorButton);
    layout->addRow(tr("Control point size:"), m_controlPointSizeSegmentedControl);
    layout->addRow(tr("Inspector control size:"), m_paletteControlSizeSegmentedControl);
    layout->addRow(QString(), m_groupEditMaskButton);

    connect(m_guidesColorButton, &ColorButton::colorChosen, this, &AppearancePreferences::guidesColorAction);
    connect(m_smartGuidesColorButton, &ColorButton::colorChosen, this, &AppearancePreferences::smartGuidesColorAction);
    connect(m_bezierControlHandlesColorButton, &ColorButton::colorChosen, this,
            &AppearancePreferences::bezierControlHandlesAction);
    connect(m_controlPointSizeSegmentedControl, &SegmentedControl::segmentChosen, this,
            &AppearancePreferences::controlPointSizeAction);
    connect(m_paletteControlSizeSegmentedControl, &SegmentedControl::segmentChosen, this,
            &AppearancePreferences::paletteControlSizeAction);
    connect(m_groupEditMaskButton, &QCheckBox::clicked, this, &AppearancePreferences::groupEditingMaskAction);
}

QStringList AppearancePreferences::defaultsKeys()
{
    return {GuidesColorKey, SmartGuidesColorKey, BezierControlHandlesColorKey,
            ControlPointSizeKey, TavloViewModel::PaletteControlSizeKey, PreferencesController::GroupEditingMaskKey};
}

void AppearancePreferences::stencilPaletteImageSizeUpdate(int size)
{
    TavloViewModel::stencilPaletteImageSizePreference()->setEnumeratedValue(size);
}

void AppearancePreferences::storeColor(const ColorButton *button, const QString &key)
{
    VFPreference::preferenceForKey(key)->setColorValue(ColorButton::valueFromColor(button->selectedColor()));
    valuesHaveChanged();
}

void AppearancePreferences::guidesColorAction()
{
    storeColor(m_guidesColorButton, GuidesColorKey);
}

void AppearancePreferences::smartGuidesColorAction()
{
    storeColor(m_smartGuidesColorButton, SmartGuidesColorKey);
}

void AppearancePreferences::bezierControlHandlesAction()
{
    storeColor(m_bezierControlHandlesColorButton, BezierControlHandlesColorKey);
}

void AppearancePreferences::controlPointSizeAction()
{
    defaults().setObject(qint64(m_controlPointSizeSegmentedControl->selectedSegment()), ControlPointSizeKey);
    defaults().removeObjectForKey(AlwaysUseSmallKnobsKey);
    valuesHaveChanged();
}

void AppearancePreferences::paletteControlSizeAction()
{
    TavloViewModel::paletteControlSizePreference()->setEnumeratedValue(m_paletteControlSizeSegmentedControl->selectedTag());
    valuesHaveChanged();
}

void AppearancePreferences::groupEditingMaskAction()
{
    defaults().setObject(m_groupEditMaskButton->isChecked(), PreferencesController::GroupEditingMaskKey);
    valuesHaveChanged();
}

void AppearancePreferences::updateUI()
{
    m_guidesColorButton->setSelectedColor(
        ColorButton::colorFromValue(VFPreference::preferenceForKey(GuidesColorKey)->colorValue()));
    m_smartGuidesColorButton->setSelectedColor(
        ColorButton::colorFromValue(VFPreference::preferenceForKey(SmartGuidesColorKey)->colorValue()));
    m_bezierControlHandlesColorButton->setSelectedColor(
        ColorButton::colorFromValue(VFPreference::preferenceForKey(BezierControlHandlesColorKey)->colorValue()));
    // The handle size the canvas draws with is the stored segment index.
    m_controlPointSizeSegmentedControl->setSelectedSegment(int(defaults().integerForKey(ControlPointSizeKey)));
    m_paletteControlSizeSegmentedControl->selectSegmentWithTag(TavloViewModel::paletteControlSizePreference()->enumeratedValue());
    const QSignalBlocker blocker(m_groupEditMaskButton);
    PreferencesController &preferences = controller() ? *controller() : PreferencesController::sharedPreferenceController();
    m_groupEditMaskButton->setChecked(preferences.isGroupEditingMaskEnabled());
}
