/*
 * Builds the gear button and the popup list in which ruler bar palettes are switched on or off and
 * reordered. A click on the gear creates a new view, which fills its list from the configuration
 * object. Each switch or drop is written to that configuration first, and then the whole list is
 * rebuilt from it, so the rows are never patched in place. Row numbers are the link between list
 * and configuration, and they hold only until the next rebuild.
 */
#include "PaletteMinibar.h"

#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Palettes/PaletteType.h>

#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

namespace {

// The list's rows are dragged within it; a drop tells where the row went.
class ReorderList : public QListWidget
{
public:
    // Called after a drop with the row's old and new positions; may be left unset.
    std::function<void(qsizetype from, qsizetype to)> onMove;

protected:
    void dropEvent(QDropEvent *event) override
    {
        // The base class moves the row during the drop and the current row follows it, so reading
        // it before and after gives both positions. The callback must come last, because it clears
        // the list.
        const int from = currentRow();
        QListWidget::dropEvent(event);
        const int to = currentRow();
        if (onMove && from >= 0)
            onMove(from, to);
    }
};

} // namespace

MiniPaletteConfigurationView::MiniPaletteConfigurationView(PaletteModel &model, QWidget *parent)
    : QWidget(parent), m_configuration(model)
{
    setObjectName(QStringLiteral("miniPaletteConfiguration"));
    // These are the class constants, which hide QWidget's width() and height() functions.
    setFixedSize(width, height);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(17, 17, 17, 17);
    layout->setSpacing(3);
    auto *list = new ReorderList;
    list->setObjectName(QStringLiteral("miniPaletteList"));
    list->setDragDropMode(QAbstractItemView::InternalMove);
    list->setDefaultDropAction(Qt::MoveAction);
    list->setFrameShape(QFrame::Box);
    // Capturing this is sound because the list becomes a child of the view below and so does not
    // outlive it.
    list->onMove = [this](qsizetype from, qsizetype to) {
        m_configuration.move({from}, to);
        reload();
    };
    m_list = list;
    layout->addWidget(m_list, 1);
    auto *hint = new QLabel(tr("Drag to reorder the inspectors"));
    hint->setObjectName(QStringLiteral("miniPaletteHint"));
    hint->setForegroundRole(QPalette::PlaceholderText);
    hint->setAlignment(Qt::AlignCenter);
    layout->addWidget(hint);
    // Has to follow the assignment of m_list, which reload() clears and fills.
    reload();
}

// Refreshes the configuration, then replaces all rows. Row widgets are destroyed here, so a row's
// own signal handler must not call this directly.
void MiniPaletteConfigurationView::reload()
{
    m_configuration.reload();
    m_list->clear();
    const PaletteList &palettes = m_configuration.palettes();
    for (qsizetype row = 0; row < palettes.size(); ++row) {
        const PalettePtr &palette = palettes[row];
        // Constructing the item with the list appends it at once, which setItemWidget() further
        // down requires.
        auto *item = new QListWidgetItem(m_list);
        item->setSizeHint(QSize(0, 21));
        auto *rowView = new QWidget;
        auto *rowLayout = new QHBoxLayout(rowView);
        rowLayout->setContentsMargins(4, 0, 4, 0);
        rowLayout->setSpacing(8);
        auto *visible = new QCheckBox;
        visible->setObjectName(QStringLiteral("miniPaletteSwitch.") + PaletteTypes::rawValue(palette->type()));
        // Set before the signal is connected, so that filling the list does not count as the user
        // switching a palette.
        visible->setChecked(!palette->hidden());
        // The row is captured by value and matches the palette's index until the list is rebuilt.
        connect(visible, &QCheckBox::toggled, this, [this, row](bool on) {
            m_configuration.setVisible(on, row);
            // The switch that sent this goes with the rebuilt list.
            QMetaObject::invokeMethod(this, [this] { reload(); }, Qt::QueuedConnection);
        });
        rowLayout->addWidget(visible);
        auto *icon = new QLabel;
        icon->setPixmap(PaletteTypes::image(palette->type()).pixmap(16, 16));
        icon->setFixedWidth(24);
        rowLayout->addWidget(icon);
        rowLayout->addWidget(new QLabel(palette->title()), 1);
        // The list takes ownership of the row widget and deletes it along with the item.
        m_list->setItemWidget(item, rowView);
    }
}

// The model is not owned and may be null; a click then does nothing.
PaletteGearMenuButton::PaletteGearMenuButton(PaletteModel *model, QWidget *parent) : QToolButton(parent), m_model(model)
{
    setObjectName(QStringLiteral("paletteGearMenuButton"));
    setAutoRaise(true);
    setFixedSize(16, 16);
    setIconSize(QSize(14, 14));
    setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    setProperty("symbolName", QStringLiteral("gearshape.fill"));
    setToolTip(tr("Ruler Bar Palettes"));
    connect(this, &QToolButton::clicked, this, &PaletteGearMenuButton::showConfiguration);
}

void PaletteGearMenuButton::showConfiguration()
{
    if (!m_model || !window())
        return;
    // Transient: a click elsewhere closes it. It belongs to the window, as the row that holds
    // the gear is built again when a palette is switched on or off.
    auto *view = new MiniPaletteConfigurationView(*m_model, window());
    // Turns the view into a top-level popup although it has a parent; the parent still governs its
    // lifetime.
    view->setWindowFlags(Qt::Popup);
    view->setAttribute(Qt::WA_DeleteOnClose);
    // Centres the popup under the gear, in screen coordinates as a top-level window needs. The
    // gear is 16 wide and the view 250, so the left edge lies at 8 - 125 = -117 from the gear's
    // own.
    const QPoint below = mapToGlobal(QPoint(width() / 2 - MiniPaletteConfigurationView::width / 2, height()));
    view->move(below);
    view->show();
    // A guarded pointer: it turns null once the popup is closed and deleted, so
    // configurationView() does not dangle.
    m_view = view;
}
