#pragma once
// The layers palette: the current canvas's layers, their graphics and groups as a tree, and
// under it a bar with the active layer's opacity and the button that adds a layer. The bar
// follows the active layer; it is inert in read-only windows and while reference objects are
// edited, and its slider waits until a layer is chosen in the list.

#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>

class BottomToolbar;
class OpacitySlider;
class PaletteOutlineViewCoordinator;
class QToolButton;
class QTreeView;
class TavloViewModel;
struct PaletteEnvironment;

class TAVLOUI_EXPORT LayerView : public QWidget
{
    Q_OBJECT

public:
    explicit LayerView(TavloViewModel *viewModel, QWidget *parent = nullptr);
    ~LayerView() override;

    QTreeView *outline() const { return m_outline; }
    PaletteOutlineViewCoordinator *coordinator() const { return m_coordinator; }
    OpacitySlider *opacitySlider() const { return m_opacity; }
    QToolButton *addLayerButton() const { return m_addLayer; }
    BottomToolbar *toolbar() const { return m_toolbar; }
    bool layerSelection() const { return m_layerSelection; }

    /// Adds a layer above the active one, makes it active and starts editing its name.
    void addLayer();

    static void registerContent();

private:
    void rebuildToolbar();
    void placeRowControls();
    void updateToolbarState();

    TavloViewModel *m_viewModel;
    PaletteOutlineViewCoordinator *m_coordinator;
    QTreeView *m_outline;
    BottomToolbar *m_toolbar;
    OpacitySlider *m_opacity = nullptr;
    QToolButton *m_addLayer = nullptr;
    QWidget *m_opacityHolder;
    bool m_layerSelection = false;
    const void *m_toolbarLayer = nullptr;
    NotificationToken m_readOnlyToken;
    NotificationToken m_canvasToken;
    NotificationToken m_activeLayerToken;
};
