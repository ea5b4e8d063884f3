#pragma once
// The canvas size palette: infinite or sized canvases, width and height in pages or units,
// the edges a canvas grows at and the space it keeps, printer pages, the print orientation,
// what 100 % zoom means, and the page breaks; the page's printable size opens the margins in a
// popover.

#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>
#include <vector>

class CanvasSizeViewModel;
class QCheckBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
class TavloViewModel;

class TAVLOUI_EXPORT CanvasSizePalette : public QWidget
{
    Q_OBJECT

public:
    CanvasSizePalette(const PaletteEnvironment &environment, DisplayMode displayMode, QWidget *parent = nullptr);
    static void registerContent();
    /// The margins popover while it is open.
    QWidget *marginsPopover() const { return m_marginsPopover; }

private:
    void buildSizeRows();
    void refresh();
    void toggleMarginsPopover();

    TavloViewModel *m_window = nullptr;
    PaletteEnvironment m_environment;
    DisplayMode m_mode;
    std::shared_ptr<CanvasSizeViewModel> m_viewModel;
    QGridLayout *m_grid = nullptr;
    QWidget *m_sizeRows = nullptr;
    std::optional<bool> m_builtInPages;
    std::vector<QToolButton *> m_edges;
    QToolButton *m_printScale = nullptr;
    QPushButton *m_printableSize = nullptr;
    QPointer<QWidget> m_marginsPopover;
    QCheckBox *m_pageBreaks = nullptr;
    std::vector<NotificationToken> m_tokens;
};
