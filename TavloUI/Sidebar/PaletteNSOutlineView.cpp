#include "PaletteNSOutlineView.h"

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QItemSelectionModel>
#include <QtCore/QMimeData>
#include <QtCore/QSignalBlocker>
#include <QtCore/QTimer>
#include <QtGui/QDrag>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyledItemDelegate>

#include <utility>
#include <vector>

namespace {

// Rows with a view of their own draw only their background; the view draws the rest.
class OutlineRowDelegate : public QStyledItemDelegate
{
public:
    explicit OutlineRowDelegate(PaletteNSOutlineView &view) : QStyledItemDelegate(&view), m_view(view) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!m_view.rowView(index)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem panel = option;
        initStyleOption(&panel, index);
        panel.text.clear();
        panel.icon = QIcon();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &panel, painter, widget);
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        PaletteOutlineViewCoordinatorProtocol *coordinator = m_view.coordinator();
        const int height = coordinator ? coordinator->rowHeight(index) : -1;
        if (height >= 0)
            size.setHeight(height);
        else if (QWidget *row = m_view.rowView(index))
            size.setHeight(std::max(size.height(), row->sizeHint().height()));
        return size;
    }

private:
    PaletteNSOutlineView &m_view;
};

// The outline's registered dragged types: graphics, layers, canvases and the older canvases.
const QStringList &registeredDraggedTypes()
{
    static const QStringList types = {
        QStringLiteral("application/x-vantatavlo-graphics"), QStringLiteral("application/x-vantatavlo-layers"),
        QStringLiteral("application/x-vantatavlo-canvases"), QStringLiteral("application/x-vantatavlo-canvases-legacy")};
    return types;
}

QLineEdit *nameFieldOf(QObject *object)
{
    auto *field = qobject_cast<QLineEdit *>(object);
    return field && !field->isReadOnly() ? field : nullptr;
}

} // namespace

PaletteOutlineViewCoordinatorProtocol::~PaletteOutlineViewCoordinatorProtocol()
{
    // A view that outlives its coordinator shows nothing.
    if (PaletteNSOutlineView *view = m_outlineView.data())
        if (view->coordinator() == this)
            view->setCoordinator(nullptr);
}

void PaletteOutlineViewCoordinatorProtocol::setOutlineView(PaletteNSOutlineView *view) { m_outlineView = view; }

QWidget *PaletteOutlineViewCoordinatorProtocol::makeRowView(const QModelIndex &, QWidget *) { return nullptr; }

int PaletteOutlineViewCoordinatorProtocol::rowHeight(const QModelIndex &) const { return -1; }

QString PaletteOutlineViewCoordinatorProtocol::persistentIdentifier(const QModelIndex &) const { return QString(); }

QModelIndex PaletteOutlineViewCoordinatorProtocol::indexOfItem(const void *) const { return QModelIndex(); }

bool PaletteOutlineViewCoordinatorProtocol::shouldEdit(PaletteNSOutlineView &, const QModelIndex &) { return true; }

bool PaletteOutlineViewCoordinatorProtocol::selfManagesExpansion(PaletteNSOutlineView &, const QModelIndex &)
{
    return false;
}

void PaletteOutlineViewCoordinatorProtocol::didClickSelectedRow(PaletteNSOutlineView &, const QModelIndex &, bool) {}

void PaletteOutlineViewCoordinatorProtocol::menuNeedsUpdate(QMenu &, const QModelIndex &) {}

QModelIndexList PaletteOutlineViewCoordinatorProtocol::selectionIndexesForProposedSelection(const QModelIndexList &proposed,
                                                                                            const QModelIndexList &) const
{
    return proposed;
}

void PaletteOutlineViewCoordinatorProtocol::drawRowDecoration(QPainter &, const QRect &, const QModelIndex &, bool) const {}

QString PaletteNSOutlineView::expandedItemsKey(const QString &autosaveName)
{
    return QStringLiteral("NSOutlineView Items ") + autosaveName;
}

