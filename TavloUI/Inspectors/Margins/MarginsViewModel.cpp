#include "MarginsViewModel.h"

#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Document/PrintInfo.h>
#include <TavloShapes/Scale/VTScale.h>

#include <QtCore/QCoreApplication>

namespace {

QString tr(const char *text) { return QCoreApplication::translate("MarginsViewModel", text); }

const QString times = QStringLiteral(" \u00D7 ");

} // namespace

MarginsViewModel::MarginsViewModel(TavloViewModel *viewModel)
    : CanvasInspectorViewModel(viewModel, WithoutSelection::showsCurrentCanvas)
    , leftMargin(margin(Edge::left))
    , rightMargin(margin(Edge::right))
    , topMargin(margin(Edge::top))
    , bottomMargin(margin(Edge::bottom))
{
    useCustomMargins.configure([](VTModel &canvas) { return std::optional(canvas.customMargins()); },
                               [this](VTModel &canvas, const bool &custom) {
                                   canvas.setCustomMargins(custom);
                                   if (!custom)
                                       return;
                                   // The canvas starts from the margins it showed.
                                   const PrintInfo *info = printInfo();
                                   canvas.setTopMargin(info ? info->topMargin : 0.0);
                                   canvas.setBottomMargin(info ? info->bottomMargin : 0.0);
                                   canvas.setLeftMargin(info ? info->leftMargin : 0.0);
                                   canvas.setRightMargin(info ? info->rightMargin : 0.0);
                               });
}

ViewModelInspectedValue<VTModel, double> MarginsViewModel::margin(Edge edge)
{
    using Cell = ViewModelInspectedValue<VTModel, double>;
    return Cell::withValueGetter(
        [this, edge](VTModel &canvas) {
            if (canvas.customMargins()) {
                switch (edge) {
                case Edge::left: return canvas.leftMargin();
                case Edge::right: return canvas.rightMargin();
                case Edge::top: return canvas.topMargin();
                case Edge::bottom: return canvas.bottomMargin();
                }
            }
            const PrintInfo *info = printInfo();
            if (!info)
                return 0.0;
            switch (edge) {
            case Edge::left: return info->leftMargin;
            case Edge::right: return info->rightMargin;
            case Edge::top: return info->topMargin;
            case Edge::bottom: return info->bottomMargin;
            }
            return 0.0;
        },
        [this, edge](VTModel &canvas, const double &points) {
            if (!std::isfinite(points))
                return;
            if (!canvas.customMargins()) {
                setDocumentMargin(edge, points);
                return;
            }
            switch (edge) {
            case Edge::left: canvas.setLeftMargin(points); break;
            case Edge::right: canvas.setRightMargin(points); break;
            case Edge::top: canvas.setTopMargin(points); break;
            case Edge::bottom: canvas.setBottomMargin(points); break;
            }
        });
}

void MarginsViewModel::setDocumentMargin(Edge edge, double points)
{
    WindowControllerInterface *controller = viewModel() ? viewModel()->tavloWindowController() : nullptr;
    const PrintInfo *current = printInfo();
    if (!controller || !current)
        return;
    PrintInfo info = *current;
    switch (edge) {
    case Edge::left: info.leftMargin = points; break;
    case Edge::right: info.rightMargin = points; break;
    case Edge::top: info.topMargin = points; break;
    case Edge::bottom: info.bottomMargin = points; break;
    }
    // A page setup whose margins leave no paper is refused, and nothing changes.
    controller->setPrintInfo(info);
}

void MarginsViewModel::updatePalette()
{
    CanvasInspectorViewModel::updatePalette();
    const std::vector<VTModelPtr> canvases = inspectedCanvases();
    useCustomMargins.update(canvases, *this);
    leftMargin.update(canvases, *this);
    rightMargin.update(canvases, *this);
    topMargin.update(canvases, *this);
    bottomMargin.update(canvases, *this);
    didRefresh();
}

QString MarginsViewModel::printableAreaText() const
{
    const std::vector<VTModelPtr> canvases = inspectedCanvases();
    if (canvases.empty())
        return tr("Printable Area:") + QLatin1Char(' ') + times;
    const QSizeF size = canvases.front()->pageSize();
    for (const VTModelPtr &canvas : canvases)
        if (canvas->pageSize() != size)
            return tr("Printable Area:") + tr(" mixed");
    return tr("Printable Area:") + QLatin1Char(' ') + currentLengthText(size.width()) + times + currentLengthText(size.height());
}

QString MarginsViewModel::paperSizeText() const
{
    const PrintInfo *info = printInfo();
    const QSizeF paper = info ? info->orientedPaperSize() : QSizeF();
    return tr("Paper Size: ") + (info ? currentLengthText(paper.width()) : QString()) + times +
           (info ? currentLengthText(paper.height()) : QString());
}

QString MarginsViewModel::paperSizeAccessibilityText() const
{
    return paperSizeText() + tr(". Click to access Page Setup");
}
