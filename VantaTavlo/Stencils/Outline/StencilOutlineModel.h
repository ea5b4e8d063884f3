#pragma once
// The tree of the stencil outline as the outline view reads it. The model keeps no rows of its
// own: the number of a row's children and the item of each are asked of its owner the first
// time the view asks, and kept (as an outline view keeps the items it was given) until the next
// reload, or until the rows under that row are read again. A long top level (the thousands of
// stencils a search may find) is listed a page at a time, the next once its owner asks
// (listMore(), as the last row listed comes into sight), so that no reading of the tree lays
// thousands of rows out at once. (Not through fetchMore(): a tree view fetches more at every
// layout, whatever is in sight.) Rows that cannot have children say so in their flags, so that
// the view never looks for them among its expanded rows.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "StencilViewRowData.h"

#include <QtCore/QAbstractItemModel>

#include <deque>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

/// An entry of the outline: a section (a source) or a row below one.
using StencilOutlineItem = std::variant<StencilDomain, StencilViewRowData>;

namespace StencilOutlineItems {
inline const StencilDomain *section(const StencilOutlineItem &item) { return std::get_if<StencilDomain>(&item); }
inline const StencilViewRowData *row(const StencilOutlineItem &item) { return std::get_if<StencilViewRowData>(&item); }
/// A section other than the search results, the symbols and the get-more entry.
VANTATAVLOAPP_EXPORT bool isPlainSection(const StencilOutlineItem &item);
/// The stored form of an item: the raw word of a section as a JSON string, a row's record.
VANTATAVLOAPP_EXPORT QByteArray persistentObject(const StencilOutlineItem &item);
} // namespace StencilOutlineItems

class VANTATAVLOAPP_EXPORT StencilOutlineModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    /// What the owner answers about the tree; `parent` null stands for the top level.
    struct Source
    {
        std::function<int(const StencilOutlineItem *parent)> numberOfChildren;
        std::function<StencilOutlineItem(const StencilOutlineItem *parent, int index)> child;
        std::function<bool(const StencilOutlineItem &item)> isExpandable;
        /// Whether a drop of `data` on `target` (null: the top level) would be taken.
        std::function<bool(const QMimeData *data, const StencilOutlineItem *target, bool onItem)> validateDrop;
        std::function<bool(const QMimeData *data, const StencilOutlineItem *target, bool onItem)> acceptDrop;
        /// The file or folder a dragged item stands for; empty when it cannot be dragged.
        std::function<QString(const StencilOutlineItem &item)> draggedPath;
    };

    /// How many top-level rows are listed at first and added by each listMore().
    static constexpr int TopLevelPageSize = 100;

    explicit StencilOutlineModel(Source source, QObject *parent = nullptr);

    /// The item of `index`; nothing for an invalid index.
    std::optional<StencilOutlineItem> item(const QModelIndex &index) const;
    /// The same without a copy: valid until the next reload; null for an invalid index.
    const StencilOutlineItem *itemAt(const QModelIndex &index) const;
    /// The row showing `item` among the rows handed out to the view (an item equal by value).
    QModelIndex indexOfItem(const StencilOutlineItem &item) const;

    /// Forgets every row and has the view read the tree again.
    void reload();
    /// Has the view read the children of `item` again.
    void reloadChildren(const StencilOutlineItem &item);
    /// Whether top-level rows are left to list, and lists another page of them.
    bool hasMoreToList() const;
    void listMore();

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent) override;

private:
    struct Node
    {
        quintptr parent = 0;
        int row = 0;
        StencilOutlineItem item;
        /// Worked out the first time they are asked for; none yet while empty.
        mutable std::optional<Qt::ItemFlags> flags;
    };
    /// The rows read under one row (or the top level).
    struct Children
    {
        int count = 0;
        /// The node of each row handed out (0: none yet).
        std::vector<quintptr> nodes;
    };
    const Node *node(const QModelIndex &index) const;
    /// The rows under `parent` (null: the top level), their number read on the first call.
    Children &children(quintptr parentId, const StencilOutlineItem *parent) const;

    Source m_source;
    /// How many of the top-level rows the view has been given.
    int m_topLevelListed = TopLevelPageSize;
    mutable std::deque<Node> m_nodes;
    /// By parent node (0: the top level). A layout of the tree, the expansion restored and the
    /// selection found each ask for every row's index and flags, thousands of them in a
    /// folder's section: the owner is asked once for each.
    mutable std::unordered_map<quintptr, Children> m_children;
};
