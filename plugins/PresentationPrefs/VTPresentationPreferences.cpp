/*
 * Shows and stores the highlight settings used in presentations. The constructor gives each key
 * its default, builds the controls and connects them to setValueForSender, which writes the
 * changed control's value to the store. updateUI goes the other way and must not set off a write,
 * so it relies on signals that only user clicks send and blocks the slider's.
 */
#include "VTPresentationPreferences.h"

#include <Preferences/PreferenceControls.h>

#include <Vanta/VFColorValue.h>
#include <Vanta/VFPreference.h>
#include <Vanta/VFPreferenceWrapper.h>

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QVBoxLayout>

VTPresentationPreferences::VTPresentationPreferences(QWidget *parent)
    : PreferenceClient(parent)
    , m_behavior(new QButtonGroup(this))
    , m_color(new ColorButton)
    , m_width(new QSlider(Qt::Horizontal))
    , m_badge(new QCheckBox(tr("Show a badge on highlighted objects")))
{
    // The defaults the drawing views fall back to as well: an outline of width 1 in red.
    VFPreference::preferenceForKey(HighlightBehaviorKey, 0);
    VFPreference::preferenceForKey(HighlightColorKey, VFColorValue {1, 0, 0, 1}.toString());
    VFPreference::preferenceForKey(HighlightWidthKey, 1.0);
    VFPreference::preferenceForKey(HighlightBadgeKey, false);
    configure(tr("Presentation"), {HighlightBehaviorKey, HighlightColorKey, HighlightWidthKey, HighlightBadgeKey}, nullptr);

    auto *behaviors = new QVBoxLayout;
    // The tags are the numbers stored under HighlightBehaviorKey: setValueForSender writes the
    // checked tag and updateUI looks the button up by it. Renumbering them would change what saved
    // settings mean.
    const std::pair<int, QString> cells[] = {
        {0, tr("Outline the object")}, {1, tr("Glow around the object")}, {BehaviorWithoutBadge, tr("No highlight")}};
    for (const auto &[tag, title] : cells) {
        auto *cell = new QRadioButton(title);
        m_behavior->addButton(cell, tag);
        behaviors->addWidget(cell);
    }
    m_width->setRange(1, 20);

    auto *layout = new QFormLayout(this);
    layout->addRow(tr("Highlight:"), behaviors);
    layout->addRow(tr("Colour:"), m_color);
    layout->addRow(tr("Width:"), m_width);
    layout->addRow(QString(), m_badge);

    // idClicked, like the badge's clicked, is sent for user clicks and not when updateUI calls
    // setChecked.
    connect(m_behavior, &QButtonGroup::idClicked, this, [this] { setValueForSender(m_behavior); });
    connect(m_color, &ColorButton::colorChosen, this, [this] { setValueForSender(m_color); });
    connect(m_width, &QSlider::valueChanged, this, [this] {
        // Only the user's moves are stored; updateUI sets the slider with its signals blocked.
        setValueForSender(m_width);
    });
    connect(m_badge, &QCheckBox::clicked, this, [this] { setValueForSender(m_badge); });
}

void VTPresentationPreferences::updateUI()
{
    const VFPreferenceWrapper &store = defaults();
    const int behavior = int(store.integerForKey(HighlightBehaviorKey));
    if (QAbstractButton *cell = m_behavior->button(behavior)) {
        cell->setChecked(true);
    } else if (QAbstractButton *checked = m_behavior->checkedButton()) {
        // An exclusive group does not let its checked button be unchecked, so exclusivity is
        // lifted for a moment; a stored number without a button then shows no choice.
        m_behavior->setExclusive(false);
        checked->setChecked(false);
        m_behavior->setExclusive(true);
    }
    m_color->setSelectedColor(ColorButton::colorFromValue(VFPreference::preferenceForKey(HighlightColorKey)->colorValue()));
    {
        // Without the blocker, a stored width of 2.5 would be rounded to 3 and written back just
        // by showing the page. Widths outside 1 to 20 are likewise shown at the nearest end and
        // stay stored as they are.
        const QSignalBlocker blocker(m_width);
        m_width->setValue(qRound(float(store.doubleForKey(HighlightWidthKey))));
    }
    // With no highlight the badge box is shown unchecked, but its stored value stays and reappears
    // when updateUI next runs with another behaviour.
    const bool badgeApplies = behavior != BehaviorWithoutBadge;
    m_badge->setEnabled(badgeApplies);
    m_badge->setChecked(badgeApplies && store.boolForKey(HighlightBadgeKey));
}

void VTPresentationPreferences::setValueForSender(QObject *sender)
{
    VFPreferenceWrapper &store = defaults();
    if (sender == m_behavior)
        store.setObject(qint64(m_behavior->checkedId()), HighlightBehaviorKey);
    else if (sender == m_badge)
        store.setObject(m_badge->isChecked(), HighlightBadgeKey);
    else if (sender == m_color)
        VFPreference::preferenceForKey(HighlightColorKey)->setColorValue(ColorButton::valueFromColor(m_color->selectedColor()));
    else if (sender == m_width)
        store.setObject(float(m_width->value()), HighlightWidthKey);
    valuesHaveChanged();
}
