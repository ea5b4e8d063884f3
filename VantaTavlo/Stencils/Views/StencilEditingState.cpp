#include "StencilEditingState.h"

void StencilEditingState::setModel(VTModel *model)
{
    if (model == m_model)
        return;
    m_model = model;
    emit modelChanged();
}

void StencilEditingState::setTitleURL(const QString &url)
{
    if (url == m_titleURL)
        return;
    m_titleURL = url;
    emit titleURLChanged();
}
