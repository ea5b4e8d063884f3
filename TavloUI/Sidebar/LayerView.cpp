/*
 * Lays out the layers palette as a column of divider, outline and toolbar, and keeps the toolbar
 * in step with the model. Row selections go to the coordinator, which answers through a callback
 * whether a layer is chosen; that flag, the read-only state and the current model feed
 * updateToolbarState. A change of canvas or active layer goes through rebuildToolbar, which
 * replaces the opacity slider when the layer differs. Adding a layer is one command on the model,
 * followed by a notification that lets the list start the renaming.
 */
#include "LayerView.h"

#include "LayerRowControls.h"
#include "OpacitySlider.h"
#include "LayersOutlineCoordinator.h"

#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/PaletteFocusView.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/Sidebar/PaletteOutlineView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/CommandSupport.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>

#include <QtWidgets/QFrame>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

LayerView::LayerView(TavloViewModel *viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel),
      m_coordinator(new PaletteOutlineViewCoordinator(viewModel, [this](bool selected) {
          // Reaches updateToolbarState, which uses m_addLayer unchecked, so the callback must not
          // run before the button exists; the coordinator's constructor merely stores it.
          m_layerSelection = selected;
          updateToolbarState();
      }, this)),
      m_toolbar(new BottomToolbar), m_opacityHolder(new QWidget)
{
    setObjectName(QStringLiteral("layerView"));
    setMinimumHeight(150);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Plain);
    column->addWidget(divider);

    auto *host = new PaletteOutlineView(viewModel, *m_coordinator);
    m_outline = host->outlineView();
    m_outline->setObjectName(QStringLiteral("layersOutline"));
    column->addWidget(host, 1);
    // Qt gives a view a new selection model whenever a model is set on it, so this must come after
    // the host has set up the outline.
    connect(m_outline->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        m_coordinator->selectionChanged(m_outline->selectionModel()->selectedRows());
    });

    // The holder keeps the slider's place in the toolbar, so rebuildToolbar can swap sliders
    // through this layout without touching the other items.
    auto *opacityRow = new QHBoxLayout(m_opacityHolder);
    opacityRow->setContentsMargins(0, 0, 0, 0);
    auto *leftSpace = new QWidget;
    leftSpace->setFixedWidth(int(SpacingConstants::small));
    m_toolbar->addLeftItem(leftSpace);
    m_toolbar->addLeftItem(m_opacityHolder);
    m_addLayer = new QToolButton;
    m_addLayer->setObjectName(QStringLiteral("addLayerButton"));
    m_addLayer->setAutoRaise(true);
    m_addLayer->setIcon(InspectorRows::picture(QStringLiteral("Layer-Add")));
    m_addLayer->setToolTip(tr("Add a layer"));
    connect(m_addLayer, &QToolButton::clicked, this, &LayerView::addLayer);
    m_toolbar->addRightItem(m_addLayer);
    auto *rightSpace = new QWidget;
    rightSpace->setFixedWidth(int(SpacingConstants::small));
    m_toolbar->addRightItem(rightSpace);
    column->addWidget(m_toolbar);

    if (m_viewModel) {
        m_readOnlyToken = m_viewModel->observeReadOnly([this](bool) { updateToolbarState(); });
        m_canvasToken = m_viewModel->observeCurrentModel([this](VTModel *model) {
            // The old canvas's observation goes first, so none is left when the new model is null.
            m_activeLayerToken = {};
            if (model)
                m_activeLayerToken = NotificationCenter::defaultCenter().addObserver(
                    QString::fromLatin1(ModelNotifications::ActiveLayerDidChangeNotification), model,
                    [this](const Notification &) { rebuildToolbar(); });
            rebuildToolbar();
        });
        // Covers the canvas that is already current, without counting on the callback above having
        // run.
        if (VTModel *model = m_viewModel->currentModel())
            m_activeLayerToken = NotificationCenter::defaultCenter().addObserver(
                QString::fromLatin1(ModelNotifications::ActiveLayerDidChangeNotification), model,
                [this](const Notification &) { rebuildToolbar(); });
    }
    rebuildToolbar();
}

LayerView::~LayerView() = default;

void LayerView::rebuildToolbar()
{
    VTModel *model = m_viewModel ? m_viewModel->currentModel() : nullptr;
    VTLayer *active = model ? model->activeLayer() : nullptr;
    // The slider belongs to one layer: a new active layer gets a new slider.
    if (m_opacity && m_toolbarLayer == active) {
        updateToolbarState();
        return;
    }
    // Deleting a widget also takes it out of its layout; on the first call the pointer is null and
    // nothing happens. With no active layer a slider is still made, holding no layer.
    delete m_opacity;
    m_toolbarLayer = active;
    m_opacity = new OpacitySlider(active ? active->shared_from_this() : nullptr);
    m_opacityHolder->layout()->addWidget(m_opacity);
    updateToolbarState();
}

void LayerView::updateToolbarState()
{
    // A missing view model counts as inert, and testing it first guards the two calls after it.
    const bool inert = !m_viewModel || m_viewModel->readOnly() || m_viewModel->isEditingReferenceGraphics();
    m_toolbar->setEnabled(!inert);
    // Qt keeps a child disabled while its parent is, so this takes effect once the toolbar itself
    // is enabled.
    if (m_opacity)
        m_opacity->setEnabled(m_opacity->hasLayer() && m_layerSelection);
    m_addLayer->setEnabled(m_viewModel && m_viewModel->currentModel());
}

void LayerView::addLayer()
{
    VTModel *model = m_viewModel ? m_viewModel->currentModel() : nullptr;
    // The toolbar's state stands for the inert test here, so a direct call obeys the same limits
    // as a click.
    if (!model || !m_toolbar->isEnabled())
        return;
    VTLayer *layer = nullptr;
    // One step: the new layer, made the active one.
    CommandSupport::runCommand(*model, tr("New Layer"), [&] {
        layer = model->newLayer();
        // Skipped when newLayer has already made the layer active.
        if (layer && model->activeLayer() != layer)
            model->setActiveLayer(layer);
    });
    if (!layer)
        return;
    // The list selects the new layer and starts editing its name.
    NotificationCenter::defaultCenter().post(PaletteNSOutlineView::SelectAndEditLayerNotification, m_viewModel,
                                             {{PaletteNSOutlineView::SelectAndEditLayerKey, QVariant::fromValue(layer)}});
}

void LayerView::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::layers, [](const Palette &, const PaletteEnvironment &environment) {
        // Another kind of view model, or none, casts to null, which the constructor and the
        // toolbar methods test for.
        return static_cast<QWidget *>(new LayerView(dynamic_cast<TavloViewModel *>(environment.viewModel)));
    });
}
