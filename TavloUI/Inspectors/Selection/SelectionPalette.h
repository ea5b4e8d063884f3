#pragma once
// The selection palette: a row of toggles, one per kind of style, choosing by which kinds the
// graphics of the window's canvases are told apart, and below it a grid of bins of look-alike
// graphics, each with its picture and how many of it are selected. A click on a bin selects
// its graphics alone, Ctrl-click adds or removes them, Shift-click selects a run of bins, a
// click beside the bins clears the selection. It looks the same in every display mode.

#include <TavloUI/Inspectors/Selection/SelectionBin.h>
#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class BorderlessToggle;
class SelectionViewModel;

/// One bin: its picture framed 50 by 50, its count label, and behind them a marker of how
/// much of it is selected (a dashed outline for some, a filled rounded rectangle for all).
class TAVLOUI_EXPORT BinView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int imageSize = 50;
    /// The picture and the insets around it: the grid's column width.
    static constexpr int cellWidth = imageSize + 2 * 8;

    BinView(SelectionBinPtr bin, std::shared_ptr<SelectionViewModel> viewModel, QWidget *parent = nullptr);
    const SelectionBinPtr &bin() const { return m_bin; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    SelectionBinPtr m_bin;
    std::weak_ptr<SelectionViewModel> m_viewModel;
    NotificationToken m_token;
};

/// The bins in adaptive columns of 66 points, 3 points apart.
class TAVLOUI_EXPORT BinGrid : public QWidget
{
    Q_OBJECT

public:
    explicit BinGrid(std::shared_ptr<SelectionViewModel> viewModel, QWidget *parent = nullptr);
    /// The number of columns the width gives room for (at least one).
    static int columnsFor(int width);
    int columns() const { return columnsFor(width()); }
    const std::vector<BinView *> &binViews() const { return m_views; }
    void showBins(const SelectionBinList &bins);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void layOut();

    std::weak_ptr<SelectionViewModel> m_viewModel;
    std::vector<BinView *> m_views;
};

class TAVLOUI_EXPORT SelectionPalette : public QWidget
{
    Q_OBJECT

public:
    SelectionPalette(const PaletteEnvironment &environment, DisplayMode displayMode, QWidget *parent = nullptr);
    static void registerContent();

    const std::vector<BorderlessToggle *> &kindToggles() const { return m_toggles; }
    BinGrid *binGrid() const { return m_grid; }

private:
    void showFilter();

    std::shared_ptr<SelectionViewModel> m_viewModel;
    std::vector<BorderlessToggle *> m_toggles;
    BinGrid *m_grid = nullptr;
    std::vector<NotificationToken> m_tokens;
};
