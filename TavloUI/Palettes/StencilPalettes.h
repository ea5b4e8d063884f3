#pragma once
// The two palettes that show stencil libraries: their views belong to the application, so each
// asks the window controller for its view and shows whatever comes back (nothing when there is
// no controller or it has no view).

#include "PaletteEnvironment.h"

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QUrl>
#include <QtWidgets/QWidget>

class TAVLOUI_EXPORT StencilBrowserPalette : public QWidget
{
    Q_OBJECT

public:
    /// The stencil browser is never shorter than this while it shows.
    static constexpr int minimumBrowserHeight = 200;
    explicit StencilBrowserPalette(const PaletteEnvironment &environment, QWidget *parent = nullptr);
};

class TAVLOUI_EXPORT SingleStencilPalette : public QWidget
{
    Q_OBJECT

public:
    SingleStencilPalette(const QUrl &stencilURL, const PaletteEnvironment &environment, QWidget *parent = nullptr);
    const QUrl &stencilURL() const { return m_stencilURL; }

private:
    QUrl m_stencilURL;
};
