/*
 * Turns the autoresizing masks of the inspected graphics into one boolean flag per bit, and writes
 * a changed flag back to the masks. The constructor builds the flags once; later calls look them
 * up or update them. A refresh stores the graphics, updates the flags from them, derives the list
 * of flexible bits from the flags and then announces itself, so each stage relies on the one
 * before.
 */
#include "AutoresizingViewModel.h"

#include <TavloShapes/Graphics/Group.h>

namespace {

// Both accessors capture the bit by value and the setter touches no other bit: with bit 2, a mask
// of 5 becomes 7 when switched on, and 7 becomes 5 when switched off. Locked graphics are read but
// not written.
ViewModelInspectedValue<Graphic, bool> flag(int bit)
{
    return ViewModelInspectedValue<Graphic, bool>(
        [bit](Graphic &graphic) -> std::optional<bool> { return (graphic.autoresizingMask() & bit) == bit; },
        [bit](Graphic &graphic, const bool &flexible) {
            if (graphic.isLocked())
                return;
            const int mask = graphic.autoresizingMask();
            graphic.setAutoresizingMask(flexible ? mask | bit : mask & ~bit);
        });
}

// Mixed values are not one value, so they do not count as false; the check also guards the
// dereference of singleValue().
bool isOneFalse(const MultipleValues<bool> &value)
{
    return value.isOne() && !*value.singleValue();
}

} // namespace

AutoresizingViewModel::AutoresizingViewModel(TavloViewModel *viewModel) : GraphicInspectorViewModel(viewModel)
{
    for (int bit : {int(Graphic::MinXMargin), int(Graphic::MaxXMargin), int(Graphic::MinYMargin), int(Graphic::MaxYMargin),
                    int(Graphic::WidthSizable), int(Graphic::HeightSizable)})
        m_flags.emplace_back(bit, flag(bit));
}

ViewModelInspectedValue<Graphic, bool> &AutoresizingViewModel::flexible(int option)
{
    for (auto &[bit, value] : m_flags)
        if (bit == option)
            return value;
    return m_flags.front().second;
}

std::vector<int> AutoresizingViewModel::inspectedMask()
{
    std::vector<int> mask;
    for (int bit : {int(Graphic::HeightSizable), int(Graphic::WidthSizable), int(Graphic::MinXMargin),
                    int(Graphic::MaxXMargin), int(Graphic::MinYMargin), int(Graphic::MaxYMargin)}) {
        const MultipleValues<bool> &value = flexible(bit).wrappedValue();
        if (value.isOne() && *value.singleValue())
            mask.push_back(bit);
    }
    return mask;
}

bool AutoresizingViewModel::isToggleDisabled(int option)
{
    if (disabled())
        return true;
    // Pairs each option with the other two of its axis. If WidthSizable and MaxXMargin are both a
    // single false, the toggle of MinXMargin is disabled; a mixed value on either keeps it
    // enabled.
    static const std::pair<int, std::pair<int, int>> others[] = {
        {Graphic::MinXMargin, {Graphic::WidthSizable, Graphic::MaxXMargin}},
        {Graphic::WidthSizable, {Graphic::MaxXMargin, Graphic::MinXMargin}},
        {Graphic::MaxXMargin, {Graphic::WidthSizable, Graphic::MinXMargin}},
        {Graphic::MinYMargin, {Graphic::HeightSizable, Graphic::MaxYMargin}},
        {Graphic::HeightSizable, {Graphic::MinYMargin, Graphic::MaxYMargin}},
        {Graphic::MaxYMargin, {Graphic::HeightSizable, Graphic::MinYMargin}},
    };
    for (const auto &[bit, pair] : others)
        if (bit == option)
            return isOneFalse(flexible(pair.first).wrappedValue()) && isOneFalse(flexible(pair.second).wrappedValue());
    return false;
}

void AutoresizingViewModel::updatePalette()
{
    GraphicInspectorViewModel::updatePalette();
    m_graphics = inspectedGraphics();
    if (!m_graphics.empty()) {
        const Graphic &first = *m_graphics.front();
        if (first.isReferenceInstance() && first.group() && first.group()->isReferenceInstance())
            setDisabled(true);
    }
    for (auto &[bit, value] : m_flags)
        value.update(m_graphics, *this);
    m_mask = inspectedMask();
    didRefresh();
}
