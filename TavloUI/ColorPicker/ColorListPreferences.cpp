/*
 * Shows the available colour lists as checkable rows and turns clicks, typed names and buttons
 * into changes to the view state and the lists. An action on the selection or the lists adjusts
 * `m_selected` or `m_editing` where needed, then calls rebuild(), which sets the rows from these
 * and from the registry. Ticking a row goes only to the view state's hidden names. rebuild() sets
 * off the rows' change signals itself, so `m_rebuilding` tells the handlers to ignore them.
 */
#include "ColorListPreferences.h"

#include "ColorList.h"
#include "ColorListServices.h"
#include "ColorPickerViewState.h"

#include <TavloUI/PaletteControls/PaletteColors.h>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {
/// Marks the favourites row, which takes no clicks.
constexpr int FavoritesRole = Qt::UserRole + 1;

bool isFavoritesRow(const QListWidgetItem *item)
{
    return item && item->data(FavoritesRole).toBool();
}
} // namespace

ColorListPreferences::ColorListPreferences(ColorPickerViewState &viewState, std::shared_ptr<ColorList> favorites,
                                           QWidget *parent)
    : QWidget(parent), m_viewState(viewState), m_favorites(std::move(favorites))
{
    setObjectName(QStringLiteral("colorListPreferences"));
    setFixedSize(200, 200);
    auto *column = new QVBoxLayout(this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("colorLists"));
    // The view opens no editor by itself; editSelected() does it, after it has made the row
    // editable.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    column->addWidget(m_list);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_remove = new QToolButton(this);
    m_remove->setObjectName(QStringLiteral("removeColorList"));
    m_remove->setText(QStringLiteral("\u2212"));
    m_remove->setAutoRaise(true);
    m_add = new QToolButton(this);
    m_add->setObjectName(QStringLiteral("addColorList"));
    m_add->setText(QStringLiteral("+"));
    m_add->setAutoRaise(true);
    buttons->addWidget(m_remove);
    buttons->addWidget(m_add);
    column->addLayout(buttons);
    connect(m_remove, &QToolButton::clicked, this, [this] { removeSelected(); });
    connect(m_add, &QToolButton::clicked, this, [this] { addList(); });
    // Fires for text changes as well as for the check box; setShown() returns early when the state
    // is the same, so a typed name changes nothing here. The name comes from the row's data
    // because the text may be a rename not yet carried out.
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!m_rebuilding && !isFavoritesRow(item))
            setShown(item->data(Qt::UserRole).toString(), item->checkState() == Qt::Checked);
    });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        if (isFavoritesRow(item))
            return;
        m_editing = false;
        select(item->data(Qt::UserRole).toString());
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (isFavoritesRow(item))
            return;
        select(item->data(Qt::UserRole).toString());
        editSelected();
    });
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        if (!m_rebuilding && m_editing && m_selected && item->data(Qt::UserRole).toString() == *m_selected
            && item->text() != *m_selected) {
            // The rename rebuilds the rows: leave the item's own signal first.
            const QString typed = item->text();
            QMetaObject::invokeMethod(this, [this, typed] { commitName(typed); }, Qt::QueuedConnection);
        }
    });
    rebuild();
}

// Only hidden names are stored, so a name the view state does not hold counts as shown, and so
// does an empty one.
bool ColorListPreferences::isShown(const QString &name) const
{
    return name.isEmpty() || !m_viewState.hiddenColorLists().contains(name);
}

void ColorListPreferences::setShown(const QString &name, bool shown)
{
    // The early return keeps a hidden name from being appended again, so one removeOne() is enough
    // to show it.
    if (name.isEmpty() || shown == isShown(name))
        return;
    QStringList hidden = m_viewState.hiddenColorLists();
    if (shown)
        hidden.removeOne(name);
    else
        hidden.append(name);
    m_viewState.setHiddenColorLists(hidden);
}

void ColorListPreferences::select(const QString &name)
{
    m_selected = name;
    rebuild();
}

void ColorListPreferences::editSelected()
{
    if (!m_selected || !ColorListServices::isEditable(*m_selected))
        return;
    // The flag must be set and the rows rebuilt before editItem(): rebuild() makes a row editable
    // only while `m_editing` is on, and the view will not edit a row without that.
    m_editing = true;
    rebuild();
    for (int row = 0; row < m_list->count(); ++row)
        if (QListWidgetItem *item = m_list->item(row); !isFavoritesRow(item) && item->data(Qt::UserRole).toString() == *m_selected)
            m_list->editItem(item);
}

