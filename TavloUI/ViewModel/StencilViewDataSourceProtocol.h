#pragma once
// A window's source of stencil previews, as the window's view model sees it: it is told the
// theme and the canvas appearance its previews are drawn with. The application implements it.

#include <TavloUI/TavloUIExport.h>

#include <memory>

class CanvasAppearanceSettings;
class VTModel;

class TAVLOUI_EXPORT StencilViewDataSourceProtocol
{
public:
    virtual ~StencilViewDataSourceProtocol();
    /// The theme canvas previews are drawn with; null for their own styles.
    virtual void setTheme(VTModel *theme) = 0;
    virtual void setCanvasAppearanceSettings(const std::shared_ptr<CanvasAppearanceSettings> &settings) = 0;
};
