#pragma once
// The canvas size palette: infinite or sized canvases, width and height in pages or units,
// the edges a canvas grows at and the space it keeps, printer pages, the page breaks, printing
// on one page, the print orientation and what 100 % zoom means; the page's printable size opens
// the margins in a popover.
//
//   full           print scale link; infinite, printer pages; width and height with their
//                  edges; padding, page breaks, printable size; print on one page; print
//                  orientation; 100 % zoom
//   other modes    print scale link; infinite, printer pages; width and height with their edges

#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>
#include <vector>

class CanvasLengthFields;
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
    ~CanvasSizePalette() override;
    static void registerContent();
    /// The margins popover while it is open.
    QWidget *marginsPopover() const { return m_marginsPopover; }

private:
    static constexpr int maximumSizeFieldWidth = 116;
    static constexpr int maximumPaddingWidth = 100;
    static constexpr int printableSizeIndent = 20;

    void buildSizeRows();
    void refresh();
    void applyStates();
    void toggleMarginsPopover();
    void showSizeLabels();

    TavloViewModel *m_window = nullptr;
    PaletteEnvironment m_environment;
    DisplayMode m_mode;
    std::shared_ptr<CanvasSizeViewModel> m_viewModel;
    std::unique_ptr<CanvasLengthFields> m_lengths;
    QWidget *m_canvasKinds = nullptr;
    QWidget *m_sizeRows = nullptr;
    QWidget *m_margins = nullptr;
    QWidget *m_onePage = nullptr;
    QWidget *m_orientation = nullptr;
    QWidget *m_zoom = nullptr;
    std::optional<bool> m_builtInPages;
    std::vector<QToolButton *> m_edges;
    QToolButton *m_printScale = nullptr;
    QPushButton *m_printableSize = nullptr;
    QPointer<QWidget> m_marginsPopover;
    QPointer<QLabel> m_widthLabel;
    QPointer<QLabel> m_heightLabel;
    QPointer<QWidget> m_widthField;
    QPointer<QWidget> m_heightField;
    QCheckBox *m_pageBreaks = nullptr;
    std::vector<NotificationToken> m_tokens;
};