PaletteNSOutlineView::PaletteNSOutlineView(QWidget *parent) : QTreeView(parent)
{
    setObjectName(QStringLiteral("paletteOutlineView"));
    setFocusPolicy(Qt::NoFocus);
    setHeaderHidden(true);
    header()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setAllColumnsShowFocus(true);
    setItemDelegate(new OutlineRowDelegate(*this));
    // The rows lie on the window's background.
    viewport()->setAutoFillBackground(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, colours.color(QPalette::Window));
    setPalette(colours);

    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        saveExpansion(index, true);
        scheduleRowViews();
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        saveExpansion(index, false);
        scheduleRowViews();
    });
}

PaletteNSOutlineView::~PaletteNSOutlineView()
{
    if (m_coordinator && m_coordinator->outlineView() == this)
        m_coordinator->setOutlineView(nullptr);
}

void PaletteNSOutlineView::setCoordinator(PaletteOutlineViewCoordinatorProtocol *coordinator)
{
    for (const QMetaObject::Connection &connection : m_modelConnections)
        disconnect(connection);
    m_modelConnections.clear();
    if (m_coordinator && m_coordinator->outlineView() == this)
        m_coordinator->setOutlineView(nullptr);
    m_coordinator = coordinator;
    QAbstractItemModel *tree = coordinator ? coordinator->outlineModel() : nullptr;
    setModel(tree);
    if (!coordinator)
        return;
    coordinator->setOutlineView(this);
    // The canvas list: no indentation, horizontal lines between the rows.
    const bool canvases = coordinator->coordinatorKind() == Kind::Canvases;
    setIndentation(canvases ? 0 : style()->pixelMetric(QStyle::PM_TreeViewIndentation, nullptr, this));
    setRootIsDecorated(!canvases);
    if (tree) {
        const auto changed = [this] {
            ++m_rowChanges;
            restoreExpandedItems();
            scheduleRowViews();
            scheduleRefreshSelection();
        };
        m_modelConnections << connect(tree, &QAbstractItemModel::modelReset, this, changed)
                           << connect(tree, &QAbstractItemModel::rowsInserted, this, changed)
                           << connect(tree, &QAbstractItemModel::rowsRemoved, this, changed)
                           << connect(tree, &QAbstractItemModel::rowsMoved, this, changed)
                           << connect(tree, &QAbstractItemModel::layoutChanged, this, changed);
    }
    restoreExpandedItems();
    scheduleRowViews();
    scheduleRefreshSelection();
}

PaletteNSOutlineView::Kind PaletteNSOutlineView::kind() const
{
    return m_coordinator ? m_coordinator->coordinatorKind() : Kind::Other;
}

void PaletteNSOutlineView::takeFocus()
{
    m_okayToAcceptFirstResponder = true;
    setFocusPolicy(Qt::StrongFocus);
    if (window()->windowFlags().testFlag(Qt::Tool) && !window()->isActiveWindow())
        window()->activateWindow();
    setFocus(Qt::MouseFocusReason);
}

void PaletteNSOutlineView::focusInEvent(QFocusEvent *event)
{
    m_okayToAcceptFirstResponder = true;
    setFocusPolicy(Qt::StrongFocus);
    if (kind() == Kind::Nodes)
        NotificationCenter::defaultCenter().post(
            OutlineViewBecomeFirstResponder, this,
            {{OutlineViewBecomeFirstResponderViewModelKey,
              QVariant::fromValue(static_cast<void *>(m_coordinator->viewModel()))}});
    QTreeView::focusInEvent(event);
}

void PaletteNSOutlineView::focusOutEvent(QFocusEvent *event)
{
    m_okayToAcceptFirstResponder = false;
    setFocusPolicy(Qt::NoFocus);
    QTreeView::focusOutEvent(event);
}

QWidget *PaletteNSOutlineView::rowView(const QModelIndex &index) const
{
    return index.isValid() ? indexWidget(index.siblingAtColumn(0)) : nullptr;
}

void PaletteNSOutlineView::scheduleRowViews()
{
    if (m_rowViewsScheduled)
        return;
    m_rowViewsScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_rowViewsScheduled = false;
        // A refresh of the selection on its way may scroll the list: the views are made for the
        // rows in sight after it, not for rows it scrolls away.
        refreshScheduledSelection();
        installVisibleRowViews();
    });
}

