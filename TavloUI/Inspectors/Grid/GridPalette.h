#pragma once
// The grid palette: snapping and showing the grid, its spacing and steps (with the minor
// spacing they give), and at full size which lines show, in front, printing and whether the
// minor colour is one of its own. The major and minor colours are picked in colour wells.

#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class ColorWell;
class GridViewModel;
class QLabel;
class QToolButton;

class TAVLOUI_EXPORT GridPalette : public QWidget
{
    Q_OBJECT

public:
    GridPalette(const PaletteEnvironment &environment, DisplayMode displayMode, QWidget *parent = nullptr);
    static void registerContent();

private:
    void refresh();

    std::shared_ptr<GridViewModel> m_viewModel;
    QLabel *m_minorSpacing = nullptr;
    QToolButton *m_resetMajorColor = nullptr;
    QWidget *m_minorRow = nullptr;
    ColorWell *m_minorColor = nullptr;
    std::vector<NotificationToken> m_tokens;
};
