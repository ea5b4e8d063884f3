/*
 * Keeps a palette's length fields on the display scale of the current canvas, at the moment a
 * field is added and again at each refresh of the view model.
 */
#include "CanvasLengthFields.h"

#include "CanvasInspectorViewModel.h"

#include <TavloUI/PaletteControls/UnitTextField.h>

CanvasLengthFields::CanvasLengthFields(std::shared_ptr<CanvasInspectorViewModel> viewModel) : m_viewModel(std::move(viewModel))
{
    if (m_viewModel)
        m_refreshToken = m_viewModel->observeRefresh([this](int) { follow(); });
}

void CanvasLengthFields::add(NewUnitTextField *field)
{
    // Fields deleted since the last call are dropped here, so rebuilt rows do not make the list
    // grow.
    std::erase_if(m_fields, [](const QPointer<NewUnitTextField> &kept) { return kept.isNull(); });
    m_fields.emplace_back(field);
    if (m_viewModel)
        field->setCurrentScale(m_viewModel->currentDisplayScale());
}

void CanvasLengthFields::follow()
{
    if (!m_viewModel)
        return;
    const auto scale = m_viewModel->currentDisplayScale();
    for (const QPointer<NewUnitTextField> &field : m_fields)
        if (field)
            field->setCurrentScale(scale);
}
