#pragma once
// The grid palette: snapping and showing the grid, its spacing and steps (with the minor
// spacing they give), and at full size which lines show, in front, printing and whether the
// minor colour is one of its own.

#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class GridViewModel;
class QLabel;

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
    std::vector<NotificationToken> m_tokens;
};
