/*
 * Switches the shown canvas and the target graphic, both held as plain pointers; a new canvas
 * clears the target and takes over the registrations of the old one.
 */
#include "PaletteView.h"

PaletteView::PaletteView(QWidget *parent) : TavloView(parent) {}

PaletteView::~PaletteView() = default;

void PaletteView::setGraphModel(VTModel *model)
{
    if (model == m_model)
        return;
    stopObservingModel();
    m_model = model;
    m_target = nullptr;
    startObservingModel(model);
    updateSize();
    invalidateAll();
}

void PaletteView::setTargetGraphic(Graphic *graphic)
{
    if (graphic == m_target)
        return;
    invalidateGraphic(m_target);
    m_target = graphic;
    invalidateGraphic(m_target);
}
