/*
 * Lets the user pick a colour from a named list and writes it through one shared colour binding.
 * Opening the popover builds the content, hands it the anchor's clear action and presents it as a
 * window of its own. The content finds its list by the remembered name, and each rebuild replaces
 * the grid with a new one for that list. A click in the grid is mapped to a key index, the key is
 * looked up in the list, the binding is set, and then the closing callback runs. The quick
 * colours, opacity slider and eyedropper work on the same binding but are not given that callback.
 */
#include "ColorSwatchesPopover.h"

#include "ColorEnvironment.h"
#include "ColorIcons.h"
#include "ColorList.h"
#include "ColorPickerPopover.h"
#include "ColorPickerViewState.h"
#include "ColorPopover.h"
#include "ColorQuickShotButtons.h"
#include "ColorSwatch.h"
#include "ColorUndoGesture.h"
#include "ComponentPickers.h"
#include "ScreenColorSampler.h"

#include <TavloUI/Inspectors/Color/ColorInspectorViewModel.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtGui/QHelpEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {
/// The grid scrolls beyond this height, so a long list keeps the popover on the screen.
constexpr int MaximumGridHeight = 21 * 16;
} // namespace

QFrame *ColorSwatchesPopover::open(QWidget *anchor, const ControlBinding<std::optional<VTColor>> &color,
                                   StyleTypeMask purpose, TavloViewModel *viewModel, std::function<void()> didClose)
{
    // The content needs its closing callback before the window exists, so both share this holder,
    // which is filled once the popover is presented. Until then the callback does nothing. The
    // QPointer also turns null when the window is deleted, so a late call does nothing either.
    auto window = std::make_shared<QPointer<QFrame>>();
    auto *content = new ColorSwatchesPopoverContent(
        color,
        [window] {
            if (*window)
                (*window)->close();
        },
        purpose, viewModel);
    // The popover is a window of its own: its clear button does what the control's palette says.
    ColorEnvironment::setClearColorAction(content, ColorEnvironment::clearColorAction(anchor));
    *window = ColorPopover::present(content, anchor, anchor->rect(), Qt::BottomEdge, std::move(didClose));
    return *window;
}

// Grid ------------------------------------------------------------------------------------------

ColorSwatchesPopoverGrid::ColorSwatchesPopoverGrid(std::shared_ptr<ColorList> list, ColorBinding selectedColor,
                                                   std::function<void()> chosen, QWidget *parent)
    : QWidget(parent), m_list(std::move(list)), m_selectedColor(std::move(selectedColor)), m_chosen(std::move(chosen))
{
    // The keys must be read before the height is fixed at the end, because sizeHint() counts them.
    // Both observers capture the grid itself: a list change reloads the keys, a colour change
    // repaints so that the ring moves to the matching chit.
    setObjectName(QStringLiteral("colorSwatchesGrid"));
    m_keys = m_list->allKeys();
    m_listToken = m_list->observeChanges([this] {
        // Chits are addressed by their position in this cached copy, so it is replaced as a whole
        // before the repaint. Hit testing, tooltips and painting then agree on which key an index
        // means.
        m_keys = m_list->allKeys();
        updateGeometry();
        update();
    });
    m_colorToken = m_selectedColor.observe([this](const std::optional<VTColor> &) { update(); });
    setFixedWidth(gridWidth);
    setFixedHeight(sizeHint().height());
}

QSize ColorSwatchesPopoverGrid::sizeHint() const
{
    // The division rounds up, so a part-filled row counts as a row. With 17 keys, (17 + 7) / 8
    // gives 3 rows, and the height is 3 * 20 + 2 * 1 = 62, as there is a gap between rows but none
    // below the last. No keys give height 0 instead of -1.
    const int rows = (int(m_keys.size()) + columns - 1) / columns;
    return QSize(gridWidth, rows == 0 ? 0 : rows * chitHeight + (rows - 1) * spacing);
}

QRect ColorSwatchesPopoverGrid::chitRect(int index) const
{
    // The 8 columns take 327 of the grid's 328 points; the spare point goes to the trailing edge.
    const int column = index % columns, row = index / columns;
    // Index 10 falls in column 2 of row 1, so its chit starts at x = 2 * 41 = 82 and y = 21. The
    // index is not checked against the keys here; callers do that.
    return QRect(column * (chitWidth + spacing), row * (chitHeight + spacing), chitWidth, chitHeight);
}

