#include "PreferenceControls.h"

#include <Vanta/VFColorValue.h>

#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>

ColorButton::ColorButton(QWidget *parent) : QPushButton(parent)
{
    setMinimumWidth(48);
    connect(this, &QPushButton::clicked, this, &ColorButton::choose);
    setSelectedColor(Qt::black);
}

void ColorButton::setSelectedColor(const QColor &color)
{
    m_color = color;
    setStyleSheet(QStringLiteral("background-color: %1;").arg(color.name(QColor::HexArgb)));
}

void ColorButton::choose()
{
    const QColor color = QColorDialog::getColor(m_color, this, QString(), QColorDialog::ShowAlphaChannel);
    if (!color.isValid() || color == m_color)
        return;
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
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedControl::segmentChosen);
}

void SegmentedControl::addSegment(const QString &label, int tag)
{
    auto *button = new QToolButton;
    button->setText(label);
    button->setCheckable(true);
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
    setSelectedSegment(index);
    return index >= 0;
}
