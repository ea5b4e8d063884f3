/*
 * Builds a scrolling column of colour lists, each a header row followed by a ColorGrid or a
 * ColorGridList. rebuild() deletes the rows and makes them anew from shownLists() and the expanded
 * names in the view state; it runs from the constructor, on each showing, after a toggle and when
 * a list change is announced. Widgets inside the column therefore live only until the next
 * rebuild. Hiding and expanding go by a list's name. After construction, the window's view model
 * is used only once its lifetime token shows that it is still alive.
 */
#include "ColorSwatchLists.h"

#include "ColorEnvironment.h"
#include "ColorList.h"
#include "ColorPickerViewState.h"
#include "ColorSwatchesPopover.h"

#include <TavloUI/ColorSwatches/ColorGrid.h>
#include <TavloUI/ColorSwatches/ColorGridList.h>
#include <TavloUI/ColorSwatches/ColorListSheets.h>
#include <TavloUI/Inspectors/Color/ColorInspectorViewModel.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/NotificationCenter.h>

#include <QtGui/QContextMenuEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QLabel *secondaryLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, PaletteColors::secondaryLabel(palette));
    label->setPalette(palette);
    return label;
}

/// The disclosure chevron: pointing down when the list is open, right when shut.
QIcon chevronIcon(bool open, const QPalette &palette)
{
    const int side = int(PaletteConstants::expandButtonSize);
    // Twice the pixels at a device ratio of 2: the painter still works in 0 to side, and the mark
    // stays sharp on dense displays.
    QPixmap pixmap(QSize(side, side) * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(PaletteColors::secondaryLabel(palette), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPointF c(side / 2.0, side / 2.0);
    // y grows downwards, so the middle point at +1.75 makes the open mark point down.
    QPolygonF mark = open ? QPolygonF({c + QPointF(-3.5, -1.75), c + QPointF(0, 1.75), c + QPointF(3.5, -1.75)})
                          : QPolygonF({c + QPointF(-1.75, -3.5), c + QPointF(1.75, 0), c + QPointF(-1.75, 3.5)});
    painter.drawPolyline(mark);
    return QIcon(pixmap);
}

/// A list's header row: its icon (a heart for the favourites, lines for any other list), its
/// name, and at the far end the chevron that opens or shuts it. The row's context menu is the
/// list's.
class ListHeader : public QWidget
{
public:
    ListHeader(const QString &glyph, const QString &name, bool open, std::function<QMenu *()> menu, QWidget *parent)
        : QWidget(parent), m_menu(std::move(menu))
    {
        setObjectName(QStringLiteral("colorListHeaderRow"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(int(SpacingConstants::small));
        row->addWidget(secondaryLabel(glyph, QStringLiteral("colorListIcon"), this));
        row->addWidget(secondaryLabel(name, QStringLiteral("colorListName"), this));
        row->addStretch(1);
        m_chevron = new QToolButton(this);
        // headers() finds the chevrons by this name, so it must differ from the row's own and
        // change in both places together.
        m_chevron->setObjectName(QStringLiteral("colorListHeader"));
        m_chevron->setAutoRaise(true);
        m_chevron->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // The name is the button's text for assistive tools; only the chevron is drawn.
        m_chevron->setText(name);
        const int side = int(PaletteConstants::expandButtonSize);
        m_chevron->setFixedSize(side, side);
        m_chevron->setIconSize(QSize(side, side));
        m_chevron->setIcon(chevronIcon(open, palette()));
        row->addWidget(m_chevron);
    }
    QToolButton *chevron() const { return m_chevron; }

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // A menu is requested anew for each event and popup() returns at once, so the menu has to
        // delete itself on closing.
        QMenu *menu = m_menu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

private:
    std::function<QMenu *()> m_menu;
    QToolButton *m_chevron = nullptr;
};

} // namespace

ColorSwatchLists::ColorSwatchLists(ColorBinding color, ColorPickerViewState &viewState, TavloViewModel *viewModel, QWidget *parent)
    : QWidget(parent), m_color(std::move(color)), m_viewState(viewState), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("colorSwatchLists"));
    // The pointer is not owned; colorViewModel() and rebuild() check this token before they use
    // it. With a null view model the token stays empty.
    if (m_viewModel)
        m_viewModelLifetime = m_viewModel->lifetime();
    auto *layout = new QVBoxLayout(this);
    // Room for the 1 pt border (paintEvent).
    layout->setContentsMargins(1, 1, 1, 1);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setMinimumHeight(110);
    // The horizontal bar is off, so the width must hold the grid and the vertical bar together.
    m_scroll->setMinimumWidth(ColorSwatchesPopoverGrid::gridWidth + m_scroll->verticalScrollBar()->sizeHint().width());
    layout->addWidget(m_scroll);
    // No parent here: setWidget takes ownership, and it needs the layout to be in place already.
    m_inside = new QWidget;
    new QVBoxLayout(m_inside);
    m_scroll->setWidget(m_inside);
    // A list just made shows, and the tab scrolls to it.
    m_newListToken = NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(ColorListSheets::ColorListChangesNotification), nullptr, [this](const Notification &notice) {
            // The rebuild comes first, as a new list has no header until then.
            rebuild();
            const QString name = notice.userInfo.value(QStringLiteral("name")).toString();
            for (QToolButton *header : headers())
                if (header->text() == name) {
                    m_scroll->ensureWidgetVisible(header);
                    break;
                }
        });
    rebuild();
}

