#pragma once
// The tree behind the sidebar's layers list: the current canvas's layers (its own and the
// clones of shared layers, in the canvas's order), the graphics of each layer and the members
// of each group; on the canvas of reference objects, the graphics being edited. The tree is
// read afresh from the model after every change of the canvas. Rows drag out as layer or
// graphics payloads and take drops through LayersSidebarLogicProvider; layer names are edited
// in place. Column 0 holds the active-layer mark, column 1 the name (the tree), column 2 a
// layer's toggles. Main thread only.

#include <TavloUI/Sidebar/LayersSidebarLogicProvider.h>
#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTLayer.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QAbstractItemModel>

#include <functional>
#include <memory>
#include <vector>

class TavloViewModel;
class VTModel;

class TAVLOUI_EXPORT PaletteOutlineViewCoordinator : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Column { MarkColumn = 0, NameColumn = 1, TogglesColumn = 2 };

    PaletteOutlineViewCoordinator(TavloViewModel *viewModel, std::function<void(bool)> layerSelection = {},
                                  QObject *parent = nullptr);
    ~PaletteOutlineViewCoordinator() override;

    TavloViewModel *viewModel() const { return m_viewModel; }
    LayersSidebarLogicProvider &logicProvider() { return m_logic; }
    /// The canvas whose layers are shown.
    VTModel *canvas() const;

    /// The layer or graphic of a row (one of them is null).
    VTLayerPtr layerAt(const QModelIndex &index) const;
    GraphicPtr graphicAt(const QModelIndex &index) const;
    QModelIndex indexOfLayer(const VTLayer *layer, int column = NameColumn) const;
    QModelIndex indexOfGraphic(const Graphic *graphic, int column = NameColumn) const;
    /// Where a drop on `parent` at `row` (-1: on the row itself) lands.
    SidebarDropTarget dropTarget(const QModelIndex &parent, int row, bool *below, Graphic **belowGraphic) const;

    /// Tells the panel whether the selected rows hold a layer; a selected layer becomes the
    /// canvas's active layer.
    void selectionChanged(const QModelIndexList &selected);
    /// Reads the tree again now.
    void reload();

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
    QModelIndex indexOfNode(const Node *node, int column) const;
    void build();
    void scheduleReload();
    void observeCanvas();
    bool isWritable() const;

    TavloViewModel *m_viewModel;
    std::function<void(bool)> m_layerSelection;
    LayersSidebarLogicProvider m_logic;
    std::unique_ptr<Node> m_root;
    bool m_reloadPending = false;
    NotificationToken m_currentModelToken;
    NotificationToken m_canvasToken;
    NotificationToken m_portfolioToken;
    NotificationToken m_focusToken;
};
