/*
 * Shows the bins as a grid of pictures under a row of style kind toggles, and turns clicks into
 * selection commands. Control runs one way: a click calls the view model, and the view model's
 * observers bring the result back, as new views in the grid or new toggle states. A mere change of
 * count repaints the one bin view that observes it. The grid works out its own columns and height
 * from its width, since it has no Qt layout inside.
 */
#include "SelectionPalette.h"

#include "SelectionViewModel.h"

#include <TavloUI/Controls/BorderlessToggle.h>
#include <TavloUI/Controls/InkedPicture.h>
#include <TavloUI/PaletteChrome/StyleTray.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/Styles/StyleKinds.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int inset = int(SpacingConstants::normal);
constexpr int gap = int(SpacingConstants::small);
constexpr int kindToggleSize = 22;

/// The fill of a bin whose graphics are all selected.
QColor systemFill(const QPalette &palette)
{
    QColor fill = PaletteColors::label(palette);
    fill.setAlphaF(0.2f);
    return fill;
}

} // namespace

// A bin ---------------------------------------------------------------------------------------------

BinView::BinView(SelectionBinPtr bin, std::shared_ptr<SelectionViewModel> viewModel, QWidget *parent)
    : QWidget(parent), m_bin(std::move(bin)), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("selectionBin"));
    setAttribute(Qt::WA_Hover);
    // update() only schedules a paint, so several count changes in a row lead to one repaint.
    m_token = m_bin->observe([this] { update(); });
    resize(sizeHint());
}

QSize BinView::sizeHint() const
{
    // From top to bottom: margin, picture, margin, label, margin. paintEvent places picture and
    // label by the same sums, so the two must change together.
    return {cellWidth, inset + imageSize + inset + fontMetrics().height() + inset};
}

void BinView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int count = m_bin->selectionCount();
    const int members = int(m_bin->graphics().size());
    // The half pixel puts the one pixel outline on the middle of its pixels; on whole coordinates
    // antialiasing would blur it over two.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath marker;
    marker.addRoundedRect(frame, 8, 8);
    // The test for at least one keeps an empty bin, 0/0, from being filled as if it were fully
    // selected. So 5/5 is filled, 2/5 gets the dashed outline and 0/5 has no marker.
    if (count >= 1 && count == members) {
        painter.fillPath(marker, systemFill(palette()));
    } else if (count >= 1) {
        QPen dashed(PaletteColors::unemphasizedSelectedContentBackground(palette()), 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        dashed.setMiterLimit(10);
        // Dash lengths count in pen widths: with a pen of 1 this draws 4 pixels and leaves 2 open.
        dashed.setDashPattern({4, 2});
        painter.setPen(dashed);
        painter.drawPath(marker);
    }
    const QRect picture(inset, inset, imageSize, imageSize);
    const QImage image = m_bin->image();
    if (image.isNull())
        InkedPicture::icon(QStringLiteral(":/TavloUI/palettes/questionmark.svg")).paint(&painter, picture);
    else
        painter.drawImage(picture, image);
    painter.setPen(PaletteColors::label(palette()));
    const QRect label(0, inset + imageSize + inset, width(), fontMetrics().height());
    painter.drawText(label, Qt::AlignCenter, m_bin->countLabel());
}

void BinView::mousePressEvent(QMouseEvent *event)
{
    const std::shared_ptr<SelectionViewModel> viewModel = m_viewModel.lock();
    if (event->button() != Qt::LeftButton || !viewModel) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Keep the bin while the commands change the selection (and the bins with it).
    const SelectionBinPtr bin = m_bin;
    // Shift is tested first, so it wins when Shift and Control are held together.
    if (event->modifiers() & Qt::ShiftModifier)
        viewModel->extendSelection(*bin);
    else if (event->modifiers() & Qt::ControlModifier)
        viewModel->toggleBinSelection(*bin);
    else
        viewModel->selectOnly(*bin);
    viewModel->clearFirstResponder();
    // An ignored press would go on to the grid behind the bin, whose handler empties the
    // selection.
    event->accept();
}

// The grid -------------------------------------------------------------------------------------------

BinGrid::BinGrid(std::shared_ptr<SelectionViewModel> viewModel, QWidget *parent) : QWidget(parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("selectionBinGrid"));
    // Growing beyond the bins lets the grid cover the free space below them, so a click there
    // reaches the grid too.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::MinimumExpanding);
}

int BinGrid::columnsFor(int width)
{
    // A row of n cells has only n - 1 gaps, so one gap is added to the width before dividing. With
    // cells of 60 and gaps of 4, a width of 188 gives 192 / 64 = 3 columns and 187 gives 2. A
    // narrower width than one cell still gives one column, which also keeps the divisions by it
    // valid.
    return std::max(1, (width + gap) / (BinView::cellWidth + gap));
}

void BinGrid::showBins(const SelectionBinList &bins)
{
    // The views are made afresh for each list, so nothing may hold on to a BinView across a call.
    for (BinView *view : m_views)
        delete view;
    m_views.clear();
    const std::shared_ptr<SelectionViewModel> viewModel = m_viewModel.lock();
    for (const SelectionBinPtr &bin : bins) {
        auto *view = new BinView(bin, viewModel, this);
        // A child added to a parent that is already visible stays hidden until it is shown.
        view->show();
        m_views.push_back(view);
    }
    layOut();
    updateGeometry();
}

