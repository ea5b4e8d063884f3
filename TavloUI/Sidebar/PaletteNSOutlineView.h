#pragma once
// The tree view of every sidebar list. It normally refuses the keyboard: a single click on a row
// changes the selection and leaves the keys with the canvas; a click on a selected row, a double
// click or an Alt-click takes them. Return renames the selected row (the outline tab makes a
// node instead), Delete asks the coordinator to delete, and Alt-click or double click starts
// renaming the clicked row. The rows' views come from the coordinator and are made as rows come
// into sight; the expanded rows are kept in the preferences under the coordinator's name.

#include <TavloUI/Sidebar/PaletteOutlineViewCoordinator.h>
#include <TavloUI/TavloUIExport.h>

#include <QtCore/QPersistentModelIndex>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtWidgets/QTreeView>

#include <functional>

class QLineEdit;
class QMenu;
class VTLayer;
class VTModel;
class VTOutlineNode;

class TAVLOUI_EXPORT PaletteNSOutlineView : public QTreeView
{
    Q_OBJECT

public:
    static inline const QString SelectAndEditNodesNotification =
        QStringLiteral("com.vantaworks.vantatavlo.PaletteNSOutlineView.SelectAndEditNodes");
    static inline const QString SelectAndEditNodesKey = QStringLiteral("Nodes");
    static inline const QString SelectAndEditCanvasNotification =
        QStringLiteral("com.vantaworks.vantatavlo.PaletteNSOutlineView.SelectAndEditCanvas");
    static inline const QString SelectAndEditCanvasKey = QStringLiteral("Canvas");
    static inline const QString SelectAndEditLayerNotification =
        QStringLiteral("com.vantaworks.vantatavlo.PaletteNSOutlineView.SelectAndEditLayer");
    static inline const QString SelectAndEditLayerKey = QStringLiteral("Layer");
    static inline const QString OutlineViewBecomeFirstResponder =
        QStringLiteral("com.vantaworks.vantatavlo.PaletteNSOutlineView.OutlineViewBecomeFirstResponder");
    static inline const QString OutlineViewBecomeFirstResponderViewModelKey = QStringLiteral("ViewModel");

    /// The preference key of the expanded rows of the list named `autosaveName`.
    static QString expandedItemsKey(const QString &autosaveName);

    explicit PaletteNSOutlineView(QWidget *parent = nullptr);
    ~PaletteNSOutlineView() override;

    /// Shows the coordinator's tree (the coordinator outlives the view or clears it first).
    void setCoordinator(PaletteOutlineViewCoordinatorProtocol *coordinator);
    PaletteOutlineViewCoordinatorProtocol *coordinator() const { return m_coordinator; }

    /// Whether the outline takes the keyboard now (false until a click or key gives it).
    bool okayToAcceptFirstResponder() const { return m_okayToAcceptFirstResponder; }
    /// Takes the keyboard (and activates a palette window).
    void takeFocus();

    /// The view of a row, when it was made (never made by this call).
    QWidget *rowView(const QModelIndex &index) const;
    /// Makes the views of the rows in sight that have none yet.
    void installVisibleRowViews();
    /// The row the context menu opened for, while it is built and shown.
    QModelIndex clickedIndex() const { return m_clickedIndex; }
    /// Has the coordinator fill `menu` for a click on `clicked` (invalid: the empty area); the
    /// clicked row stays until the menu that showed it closes.
    void buildContextMenu(QMenu &menu, const QModelIndex &clicked);

    /// Starts renaming the row: the coordinator may refuse; answers whether a name field took the keys.
    bool beginEditing(QWidget *rowView);
    /// The first editable name field of `view`, depth first (non-editable fields are not searched).
    static bool beginEditingDescendant(QWidget *view);
    /// Selects the row of `index` alone, scrolls to it and starts renaming it, on the next turn.
    void delayedEdit(const QModelIndex &index, bool takingFocus = true);
    void delayedEdit(VTOutlineNode *node);
    void delayedEdit(VTModel *canvas);
    void delayedEdit(VTLayer *layer);
    /// Whether the rows are being selected for a delayed edit: the selection is the editing's
    /// (of a new item's name), not the user's choice of rows.
    bool isSelectingToEdit() const { return m_selectingToEdit; }

    /// Expands the rows the preferences list as expanded (after the tree changed).
    void restoreExpandedItems();

public slots:
    void selectAll() override;
    void addChild(QObject *sender = nullptr) { forwardOutlineCommand(OutlineCommand::AddChild, sender); }
    void addSibling(QObject *sender = nullptr) { forwardOutlineCommand(OutlineCommand::AddSibling, sender); }
    void addParent(QObject *sender = nullptr) { forwardOutlineCommand(OutlineCommand::AddParent, sender); }
    void addSpouse(QObject *sender = nullptr) { forwardOutlineCommand(OutlineCommand::AddSpouse, sender); }
    void addAunt(QObject *sender = nullptr) { forwardOutlineCommand(OutlineCommand::AddAunt, sender); }
    void indentItem(QObject *sender = nullptr) { forwardOutlineCommand(OutlineCommand::Indent, sender); }
    void outdentItem(QObject *sender = nullptr) { forwardOutlineCommand(OutlineCommand::Outdent, sender); }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void drawBranches(QPainter *painter, const QRect &rect, const QModelIndex &index) const override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent *event) override;
    void updateGeometries() override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    /// The texts of a selected row take the selection's text colour; others, the list's.
    void inkRowView(const QModelIndex &index);
    void handleClick(QMouseEvent *event, int clickCount);
    /// Runs `propose` (a change of the selection by a click or key) and selects the rows the
    /// coordinator keeps of it.
    void proposeSelection(const std::function<void()> &propose);
    /// On the next turn: selects the row alone (scrolled into sight) and starts renaming it.
    void selectAloneAndEditLater(const QModelIndex &index, bool scrolling);
    bool showMenuAt(const QPoint &position);
    bool acceptsDraggedTypes(const QMimeData *data) const;
    void handleReturn(QKeyEvent *event, QWidget *firstRowView);
    void forwardOutlineCommand(OutlineCommand command, QObject *sender);
    void watchNameFields(QWidget *rowView);
    bool nameFieldPress(QLineEdit *field, QMouseEvent *event);
    /// A move or release of the name field whose press went to the list, passed on to the list.
    bool nameFieldDrag(QMouseEvent *event);
    void scheduleRowViews();
    void scheduleRefreshSelection();
    /// Refreshes the selection when a refresh was scheduled and has not run yet.
    void refreshScheduledSelection();
    void saveExpansion(const QModelIndex &index, bool expanded);
    void restoreExpandedChildren(const QModelIndex &parent, QSet<QString> &unmet);
    using Kind = PaletteOutlineViewCoordinatorProtocol::Kind;
    QModelIndex firstSelectedRow() const;
    Kind kind() const;
    /// A drop on the layers list is answered as a move when the drag allows one.
    void answerMoveForLayers(QDropEvent &event) const;

    PaletteOutlineViewCoordinatorProtocol *m_coordinator = nullptr;
    bool m_okayToAcceptFirstResponder = false;
    bool m_rowViewsScheduled = false;
    bool m_refreshScheduled = false;
    bool m_installing = false;
    /// Counts the changes of the tree's rows, which a layout must follow.
    quint64 m_rowChanges = 0;
    bool m_restoring = false;
    bool m_selectingToEdit = false;
    QPersistentModelIndex m_clickedIndex;
    QPointer<QLineEdit> m_pressedNameField;
    QList<QMetaObject::Connection> m_modelConnections;
};
