/*
 * Two input widgets that keep the user's changes apart from those made in code. ColorButton holds
 * its colour twice, in m_color and in a shared property that its ColorWell reads and observes; a
 * pick goes through choose(), which updates both and then emits colorChosen(). SegmentedControl
 * puts checkable buttons in an exclusive group whose ids are segment indices, and m_tags turns an
 * index into the caller's tag.
 */
#include "PreferenceControls.h"

#include <TavloUI/ColorPicker/ColorWell.h>

#include <Vanta/VFColorValue.h>

#include <QtCore/QPointer>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>

ColorButton::ColorButton(QWidget *parent)
    : QWidget(parent), m_color(Qt::black), m_shown(std::make_shared<Property<MultipleValues<VTColor>>>())
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    using Colors = MultipleValues<VTColor>;
    // The shown colour is shared with the well, which may outlive this button's members while
    // the widgets are taken down. A preference's colour is no document's: the well hands no
    // colour panel to a window.
    const std::shared_ptr<Property<Colors>> shown = m_shown;
    // Turns null once the button is destroyed, so a pick that arrives late is dropped instead of
    // reaching a dead object.
    const QPointer<ColorButton> self(this);
    m_well = new ColorWell(ColorWell::ColorBinding([shown] { return shown->value(); },
                                                   [self](const Colors &chosen) {
                                                       if (self && chosen.singleValue())
                                                           self->choose(chosen.singleValue()->toQColor());
                                                   },
                                                   [shown](ColorWell::ColorBinding::Observer observer) {
                                                       return shown->observe(std::move(observer));
                                                   }),
                           nullptr, true, this);
    m_well->setObjectName(QStringLiteral("preferenceColorWell"));
    layout->addWidget(m_well);
    layout->addStretch(1);
    setSelectedColor(m_color);
}

void ColorButton::setSelectedColor(const QColor &color)
{
    m_color = color;
    // A colour that has no VTColor form is shown as black, while m_color keeps it as it was
    // passed.
    m_shown->setValue(MultipleValues<VTColor>::one(VTColor::fromQColor(color).value_or(VTColor::blackColor())));
}

void ColorButton::choose(const QColor &color)
{
    if (!color.isValid() || color == m_color)
        return;
    // Stored before the signal, so a slot that asks for selectedColor() gets the new colour.
    setSelectedColor(color);
    emit colorChosen(color);
}

QColor ColorButton::colorFromValue(const VFColorValue &value)
{
    return QColor::fromRgbF(float(value.red), float(value.green), float(value.blue), float(value.alpha));
}

VFColorValue ColorButton::valueFromColor(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

SegmentedControl::SegmentedControl(QWidget *parent)
    : QWidget(parent), m_group(new QButtonGroup(this)), m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_group->setExclusive(true);
    // idClicked follows clicks and not setChecked(), so setSelectedSegment() emits nothing. A
    // click on the segment already chosen is reported again.
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedControl::segmentChosen);
}

void SegmentedControl::addSegment(const QString &label, int tag)
{
    auto *button = new QToolButton;
    button->setText(label);
    button->setCheckable(true);
    // The id is the number of tags before this one is appended: 0 for the first button, 1 for the
    // second. Ids and positions in m_tags must stay in step, as selectedTag() indexes the list
    // with the id.
    m_group->addButton(button, int(m_tags.size()));
    m_layout->addWidget(button);
    m_tags.append(tag);
}

int SegmentedControl::segmentCount() const
{
    return int(m_tags.size());
}

int SegmentedControl::selectedSegment() const
{
    return m_group->checkedId();
}

void SegmentedControl::setSelectedSegment(int index)
{
    if (QAbstractButton *button = m_group->button(index)) {
        button->setChecked(true);
        return;
    }
    // An index without a segment clears the selection.
    m_group->setExclusive(false);
    // An exclusive group refuses to uncheck its checked button, which is why exclusivity is off
    // during this loop.
    for (QAbstractButton *button : m_group->buttons())
        button->setChecked(false);
    m_group->setExclusive(true);
}

int SegmentedControl::selectedTag() const
{
    const int index = selectedSegment();
    return index < 0 ? -1 : m_tags[index];
}

bool SegmentedControl::selectSegmentWithTag(int tag)
{
    const int index = int(m_tags.indexOf(tag));
    // indexOf() gives the first match when tags repeat and -1 when there is none; no button has
    // the id -1, so that clears the selection.
    setSelectedSegment(index);
    return index >= 0;
}
