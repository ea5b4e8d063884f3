#pragma once
// The canvas size palette's view model: how the selected canvases are sized (fixed, growing
// towards chosen edges, infinite), their width and height in pages or in canvas units, the
// margin a growing canvas keeps around its graphics, the paper orientation, what 100 % zoom
// means, and the texts the palette shows about the document's page setup.

#include <TavloUI/Inspectors/CanvasInspectorViewModel.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloShapes/Model/CanvasEnums.h>

#include <QtCore/QString>

#include <optional>

class TAVLOUI_EXPORT CanvasSizeViewModel : public CanvasInspectorViewModel
{
public:
    explicit CanvasSizeViewModel(TavloViewModel *viewModel);

    /// Pages counted from 1 to this many; lengths in canvas units from 1 to maximumLength.
    static constexpr double maximumPages = 10000;
    static constexpr double maximumLength = 1000000;

    void updatePalette() override;

    ViewModelInspectedValue<VTModel, VTCanvasSizingMode> canvasSizeMode;
    /// Pages when the canvas counts its size in pages, else scaled canvas units.
    ViewModelInspectedValue<VTModel, double> canvasWidth;
    ViewModelInspectedValue<VTModel, double> canvasHeight;
    /// The empty margin a growing canvas keeps, in whole points.
    ViewModelInspectedValue<VTModel, double> canvasPadding;
    ViewModelInspectedValue<VTModel, int> pageOrientation;
    ViewModelInspectedValue<VTModel, VTBaseZoomSetting> zoomSetting;
    ViewModelInspectedValue<VTModel, bool> usePrinterPages;
    /// Whether a growing canvas keeps padding; turning it on gives it defaultPadding points,
    /// off none.
    ViewModelInspectedValue<VTModel, bool> usesPadding;
    static constexpr int defaultPadding = 10;
    /// Printing shrinks the canvas onto one page.
    ViewModelInspectedValue<VTModel, bool> printCanvasOnOnePage;

    std::vector<VTModelPtr> models() const { return current(m_models); }
    /// The autosizing edges all canvases share, none when they differ or nothing is inspected.
    std::optional<int> cachedAutosizingDirections() const { return m_cachedDirections; }

    MultipleValues<bool> isInfinite() const;
    /// Infinite, or back to a fixed size.
    void setIsInfinite(const MultipleValues<bool> &infinite);
    bool autosizesHorizontally() const;
    bool autosizesVertically() const;
    int autosizingDirections() const { return m_cachedDirections.value_or(0); }
    /// The canvases grow at exactly `directions` (sizing mode 1), or are fixed without any.
    void setAutosizingDirections(int directions);
    bool pageBreaksVisible() const;
    void setPageBreaksVisible(bool visible);

    bool printScaleIsCustom() const;
    QString printScaleText() const;
    QString widthHelpText() const;
    QString heightHelpText() const;
    /// "<width> × <height> <symbol>" of one page's printable area in the current canvas's units.
    QString printablePageSizeText() const;
    /// The symbol that ends the printable size: it opens the margins.
    static QString pageSizeSymbol() { return QString::fromUcs4(U"\U00100070", 1); }

    /// Sets the size of one canvas along the axes given, switching autosizing off along them.
    static void setCanvasSize(std::optional<double> width, std::optional<double> height, VTModel &canvas);

private:
    std::vector<VTModelPtr> m_models;
    std::optional<int> m_cachedDirections;
};
