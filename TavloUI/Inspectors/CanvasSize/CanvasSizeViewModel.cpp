#include "CanvasSizeViewModel.h"

#include <TavloUI/PaletteControls/ShortestDecimal.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/PrintInfo.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Scale/VTScale.h>
#include <TavloShapes/Styles/CanvasAppearanceSettings.h>

#include <QtCore/QCoreApplication>

#include <cmath>
#include <limits>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("CanvasSizeViewModel", text); }

constexpr int horizontal = VTModel::AutosizeLeft | VTModel::AutosizeRight;
constexpr int vertical = VTModel::AutosizeTop | VTModel::AutosizeBottom;

bool accepted(const VTModel &canvas, double value)
{
    const double maximum = canvas.canvasSizeIsMeasuredInPages() ? CanvasSizeViewModel::maximumPages
                                                                : CanvasSizeViewModel::maximumLength;
    return std::isfinite(value) && value >= 1 && value <= maximum;
}

double sizeOf(const VTModel &canvas, bool width)
{
    if (canvas.canvasSizeIsMeasuredInPages())
        return width ? canvas.horizontalPages() : canvas.verticalPages();
    const QRectF rect = canvas.finiteCanvasRect();
    return (width ? rect.width() : rect.height()) * canvas.scale();
}

} // namespace

CanvasSizeViewModel::CanvasSizeViewModel(TavloViewModel *viewModel)
    : CanvasInspectorViewModel(viewModel, WithoutSelection::showsNothing)
    , canvasSizeMode(ViewModelInspectedValue<VTModel, VTCanvasSizingMode>::withAccessors(&VTModel::canvasSizingMode,
                                                                                          &VTModel::setCanvasSizingMode))
    , canvasWidth(ViewModelInspectedValue<VTModel, double>::withValueGetter(
          [](VTModel &canvas) { return sizeOf(canvas, true); },
          [](VTModel &canvas, const double &width) {
              if (accepted(canvas, width))
                  setCanvasSize(width, std::nullopt, canvas);
          }))
    , canvasHeight(ViewModelInspectedValue<VTModel, double>::withValueGetter(
          [](VTModel &canvas) { return sizeOf(canvas, false); },
          [](VTModel &canvas, const double &height) {
              if (accepted(canvas, height))
                  setCanvasSize(std::nullopt, height, canvas);
          }))
    , canvasPadding(ViewModelInspectedValue<VTModel, double>::withValueGetter(
          [](VTModel &canvas) { return double(canvas.autosizingMargin()); },
          [](VTModel &canvas, const double &padding) {
              if (!std::isfinite(padding) || std::abs(padding) > double(std::numeric_limits<int>::max()))
                  return;
              canvas.setAutosizingMargin(int(std::trunc(padding)));
          }))
    , pageOrientation(ViewModelInspectedValue<VTModel, int>::withAccessors(&VTModel::pageOrientation, &VTModel::setPageOrientation))
    , zoomSetting(ViewModelInspectedValue<VTModel, VTBaseZoomSetting>::withAccessors(&VTModel::zoomWYSIWYG, &VTModel::setZoomWYSIWYG))
    , usePrinterPages(ViewModelInspectedValue<VTModel, bool>::withAccessors(&VTModel::canvasSizeIsMeasuredInPages,
                                                                            &VTModel::setCanvasSizeIsMeasuredInPages))
    , usesPadding(ViewModelInspectedValue<VTModel, bool>::withValueGetter(
          [](VTModel &canvas) { return canvas.usesAutosizingMargin(); },
          [](VTModel &canvas, const bool &padded) { canvas.setAutosizingMargin(padded ? defaultPadding : 0); }))
    , printCanvasOnOnePage(ViewModelInspectedValue<VTModel, bool>::withValueGetter(
          [](VTModel &canvas) { return canvas.appearanceSettings()->printCanvasOnOnePage(); },
          [](VTModel &canvas, const bool &onePage) { canvas.appearanceSettings()->setPrintCanvasOnOnePage(onePage); }))
{
}

void CanvasSizeViewModel::setCanvasSize(std::optional<double> width, std::optional<double> height, VTModel &canvas)
{
    if (!width && !height)
        return;
    int directions = canvas.autosizingBehavior();
    if (width)
        directions &= ~horizontal;
    if (height)
        directions &= ~vertical;
    if (canvas.canvasSizeIsMeasuredInPages()) {
        const auto pages = [](double value) { return int(std::min(std::trunc(value), maximumPages)); };
        const int across = width ? pages(*width) : canvas.horizontalPages();
        const int down = height ? pages(*height) : canvas.verticalPages();
        canvas.setAutosizingBehavior(directions);
        canvas.setHorizontalPages(across, down);
        return;
    }
    const auto valid = [](std::optional<double> value) { return !value || (*value > 0 && *value <= 1e10); };
    if (!valid(width) || !valid(height))
        return;
    const QRectF rect = canvas.finiteCanvasRect();
    const double scale = canvas.scale();
    canvas.setAutosizingBehavior(directions);
    canvas.setCanvasSize(QSizeF(width.value_or(rect.width() * scale), height.value_or(rect.height() * scale)));
}