int ColorSwatchesPopoverGrid::chitAt(const QPoint &point) const
{
    // Integer division rounds towards zero, so x = -5 would land in column 0 without this check.
    if (point.x() < 0 || point.y() < 0)
        return -1;
    const int column = point.x() / (chitWidth + spacing), row = point.y() / (chitHeight + spacing);
    // Past the last column the index formula would run on into the next row: x = 328 gives column
    // 8, which in row 0 would be index 8, the first chit of row 1.
    if (column >= columns)
        return -1;
    const int index = row * columns + column;
    // The division puts a gap in the cell before it, so the chit's rectangle is tested as well. At
    // x = 40 the column is 0, but chit 0 covers 0 to 39, and the result is -1. The bound on the
    // key count rejects the unfilled end of the last row.
    return index < int(m_keys.size()) && chitRect(index).contains(point) ? index : -1;
}

bool ColorSwatchesPopoverGrid::isChitSelected(int index) const
{
    if (index < 0 || index >= int(m_keys.size()))
        return false;
    // The match is by similarity, not by key, so a colour set by other means can also be ringed
    // and two chits of like colours both count as selected. A key without a colour, or a binding
    // without one, matches nothing.
    const std::optional<VTColor> color = m_list->colorWithKey(m_keys[index]);
    const std::optional<VTColor> selected = m_selectedColor.value();
    return color && selected && selected->isSimilarToColor(*color);
}

void ColorSwatchesPopoverGrid::chooseChit(int index)
{
    // Callers pass the result of chitAt() unchecked, so -1 for a click in a gap ends here.
    if (index < 0 || index >= int(m_keys.size()))
        return;
    const std::optional<VTColor> color = m_list->colorWithKey(m_keys[index]);
    if (!color)
        return;
    // The colour is set before the callback because the callback may close the popover. Keep the
    // callback the last step, so that nothing here relies on the grid after it.
    m_selectedColor.setValue(*color);
    if (m_chosen)
        m_chosen();
}

void ColorSwatchesPopoverGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    const QColor border = PaletteColors::tertiaryLabel(palette());
    // Only the rows in view are drawn, so a long list costs what its visible part costs.
    const int firstRow = std::max(0, dirty.top() / (chitHeight + spacing));
    // A dirty area from y = 100 to y = 150 covers rows 4 to 7 at 21 points a row, so indexes 32 to
    // 63 are drawn, cut short by the number of keys.
    const int lastRow = dirty.bottom() / (chitHeight + spacing);
    const int end = std::min(int(m_keys.size()), (lastRow + 1) * columns);
    int selected = -1;
    for (int index = firstRow * columns; index < end; ++index) {
        const QRect r = chitRect(index);
        // A key whose colour cannot be found is drawn white, so the chits after it keep their
        // places. Choosing such a chit does nothing, since chooseChit() gives up without a colour.
        ColorSwatch::paint(painter, r, m_list->colorWithKey(m_keys[index]).value_or(VTColor::whiteColor()));
        painter.setPen(QPen(border, 1));
        painter.setBrush(Qt::NoBrush);
        // The half-point inset puts the centre of the 1-point pen on pixel centres, so the border
        // stays sharp and inside the chit.
        painter.drawRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5));
        // The first match in this pass takes the ring; once one is found, later chits are no
        // longer compared.
        if (selected < 0 && isChitSelected(index))
            selected = index;
    }
    // The ring is centred on the chit's edge and reaches 2 points beyond it, over the neighbours.
    // It is drawn after the loop because chits painted later would cover part of it.
    if (selected >= 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF ring = chitRect(selected);
        painter.setPen(QPen(QColor(0, 0, 0, 84), 4.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawRect(ring);
        // White at width 3 over translucent black at width 4 leaves a dark rim of half a point on
        // each side, which keeps the ring visible on light colours.
        painter.setPen(QPen(Qt::white, 3.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        painter.drawRect(ring);
    }
}

void ColorSwatchesPopoverGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        chooseChit(chitAt(event->position().toPoint()));
}

bool ColorSwatchesPopoverGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = chitAt(help->pos());
        // The two-argument form of arg() fills both places in one pass, so a percent sign in a
        // colour's name is not taken for a placeholder. Passing the chit's rectangle makes the tip
        // go away when the pointer leaves that chit.
        if (index >= 0)
            QToolTip::showText(help->globalPos(), tr("%1\n%2").arg(m_keys[index], m_list->name()), this,
                               chitRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

// Content ---------------------------------------------------------------------------------------

ColorSwatchesPopoverContent::ColorSwatchesPopoverContent(ColorBinding color, std::function<void()> closePopover,
                                                         StyleTypeMask purpose, TavloViewModel *viewModel, bool forHUD,
                                                         QWidget *parent)
    : QWidget(parent), m_color(std::move(color)), m_closePopover(std::move(closePopover)), m_purpose(purpose),
      m_viewModel(viewModel)
{
    // The order matters here: the view state needs the purpose's list, and rebuild() at the end
    // needs the view state, the chooser, the problems label and the scroll area. Add new widgets
    // that rebuild() touches before that call.
    setObjectName(QStringLiteral("colorSwatchesPopoverContent"));
    // Where nothing is remembered for the purpose, its own list is shown.
    const ColorListPtr own = purposeList();
    m_viewState = std::make_unique<ColorPickerViewState>(own ? own->name() : QString(),
                                                         ColorInspectorViewModel::selectedColorListPreferenceSuffix(purpose));
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(8);
    layout->setContentsMargins(8, 8, 8, 8);
    m_chooser = new QToolButton(this);
    m_chooser->setObjectName(QStringLiteral("colorListChooser"));
    m_chooser->setAutoRaise(true);
    m_chooser->setPopupMode(QToolButton::InstantPopup);
    m_chooser->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_chooser->setMenu(new QMenu(m_chooser));
    layout->addWidget(m_chooser, 0, Qt::AlignLeft);
    m_problems = new QLabel(this);
    m_problems->setObjectName(QStringLiteral("colorListProblems"));
    m_problems->setWordWrap(true);
    m_problems->setMaximumWidth(ColorSwatchesPopoverGrid::gridWidth);
    layout->addWidget(m_problems);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("colorSwatchesScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid fixes its own size, so the scroll area must not stretch it; rebuild() sizes the
    // area to fit the grid instead.
    scroll->setWidgetResizable(false);
    m_gridArea = scroll;
    layout->addWidget(scroll);
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    layout->addWidget(divider);
    // The bottom row: the quick colours, opacity and the eyedropper; in the selection HUD also
    // the full picker.
    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(8);
    m_quickShots = new ColorQuickShotButtons(m_color, purpose != StyleType::Font, this);
    bottom->addWidget(m_quickShots);
    // The undo gesture is meant to join the many writes of one slider drag into a single undo
    // step. Without a view model it is empty and the slider edits without grouping.
    m_alpha = new AlphaPicker(m_color, QString(), false, ColorUndoGesture::forViewModel(viewModel), this);
    bottom->addWidget(m_alpha, 1);
    m_eyedropper = new QToolButton(this);
    m_eyedropper->setObjectName(QStringLiteral("eyedropper"));
    m_eyedropper->setAutoRaise(true);
    m_eyedropper->setIcon(ColorIcons::eyedropper(palette()));
    connect(m_eyedropper, &QToolButton::clicked, this, [this] {
        // Sampling reports back through a callback, by which time the popover may be gone. The
        // guarded pointer drops the result in that case.
        QPointer<ColorSwatchesPopoverContent> self(this);
        ScreenColorSampler::show(this, [self](const std::optional<VTColor> &picked) {
            if (self)
                self->applySampledColor(picked);
        });
    });
    bottom->addWidget(m_eyedropper);
    if (forHUD)
        bottom->addWidget(makePickerButton());
    layout->addLayout(bottom);
    rebuild();
}

// Defined here because the header only forward-declares ColorPickerViewState, and the unique_ptr
// needs the complete type to delete it.
ColorSwatchesPopoverContent::~ColorSwatchesPopoverContent() = default;

std::shared_ptr<ColorInspectorViewModel> ColorSwatchesPopoverContent::colorViewModel() const
{
    // Null without a view model. The favourites and the purpose's list then come back null too,
    // and the popover works from the general lists.
    return m_viewModel ? m_viewModel->selectionColorViewModel.get() : nullptr;
}

ColorListPtr ColorSwatchesPopoverContent::favoritesList() const
{
    const auto colors = colorViewModel();
    return colors ? colors->favoritesColorList() : nullptr;
}

ColorListPtr ColorSwatchesPopoverContent::purposeList() const
{
    const auto colors = colorViewModel();
    return colors ? colors->list(m_purpose) : nullptr;
}

std::shared_ptr<ColorList> ColorSwatchesPopoverContent::shownList() const
{
    // The favourites and the purpose's list are no general lists: they are found by name first.
    const QString remembered = m_viewState->selectedPopoverColorList();
    for (const ColorListPtr &own : {favoritesList(), purposeList()})
        if (own && own->name() == remembered)
            return own;
    if (ColorListPtr list = ColorList::named(remembered))
        return list;
    // A remembered name that matches no list, such as that of a list since removed, falls back to
    // the first available one. The result is null when there are none, and rebuild() then hides
    // the grid.
    const std::vector<ColorListPtr> lists = ColorList::sortedAvailableColorLists();
    return lists.empty() ? nullptr : lists.front();
}

std::vector<std::shared_ptr<ColorList>> ColorSwatchesPopoverContent::chooserLists() const
{
    std::vector<ColorListPtr> lists;
    // Null lists are left out, because rebuild() asks each entry for its name without a check.
    if (ColorListPtr favorites = favoritesList())
        lists.push_back(std::move(favorites));
    if (ColorListPtr own = purposeList())
        lists.push_back(std::move(own));
    for (ColorListPtr &list : ColorList::sortedAvailableColorLists())
        lists.push_back(std::move(list));
    return lists;
}

void ColorSwatchesPopoverContent::chooseList(const std::shared_ptr<ColorList> &list)
{
    // The name is stored first because rebuild() does not take the list as an argument; it finds
    // it again through shownList(). A null list stores an empty name.
    m_viewState->setSelectedPopoverColorList(list ? list->name() : QString());
    rebuild();
}

void ColorSwatchesPopoverContent::applySampledColor(const std::optional<VTColor> &color)
{
    if (color)
        m_color.setValue(*color);
}

QToolButton *ColorSwatchesPopoverContent::makePickerButton()
{
    // The full picker over the popover's colour; it has no panel of its own to hand over.
    auto *button = new QToolButton(this);
    button->setObjectName(QStringLiteral("colorPickerButton"));
    button->setAutoRaise(true);
    button->setIcon(ColorIcons::colorPanel(palette()));
    button->setFixedSize(22, 22);
    // The adapter below captures its own copy of the binding, not the content, so its three
    // functions do not reach back into this widget. It translates between an optional colour and
    // the picker's multiple values: no colour becomes none, a colour becomes one.
    const ColorBinding color = m_color;
    const ControlBinding<MultipleValues<VTColor>> picked(
        [color] {
            const std::optional<VTColor> c = color.value();
            return c ? MultipleValues<VTColor>::one(*c) : MultipleValues<VTColor>::none();
        },
        [color](const MultipleValues<VTColor> &value) {
            // Without a single value, nothing is written back, so the picker cannot clear the
            // colour or make it mixed through this binding.
            if (value.singleValue())
                color.setValue(*value.singleValue());
        },
        [color](auto observer) {
            return color.observe([observer](const std::optional<VTColor> &c) {
                observer(c ? MultipleValues<VTColor>::one(*c) : MultipleValues<VTColor>::none());
            });
        });
    auto *opener = new ColorPickerPopover(button, picked, nullptr, {});
    connect(button, &QToolButton::clicked, opener, [opener] { opener->tapped(); });
    return button;
}

void ColorSwatchesPopoverContent::rebuild()
{
    const ColorListPtr favorites = favoritesList();
    const ColorListPtr shown = shownList();
    const bool showsFavorites = favorites && shown && favorites->sameListAs(*shown);
    m_chooser->setText((showsFavorites ? QStringLiteral("\u2665 ") : QStringLiteral("\u2630 ")) + m_viewState->selectedPopoverColorList());
    QMenu *menu = m_chooser->menu();
    menu->clear();
    // Each action keeps a shared pointer to its list, so the list lives as long as the menu entry
    // that offers it.
    for (const ColorListPtr &list : chooserLists()) {
        QAction *item = menu->addAction(list->name());
        connect(item, &QAction::triggered, this, [this, list] { chooseList(list); });
    }
    QStringList problems;
    for (const auto &[path, reason] : ColorList::loadProblems())
        problems << tr("The colour list “%1” could not be read: %2").arg(QFileInfo(path).fileName(), reason);
    m_problems->setText(problems.join(QLatin1Char('\n')));
    m_problems->setVisible(!problems.isEmpty());
    auto *scroll = static_cast<QScrollArea *>(m_gridArea);
    const ColorListPtr list = shown;
    scroll->setVisible(bool(list));
    if (!list) {
        // The pointer is cleared before the old grid is deleted, so grid() does not hand out a
        // dead widget. On the first run takeWidget() returns null, and deleting null does nothing.
        m_grid = nullptr;
        delete scroll->takeWidget();
        return;
    }
    // The new grid has no parent until setWidget() makes the scroll area its owner.
    m_grid = new ColorSwatchesPopoverGrid(list, m_color, m_closePopover);
    delete scroll->takeWidget();
    scroll->setWidget(m_grid);
    // The grid is taller than the limit of 336 from 17 rows on: 16 rows take 16 * 21 - 1 = 335
    // points and fit, 17 take 356. The scroll bar then needs width of its own, or it would cover
    // the last column, as horizontal scrolling is off.
    const int width = ColorSwatchesPopoverGrid::gridWidth + (m_grid->height() > MaximumGridHeight
                                                                 ? scroll->verticalScrollBar()->sizeHint().width()
                                                                 : 0);
    scroll->setFixedSize(width, std::min(m_grid->height(), MaximumGridHeight));
}
