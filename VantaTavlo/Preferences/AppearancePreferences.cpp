#include "AppearancePreferences.h"

#include "PreferenceControls.h"
#include "PreferencesController.h"

#include <Vanta/VFEnumNameTable.h>
#include <Vanta/VFPreference.h>
#include <Vanta/VFPreferenceWrapper.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>

namespace {

/// The sizes of palette controls and stencil images, in the stored words' order.
constexpr std::initializer_list<const char *> SizeNames = {"mini", "small", "regular", "large"};
constexpr int RegularSize = 2;

VFPreference *enumeratedPreference(const QString &key, int defaultValue, std::initializer_list<const char *> names)
{
    VFEnumNameTable table(defaultValue);
    int value = 0;
    for (const char *name : names)
        table.setName(QString::fromLatin1(name), value++);
    return VFPreference::preferenceForKey(key, table);
}

/// Earlier versions stored other words, or their numbers, for these sizes: a stored value
/// is rewritten in today's words, meaning what it meant then.
void migrateStoredSize(const QString &key, std::initializer_list<const char *> earlierNames)
{
    const QVariant stored = VFPreferenceWrapper::sharedPreferenceWrapper().objectForKey(key);
    if (!stored.isValid())
        return;
    const QString text = stored.toString();
    for (const char *name : SizeNames)
        if (text == QLatin1String(name))
            return; // written by this version
    QString meant;
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (isNumber && number >= 0 && size_t(number) < earlierNames.size())
        meant = QString::fromLatin1(earlierNames.begin()[number]);
    else
        meant = text;
    if (meant == QLatin1String("medium"))
        meant = QStringLiteral("regular");
    bool known = false;
    for (const char *name : SizeNames)
        known = known || meant == QLatin1String(name);
    if (known)
        VFPreferenceWrapper::sharedPreferenceWrapper().setObject(meant, key);
    else
        VFPreferenceWrapper::sharedPreferenceWrapper().removeObjectForKey(key);
}

} // namespace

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
    m_paletteControlSizeSegmentedControl->addSegment(tr("Regular"), 2);
    m_paletteControlSizeSegmentedControl->addSegment(tr("Small"), 1);
    m_paletteControlSizeSegmentedControl->addSegment(tr("Mini"), 0);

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
            ControlPointSizeKey, PaletteControlSizeKey, PreferencesController::GroupEditingMaskKey};
}

VFPreference *AppearancePreferences::paletteControlSizePreference()
{
    migrateStoredSize(PaletteControlSizeKey, {"regular", "small", "mini"});
    static VFPreference *preference = enumeratedPreference(PaletteControlSizeKey, RegularSize, SizeNames);
    return preference;
}

VFPreference *AppearancePreferences::stencilPaletteImageSizePreference()
{
    migrateStoredSize(StencilPaletteImageSizeKey, {"small", "medium", "large"});
    static VFPreference *preference = enumeratedPreference(StencilPaletteImageSizeKey, RegularSize, SizeNames);
    return preference;
}

void AppearancePreferences::stencilPaletteImageSizeUpdate(int size)
{
    stencilPaletteImageSizePreference()->setEnumeratedValue(size);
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
    paletteControlSizePreference()->setEnumeratedValue(m_paletteControlSizeSegmentedControl->selectedTag());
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
    m_paletteControlSizeSegmentedControl->selectSegmentWithTag(paletteControlSizePreference()->enumeratedValue());
    const QSignalBlocker blocker(m_groupEditMaskButton);
    PreferencesController &preferences = controller() ? *controller() : PreferencesController::sharedPreferenceController();
    m_groupEditMaskButton->setChecked(preferences.isGroupEditingMaskEnabled());
}
