#pragma once
// The theme style of the inspected graphics as one pop-up menu: the theme's base style, each
// of its variants by number, and "Ignore Theme". Choosing an entry gives that theme style to
// every editable inspected graphic. The same single control at every palette size.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/NotificationCenter.h>

#include <QtWidgets/QWidget>

#include <memory>

class GraphicThemeViewModel;
class MultipleValuesPopUpButton;

class TAVLOUI_EXPORT GraphicThemePickerPalette : public QWidget
{
    Q_OBJECT

public:
    explicit GraphicThemePickerPalette(std::shared_ptr<GraphicThemeViewModel> viewModel, QWidget *parent = nullptr);

    MultipleValuesPopUpButton *picker() const { return m_picker; }

private:
    /// Builds the menu again when the theme's variants changed, and enables it.
    void refresh();
    void rebuildPicker(const GraphicList &variants);

    std::shared_ptr<GraphicThemeViewModel> m_viewModel;
    MultipleValuesPopUpButton *m_picker = nullptr;
    GraphicList m_variants;
    NotificationToken m_refreshToken;
};