std::shared_ptr<ColorInspectorViewModel> ColorSwatchLists::colorViewModel() const
{
    if (!m_viewModel || !TavloViewModel::isAlive(m_viewModelLifetime))
        return nullptr;
    return m_viewModel->selectionColorViewModel.get();
}

std::vector<std::shared_ptr<ColorList>> ColorSwatchLists::shownLists() const
{
    std::vector<ColorListPtr> lists;
    if (const auto model = colorViewModel()) {
        if (ColorListPtr favorites = model->favoritesColorList())
            lists.push_back(std::move(favorites));
        if (ColorListPtr own = model->list(ColorEnvironment::customColorList(this)))
            lists.push_back(std::move(own));
    }
    // Hiding leaves the favourites and the purpose's list alone, and a list without a name.
    const QStringList hidden = m_viewState.hiddenColorLists();
    // Names are the key here, so lists that share a name are hidden together.
    for (ColorListPtr &list : ColorList::sortedAvailableColorLists())
        if (list->name().isEmpty() || !hidden.contains(list->name()))
            lists.push_back(std::move(list));
    return lists;
}

// The order holds because rebuild() creates the headers in shown order and findChildren walks
// children in the order they were added. The pointers are good only until the next rebuild.
QList<QToolButton *> ColorSwatchLists::headers() const
{
    return m_inside->findChildren<QToolButton *>(QStringLiteral("colorListHeader"));
}

// Adds or removes the name in the view state and rebuilds, which deletes the header that holds the
// clicked chevron; a signal of that button must not call it directly.
void ColorSwatchLists::toggleExpanded(const QString &name)
{
    if (name.isEmpty())
        return;
    QStringList names = m_viewState.expandedColorLists();
    if (names.contains(name))
        names.removeAt(names.indexOf(name));
    else
        names.append(name);
    m_viewState.setExpandedColorLists(names);
    rebuild();
}

void ColorSwatchLists::setExpanded(const QString &name, bool expanded)
{
    if (expanded != m_viewState.expandedColorLists().contains(name))
        toggleExpanded(name);
}

// Also picks up hidden and expanded lists that changed in the view state while the tab was out of
// view.
void ColorSwatchLists::showEvent(QShowEvent *event)
{
    // The purpose is known once the tab is in its palette.
    rebuild();
    QWidget::showEvent(event);
}

void ColorSwatchLists::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(PaletteColors::separator(palette()));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void ColorSwatchLists::rebuild()
{
    auto *layout = static_cast<QVBoxLayout *>(m_inside->layout());
    // takeAt hands over the layout item, and deleting that does not delete its widget, so both are
    // deleted here. The closing stretch has no widget, and deleting null does nothing.
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->setSpacing(4);
    const QStringList expanded = m_viewState.expandedColorLists();
    const auto model = colorViewModel();
    const ColorListPtr favorites = model ? model->favoritesColorList() : nullptr;
    for (const ColorListPtr &list : shownLists()) {
        const QString name = list->name();
        const bool open = !name.isEmpty() && expanded.contains(name);
        const bool isFavorites = favorites && favorites->sameListAs(*list);
        const ColorBinding color = m_color;
        auto *header = new ListHeader(
            isFavorites ? QStringLiteral("\u2665") : QStringLiteral("\u2630"), name.isEmpty() ? tr("<unknown>") : name, open,
            [this, list, color, model] { return ColorGridMenuItems::menu(this, list, QString(), color, model, true); }, m_inside);
        connect(header->chevron(), &QToolButton::clicked, this, [this, name] {
            // Queued, because toggleExpanded deletes this button and must not do so while its
            // click is still being delivered. The captured name is empty for an unnamed list,
            // which leaves the click without effect.
            QMetaObject::invokeMethod(this, [this, name] { toggleExpanded(name); }, Qt::QueuedConnection);
        });
        layout->addWidget(header);
        if (open)
            layout->addWidget(new ColorGridList(list, m_color, model, m_inside));
        else
            layout->addWidget(new ColorGrid(list, m_color, true, TavloViewModel::isAlive(m_viewModelLifetime) ? m_viewModel : nullptr, m_inside));
    }
    // Takes up the spare height, so a short column stays at the top instead of spreading out.
    layout->addStretch(1);
}