void PaletteNSOutlineView::scheduleRefreshSelection()
{
    if (m_refreshScheduled)
        return;
    m_refreshScheduled = true;
    QTimer::singleShot(0, this, [this] { refreshScheduledSelection(); });
}

void PaletteNSOutlineView::refreshScheduledSelection()
{
    if (!m_refreshScheduled)
        return;
    m_refreshScheduled = false;
    if (m_coordinator)
        m_coordinator->refreshSelection();
}

void PaletteNSOutlineView::installVisibleRowViews()
{
    if (!m_coordinator || !model() || m_installing)
        return;
    m_installing = true;
    executeDelayedItemsLayout();
    const quint64 rowChanges = m_rowChanges;
    std::vector<QPersistentModelIndex> installed;
    bool heightsChanged = false;
    const int bottom = viewport()->height();
    // The rows in sight are found first: each view installed lays the whole tree out again
    // before the next row could be asked for, which over thousands of rows stalled every reload.
    std::vector<std::pair<QPersistentModelIndex, QRect>> shown;
    for (QModelIndex index = indexAt(QPoint(0, 0)); index.isValid(); index = indexBelow(index)) {
        const QRect rect = visualRect(index);
        if (rect.top() > bottom)
            break;
        shown.emplace_back(index.siblingAtColumn(0), rect);
    }
    // Rows without a view are measured by their text, mostly lower than their views: the rows
    // found may reach beyond the bottom once the views above them are in. Where each row's top
    // will lie is followed, so that no view is made for a row that will not be in sight.
    int top = shown.empty() ? 0 : shown.front().second.top();
    for (const auto &[first, rect] : shown) {
        if (top > bottom)
            break;
        if (!first.isValid())
            continue;
        if (indexWidget(first)) {
            inkRowView(first); // rows that made their texts anew
            top += rect.height();
            continue;
        }
        QWidget *row = m_coordinator->makeRowView(first, viewport());
        if (!row)
            continue;
        watchNameFields(row);
        setIndexWidget(first, row);
        installed.push_back(first);
        inkRowView(first);
        // The row's height once measured with its view (as the list's delegate measures it).
        int height = rect.height();
        if (m_coordinator->rowHeight(first) < 0 && row->sizeHint().height() > height) {
            height = row->sizeHint().height();
            heightsChanged = true;
        }
        top += height;
    }
    m_installing = false;
    if (installed.empty())
        return;
    // Setting a row's view asks for a layout of the whole tree, to measure the row again with its
    // view (rows taller than their text take their view's height). Rows unchanged since the layout
    // above need only the rows given views measured again, and the scroll bars and views to follow
    // the new heights: a second layout of thousands of rows doubled the stall of every reload.
    if (m_rowChanges != rowChanges) {
        doItemsLayout();
        return;
    }
    QAbstractItemView::doItemsLayout(); // drops the layout asked for, without laying the rows out
    for (const QPersistentModelIndex &index : installed)
        if (index.isValid())
            dataChanged(index, index); // measures the row again, now that no layout is pending
    if (heightsChanged)
        QAbstractItemView::doItemsLayout(); // the scroll bars and views follow the new heights
}

void PaletteNSOutlineView::scrollContentsBy(int dx, int dy)
{
    QTreeView::scrollContentsBy(dx, dy);
    scheduleRowViews();
}

void PaletteNSOutlineView::resizeEvent(QResizeEvent *event)
{
    QTreeView::resizeEvent(event);
    scheduleRowViews();
}

void PaletteNSOutlineView::updateGeometries()
{
    QTreeView::updateGeometries();
    scheduleRowViews();
}

void PaletteNSOutlineView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    QTreeView::selectionChanged(selected, deselected);
    for (const QItemSelection &changed : {selected, deselected})
        for (const QModelIndex &index : changed.indexes())
            inkRowView(index);
}

