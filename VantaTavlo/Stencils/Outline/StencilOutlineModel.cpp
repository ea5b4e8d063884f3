/*
 * Serves the outline view a tree whose rows are read through the owner's callbacks when first
 * asked for, and then kept. Each row handed out becomes an entry of m_nodes, and its position plus
 * one is the internal id of its index; 0 stands for the top level. m_children holds, under the
 * same ids, the row count and the node of each row. index() fills both, and the other methods find
 * their entry again through node(). reload() drops everything, while reloadChildren() replaces the
 * rows under one row and leaves the old nodes in place, so that ids keep their meaning.
 */
#include "StencilOutlineModel.h"

#include "Stencils/Library/StencilGraphicSearch.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonValue>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>

#include <algorithm>

namespace StencilOutlineItems {

bool isPlainSection(const StencilOutlineItem &item)
{
    const StencilDomain *domain = section(item);
    return domain && *domain != StencilDomain::search && *domain != StencilDomain::referenceObjects
        && *domain != StencilDomain::getMore;
}

QByteArray persistentObject(const StencilOutlineItem &item)
{
    if (const StencilDomain *domain = section(item)) {
        // A single JSON string: the raw word between quotation marks.
        QByteArray json = QJsonDocument(QJsonArray {StencilDomains::rawValue(*domain)}).toJson(QJsonDocument::Compact);
        // QJsonDocument holds an array or an object, so the word is wrapped in an array and the
        // brackets are cut off again: ["abc"] is 7 bytes long, and mid(1, 5) leaves "abc" with its
        // quotation marks.
        return json.mid(1, json.size() - 2);
    }
    return std::get<StencilViewRowData>(item).toJson();
}

} // namespace StencilOutlineItems

StencilOutlineModel::StencilOutlineModel(Source source, QObject *parent) : QAbstractItemModel(parent), m_source(std::move(source))
{
}

const StencilOutlineModel::Node *StencilOutlineModel::node(const QModelIndex &index) const
{
    // Ids count from 1, so the largest valid id equals the size of m_nodes; an index of another
    // model or an id past the end gives null.
    if (!index.isValid() || index.model() != this || index.internalId() == 0 || index.internalId() > m_nodes.size())
        return nullptr;
    return &m_nodes[index.internalId() - 1];
}

std::optional<StencilOutlineItem> StencilOutlineModel::item(const QModelIndex &index) const
{
    const Node *entry = node(index);
    return entry ? std::optional(entry->item) : std::nullopt;
}

// The pointer survives rows being added, since a deque does not move its elements when it grows at
// the end.
const StencilOutlineItem *StencilOutlineModel::itemAt(const QModelIndex &index) const
{
    const Node *entry = node(index);
    return entry ? &entry->item : nullptr;
}

QModelIndex StencilOutlineModel::indexOfItem(const StencilOutlineItem &item) const
{
    // Only rows the view was given can be shown; the newest first (rows of an earlier reading
    // of their parent's children remain).
    for (size_t i = m_nodes.size(); i-- > 0;) {
        const Node &entry = m_nodes[i];
        if (entry.item != item)
            continue;
        const QModelIndex parent = entry.parent ? createIndex(m_nodes[entry.parent - 1].row, 0, entry.parent) : QModelIndex();
        const QModelIndex found = index(entry.row, 0, parent);
        // index() gives the node now listed at that row; if that is a newer one, this entry is
        // left over from an earlier reading and the search goes on.
        if (found.isValid() && found.internalId() == i + 1)
            return found;
    }
    return QModelIndex();
}

void StencilOutlineModel::reload()
{
    // Ids start again at 1 afterwards, so no index or item pointer may be kept across this call.
    beginResetModel();
    m_nodes.clear();
    m_children.clear();
    m_topLevelListed = TopLevelPageSize;
    endResetModel();
}

void StencilOutlineModel::reloadChildren(const StencilOutlineItem &item)
{
    const QModelIndex parent = indexOfItem(item);
    if (!parent.isValid())
        return;
    const int before = rowCount(parent);
    // The rows under `item` are read anew: none while the view takes the old ones away.
    if (before > 0) {
        beginRemoveRows(parent, 0, before - 1);
        // An empty entry, not an erased one: with none, rowCount() would ask the owner again and
        // report the new rows before they are announced.
        m_children[parent.internalId()] = Children();
        endRemoveRows();
    }
    const int after = m_source.numberOfChildren(&m_nodes[parent.internalId() - 1].item);
    m_children[parent.internalId()] = Children();
    if (after > 0) {
        // The count must still be 0 here and rise only before endInsertRows(). Going from 5 rows
        // to 3 removes 0 to 4, then inserts 0 to 2.
        beginInsertRows(parent, 0, after - 1);
        m_children[parent.internalId()].count = after;
        endInsertRows();
    }
}

StencilOutlineModel::Children &StencilOutlineModel::children(quintptr parentId, const StencilOutlineItem *parent) const
{
    // An entry with count 0 also counts as read, so the owner of an empty row is not asked again.
    const auto [found, added] = m_children.try_emplace(parentId);
    if (added)
        found->second.count = m_source.numberOfChildren(parent);
    return found->second;
}

