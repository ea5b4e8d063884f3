#pragma once
// The tree behind the sidebar's layers list: the current canvas's layers (its own and the
// clones of shared layers, in the canvas's order), the graphics of each layer and the members
// of each group; on the canvas of reference objects, the graphics being edited. The tree is
// read afresh from the model after every change of the canvas. Rows drag out as layer or
// graphics payloads and take drops through LayersSidebarLogicProvider; each row's view is a
// layer or graphic row of the sidebar (name field, toggles). The expansion of the rows is kept
// per canvas.
//
// The list and the canvas share one selection: rows chosen in the list select their graphics
// on the canvas (or make a chosen layer the active one), and the canvas's selection selects
// its rows. Rows chosen together are of one kind, and graphics only from one group or only from
// the top of their layers. A collapsed layer or group that hides selected graphics is framed;
// opening it selects their rows. Main thread only.

#include <TavloUI/Sidebar/LayersSidebarLogicProvider.h>
#include <TavloUI/Sidebar/PaletteOutlineViewCoordinator.h>
#include <TavloUI/Sidebar/PaletteTableRowView.h>
#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTLayer.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QAbstractItemModel>
#include <QtCore/QItemSelection>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class CanvasIcon;
class LayersContextMenus;
class LayersSidebarCommands;
class TavloViewModel;
class VFPreference;
class VTModel;
struct Notification;