void CanvasSizeViewModel::updatePalette()
{
    CanvasInspectorViewModel::updatePalette();
    m_models = inspectedCanvases();
    const VTModelPtr first = m_models.empty() ? nullptr : m_models.front();
    if (first && first->isReferenceModel()) {
        // The symbols canvas has no size of its own to show.
        canvasSizeMode.reset();
        canvasWidth.reset();
        canvasHeight.reset();
        canvasPadding.reset();
        pageOrientation.reset();
        usePrinterPages.reset();
        usesPadding.reset();
        printCanvasOnOnePage.reset();
        zoomSetting.update(m_models, *this);
        didRefresh();
        return;
    }
    canvasSizeMode.update(m_models, *this, MultipleValuesGathering::StopAtFirstDifference);
    m_cachedDirections.reset();
    for (std::size_t i = 0; i < m_models.size(); ++i) {
        const int directions = m_models[i]->autosizingBehavior();
        if (i == 0)
            m_cachedDirections = directions;
        else if (m_cachedDirections != directions)
            m_cachedDirections.reset();
        if (i > 0 && !m_cachedDirections)
            break;
    }
    canvasWidth.update(m_models, *this);
    canvasHeight.update(m_models, *this);
    canvasPadding.update(m_models, *this);
    pageOrientation.update(m_models, *this);
    zoomSetting.update(m_models, *this);
    usePrinterPages.update(m_models, *this);
    usesPadding.update(m_models, *this);
    printCanvasOnOnePage.update(m_models, *this);
    didRefresh();
}

MultipleValues<bool> CanvasSizeViewModel::isInfinite() const
{
    const MultipleValues<VTCanvasSizingMode> &mode = canvasSizeMode.currentValue();
    if (mode.isMultiple())
        return MultipleValues<bool>::multiple();
    if (mode.isOne())
        return MultipleValues<bool>::one(*mode.singleValue() == VTCanvasSizingMode::Infinite);
    return MultipleValues<bool>::none();
}

void CanvasSizeViewModel::setIsInfinite(const MultipleValues<bool> &infinite)
{
    if (!infinite.isOne())
        return;
    canvasSizeMode.setWrappedValue(MultipleValues<VTCanvasSizingMode>::one(
        *infinite.singleValue() ? VTCanvasSizingMode::Infinite : VTCanvasSizingMode::Fixed));
    updatePalette();
}

bool CanvasSizeViewModel::autosizesHorizontally() const
{
    const MultipleValues<bool> infinite = isInfinite();
    const std::optional<int> &directions = current(m_cachedDirections);
    if ((infinite.isOne() && *infinite.singleValue()) || !directions)
        return false;
    return (*directions & horizontal) != 0;
}

bool CanvasSizeViewModel::autosizesVertically() const
{
    const MultipleValues<bool> infinite = isInfinite();
    const std::optional<int> &directions = current(m_cachedDirections);
    if ((infinite.isOne() && *infinite.singleValue()) || !directions)
        return false;
    return (*directions & vertical) != 0;
}

void CanvasSizeViewModel::setAutosizingDirections(int directions)
{
    m_cachedDirections = directions;
    performEdit([&] {
        for (const VTModelPtr &canvas : editableCanvases()) {
            canvas->setCanvasSizingMode(directions != 0 ? VTCanvasSizingMode::Autosizing : VTCanvasSizingMode::Fixed);
            canvas->setAutosizingBehavior(directions);
        }
    });
}

bool CanvasSizeViewModel::pageBreaksVisible() const
{
    const VTPortfolio *portfolio = viewModel() ? viewModel()->portfolio.get() : nullptr;
    return portfolio && portfolio->pageBreaksVisible();
}

void CanvasSizeViewModel::setPageBreaksVisible(bool visible)
{
    VTPortfolio *portfolio = viewModel() ? viewModel()->portfolio.get() : nullptr;
    if (portfolio && !viewModel()->readOnly())
        performEdit([&] { portfolio->setPageBreaksVisible(visible); });
}

bool CanvasSizeViewModel::printScaleIsCustom() const
{
    const PrintInfo *info = printInfo();
    return info && info->scalingFactor != 1.0;
}

QString CanvasSizeViewModel::printScaleText() const
{
    const PrintInfo *info = printInfo();
    if (!info)
        return {};
    return QStringLiteral("Document print scale is ") + shortestDecimal(info->scalingFactor * 100) + QLatin1Char('%');
}

QString CanvasSizeViewModel::widthHelpText() const
{
    QString text = tr("The minimum width of the canvas");
    if (printScaleIsCustom())
        text += tr(". The actual number of pages used may vary because the print scale is set to something other than 100%.");
    return text;
}

QString CanvasSizeViewModel::heightHelpText() const
{
    QString text = tr("The minimum height of the canvas");
    if (printScaleIsCustom())
        text += tr(". The actual number of pages used may vary because the print scale is set to something other than 100%.");
    return text;
}

QString CanvasSizeViewModel::printablePageSizeText() const
{
    const PrintInfo *info = printInfo();
    const std::shared_ptr<VTScale> scale = currentDisplayScale();
    if (!info || !scale)
        return {};
    const QSizeF paper = info->orientedPaperSize();
    const auto text = [&](double points) {
        const QString length = scale->unitStringForValue(points, false);
        return length.isNull() ? QStringLiteral(" ") : length;
    };
    return text(paper.width() - info->leftMargin - info->rightMargin) + QStringLiteral(" \u00D7 ") +
           text(paper.height() - info->topMargin - info->bottomMargin) + QLatin1Char(' ') + pageSizeSymbol();
}
