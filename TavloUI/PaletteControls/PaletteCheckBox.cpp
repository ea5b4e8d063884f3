#include "PaletteCheckBox.h"

PaletteCheckBox::PaletteCheckBox(const QString &title, ControlBinding<MultipleValues<bool>> toggle, QWidget *parent)
    : QCheckBox(title, parent), m_toggle(std::move(toggle))
{
    setTristate(true);
    connect(this, &QCheckBox::clicked, this, [this] {
        m_toggle.setValue(MultipleValues<bool>::one(checkState() == Qt::Checked));
        refresh();
    });
    m_token = m_toggle.observe([this](const MultipleValues<bool> &) { refresh(); });
    refresh();
}

Qt::CheckState PaletteCheckBox::stateFor(const MultipleValues<bool> &value)
{
    if (value.isMultiple())
        return Qt::PartiallyChecked;
    return value.singleValue() == true ? Qt::Checked : Qt::Unchecked;
}

void PaletteCheckBox::nextCheckState()
{
    // Clicks never lead into the mixed state.
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void PaletteCheckBox::refresh()
{
    // The box repaints whenever its state is set: the same state shown again is left alone.
    const Qt::CheckState state = stateFor(m_toggle.value());
    if (state == checkState())
        return;
    const QSignalBlocker blocker(this);
    setCheckState(state);
}