QModelIndex StencilOutlineModel::index(int row, int column, const QModelIndex &parent) const
{
    if (row < 0 || column != 0)
        return QModelIndex();
    const Node *parentNode = parent.isValid() ? node(parent) : nullptr;
    if (parent.isValid() && !parentNode)
        return QModelIndex();
    const StencilOutlineItem *parentItem = parentNode ? &parentNode->item : nullptr;
    // At the top level this is the listed part, so a row beyond the current page gets no index
    // even if the owner has it.
    if (row >= (parentItem ? rowCount(parent) : rowCount()))
        return QModelIndex();
    const quintptr parentId = parentNode ? parent.internalId() : 0;
    std::vector<quintptr> &nodes = children(parentId, parentItem).nodes;
    if (size_t(row) >= nodes.size())
        nodes.resize(size_t(row) + 1, 0);
    if (nodes[size_t(row)] == 0) {
        m_nodes.push_back({parentId, row, m_source.child(parentItem, row), std::nullopt});
        // The size after the push is the new id: with 4 nodes before, the new one sits at position
        // 4 and gets id 5.
        nodes[size_t(row)] = m_nodes.size();
    }
    return createIndex(row, 0, nodes[size_t(row)]);
}

QModelIndex StencilOutlineModel::parent(const QModelIndex &child) const
{
    const Node *entry = node(child);
    if (!entry || entry->parent == 0)
        return QModelIndex();
    return createIndex(m_nodes[entry->parent - 1].row, 0, entry->parent);
}

int StencilOutlineModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    // Of 250 top-level rows the view sees 100 at first, then 200, then 250.
    if (!parent.isValid())
        return std::min(children(0, nullptr).count, m_topLevelListed);
    const Node *entry = node(parent);
    return entry ? children(parent.internalId(), &entry->item).count : 0;
}

bool StencilOutlineModel::hasMoreToList() const
{
    return children(0, nullptr).count > m_topLevelListed;
}

void StencilOutlineModel::listMore()
{
    if (!hasMoreToList())
        return;
    const int listed = rowCount();
    const int more = std::min(children(0, nullptr).count, listed + TopLevelPageSize);
    beginInsertRows(QModelIndex(), listed, more - 1);
    // Raised between begin and end, as rowCount() must give the old number until then. With 250
    // rows and 100 listed, more is 200 and rows 100 to 199 are announced.
    m_topLevelListed = more;
    endInsertRows();
}

int StencilOutlineModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool StencilOutlineModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return rowCount(parent) > 0;
    const Node *entry = node(parent);
    // Answered without counting the children, so an expandable row with nothing under it still
    // shows as expandable. Unlike the drag and drop callbacks, isExpandable is called untested and
    // must be set.
    return entry && m_source.isExpandable(entry->item);
}

QVariant StencilOutlineModel::data(const QModelIndex &index, int role) const
{
    const Node *entry = node(index);
    if (!entry || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return QVariant();
    if (const StencilDomain *domain = StencilOutlineItems::section(entry->item))
        return *domain == StencilDomain::search ? StencilGraphicSearch::ResultTitle : StencilDomains::title(*domain);
    const StencilViewRowData &row = std::get<StencilViewRowData>(entry->item);
    if (role == Qt::ToolTipRole)
        return row.url() ? QVariant(*row.url()) : QVariant();
    return row.name();
}

Qt::ItemFlags StencilOutlineModel::flags(const QModelIndex &index) const
{
    const Node *entry = node(index);
    // The empty area below the rows has no node; it takes drops for the top level.
    if (!entry)
        return Qt::ItemIsDropEnabled;
    if (!entry->flags) {
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
        if (m_source.draggedPath && !m_source.draggedPath(entry->item).isEmpty())
            flags |= Qt::ItemIsDragEnabled;
        if (!m_source.isExpandable(entry->item))
            flags |= Qt::ItemNeverHasChildren;
        entry->flags = flags;
    }
    return *entry->flags;
}

QStringList StencilOutlineModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData *StencilOutlineModel::mimeData(const QModelIndexList &indexes) const
{
    QList<QUrl> urls;
    for (const QModelIndex &index : indexes) {
        const Node *entry = node(index);
        const QString path = entry && m_source.draggedPath ? m_source.draggedPath(entry->item) : QString();
        // Two rows may stand for the same path, which is listed once.
        if (!path.isEmpty() && !urls.contains(QUrl::fromLocalFile(path)))
            urls << QUrl::fromLocalFile(path);
    }
    // Without data the view starts no drag.
    if (urls.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    data->setUrls(urls);
    return data;
}

Qt::DropActions StencilOutlineModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions StencilOutlineModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

bool StencilOutlineModel::canDropMimeData(const QMimeData *data, Qt::DropAction, int row, int, const QModelIndex &parent) const
{
    const Node *entry = node(parent);
    // Qt passes row -1 for a drop right on an item and a real row for one between rows, which is
    // what onItem tells the owner.
    return m_source.validateDrop && m_source.validateDrop(data, entry ? &entry->item : nullptr, row < 0);
}

bool StencilOutlineModel::dropMimeData(const QMimeData *data, Qt::DropAction, int row, int, const QModelIndex &parent)
{
    const Node *entry = node(parent);
    if (!m_source.acceptDrop)
        return false;
    // The item is copied: accepting may reload the tree.
    const std::optional<StencilOutlineItem> target = entry ? std::optional(entry->item) : std::nullopt;
    return m_source.acceptDrop(data, target ? &*target : nullptr, row < 0);
}
