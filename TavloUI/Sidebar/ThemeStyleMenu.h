#pragma once
// Check boxes that apply one canvas style to the selection, and the list of the current
// canvas theme's styles built from them.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QWidget>

#include <memory>

class GraphicThemeViewModel;

/// On while the selection uses `style`; switching it either way applies the style.
class TAVLOUI_EXPORT StyleToggle : public QCheckBox
{
    Q_OBJECT

public:
    StyleToggle(const QString &label, std::shared_ptr<GraphicThemeViewModel> graphicThemeViewModel, GraphicPtr style,
                QWidget *parent = nullptr);
    /// Reads the selection's styles again.
    void refresh();

private:
    std::shared_ptr<GraphicThemeViewModel> m_viewModel;
    GraphicPtr m_style;
};

/// "Canvas Styles": the base style, one toggle per variant of the theme, "Don't Use Canvas
/// Styles" and "Clear Local Changes".
class TAVLOUI_EXPORT ThemeStyleMenu : public QWidget
{
    Q_OBJECT

public:
    explicit ThemeStyleMenu(std::shared_ptr<GraphicThemeViewModel> graphicThemeViewModel, QWidget *parent = nullptr);
    /// Builds the toggles again for the theme and the selection.
    void refresh();

private:
    std::shared_ptr<GraphicThemeViewModel> m_viewModel;
};
