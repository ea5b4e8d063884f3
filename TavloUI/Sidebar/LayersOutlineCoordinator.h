#pragma once
// The tree behind the sidebar's layers list: the current canvas's layers (its own and the
// clones of shared layers, in the canvas's order), the graphics of each layer and the members
// of each group; on the canvas of reference objects, the graphics being edited. The tree is
// read afresh from the model after every change of the canvas. Rows drag out as layer or
// graphics payloads and take drops through LayersSidebarLogicProvider; each row's view is a
// layer or graphic row of the sidebar (name field, toggles). The expansion of the rows is kept
// per canvas. Main thread only.

#include <TavloUI/Sidebar/LayersSidebarLogicProvider.h>
#include <TavloUI/Sidebar/PaletteOutlineViewCoordinator.h>
#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTLayer.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QAbstractItemModel>
#include <QtCore/QItemSelection>

#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class CanvasIcon;
class LayersContextMenus;
class LayersSidebarCommands;
class TavloViewModel;
class VTModel;

class TAVLOUI_EXPORT PaletteOutlineViewCoordinator : public QAbstractItemModel,
                                                     public PaletteOutlineViewCoordinatorProtocol
{
    Q_OBJECT

public:
    static constexpr int NameColumn = 0;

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

    /// Tells the panel whether the selected rows hold a layer; a selected layer becomes the
    /// canvas's active layer.
    void selectionChanged(const QModelIndexList &selected);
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
    bool isWritable() const;

    TavloViewModel *m_viewModel;
    std::function<void(bool)> m_layerSelection;
    LayersSidebarLogicProvider m_logic;
    std::unique_ptr<Node> m_root;
    std::map<const VTLayer *, std::unique_ptr<CanvasIcon>> m_layerIcons;
    std::unordered_map<const void *, Node *> m_nodes; // the row of each layer and graphic
    bool m_reloadPending = false;
    bool m_ignoreSelectionChange = false;
    NotificationToken m_currentModelToken;
    NotificationToken m_canvasToken;
    NotificationToken m_portfolioToken;
    NotificationToken m_focusToken;
    NotificationToken m_editToken;
    std::unique_ptr<LayersSidebarCommands> m_commands;
    std::unique_ptr<LayersContextMenus> m_menus;
};
