#pragma once
// The canvas size palette: infinite or sized canvases, width and height in pages or units,
// the edges a canvas grows at and the space it keeps, printer pages, the print orientation,
// what 100 % zoom means, and the page breaks.

#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>
#include <optional>
#include <vector>

class CanvasSizeViewModel;
class QCheckBox;
class QGridLayout;
class QLabel;
class QToolButton;
class TavloViewModel;

class TAVLOUI_EXPORT CanvasSizePalette : public QWidget
{
    Q_OBJECT

public:
    CanvasSizePalette(const PaletteEnvironment &environment, DisplayMode displayMode, QWidget *parent = nullptr);
    static void registerContent();

private:
    void buildSizeRows();
    void refresh();

    TavloViewModel *m_window = nullptr;
    DisplayMode m_mode;
    std::shared_ptr<CanvasSizeViewModel> m_viewModel;
    QGridLayout *m_grid = nullptr;
    QWidget *m_sizeRows = nullptr;
    std::optional<bool> m_builtInPages;
    std::vector<QToolButton *> m_edges;
    QLabel *m_printScale = nullptr;
    QCheckBox *m_pageBreaks = nullptr;
    std::vector<NotificationToken> m_tokens;
};
