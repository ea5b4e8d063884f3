#include "VTStyleWidgetController.h"

#include "StyleFontInfo.h"
#include "VTStyleMatrix.h"
#include "VTStyleToolDelegate.h"

#include <TavloUI/Controls/ControlHelpers.h>
#include <TavloUI/DrawingViews/TavloViewModelInterface.h>

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Styles/GraphicSimilarity.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>

#include <cmath>

namespace {

// The order in which the kinds are compared and their chits shown.
constexpr StyleTypeMask comparedKinds[] = {StyleType::Fill, StyleType::Stroke, StyleType::Image,
                                           StyleType::Shadow, StyleType::Shape, StyleType::Font,
                                           StyleType::TextPosition, StyleType::LineType, StyleType::LineEnds};

QWidget *wrapped(VTStyleMatrix *matrix, QWidget *parent)
{
    auto *view = new QWidget(parent);
    auto *layout = new QHBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(matrix, 0, Qt::AlignLeft | Qt::AlignVCenter);
    return view;
}

bool hasDefaultFontName(const Graphic &graphic)
{
    return StyleFontInfo::defaultFontInfo(graphic).value(QString::fromLatin1(StyleFontInfo::TavloFontName)).isString();
}

} // namespace

std::unique_ptr<VTStyleWidgetController> VTStyleWidgetController::styleWidgetController()
{
    return std::make_unique<VTStyleWidgetController>();
}

VTStyleWidgetController::VTStyleWidgetController(QObject *parent)
    : QObject(parent)
{
    m_view = new QWidget;
    m_view->setObjectName(nibName());
    auto *layout = new QHBoxLayout(m_view);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_allStylesMatrix = new VTStyleMatrix;
    m_stylesMatrix = new VTStyleMatrix;
    m_allStylesMatrixView = wrapped(m_allStylesMatrix, m_view);
    m_stylesMatrixView = wrapped(m_stylesMatrix, m_view);
    layout->addWidget(m_allStylesMatrixView);
    layout->addWidget(m_stylesMatrixView, 1);
    m_allStylesMatrix->setIsHorizontal(true);
    m_stylesMatrix->setIsHorizontal(true);
    m_allStylesMatrix->renewRows(1, 1);
    m_allStylesMatrix->cellAtRow(0, 0)->setTransparent(true);
    m_stylesMatrix->renewRows(1, 0);

    m_deferredUpdateTimer = new QTimer(this);
    m_deferredUpdateTimer->setSingleShot(true);
    connect(m_deferredUpdateTimer, &QTimer::timeout, this, [this] { update(); });
}

VTStyleWidgetController::~VTStyleWidgetController()
{
    invalidate();
    if (m_view && !m_view->parent())
        delete m_view.data();
}

void VTStyleWidgetController::invalidate()
{
    m_invalidated = true;
    m_deferredUpdateTimer->stop();
}

void VTStyleWidgetController::addCellStyle(int style, const GraphicPtr &graphic,
                                           std::vector<std::unique_ptr<VTStyleCell>> &cells)
{
    auto cell = std::make_unique<VTStyleCell>();
    cell->setCellStyle(style, graphic);
    cells.push_back(std::move(cell));
}

void VTStyleWidgetController::updateStylesMatrixWithMutableCells(std::vector<std::unique_ptr<VTStyleCell>> cells)
{
    if (!m_view)
        return;
    auto place = [](VTStyleMatrix *matrix, std::unique_ptr<VTStyleCell> cell, int column) {
        VTStyleCell *placed = cell.get();
        placed->setTitleAsTooltip(true);
        placed->setBordered(false);
        matrix->putCell(std::move(cell), 0, column);
        matrix->addToolTipRect(matrix->cellFrameAtRow(0, column), placed);
    };
    auto clear = [](VTStyleCell *cell) {
        cell->setCellStyle(0, nullptr);
        cell->setTransparent(true);
    };

    size_t next = 0;
    if (!cells.empty() && cells.front()->cellStyle() == StyleType::All)
        place(m_allStylesMatrix, std::move(cells[next++]), 0);
    else
        clear(m_allStylesMatrix->cellAtRow(0, 0));

    const int count = int(cells.size() - next);
    if (m_stylesMatrix->numberOfColumns() < count) {
        // The row grows to fit and never shrinks.
        m_stylesMatrix->renewRows(1, count);
    }
    for (int column = 0; column < m_stylesMatrix->numberOfColumns(); ++column) {
        if (column < count)
            place(m_stylesMatrix, std::move(cells[next++]), column);
        else
            clear(m_stylesMatrix->cellAtRow(0, column));
    }
    m_allStylesMatrix->update();
    m_stylesMatrix->update();
}

