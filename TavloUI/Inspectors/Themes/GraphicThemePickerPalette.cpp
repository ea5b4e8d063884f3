/*
 * Offers the theme style as one pop-up whose entries carry graphics as values: two shared
 * placeholders and the theme's current variants. The picker reads, writes and observes the view
 * model's style cell directly, so a choice does not pass through this widget. The palette itself
 * reacts to the view model's refresh, rebuilding the menu when the variant list differs from the
 * remembered one.
 */
#include "GraphicThemePickerPalette.h"

#include "GraphicThemeViewModel.h"

#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/ViewModel/InspectorViewFollower.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>

#include <QtWidgets/QBoxLayout>

namespace {

using ThemeStylePicker = MultipleValuesPickerExtended<GraphicPtr>;

GraphicList variantsOf(const GraphicThemeViewModel &model)
{
    GraphicList variants;
    if (const VTModelPtr theme = model.theme())
        for (const auto &variant : theme->variants())
            variants.push_back(variant);
    return variants;
}

} // namespace

GraphicThemePickerPalette::GraphicThemePickerPalette(std::shared_ptr<GraphicThemeViewModel> viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(std::move(viewModel))
{
    setObjectName(QStringLiteral("graphicThemePickerPalette"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The first menu must exist before refresh runs, which uses m_picker without testing it for
    // null.
    m_variants = variantsOf(*m_viewModel);
    rebuildPicker(m_variants);
    m_refreshToken = m_viewModel->observeRefresh([this](int) { refresh(); });
    // Wherever it is placed, the graphic theme view model stays current while it shows.
    InspectorViewFollower::follow(this, {m_viewModel});
    refresh();
}

void GraphicThemePickerPalette::rebuildPicker(const GraphicList &variants)
{
    std::vector<ThemeStylePicker::Item> items;
    items.push_back(ThemeStylePicker::Item::main(tr("Base Canvas Style"), GraphicThemeViewModel::baseStylePlaceholder()));
    // Labels count from 1 and indices from 0, so variants[0] shows as "Variant 1".
    for (size_t index = 0; index < variants.size(); ++index)
        items.push_back(ThemeStylePicker::Item::main(tr("Variant %1").arg(index + 1), variants[index]));
    items.push_back(ThemeStylePicker::Item::separator());
    items.push_back(ThemeStylePicker::Item::main(tr("Ignore Theme"), GraphicThemeViewModel::ignoreThemePlaceholder()));

    // The closures share ownership of the view model, so they do not depend on this widget's
    // lifetime.
    const std::shared_ptr<GraphicThemeViewModel> model = m_viewModel;
    ControlBinding<MultipleValues<GraphicPtr>> style(
        [model] { return model->style().wrappedValue(); },
        [model](const MultipleValues<GraphicPtr> &value) { model->style().setWrappedValue(value); },
        [model](ControlBinding<MultipleValues<GraphicPtr>>::Observer observer) { return model->style().observe(observer); });
    auto *picker = new ThemeStylePicker(std::move(items), std::move(style));
    picker->setObjectName(QStringLiteral("graphicThemePicker"));
    if (m_picker) {
        layout()->replaceWidget(m_picker, picker);
        // Deletion waits for the event loop, so a refresh set off by the old picker's own choice
        // does not destroy it in mid call.
        m_picker->deleteLater();
    } else {
        layout()->addWidget(picker);
    }
    m_picker = picker;
}

void GraphicThemePickerPalette::refresh()
{
    const GraphicList variants = variantsOf(*m_viewModel);
    // The lists compare pointers and order: an added, removed or moved variant rebuilds the menu,
    // a change inside one does not.
    if (variants != m_variants) {
        m_variants = variants;
        rebuildPicker(m_variants);
    }
    m_picker->setEnabled(!m_viewModel->disabled() && !m_viewModel->style().wrappedValue().isNone());
}
