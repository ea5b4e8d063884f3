#pragma once
// The tree of the sidebar's Outline tab: the current canvas's connected shapes as outline
// items (one row per shape, children under the shape their lines come from), kept in step with
// the canvas selection both ways, with the expanded rows kept per canvas. It also answers the
// list's context menu, its keys (Delete, Return, Tab, Shift-Tab) and its drags and drops; every
// change goes through the window's outlining logic and is one undo step.

#include <TavloUI/Sidebar/PaletteOutlineViewCoordinator.h>
#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/OutliningSidebarLogicProvider.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QAbstractItemModel>
#include <QtCore/QByteArray>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class TavloViewModel;

class TAVLOUI_EXPORT PaletteNodesOutlineViewCoordinator : public QAbstractItemModel,
                                                          public PaletteOutlineViewCoordinatorProtocol
{
    Q_OBJECT

public:
    using Relationship = OutliningSidebarLogicProvider::Relationship;

    /// The kept identity of an expanded row: its shape and the shape's canvas.
    struct PaletteOutlineViewNodeExpansionState
    {
        qint64 modelID = -1; ///< the canvas's unique ID; -1 without a canvas
        qint64 groupID = -1; ///< the shape's unique ID

        /// {"modelID":…,"groupID":…}
        QByteArray encoded() const;
        /// A missing or non-integer "modelID" reads as -1; without an integer "groupID", none.
        static std::optional<PaletteOutlineViewNodeExpansionState> decode(const QByteArray &data);
    };

    /// When true, Return in an item's text makes a sibling after it and starts editing it.
    static inline const QString CreateSiblingAfterEndEditingKey =
        QStringLiteral("NodesOutlineViewCreateSiblindAfterEndEditingPrference");
    static inline const QString AutosavePrefix = QStringLiteral("com.vantaworks.vantatavlo.palette.outline");
    /// The menu items' object names (their commands).
    static inline const QString AddChildAction = QStringLiteral("addChild:");
    static inline const QString AddSiblingAction = QStringLiteral("addSibling:");
    static inline const QString AddAuntAction = QStringLiteral("addAunt:");
    static inline const QString AddParentAction = QStringLiteral("addParent:");
    static inline const QString AddSpouseAction = QStringLiteral("addSpouse:");
    static inline const QString IndentAction = QStringLiteral("indent:");
    static inline const QString OutdentAction = QStringLiteral("outdent:");
    static inline const QString NewTopicAction = QStringLiteral("newTopic:");
    static inline const QString ToggleEndEditingAction = QStringLiteral("toggleEndEditingPreference:");

    explicit PaletteNodesOutlineViewCoordinator(TavloViewModel *viewModel, QObject *parent = nullptr);
    ~PaletteNodesOutlineViewCoordinator() override;

    // The outline view's questions ---------------------------------------------------------------
    Kind coordinatorKind() const override { return Kind::Nodes; }
    QAbstractItemModel *outlineModel() const override;
    TavloViewModel *viewModel() const override { return m_viewModel; }
    void setOutlineView(PaletteNSOutlineView *view) override;
    void refreshSelection() override;
    /// The autosave prefix and the current canvas's id; empty without a canvas.
    QString autosaveName() const override;
    QWidget *makeRowView(const QModelIndex &index, QWidget *parent) override;
    int rowHeight(const QModelIndex &index) const override;
    QString persistentIdentifier(const QModelIndex &index) const override;
    QModelIndex indexOfItem(const void *item) const override;
    void didClickSelectedRow(PaletteNSOutlineView &view, const QModelIndex &index, bool grabbingFocus) override;
    void menuNeedsUpdate(QMenu &menu, const QModelIndex &clicked) override;
    void deleteSelectionFromKey() override { deleteSelectedNodes(); }
    QModelIndexList indentSelectedNodes() override;
    void outdentSelectedNodes() override;
    bool addNodeFromReturn(bool underParent) override;
    void performOutlineCommand(OutlineCommand command, QObject *sender) override;

    // The item model ----------------------------------------------------------------------------
    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent) override;

    static VTOutlineNode *nodeAt(const QModelIndex &index);
    QModelIndex indexOfNode(const VTOutlineNode *node) const;

    // Commands ---------------------------------------------------------------------------------------
    /// The items of the selected rows, top to bottom.
    VTOutlineNodeList selectedNodes() const;
    /// What a command acts on: the row a context menu opened on when it is not selected, else the
    /// selected rows.
    VTOutlineNodeList targetNodes() const;
    /// Some target item stands below the top level.
    bool validAuntAction() const;
    /// Whether the command named `action` can run now; sets the check mark of the toggle.
    bool validate(QAction &action) const;
    /// New items in `relationship` to `nodes`, then the first one selected and edited.
    void add(Relationship relationship, const VTOutlineNodeList &nodes);
    /// A new item at the top of the tree, then selected and edited.
    void newTopic();
    /// Answers the items that became parents (to be expanded).
    VTOutlineNodeList indent(const VTOutlineNodeList &nodes);
    void outdent(const VTOutlineNodeList &nodes);
    /// Removes the selected rows' shapes from the canvas.
    void deleteSelectedNodes();
    void toggleEndEditingPreference();
    static bool addNewSiblingAfterEndingEditing();
    /// Pastes into the canvas as the outline pastes: outliner items as a diagram, else text as
    /// one item per line.
    void paste();
    /// Duplicates the canvas selection and selects the copies.
    void duplicate();

private:
    std::shared_ptr<VTOutlineTree> currentOutline() const;
    /// A drop onto `parent`'s row: under its item; elsewhere: the canvas's top level.
    OutlinePlace dropTarget(const QModelIndex &parent) const;
    OutliningSidebarLogicProvider *outlining() const;
    void observe();
    void reload();
    void applySelectionAfterReload();
    void outlineSelectionChanged();
    void itemExpanded(const QModelIndex &index);
    void itemCollapsed(const QModelIndex &index);
    void selectAndEdit(const VTOutlineNodeList &nodes);
    void newLineAfter(VTOutlineNode *node);
    void expandNodeAndAncestors(const VTOutlineNode *node);
    /// Runs `body` as one undo step named `name` on the current canvas.
    bool step(const QString &name, const std::function<void()> &body);
    bool editable() const;

    TavloViewModel *m_viewModel;
    std::weak_ptr<const bool> m_viewModelLifetime;
    mutable std::shared_ptr<VTOutlineTree> m_outline; // the tree the rows show
    mutable const VTModel *m_outlineCanvas = nullptr;
    bool m_ignoreSelectionChange = false;
    bool m_reselectQueued = false;
    std::vector<NotificationToken> m_tokens;
    std::vector<QMetaObject::Connection> m_viewConnections;
};
