#include "ColorPanelRelay.h"

#include <TavloUI/ColorPicker/ColorPanelWindow.h>

#include <Vanta/CallbackList.h>

namespace {

/// The observers of every window's hand-off, each with its view model.
CallbackList<const TavloViewModel *> &handOffs()
{
    static CallbackList<const TavloViewModel *> observers;
    return observers;
}

} // namespace

NotificationToken ColorPanelHandOff::observe(const TavloViewModel *viewModel, std::function<void()> observer)
{
    return handOffs().add([viewModel, observer = std::move(observer)](const TavloViewModel *changed) {
        if (changed == viewModel)
            observer();
    });
}

void ColorPanelHandOff::announce(const TavloViewModel *viewModel)
{
    handOffs().notify(viewModel);
}

SharedColorPanel::~SharedColorPanel() = default;

SharedColorPanel &SharedColorPanel::shared()
{
    return ColorPanelWindow::shared();
}
