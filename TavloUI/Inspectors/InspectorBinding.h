#pragma once
// Ties a palette control to an inspected value of its inspector view model: the control shows
// the gathered value and hears of each new gathering; what the user enters is written to the
// inspector's editable objects, and the inspector then gathers again at once, so that the
// control shows what the model took (a refused value goes back to the one before).
//
//     auto *field = new NewUnitValuesTextField(options, inspectorBinding(viewModel, viewModel->width()));
//
// The binding keeps the view model, and with it the value, alive.
//
// A value the inspector works out itself rather than gathers into a cell (which lines of the
// grid show, whether canvases are infinite) binds through its reading and writing functions;
// the control hears it anew after each refresh of the inspector.

#include <TavloUI/PaletteControls/ControlBinding.h>
#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <memory>
#include <type_traits>

template<typename Inspector, typename Object, typename Value>
ControlBinding<MultipleValues<Value>> inspectorBinding(const std::shared_ptr<Inspector> &inspector,
                                                       ViewModelInspectedValue<Object, Value> &value)
{
    using Values = MultipleValues<Value>;
    const std::shared_ptr<InspectorViewModel> owner = inspector;
    ViewModelInspectedValue<Object, Value> *cell = &value;
    return ControlBinding<Values>(
        [owner, cell] { return cell->wrappedValue(); },
        [owner, cell](const Values &written) {
            cell->setWrappedValue(written);
            owner->updatePalette();
        },
        [owner, cell](typename ControlBinding<Values>::Observer observer) { return cell->observe(std::move(observer)); });
}

/// Ties a control to a value the inspector works out itself rather than gathers in a cell:
/// `read` and `write` take the inspector; the control hears each refresh of the inspector,
/// and a write is followed by a gathering, as above. The control's value type is what `read`
/// answers unless given as the first template argument.
template<typename Value = void, typename Inspector, typename Read, typename Write>
auto inspectorBinding(const std::shared_ptr<Inspector> &inspector, Read read, Write write)
{
    using Shown = std::conditional_t<std::is_void_v<Value>, std::decay_t<decltype(read(*inspector))>, Value>;
    const std::weak_ptr<Inspector> weak = inspector;
    return ControlBinding<Shown>(
        [inspector, read] { return Shown(read(*inspector)); },
        [inspector, write](const Shown &written) {
            write(*inspector, written);
            inspector->updatePalette();
        },
        // The inspector keeps this observer, so it holds the inspector weakly.
        [weak, read](typename ControlBinding<Shown>::Observer observer) {
            const std::shared_ptr<Inspector> live = weak.lock();
            return live ? live->observeRefresh([weak, read, observer](int) {
                if (const std::shared_ptr<Inspector> shown = weak.lock())
                    observer(Shown(read(*shown)));
            })
                        : NotificationToken();
        });
}