void PaletteNSOutlineView::inkRowView(const QModelIndex &index)
{
    QWidget *row = rowView(index);
    if (!row)
        return;
    const bool selected = selectionModel() && selectionModel()->isSelected(index.siblingAtColumn(0));
    // Only the texts change (a row itself is rebuilt when its palette changes).
    const QColor text = palette().color(QPalette::Active, QPalette::HighlightedText);
    QColor secondary = text;
    secondary.setAlphaF(0.75);
    for (QWidget *label : row->findChildren<QWidget *>()) {
        if (!qobject_cast<QLabel *>(label) && !qobject_cast<QLineEdit *>(label))
            continue;
        const QVariant own = label->property("paletteBeforeSelection");
        if (own.isValid() == selected)
            continue;
        if (!selected) {
            label->setPalette(own.value<QPalette>());
            label->setProperty("paletteBeforeSelection", QVariant());
            continue;
        }
        label->setProperty("paletteBeforeSelection", label->palette());
        QPalette p = label->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::PlaceholderText})
                p.setColor(group, role, role == QPalette::PlaceholderText ? secondary : text);
        label->setPalette(p);
    }
}

void PaletteNSOutlineView::watchNameFields(QWidget *rowView)
{
    for (QLineEdit *field : rowView->findChildren<QLineEdit *>())
        field->installEventFilter(this);
}

bool PaletteNSOutlineView::eventFilter(QObject *watched, QEvent *event)
{
    // A right-click on a name opens the list's menu for its row, unless the name is being typed.
    if (event->type() == QEvent::ContextMenu)
        if (auto *field = qobject_cast<QLineEdit *>(watched); field && !field->hasFocus()) {
            showMenuAt(viewport()->mapFromGlobal(static_cast<QContextMenuEvent *>(event)->globalPos()));
            return true;
        }
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        if (QLineEdit *field = nameFieldOf(watched))
            return nameFieldPress(field, static_cast<QMouseEvent *>(event));
    if ((event->type() == QEvent::MouseMove || event->type() == QEvent::MouseButtonRelease) && m_pressedNameField
        && watched == m_pressedNameField)
        return nameFieldDrag(static_cast<QMouseEvent *>(event));
    if (event->type() == QEvent::KeyPress)
        if (auto *field = qobject_cast<QLineEdit *>(watched)) {
            // A name that ends its editing gives the keys back to the list, unless its handler
            // moved them elsewhere.
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Tab
                || key == Qt::Key_Backtab) {
                const QPointer<QLineEdit> ended(field);
                QTimer::singleShot(0, this, [this, ended] {
                    if (ended && ended->hasFocus())
                        takeFocus();
                });
            }
        }
    return QTreeView::eventFilter(watched, event);
}

// A name field takes the keys on a double click, or on a single click when the list has them and
// the row is already selected; any other click is the row's. A click with Ctrl, Shift or Meta
// chooses rows (adds the row, takes it out, or opens the menu) and never renames, even on a name
// that has the keys.
bool PaletteNSOutlineView::nameFieldPress(QLineEdit *field, QMouseEvent *event)
{
    m_pressedNameField = nullptr;
    const bool choosing = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::MetaModifier);
    if (field->hasFocus()) {
        if (!choosing)
            return false;
        takeFocus();
    }
    const QPoint position = viewport()->mapFromGlobal(event->globalPosition().toPoint());
    const QModelIndex index = indexAt(position);
    if (event->button() == Qt::LeftButton && !choosing) {
        const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
        const bool accepted = doubleClick
                              || (QApplication::focusWidget() == this && index.isValid()
                                  && selectionModel()->isRowSelected(index.row(), index.parent()));
        if (accepted) {
            field->setFocus(Qt::MouseFocusReason);
            field->selectAll();
            return true;
        }
    }
    QMouseEvent forwarded(event->type(), QPointF(position), event->globalPosition(), event->button(), event->buttons(),
                          event->modifiers());
    // The field keeps the mouse until the release: its moves and release are the list's too, so
    // that a press on a name can start dragging the row.
    m_pressedNameField = field;
    if (event->type() == QEvent::MouseButtonDblClick && !choosing)
        mouseDoubleClickEvent(&forwarded);
    else
        mousePressEvent(&forwarded);
    return true;
}

