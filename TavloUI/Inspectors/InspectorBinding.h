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

#include <functional>
#include <memory>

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

template<typename Value, typename Inspector>
ControlBinding<Value> inspectorBinding(const std::shared_ptr<Inspector> &inspector, std::function<Value(Inspector &)> read,
                                       std::function<void(Inspector &, const Value &)> write)
{
    const std::shared_ptr<Inspector> owner = inspector;
    const std::weak_ptr<Inspector> weak = inspector;
    return ControlBinding<Value>(
        [owner, read] { return read(*owner); },
        [owner, write](const Value &written) {
            write(*owner, written);
            owner->updatePalette();
        },
        [weak, read](typename ControlBinding<Value>::Observer observer) {
            const std::shared_ptr<Inspector> live = weak.lock();
            return live ? live->observeRefresh([weak, read, observer](int) {
                if (const std::shared_ptr<Inspector> shown = weak.lock())
                    observer(read(*shown));
            })
                        : NotificationToken();
        });
}