void VTStyleWidgetController::setGraphics(const GraphicList &graphics)
{
    if (!m_view)
        return;
    for (VTStyleMatrix *matrix : {m_allStylesMatrix, m_stylesMatrix}) {
        matrix->removeAllToolTips();
        matrix->deselectAllCells();
    }

    GraphicList taken;
    for (const GraphicPtr &graphic : graphics) {
        if (!graphic)
            continue;
        const bool isTable = dynamic_cast<const TableGroup *>(graphic.get()) != nullptr;
        if (!isTable && dynamic_cast<const Group *>(graphic.get()))
            continue;
        if (isTable) {
            const bool onlyTables = std::all_of(taken.begin(), taken.end(), [](const GraphicPtr &g) {
                return dynamic_cast<const TableGroup *>(g.get()) != nullptr;
            });
            if (!onlyTables) {
                taken.clear();
                break;
            }
        }
        taken.push_back(graphic);
    }

    std::vector<std::unique_ptr<VTStyleCell>> cells;
    if (!taken.empty()) {
        const GraphicPtr &first = taken.front();
        const bool showAll = dynamic_cast<const SolidGraphic *>(first.get()) || first->isConsideredALine()
            || dynamic_cast<const TableGroup *>(first.get());
        const std::shared_ptr<TavloViewModelInterface> viewModel = m_viewModel.lock();
        const StyleTypeMask shared = stylesForGraphics(taken, viewModel ? viewModel->currentModel() : nullptr);
        if (showAll)
            addCellStyle(int(StyleType::All), first, cells);
        for (StyleTypeMask kind : comparedKinds) {
            if (shared & kind)
                addCellStyle(int(kind), first, cells);
        }
    }
    updateStylesMatrixWithMutableCells(std::move(cells));
}

void VTStyleWidgetController::setViewModel(const std::shared_ptr<TavloViewModelInterface> &viewModel,
                                           VTStyleToolDelegate *windowController)
{
    if (m_viewModel.lock() == viewModel && m_windowController == windowController)
        return;
    m_viewModel = viewModel;
    m_windowController = windowController;
    if (!m_view)
        return;
    m_stylesMatrix->setStyleToolDelegate(windowController);
    m_allStylesMatrix->setStyleToolDelegate(windowController);
}

void VTStyleWidgetController::performQueuedUpdate()
{
    if (!m_view)
        return;
    // A view holding the focus (or holding the view that does) may supply the graphics.
    for (QWidget *responder = m_stylesMatrix->window()->focusWidget(); responder; responder = responder->parentWidget()) {
        if (auto *source = dynamic_cast<VTStyleWidgetDataSource *>(responder)) {
            setGraphics(source->selectedGraphics());
            return;
        }
    }
    const std::shared_ptr<TavloViewModelInterface> viewModel = m_viewModel.lock();
    if (m_windowController) {
        const int tool = m_windowController->currentToolType();
        if (m_windowController->isInspectingTool(tool)) {
            if (GraphicPtr prototype = m_windowController->prototypeFor(tool, viewModel ? viewModel->currentModel() : nullptr))
                setGraphics({prototype});
            return;
        }
    }
    if (!viewModel)
        return;
    if (VTSelection *selection = viewModel->currentSelection()) {
        const GraphicList selected = selection->selectedGraphics();
        if (!selected.empty()) {
            setGraphics(selected);
            return;
        }
    }
    if (VTModel *canvas = viewModel->currentModel()) {
        if (GraphicPtr background = canvas->canvasBackgroundGraphic())
            setGraphics({background});
    }
}

QWidget *VTStyleWidgetController::styleMatrixWindow() const
{
    if (!m_view)
        return nullptr;
    QWidget *focus = m_stylesMatrix->window()->focusWidget();
    return focus ? focus->window() : nullptr;
}

void VTStyleWidgetController::updateGraphics(QWidget *window)
{
    if (m_invalidated || !m_view || m_allStylesMatrixView->isHidden() || !window || styleMatrixWindow() != window)
        return;
    if (const int wait = ControlHelpers::scriptCommandWaitMilliseconds(); wait > 0) {
        m_deferredUpdateTimer->start(wait);
        return;
    }
    update();
}

void VTStyleWidgetController::update()
{
    if (m_invalidated || !m_view || m_allStylesMatrixView->isHidden() || !styleMatrixWindow() || m_updateQueued)
        return;
    setUpdateQueued(true);
    QMetaObject::invokeMethod(
        this,
        [this] {
            performQueuedUpdate();
            setUpdateQueued(false);
        },
        Qt::QueuedConnection);
}

StyleTypeMask VTStyleWidgetController::stylesForGraphics(const GraphicList &graphics, VTModel *shownCanvas)
{
    if (graphics.empty() || !graphics.front())
        return 0;
    const Graphic &first = *graphics.front();
    VTModel *canvas = first.model() ? first.model() : shownCanvas;
    const GraphicPtr background = canvas ? canvas->canvasBackgroundGraphic() : nullptr;

    StyleTypeMask bits = 0;
    const auto *solid = dynamic_cast<const SolidGraphic *>(&first);
    if (&first == background.get()) {
        bits = StyleType::Image | StyleType::Stroke | StyleType::Fill;
    } else if (solid) {
        bits = dynamic_cast<const ShapedGraphic *>(&first) ? 55 : 23;
        if (!solid->textContents().isEmpty() || hasDefaultFontName(first))
            bits |= StyleType::Font;
        bits |= StyleType::TextPosition;
    } else if (first.isConsideredALine()) {
        bits = hasDefaultFontName(first) ? 206 : 198;
    }

    for (const GraphicPtr &graphic : graphics) {
        if (!graphic)
            continue;
        for (StyleTypeMask kind : comparedKinds) {
            if ((bits & kind) && !GraphicSimilarity::isSimilarToGraphic(*graphic, first, kind))
                bits &= ~kind;
        }
    }
    return bits;
}