// Editing ends whether or not the rename succeeds. When no renamed list comes back, the selection
// stays and rebuild() writes the old name over the typed text.
void ColorListPreferences::commitName(const QString &name)
{
    if (!m_selected)
        return;
    const ColorListPtr list = ColorList::named(*m_selected);
    m_editing = false;
    if (const ColorListPtr renamed = ColorListServices::rename(list, name))
        m_selected = renamed->name();
    rebuild();
}

// Without `confirm` a message box asks, with Cancel as its default button, so that pressing Return
// keeps the list.
void ColorListPreferences::removeSelected(const std::function<bool(const QString &)> &confirm)
{
    if (!m_selected || !ColorListServices::isEditable(*m_selected))
        return;
    const QString name = *m_selected;
    // Removing deletes the list's file, and nothing undoes it: ask first.
    const bool remove =
        confirm ? confirm(name)
                : QMessageBox::question(this, tr("Remove Color List"),
                                        tr("Remove the color list “%1”? Its colors will be lost.").arg(name),
                                        QMessageBox::Cancel | QMessageBox::Yes, QMessageBox::Cancel)
                      == QMessageBox::Yes;
    if (!remove)
        return;
    ColorListServices::deleteList(name);
    rebuild();
}

// The new list becomes the selection before editSelected() runs, as that works on `m_selected`. A
// null result leaves rows and selection as they are.
void ColorListPreferences::addList()
{
    if (const ColorListPtr list = ColorListServices::newList()) {
        m_selected = list->name();
        rebuild();
        editSelected();
    }
}

QListWidgetItem *ColorListPreferences::favoritesRow() const
{
    QListWidgetItem *first = m_list->count() > 0 ? m_list->item(0) : nullptr;
    return isFavoritesRow(first) ? first : nullptr;
}

void ColorListPreferences::rebuild()
{
    m_rebuilding = true;
    const std::vector<ColorListPtr> lists = ColorList::sortedAvailableColorLists();
    // Offset of the lists' rows: with favourites, lists[0] stands in row 1, and two lists need
    // three rows to count as unchanged.
    const int first = m_favorites ? 1 : 0;
    // The rows stay when the lists do (a click must not delete the row it came from).
    bool same = m_list->count() == int(lists.size()) + first && (!m_favorites || favoritesRow());
    // Compares the stored names, not the visible text, so a typed name alone does not force new
    // rows; a renamed, added or reordered list does.
    for (int row = 0; same && row < int(lists.size()); ++row)
        same = m_list->item(row + first)->data(Qt::UserRole).toString() == lists[size_t(row)]->name();
    if (!same)
        m_list->clear();
    if (m_favorites) {
        // Shown as switched on or off, never switched here, and never selected.
        QListWidgetItem *item = same ? m_list->item(0) : new QListWidgetItem(m_list);
        item->setText(m_favorites->name());
        item->setData(Qt::UserRole, m_favorites->name());
        item->setData(FavoritesRole, true);
        // Without the enabled and selectable flags the row shows its tick but takes no input.
        item->setFlags(Qt::ItemIsUserCheckable);
        item->setCheckState(isShown(m_favorites->name()) ? Qt::Checked : Qt::Unchecked);
    }
    for (int row = 0; row < int(lists.size()); ++row) {
        const ColorListPtr &colorList = lists[size_t(row)];
        QListWidgetItem *item = same ? m_list->item(row + first) : new QListWidgetItem(colorList->name(), m_list);
        item->setText(colorList->name());
        item->setData(Qt::UserRole, colorList->name());
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
        const bool selected = m_selected && *m_selected == colorList->name();
        // Editable only for the selected row during editing, so the next rebuild after editing
        // ends takes the flag away again.
        if (selected && m_editing && colorList->isEditable())
            flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        item->setCheckState(isShown(colorList->name()) ? Qt::Checked : Qt::Unchecked);
        // The highlight follows `m_selected`, not the view's own selection, so it also holds for a
        // selection made from code.
        item->setBackground(selected ? QBrush(PaletteColors::controlAccent(palette())) : QBrush());
        item->setForeground(selected ? QBrush(Qt::white) : QBrush(PaletteColors::controlText(palette())));
        if (selected)
            m_list->scrollToItem(item);
    }
    m_remove->setEnabled(m_selected && ColorListServices::isEditable(*m_selected));
    m_rebuilding = false;
}