bool PaletteNSOutlineView::nameFieldDrag(QMouseEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        m_pressedNameField = nullptr;
    else if (!(event->buttons() & Qt::LeftButton))
        return false;
    QMouseEvent forwarded(event->type(), viewport()->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                          event->button(), event->buttons(), event->modifiers());
    if (event->type() == QEvent::MouseButtonRelease)
        mouseReleaseEvent(&forwarded);
    else
        mouseMoveEvent(&forwarded);
    return true;
}

void PaletteNSOutlineView::mousePressEvent(QMouseEvent *event) { handleClick(event, 1); }

void PaletteNSOutlineView::mouseDoubleClickEvent(QMouseEvent *event) { handleClick(event, 2); }

void PaletteNSOutlineView::handleClick(QMouseEvent *event, int clickCount)
{
    const QPoint position = event->position().toPoint();
    // A right click chooses no row: its menu acts on the row under the pointer alone when that
    // row lies outside the selection (the menu comes with the context menu event).
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    // The menu key of a click (Control on a Mac keyboard, Meta here); Ctrl-click adds to the selection.
    if (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::MetaModifier) && showMenuAt(position))
        return;
    QWidget *before = QApplication::focusWidget();
    if (before && before != this && isAncestorOf(before)) {
        // A row's name is being edited: a click elsewhere in the list ends it.
        if (clickCount < 2)
            takeFocus();
    }
    const QModelIndex index = indexAt(position);
    const bool selected = index.isValid() && selectionModel()->isRowSelected(index.row(), index.parent());
    if (before == this) {
        if (selected && m_coordinator)
            m_coordinator->didClickSelectedRow(*this, index, false);
    } else if (selected) {
        takeFocus();
        if (m_coordinator)
            m_coordinator->didClickSelectedRow(*this, index, true);
    } else if (clickCount >= 2) {
        takeFocus();
    }
    if ((event->modifiers().testFlag(Qt::AltModifier) || clickCount >= 2) && index.isValid()
        && event->button() == Qt::LeftButton) {
        takeFocus();
        selectAloneAndEditLater(index, false);
    }
    // The press selects; a double click is only a second press here.
    if (clickCount >= 2) {
        QMouseEvent press(QEvent::MouseButtonPress, event->position(), event->globalPosition(), event->button(),
                          event->buttons(), event->modifiers());
        QTreeView::mousePressEvent(&press);
        return;
    }
    QTreeView::mousePressEvent(event);
}

bool PaletteNSOutlineView::showMenuAt(const QPoint &position)
{
    if (!m_coordinator)
        return false;
    QMenu menu(this);
    buildContextMenu(menu, indexAt(position));
    const bool shown = !menu.isEmpty();
    if (shown) {
        viewport()->update();
        menu.exec(viewport()->mapToGlobal(position));
    }
    m_clickedIndex = QPersistentModelIndex();
    viewport()->update();
    return shown;
}

void PaletteNSOutlineView::buildContextMenu(QMenu &menu, const QModelIndex &clicked)
{
    m_clickedIndex = clicked;
    if (m_coordinator)
        m_coordinator->menuNeedsUpdate(menu, clicked);
}

void PaletteNSOutlineView::contextMenuEvent(QContextMenuEvent *event)
{
    const QPoint position = viewport()->mapFromGlobal(event->globalPos());
    if (showMenuAt(position))
        event->accept();
    else
        event->ignore();
}

bool PaletteNSOutlineView::beginEditing(QWidget *rowView)
{
    if (!rowView)
        return false;
    if (m_coordinator) {
        QModelIndex index;
        for (QModelIndex each = indexAt(QPoint(0, 0)); each.isValid(); each = indexBelow(each))
            if (indexWidget(each.siblingAtColumn(0)) == rowView) {
                index = each;
                break;
            }
        if (!index.isValid())
            return false;
        if (!m_coordinator->shouldEdit(*this, index))
            return false;
    }
    return beginEditingDescendant(rowView);
}