class TAVLOUI_EXPORT PaletteOutlineViewCoordinator : public QAbstractItemModel,
                                                     public PaletteOutlineViewCoordinatorProtocol
{
    Q_OBJECT

public:
    static constexpr int NameColumn = 0;
    /// Posted by the window (sender: its view model) to have the list show and select the
    /// canvas's selection; the user info may name the graphic asked about under RevealTargetGraphicKey.
    static inline const QString RevealGraphicsNotification = QStringLiteral("RevealGraphicsNotification");
    static inline const QString RevealTargetGraphicKey = QStringLiteral("targetGraphic");

    PaletteOutlineViewCoordinator(TavloViewModel *viewModel, std::function<void(bool)> layerSelection = {},
                                  QObject *parent = nullptr);
    ~PaletteOutlineViewCoordinator() override;

    TavloViewModel *viewModel() const override { return m_viewModel; }
    LayersSidebarLogicProvider &logicProvider() { return m_logic; }
    /// The canvas whose layers are shown.
    VTModel *canvas() const;

    /// The layer or graphic of a row (one of them is null).
    VTLayerPtr layerAt(const QModelIndex &index) const;
    GraphicPtr graphicAt(const QModelIndex &index) const;
    QModelIndex indexOfLayer(const VTLayer *layer) const;
    QModelIndex indexOfGraphic(const Graphic *graphic) const;
    /// Where a drop on `parent` at `row` (-1: on the row itself) lands.
    SidebarDropTarget dropTarget(const QModelIndex &parent, int row, bool *below, Graphic **belowGraphic) const;

    /// The rows chosen in the list go to the canvas: the view model's selected layers, the
    /// panel's layer flag, the active layer when one layer is chosen, else the canvas selection.
    void selectionChanged(const QModelIndexList &selected);
    /// Opens the layers and groups that hold the canvas's selected graphics, scrolls to the first
    /// and selects their rows (`targetGraphic`, the graphic asked about, does not change that).
    void revealCanvasSelection(Graphic *targetGraphic = nullptr);
    /// What the outline draws behind a layer or group row; null for other rows.
    const PaletteTableRowView *tableRowView(const QModelIndex &index) const;
    /// Reads the tree again now.
    void reload();

    // The outline's coordinator
    Kind coordinatorKind() const override { return Kind::Layers; }
    QAbstractItemModel *outlineModel() const override { return const_cast<PaletteOutlineViewCoordinator *>(this); }
    /// Selects the rows of the canvas's selected graphics.
    void refreshSelection() override;
    /// "com.vantaworks.vantatavlo.palette.layers.<canvas ID>"; empty without a canvas.
    QString autosaveName() const override;
    QWidget *makeRowView(const QModelIndex &index, QWidget *parent) override;
    int rowHeight(const QModelIndex &index) const override;
    QString persistentIdentifier(const QModelIndex &index) const override;
    QModelIndex indexOfItem(const void *item) const override;
    /// The context menu: graphic, layer or canvas commands, by the clicked row.
    void menuNeedsUpdate(QMenu &menu, const QModelIndex &clicked) override;
    /// Deletes the selected unlocked layers (a layer of the canvas stays), else the editable
    /// selected graphics.
    void deleteSelectionFromKey() override;
    bool takesPasteKey() const override { return true; }
    /// Pastes the clipboard's layers or graphics onto the clicked or selected layer.
    void pasteFromKey() override;
    /// The list's commands and the rows they act on.
    LayersSidebarCommands &commands() const { return *m_commands; }
    void setOutlineView(PaletteNSOutlineView *view) override;
    void didClickSelectedRow(PaletteNSOutlineView &view, const QModelIndex &index, bool grabbingFocus) override;
    QModelIndexList selectionIndexesForProposedSelection(const QModelIndexList &proposed,
                                                         const QModelIndexList &selected) const override;
    void drawRowDecoration(QPainter &painter, const QRect &rect, const QModelIndex &index, bool selected) const override;

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

signals:
    /// After each reading of the tree (the panel puts the row controls in place).
    void reloaded();

private:
    struct Node;
    Node *nodeAt(const QModelIndex &index) const;
    QModelIndex indexOfNode(const Node *node) const;
    void build();
    void index(const Node &node);
    static QItemSelection contiguousRanges(QModelIndexList indexes);
    void scheduleReload();
    void refreshLayerRows();
    void observeCanvas();
    void observeMasterCanvases();
    bool isWritable() const;
    /// The layers of `rows` (in the list's order) become the window's selected layers.
    std::vector<VTLayerPtr> publishChosenLayers(const QModelIndexList &rows);
    void canvasSelectionChanged(const Notification &notification);
    void activeLayerChanged();
    void selectAndEditLayer(VTLayer *layer);
    void itemExpanded(const QModelIndex &index);
    void itemCollapsed(const QModelIndex &index);
    /// Sets the frames of collapsed rows that hide selected graphics (the rows in `selectedRows` aside).
    void updateHiddenSelectionMarks(const QModelIndexList &selectedRows);
    /// Whether the row is in sight in the outline (every row above it is expanded).
    bool isShown(const QModelIndex &index) const;
    /// The rows' order from the top of the list.
    bool isAbove(const QModelIndex &a, const QModelIndex &b) const;
    enum class SelectionKind { Graphic, Layer };
    std::optional<SelectionKind> selectionKind(const QModelIndex &index) const;
    bool canSelectTogether(const QModelIndex &reference, const QModelIndex &other) const;
    /// The graphics shown directly under a layer or group row.
    GraphicList childGraphics(const QModelIndex &index) const;

    TavloViewModel *m_viewModel;
    std::function<void(bool)> m_layerSelection;
    LayersSidebarLogicProvider m_logic;
    std::unique_ptr<Node> m_root;
    std::map<const VTLayer *, std::unique_ptr<CanvasIcon>> m_layerIcons;
    std::unordered_map<const void *, Node *> m_nodes; // the row of each layer and graphic
    std::unordered_map<const Node *, PaletteTableRowView> m_tableRowViews; // layer and group rows
    VFPreference *m_renameUponCreation;
    bool m_reloadPending = false;
    bool m_ignoreSelectionChange = false;
    QList<QMetaObject::Connection> m_outlineConnections;
    NotificationToken m_selectionToken;
    NotificationToken m_revealToken;
    std::vector<NotificationToken> m_masterTokens;
    NotificationToken m_currentModelToken;
    NotificationToken m_canvasToken;
    NotificationToken m_portfolioToken;
    NotificationToken m_focusToken;
    NotificationToken m_editToken;
    std::unique_ptr<LayersSidebarCommands> m_commands;
    std::unique_ptr<LayersContextMenus> m_menus;
};
