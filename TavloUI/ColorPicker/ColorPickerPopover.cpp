/*
 * Keeps a control's picker popover and its hold on the shared colour panel in step with two
 * observable properties. Setting popover runs popoverChanged(), which opens or closes the window;
 * a change of the view model's listener runs listenerChanged(), which updates
 * systemColorPanelTarget. The window's closing callback sets popover back to false, so a click
 * outside ends in the same state as closing by code. One listener object serves throughout, and
 * comparing its pointer tells whether this control holds the panel.
 */
#include "ColorPickerPopover.h"

#include "ColorPicker.h"
#include "ColorPopover.h"

#include <TavloUI/ViewModel/ColorPanelRelay.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

ColorPickerPopover::ColorPickerPopover(QWidget *opener, ColorBinding color, TavloViewModel *viewModel,
                                       std::function<void(const VTColor &)> systemColorPanelAction)
    : QObject(opener), m_opener(opener), m_color(std::move(color)), m_viewModel(viewModel),
      m_systemColorPanelAction(std::move(systemColorPanelAction)),
      m_listener(std::make_shared<ColorPanelListener>([](const VTColor &) {}))
{
    if (viewModel) {
        m_viewModelLifetime = viewModel->lifetime();
        m_listenerToken = ColorPanelHandOff::observe(viewModel, [this] { listenerChanged(); });
    }
    m_popoverToken = popover.observe([this](bool shown) { popoverChanged(shown); });
}

ColorPickerPopover::~ColorPickerPopover()
{
    // The observers go first: deleting the window runs its closing callback, which sets popover,
    // and that must not call back into an object being destroyed.
    m_popoverToken.remove();
    m_listenerToken.remove();
    if (m_window)
        delete m_window.data();
}

TavloViewModel *ColorPickerPopover::viewModel() const
{
    // The view model is a raw pointer, so it is handed out only while its lifetime token shows
    // that it still exists.
    return TavloViewModel::isAlive(m_viewModelLifetime) ? m_viewModel : nullptr;
}

void ColorPickerPopover::tapped()
{
    TavloViewModel *model = viewModel();
    if (model && model->colorPanelListener() == m_listener) {
        model->setColorPanelListener(nullptr);
        systemColorPanelTarget.setValue(false);
        return;
    }
    if (!popover.value())
        popover.setValue(true);
}

void ColorPickerPopover::popoverChanged(bool shown)
{
    if (!shown) {
        if (m_window)
            m_window->close();
        return;
    }
    if (!m_window && m_opener) {
        auto *picker = new ColorPicker(m_color, false, [this] { openSystemColorPanel(); },
                                       [this] { popover.setValue(false); }, viewModel());
        // One point wide at the middle of the opener and as high as it: an opener of 28 by 20
        // gives x 14, width 1, height 20, and the popover centres on that.
        const QRect strip(m_opener->width() / 2, 0, 1, m_opener->height());
        m_window = ColorPopover::present(picker, m_opener, strip, std::nullopt, [this] { popover.setValue(false); });
    }
    // Opening the picker also hands the panel to this control while the panel is on screen.
    takePanel();
}

void ColorPickerPopover::takePanel()
{
    m_listener->action = m_systemColorPanelAction;
    if (TavloViewModel *model = viewModel())
        model->setColorPanelListener(m_listener);
}

void ColorPickerPopover::openSystemColorPanel()
{
    TavloViewModel *model = viewModel();
    SharedColorPanel &panel = model ? model->colorPanel() : SharedColorPanel::shared();
    const MultipleValues<VTColor> color = m_color.value();
    panel.show(color.singleValue());
    popover.setValue(false);
    takePanel();
}

void ColorPickerPopover::listenerChanged()
{
    const TavloViewModel *model = viewModel();
    systemColorPanelTarget.setValue(model && model->colorPanelListener() == m_listener);
}