bool PaletteNSOutlineView::beginEditingDescendant(QWidget *view)
{
    for (QObject *child : view->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (!widget || widget->isWindow())
            continue;
        if (auto *field = qobject_cast<QLineEdit *>(widget)) {
            if (field->isReadOnly() || !field->isEnabled())
                continue;
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
            return true;
        }
        if (beginEditingDescendant(widget))
            return true;
    }
    return false;
}

void PaletteNSOutlineView::delayedEdit(const QModelIndex &index, bool takingFocus)
{
    if (takingFocus)
        takeFocus();
    selectAloneAndEditLater(index, true);
}

void PaletteNSOutlineView::selectAloneAndEditLater(const QModelIndex &index, bool scrolling)
{
    const QPersistentModelIndex row(index);
    QTimer::singleShot(0, this, [this, row, scrolling] {
        if (!row.isValid() || !selectionModel())
            return;
        m_selectingToEdit = true;
        selectionModel()->select(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_selectingToEdit = false;
        selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
        if (scrolling) {
            scrollTo(row);
            installVisibleRowViews();
        }
        if (QWidget *view = rowView(row))
            beginEditing(view);
    });
}

void PaletteNSOutlineView::delayedEdit(VTOutlineNode *node)
{
    if (m_coordinator)
        delayedEdit(m_coordinator->indexOfItem(node), false);
}

void PaletteNSOutlineView::delayedEdit(VTModel *canvas)
{
    if (m_coordinator)
        delayedEdit(m_coordinator->indexOfItem(canvas), true);
}

void PaletteNSOutlineView::delayedEdit(VTLayer *layer)
{
    if (m_coordinator)
        delayedEdit(m_coordinator->indexOfItem(layer), true);
}

bool PaletteNSOutlineView::event(QEvent *event)
{
    // Tab and Shift-Tab are the outline's keys here, not moves of the keyboard focus.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
        if (key->matches(QKeySequence::Paste) && m_coordinator && m_coordinator->takesPasteKey() && state() != EditingState) {
            m_coordinator->pasteFromKey();
            return true;
        }
    }
    // The layers list answers Delete and Paste itself rather than the window's Edit menu.
    if (event->type() == QEvent::ShortcutOverride && m_coordinator && kind() == Kind::Layers && state() != EditingState) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace
            || (key->matches(QKeySequence::Paste) && m_coordinator->takesPasteKey())) {
            event->accept();
            return true;
        }
    }
    return QTreeView::event(event);
}

QModelIndex PaletteNSOutlineView::firstSelectedRow() const
{
    if (!selectionModel())
        return QModelIndex();
    QModelIndex first;
    int firstRow = -1;
    for (const QModelIndex &index : selectionModel()->selectedRows()) {
        const int row = visualRect(index).isValid() ? visualRect(index).top() : -1;
        if (!first.isValid() || (row >= 0 && row < firstRow)) {
            first = index;
            firstRow = row;
        }
    }
    return first;
}

void PaletteNSOutlineView::keyPressEvent(QKeyEvent *event)
{
    const Kind listKind = kind();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        const QModelIndex first = firstSelectedRow();
        QWidget *view = rowView(first);
        if (!view) {
            QTreeView::keyPressEvent(event);
            return;
        }
        handleReturn(event, view);
        return;
    }
    case Qt::Key_Tab:
        if (listKind == Kind::Nodes) {
            for (const QModelIndex &index : m_coordinator->indentSelectedNodes())
                expand(index);
            event->accept();
            return;
        }
        break;
    case Qt::Key_Backtab:
        if (listKind == Kind::Nodes) {
            m_coordinator->outdentSelectedNodes();
            event->accept();
            return;
        }
        break;
    case Qt::Key_Escape:
        if (listKind == Kind::Nodes) {
            QWidget *view = rowView(firstSelectedRow());
            if (!view || beginEditing(view)) {
                event->accept();
                return;
            }
        }
        break;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        if (m_coordinator && listKind != Kind::Other)
            m_coordinator->deleteSelectionFromKey();
        event->accept();
        return;
    default:
        break;
    }
    QTreeView::keyPressEvent(event);
}

