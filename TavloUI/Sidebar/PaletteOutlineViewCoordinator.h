#pragma once
// What every sidebar tree's coordinator gives its outline view: the item model, the rows' views
// and heights, the context menu, the answers on renaming and expansion, and the commands the
// outline's keys run. One coordinator per list (canvases, layers, outline nodes, stencils).

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QModelIndex>
#include <QtCore/QPointer>
#include <QtCore/QString>

class PaletteNSOutlineView;
class QAbstractItemModel;
class QMenu;
class QPainter;
class QRect;
class QObject;
class QWidget;
class TavloViewModel;

/// The outline tab's commands that the outline forwards to its nodes coordinator.
enum class OutlineCommand { AddChild, AddSibling, AddParent, AddSpouse, AddAunt, Indent, Outdent };

class TAVLOUI_EXPORT PaletteOutlineViewCoordinatorProtocol
{
public:
    /// Which list a coordinator drives; the outline's keys differ by list.
    enum class Kind { Canvases, Layers, Nodes, Other };

    virtual ~PaletteOutlineViewCoordinatorProtocol();

    virtual Kind coordinatorKind() const { return Kind::Other; }
    /// The tree the outline shows; it lives as long as the coordinator.
    virtual QAbstractItemModel *outlineModel() const = 0;
    /// Selects the rows of what the window has selected (called after every update of the tree).
    virtual void refreshSelection() = 0;
    /// The name under which the expanded rows are kept; empty: not kept.
    virtual QString autosaveName() const = 0;
    /// The window's view model, or null.
    virtual TavloViewModel *viewModel() const { return nullptr; }

    PaletteNSOutlineView *outlineView() const { return m_outlineView.data(); }
    virtual void setOutlineView(PaletteNSOutlineView *view);

    /// The view of a row (its name field, controls...); null: the row shows the model's text.
    virtual QWidget *makeRowView(const QModelIndex &index, QWidget *parent);
    /// The height of a row; -1: the row view's, or the text's.
    virtual int rowHeight(const QModelIndex &index) const;
    /// The identity a row's expansion is kept under; empty: the row's is not kept.
    virtual QString persistentIdentifier(const QModelIndex &index) const;
    /// The row of a canvas, layer or outline node shown (compared by address); invalid when none.
    virtual QModelIndex indexOfItem(const void *item) const;

    virtual bool shouldEdit(PaletteNSOutlineView &view, const QModelIndex &index);
    /// True when the row draws its own disclosure control (the outline draws none).
    virtual bool selfManagesExpansion(PaletteNSOutlineView &view, const QModelIndex &index);
    virtual void didClickSelectedRow(PaletteNSOutlineView &view, const QModelIndex &index, bool grabbingFocus);
    /// The rows a click or key selects when it proposes `proposed` while `selected` are selected
    /// (the coordinator may keep rows that belong together); the proposal by default.
    virtual QModelIndexList selectionIndexesForProposedSelection(const QModelIndexList &proposed,
                                                                 const QModelIndexList &selected) const;
    /// Draws over a row after its background and selection (frames, marks).
    virtual void drawRowDecoration(QPainter &painter, const QRect &rect, const QModelIndex &index, bool selected) const;
    /// Fills the outline's context menu as it opens (`clicked` is the row under the pointer, or invalid).
    virtual void menuNeedsUpdate(QMenu &menu, const QModelIndex &clicked);

    /// The Delete key: the layers list's deleteSelection(), the canvas list's deleteSelectedCanvases(),
    /// the outline tab's deleteSelectedNodes().
    virtual void deleteSelectionFromKey() {}
    /// Whether the list takes the Paste key itself (before the window's Paste), and its paste.
    virtual bool takesPasteKey() const { return false; }
    virtual void pasteFromKey() {}

    // The outline tab's keys and commands (nodes coordinator only).
    /// Tab: indents the selected nodes; answers the rows to expand.
    virtual QModelIndexList indentSelectedNodes() { return {}; }
    /// Shift-Tab: outdents the selected nodes.
    virtual void outdentSelectedNodes() {}
    /// Return (a sibling) or Shift-Return (a child of the parent): makes a node and starts its
    /// renaming; false when nothing could be made and the key goes on.
    virtual bool addNodeFromReturn(bool underParent) { Q_UNUSED(underParent); return false; }
    virtual void performOutlineCommand(OutlineCommand command, QObject *sender) { Q_UNUSED(command); Q_UNUSED(sender); }

private:
    QPointer<PaletteNSOutlineView> m_outlineView;
};
