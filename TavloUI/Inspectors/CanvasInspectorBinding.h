#pragma once
// What the canvas and document palettes share: control bindings over their view models'
// inspected values, and the frame of a palette that shows one of the window's view models.

#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/PaletteControls/ControlBinding.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class QGridLayout;
class QLabel;
class TavloViewModel;

namespace CanvasInspectorBinding {

/// A binding over `cell` of `viewModel`: a write goes to the cell, then the view model
/// refreshes at once, so a refused value shows the old one again.
template<typename ViewModel, typename Object, typename Value>
ControlBinding<MultipleValues<Value>> cell(const std::shared_ptr<ViewModel> &viewModel, ViewModelInspectedValue<Object, Value> &cell)
{
    std::weak_ptr<ViewModel> weak = viewModel;
    ViewModelInspectedValue<Object, Value> *target = &cell;
    using Values = MultipleValues<Value>;
    return ControlBinding<Values>(
        [weak, target] { return weak.lock() ? target->currentValue() : Values::none(); },
        [weak, target](const Values &values) {
            if (std::shared_ptr<ViewModel> model = weak.lock()) {
                target->setWrappedValue(values);
                model->updatePalette();
            }
        },
        [weak, target](typename ControlBinding<Values>::Observer observer) {
            return weak.lock() ? target->observe(std::move(observer)) : NotificationToken();
        });
}

/// The window's view model of a palette's environment, or null.
TavloViewModel *windowViewModel(const PaletteEnvironment &environment);
/// A right-aligned row label.
QLabel *label(const QString &text, QWidget *parent);
/// The layout every canvas palette fills: label and control columns.
QGridLayout *paletteGrid(QWidget *palette);

} // namespace CanvasInspectorBinding
