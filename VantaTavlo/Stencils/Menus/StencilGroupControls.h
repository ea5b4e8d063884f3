#pragma once
// The stencil palette's More button: a borderless "…" button, as wide as a palette's gear
// button, whose menu is built each time it opens from what is selected in the palette (the
// commands on the selected stencil objects, else on the selected stencils). It wraps itself in
// a StencilAlert unless its palette area already has one, so that its commands can ask for
// confirmation.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "StencilMenuEnvironment.h"

#include <QtWidgets/QToolButton>

class VANTATAVLOAPP_EXPORT StencilGroupControls : public QToolButton
{
    Q_OBJECT

public:
    StencilGroupControls(StencilMenuEnvironment environment, QWidget *parent = nullptr);

    StencilMenuEnvironment &environment() { return m_environment; }

private:
    StencilMenuEnvironment m_environment;
};