int BinGrid::heightForWidth(int width) const
{
    if (m_views.empty())
        return 0;
    const int columns = columnsFor(width);
    // Rounds up so that a part-filled row counts: 7 bins in 3 columns give (7 + 2) / 3 = 3 rows,
    // with two gaps between them.
    const int rows = (int(m_views.size()) + columns - 1) / columns;
    const int rowHeight = m_views.front()->sizeHint().height();
    return rows * rowHeight + (rows - 1) * gap;
}

QSize BinGrid::sizeHint() const
{
    return {BinView::cellWidth, heightForWidth(width() > 0 ? width() : BinView::cellWidth)};
}

void BinGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void BinGrid::layOut()
{
    const int columns = this->columns();
    for (std::size_t index = 0; index < m_views.size(); ++index) {
        BinView *view = m_views[index];
        // Bins fill row by row: in 3 columns, index 4 lands in column 1 of row 1, both counted
        // from zero.
        const int column = int(index) % columns;
        const int row = int(index) / columns;
        const QSize size = view->sizeHint();
        view->setGeometry(column * (size.width() + gap), row * (size.height() + gap), size.width(), size.height());
    }
    // The size policy does not announce a height that depends on width, so the surrounding layout
    // learns the needed height through this minimum. Once it exceeds the viewport, the scroll area
    // scrolls.
    setMinimumHeight(heightForWidth(width()));
}

void BinGrid::mousePressEvent(QMouseEvent *event)
{
    // A click beside the bins empties the selection.
    const std::shared_ptr<SelectionViewModel> viewModel = m_viewModel.lock();
    if (event->button() == Qt::LeftButton && viewModel) {
        viewModel->clear();
        viewModel->clearFirstResponder();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

// The palette ------------------------------------------------------------------------------------------

SelectionPalette::SelectionPalette(const PaletteEnvironment &environment, DisplayMode, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("selectionPalette"));
    auto *window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    // Without a window view model of the expected type the palette stays empty: no toggles, grid
    // or observers are made, so nothing calls back into the unset members.
    if (!window)
        return;
    m_viewModel = window->selectionViewModel.get();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, inset, 0, 0);
    column->setSpacing(0);

    auto *kinds = new QHBoxLayout;
    kinds->setContentsMargins(0, 0, 0, 0);
    kinds->addStretch(1);
    const std::weak_ptr<SelectionViewModel> weak = m_viewModel;
    for (StyleTypeMask kind : StyleCollector::allCases()) {
        // The kind is captured by value because the button calls this long after the loop variable
        // is gone.
        auto *toggle = new BorderlessToggle([kind](const QColor &ink) { return StyleKinds::image(kind, ink); },
                                            QSize(kindToggleSize, kindToggleSize), this);
        toggle->setObjectName(QStringLiteral("selectionKind.%1").arg(kind));
        toggle->setToolTip(StyleKinds::helpText(kind));
        toggle->setAccessibleName(StyleKinds::helpText(kind));
        // A click flips the kind in the filter; the toggle then shows the filter.
        connect(toggle, &QAbstractButton::clicked, this, [this, weak, kind] {
            if (const std::shared_ptr<SelectionViewModel> viewModel = weak.lock())
                viewModel->toggleFilter(kind);
            showFilter();
        });
        kinds->addWidget(toggle);
        // The toggles must stay in the order of allCases(), since showFilter pairs the two by
        // index.
        m_toggles.push_back(toggle);
    }
    kinds->addStretch(1);
    column->addLayout(kinds);
    column->addSpacing(inset);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("selectionBinList"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The holder grows with the viewport, and the grid takes the spare height through its stretch.
    // Otherwise the area below a few bins would not belong to the grid.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto *holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto *holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(int(PaletteConstants::paletteContentPadding), gap, int(PaletteConstants::paletteContentPadding), gap);
    m_grid = new BinGrid(m_viewModel, holder);
    holderColumn->addWidget(m_grid, 1);
    scroll->setWidget(holder);
    column->addWidget(scroll, 1);

    m_tokens.push_back(m_viewModel->observeSelectionBins([this](const SelectionBinList &bins) { m_grid->showBins(bins); }));
    m_tokens.push_back(m_viewModel->observeFilter([this](const StyleTypeMask &) { showFilter(); }));
    // The present bins and filter are shown directly, as the observers serve later changes.
    // updatePalette comes last, when grid, toggles and observers are in place to receive what it
    // publishes.
    m_grid->showBins(m_viewModel->selectionBins());
    showFilter();
    m_viewModel->updatePalette();
}

void SelectionPalette::showFilter()
{
    for (std::size_t index = 0; index < m_toggles.size(); ++index)
        m_toggles[index]->setChecked(m_viewModel->filterContains(StyleCollector::allCases()[index]));
}

void SelectionPalette::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::selection, [](const Palette &palette, const PaletteEnvironment &environment) -> QWidget * {
        // The new palette has no parent yet, so whoever calls the maker must take it over.
        return new SelectionPalette(environment, palette.userDisplayMode());
    });
}