void PaletteNSOutlineView::handleReturn(QKeyEvent *event, QWidget *firstRowView)
{
    switch (kind()) {
    case Kind::Nodes:
        if (event->modifiers().testFlag(Qt::ShiftModifier)) {
            if (!m_coordinator->addNodeFromReturn(true))
                QTreeView::keyPressEvent(event);
        } else if (event->modifiers().testFlag(Qt::ControlModifier)) {
            if (!beginEditing(firstRowView))
                QTreeView::keyPressEvent(event);
        } else if (!m_coordinator->addNodeFromReturn(false)) {
            QTreeView::keyPressEvent(event);
        }
        return;
    case Kind::Layers:
    case Kind::Canvases:
        if (!beginEditing(firstRowView))
            QTreeView::keyPressEvent(event);
        return;
    case Kind::Other:
        QTreeView::keyPressEvent(event);
        return;
    }
}

void PaletteNSOutlineView::forwardOutlineCommand(OutlineCommand command, QObject *sender)
{
    if (kind() == Kind::Nodes)
        m_coordinator->performOutlineCommand(command, sender);
}

bool PaletteNSOutlineView::acceptsDraggedTypes(const QMimeData *data) const
{
    if (!data)
        return false;
    QStringList types = registeredDraggedTypes();
    if (model())
        types += model()->mimeTypes();
    for (const QString &type : types)
        if (data->hasFormat(type))
            return true;
    return false;
}

void PaletteNSOutlineView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!acceptsDraggedTypes(event->mimeData())) {
        event->ignore();
        return;
    }
    QTreeView::dragEnterEvent(event);
}

void PaletteNSOutlineView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!acceptsDraggedTypes(event->mimeData())) {
        event->ignore();
        return;
    }
    answerMoveForLayers(*event);
    QTreeView::dragMoveEvent(event);
    if (event->isAccepted())
        answerMoveForLayers(*event);
}

void PaletteNSOutlineView::dropEvent(QDropEvent *event)
{
    answerMoveForLayers(*event);
    QTreeView::dropEvent(event);
    if (event->isAccepted())
        answerMoveForLayers(*event);
}

void PaletteNSOutlineView::answerMoveForLayers(QDropEvent &event) const
{
    // The layers list answers a move whatever keys are held: whether a drop copies is the
    // receiving logic's choice (between canvases and documents), not the drag's.
    if (kind() == Kind::Layers && (event.possibleActions() & Qt::MoveAction))
        event.setDropAction(Qt::MoveAction);
}

// The drop's receiver moves or copies; the list never removes dragged rows itself, so a drop in
// another program can only copy.
// What a click or key would select is put to the coordinator first; the list announces only the
// selection it settles on.
void PaletteNSOutlineView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    proposeSelection([&] { QTreeView::setSelection(rect, command); });
}

void PaletteNSOutlineView::selectAll()
{
    proposeSelection([this] { QTreeView::selectAll(); });
}

