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
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/NotificationCenter.h>

#include <QtGui/QContextMenuEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

/// The header's icon: a heart for the favourites, lines for any other list.
QIcon glyphIcon(const QString &glyph, const QPalette &palette)
{
    QPixmap pixmap(QSize(12, 12) * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(PaletteColors::secondaryLabel(palette));
    painter.drawText(QRectF(0, 0, 12, 12), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

/// A list's header with its own context menu, the list's.
class ListHeader : public QToolButton
{
public:
    ListHeader(std::function<QMenu *()> menu, QWidget *parent) : QToolButton(parent), m_menu(std::move(menu)) {}

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        QMenu *menu = m_menu();
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
    }

private:
    std::function<QMenu *()> m_menu;
};

} // namespace

ColorSwatchLists::ColorSwatchLists(ColorBinding color, ColorPickerViewState &viewState, TavloViewModel *viewModel, QWidget *parent)
    : QWidget(parent), m_color(std::move(color)), m_viewState(viewState), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("colorSwatchLists"));
    if (m_viewModel)
        m_viewModelLifetime = m_viewModel->lifetime();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setMinimumHeight(110);
    m_scroll->setMinimumWidth(ColorSwatchesPopoverGrid::gridWidth + m_scroll->verticalScrollBar()->sizeHint().width());
    layout->addWidget(m_scroll);
    m_inside = new QWidget;
    new QVBoxLayout(m_inside);
    m_scroll->setWidget(m_inside);
    // A list just made shows, and the tab scrolls to it.
    m_newListToken = NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(ColorListSheets::ColorListChangesNotification), nullptr, [this](const Notification &notice) {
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
    for (ColorListPtr &list : ColorList::sortedAvailableColorLists())
        if (list->name().isEmpty() || !hidden.contains(list->name()))
            lists.push_back(std::move(list));
    return lists;
}

QList<QToolButton *> ColorSwatchLists::headers() const
{
    return m_inside->findChildren<QToolButton *>(QStringLiteral("colorListHeader"));
}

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

void ColorSwatchLists::showEvent(QShowEvent *event)
{
    // The purpose is known once the tab is in its palette.
    rebuild();
    QWidget::showEvent(event);
}

void ColorSwatchLists::rebuild()
{
    auto *layout = static_cast<QVBoxLayout *>(m_inside->layout());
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
        auto *header = new ListHeader([this, list, color, model] { return ColorGridMenuItems::menu(this, list, QString(), color, model, true); },
                                      m_inside);
        header->setObjectName(QStringLiteral("colorListHeader"));
        header->setAutoRaise(true);
        header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        header->setIcon(glyphIcon(isFavorites ? QStringLiteral("\u2665") : QStringLiteral("\u2630"), header->palette()));
        header->setText(name.isEmpty() ? tr("<unknown>") : name);
        connect(header, &QToolButton::clicked, this, [this, name] {
            QMetaObject::invokeMethod(this, [this, name] { toggleExpanded(name); }, Qt::QueuedConnection);
        });
        layout->addWidget(header);
        if (open)
            layout->addWidget(new ColorGridList(list, m_color, model, m_inside));
        else
            layout->addWidget(new ColorGrid(list, m_color, true, TavloViewModel::isAlive(m_viewModelLifetime) ? m_viewModel : nullptr, m_inside));
    }
    layout->addStretch(1);
}