void PaletteNSOutlineView::proposeSelection(const std::function<void()> &propose)
{
    QItemSelectionModel *rows = selectionModel();
    if (!m_coordinator || !rows) {
        propose();
        return;
    }
    const QItemSelection before = rows->selection();
    const QModelIndexList selectedBefore = rows->selectedRows();
    {
        const QSignalBlocker quiet(rows);
        propose();
    }
    const QItemSelection proposal = rows->selection();
    const QModelIndexList proposed = rows->selectedRows();
    const QModelIndexList chosen = m_coordinator->selectionIndexesForProposedSelection(proposed, selectedBefore);
    const QSet<QModelIndex> proposedSet(proposed.begin(), proposed.end());
    const QSet<QModelIndex> chosenSet(chosen.begin(), chosen.end());
    if (chosenSet == proposedSet) {
        QItemSelection added = proposal;
        added.merge(before, QItemSelectionModel::Deselect);
        QItemSelection removed = before;
        removed.merge(proposal, QItemSelectionModel::Deselect);
        if (!added.isEmpty() || !removed.isEmpty())
            emit rows->selectionChanged(added, removed);
        return;
    }
    {
        const QSignalBlocker quiet(rows);
        rows->select(before, QItemSelectionModel::ClearAndSelect);
    }
    QItemSelection kept;
    for (const QModelIndex &index : chosen)
        kept.select(index, index);
    rows->select(kept, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void PaletteNSOutlineView::startDrag(Qt::DropActions supportedActions)
{
    if (!model() || !selectionModel())
        return;
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [this](const QModelIndex &a, const QModelIndex &b) { return visualRect(a).top() < visualRect(b).top(); });
    if (rows.isEmpty())
        return;
    QMimeData *data = model()->mimeData(rows);
    if (!data)
        return;
    // The drag takes the mouse up: no release comes to a name field it started from.
    m_pressedNameField = nullptr;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    if (QWidget *view = rowView(rows.front()))
        drag->setPixmap(view->grab());
    drag->exec(supportedActions, Qt::MoveAction);
}

void PaletteNSOutlineView::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QTreeView::drawRow(painter, option, index);
    if (m_coordinator) {
        painter->save();
        m_coordinator->drawRowDecoration(*painter, option.rect, index,
                                         selectionModel() && selectionModel()->isRowSelected(index.row(), index.parent()));
        painter->restore();
    }
    // A right-clicked row is ringed while its menu is open.
    if (m_clickedIndex.isValid() && index.siblingAtColumn(0) == QModelIndex(m_clickedIndex).siblingAtColumn(0)) {
        painter->save();
        painter->setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter->drawRoundedRect(QRectF(option.rect).adjusted(1, 1, -1, -1), 4, 4);
        painter->restore();
    }
    if (kind() == Kind::Canvases) {
        painter->save();
        painter->setPen(palette().color(QPalette::Mid));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
}

void PaletteNSOutlineView::drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const
{
    if (m_coordinator && m_coordinator->selfManagesExpansion(*const_cast<PaletteNSOutlineView *>(this), index))
        return;
    QTreeView::drawBranches(painter, rect, index);
}

void PaletteNSOutlineView::saveExpansion(const QModelIndex &index, bool expanded)
{
    if (m_restoring || !m_coordinator || m_coordinator->autosaveName().isEmpty())
        return;
    const QString identifier = m_coordinator->persistentIdentifier(index);
    if (identifier.isEmpty())
        return;
    VFPreference *preference = VFPreference::preferenceForKey(expandedItemsKey(m_coordinator->autosaveName()));
    QStringList items = preference->objectValue().toStringList();
    const bool listed = items.contains(identifier);
    if (expanded == listed)
        return;
    if (expanded)
        items.append(identifier);
    else
        items.removeAll(identifier);
    preference->setObjectValue(items);
}

void PaletteNSOutlineView::restoreExpandedItems()
{
    if (!m_coordinator || !model() || m_coordinator->autosaveName().isEmpty())
        return;
    const QStringList items =
        VFPreference::preferenceForKey(expandedItemsKey(m_coordinator->autosaveName()))->objectValue().toStringList();
    if (items.isEmpty())
        return;
    QSet<QString> unmet(items.begin(), items.end());
    m_restoring = true;
    restoreExpandedChildren(QModelIndex(), unmet);
    m_restoring = false;
}

void PaletteNSOutlineView::restoreExpandedChildren(const QModelIndex &parent, QSet<QString> &unmet)
{
    // Once every row kept expanded is met the rest are not read: an expanded section of thousands
    // of rows was otherwise read row by row at each reload, to find none of them kept expanded.
    const int rows = model()->rowCount(parent);
    for (int row = 0; row < rows && !unmet.isEmpty(); ++row) {
        const QModelIndex index = model()->index(row, 0, parent);
        if (!model()->hasChildren(index))
            continue;
        const QString identifier = m_coordinator->persistentIdentifier(index);
        if (identifier.isEmpty() || !unmet.remove(identifier))
            continue;
        if (!isExpanded(index))
            expand(index);
        restoreExpandedChildren(index, unmet);
    }
}
