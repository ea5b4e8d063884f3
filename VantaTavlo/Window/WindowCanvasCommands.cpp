#include "WindowCanvasCommands.h"

#include "TavloWindowController.h"
#include "VTWindow.h"
#include "WindowCommandIds.h"

#include "Documents/VTAbstractDocument.h"
#include "Shell/CommandIds.h"
#include "Tools/EditingTools.h"
#include "Shell/CommandRouter.h"

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Model/CommandSupport.h>
#include <TavloShapes/Model/SharedLayerCommands.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/UndoStrings.h>

#include <TavloUI/CanvasPalette/CanvasListView.h>
#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/Pasteboard/PasteboardMimeData.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/Sidebar/PresentationModeSidebarLogicProvider.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <algorithm>
#include <functional>

namespace {

/// The property that marks the items a list builder made, so the next build replaces them.
const char *const ListItemProperty = "windowCanvasListItem";

void removeListItems(QMenu &menu)
{
    const QList<QAction *> actions = menu.actions();
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        if ((*it)->property(ListItemProperty).toBool()) {
            menu.removeAction(*it);
            (*it)->deleteLater();
        }
    }
}

void endWithSeparator(QMenu &menu)
{
    if (!menu.actions().isEmpty() && !menu.actions().constLast()->isSeparator()) {
        QAction *separator = menu.addSeparator();
        separator->setProperty(ListItemProperty, true);
    }
}

QAction *addListItem(QMenu &menu, CommandRouter &router, const QString &title, const QString &command, int index,
                     bool checked)
{
    QAction *item = menu.addAction(title);
    item->setProperty(ListItemProperty, true);
    item->setData(index);
    item->setCheckable(true);
    item->setChecked(checked);
    router.bindAction(item, command);
    return item;
}

} // namespace

WindowCanvasCommands::WindowCanvasCommands(TavloWindowController &controller) : m_controller(controller)
{
    installCommands();
}

VTModel *WindowCanvasCommands::canvas() const
{
    return m_controller.currentModel();
}

bool WindowCanvasCommands::editable() const
{
    const VTAbstractDocument *document = m_controller.tavloDocument();
    return canvas() && document && !document->readOnly();
}

std::vector<VTLayer *> WindowCanvasCommands::targetLayers() const
{
    // The selected layers, else the canvas's active layer. A selected layer that is no longer
    // on the canvas shown (deleted, undone, or another canvas's) is no target.
    VTModel *model = canvas();
    if (const std::shared_ptr<TavloViewModel> viewModel = m_controller.viewModel(); viewModel && model) {
        const std::vector<VTLayerPtr> shown = model->combinedLayers();
        std::vector<VTLayer *> selected;
        for (const VTLayerPtr &layer : viewModel->selectedLayers.get())
            if (layer && std::find(shown.begin(), shown.end(), layer) != shown.end())
                selected.push_back(layer.get());
        if (!selected.empty())
            return selected;
    }
    VTLayer *active = model ? model->activeLayer() : nullptr;
    return active ? std::vector<VTLayer *> {active} : std::vector<VTLayer *> {};
}

void WindowCanvasCommands::removeLayers(const std::vector<VTLayer *> &layers, const VTLayer *confirmed)
{
    // Held weakly: the layers after a sheet may go away while it is shown.
    std::vector<std::weak_ptr<VTLayer>> pending;
    for (VTLayer *layer : layers)
        if (layer)
            pending.push_back(layer->weak_from_this());
    // The layers removed in one go make one undo step; those after an only-copy alert make one more.
    UndoManager *undo = nullptr;
    for (VTLayer *layer : layers)
        if (layer && layer->model() && (undo = layer->model()->undoManager()))
            break;
    if (undo)
        undo->beginUndoGrouping();
    const auto closeStep = [undo] {
        if (undo)
            undo->endUndoGrouping();
    };
    for (size_t i = 0; i < pending.size(); ++i) {
        const VTLayerPtr layer = pending[i].lock();
        if (!layer)
            continue;
        const auto *clone = dynamic_cast<const VTLayerClone *>(layer.get());
        const VTLayerPtr master = clone ? clone->masterLayer() : nullptr;
        VTModel *masterCanvas = master ? master->model() : nullptr;
        VTPortfolio *portfolio = layer->model() ? layer->model()->portfolio() : nullptr;
        const bool onlyCopy = masterCanvas && SharedLayerCommands::dependentModels(*masterCanvas).size() == 1 && portfolio
                              && portfolio->models().size() >= 2;
        if (!onlyCopy || layer.get() == confirmed || !m_controller.window()) {
            forceRemoveLayer(layer.get());
            continue;
        }
        auto *alert = new QMessageBox(QMessageBox::Warning, QString(),
                                      QObject::tr("This is the only copy of \"%1\".").arg(masterCanvas->sheetTitle()),
                                      QMessageBox::NoButton, m_controller.window());
        alert->setObjectName(QStringLiteral("onlyCopyOfSharedLayerAlert"));
        alert->setInformativeText(QObject::tr("Deleting this shared layer will remove it from the document completely."));
        QPushButton *remove = alert->addButton(QObject::tr("Delete"), QMessageBox::AcceptRole);
        alert->addButton(QObject::tr("Cancel"), QMessageBox::RejectRole);
        alert->setDefaultButton(remove);
        alert->setAttribute(Qt::WA_DeleteOnClose);
        alert->setWindowModality(Qt::WindowModal);
        const std::weak_ptr<VTLayer> asked = pending[i];
        const std::vector<std::weak_ptr<VTLayer>> rest(pending.begin() + qsizetype(i) + 1, pending.end());
        QObject::connect(alert, &QMessageBox::finished, &m_controller, [this, alert, remove, asked, rest] {
            std::vector<VTLayer *> following;
            const VTLayerPtr accepted = alert->clickedButton() == remove ? asked.lock() : nullptr;
            if (accepted)
                following.push_back(accepted.get());
            for (const std::weak_ptr<VTLayer> &next : rest)
                if (const VTLayerPtr layer = next.lock())
                    following.push_back(layer.get());
            if (!following.empty())
                removeLayers(following, accepted.get());
        });
        closeStep();
        alert->open();
        return;
    }
    closeStep();
}

void WindowCanvasCommands::forceRemoveLayer(VTLayer *layer)
{
    VTModel *model = layer ? layer->model() : nullptr;
    auto *clone = dynamic_cast<VTLayerClone *>(layer);
    const bool removed = model && (clone ? SharedLayerCommands::deleteSharedLayer(*model, clone) : model->deleteLayers({layer}));
    if (!removed)
        m_controller.beep();
}

void WindowCanvasCommands::selectLayer(VTLayer &layer)
{
    const std::shared_ptr<TavloViewModel> viewModel = m_controller.viewModel();
    VTModel *model = layer.model();
    if (!viewModel || !model)
        return;
    for (const VTLayerPtr &shown : model->combinedLayers())
        if (shown.get() == &layer) {
            viewModel->selectedLayers.set({shown});
            return;
        }
}

void WindowCanvasCommands::activeLayerChanged(const VTModel *changed)
{
    VTModel *model = canvas();
    const std::shared_ptr<TavloViewModel> viewModel = m_controller.viewModel();
    VTLayer *active = model ? model->activeLayer() : nullptr;
    if (!viewModel || !active || model != changed)
        return;
    for (const VTLayerPtr &layer : viewModel->selectedLayers.get())
        if (layer.get() == active)
            return;
    selectLayer(*active);
}

void WindowCanvasCommands::newCanvas()
{
    VTPortfolio *portfolio = m_controller.portfolio();
    VTModel *current = canvas();
    if (!portfolio || !current)
        return;
    VTModel *added = nullptr;
    performUndoableChange(portfolio->undoManager(), QObject::tr("New Canvas"),
          [&] { added = portfolio->addModelAtIndex(portfolio->indexOfModel(current) + 1); });
    m_controller.displayModel(added);
    // The canvases palette selects the new canvas and begins editing its name.
    if (TavloViewModel *viewModel = m_controller.viewModel().get(); viewModel && added)
        NotificationCenter::defaultCenter().post(CanvasListView::SelectAndEditCanvasNotification, viewModel,
                                                 {{CanvasListView::SelectAndEditCanvasKey,
                                                   QVariant::fromValue(static_cast<void *>(added))}});
}

void WindowCanvasCommands::duplicateCanvas()
{
    VTPortfolio *portfolio = m_controller.portfolio();
    VTModel *current = canvas();
    if (!portfolio || !current)
        return;
    VTModel *copy = nullptr;
    performUndoableChange(portfolio->undoManager(), QObject::tr("Duplicate Canvas"),
          [&] { copy = portfolio->duplicateModel(*current, portfolio->indexOfModel(current) + 1, false); });
    m_controller.displayModel(copy);
}

void WindowCanvasCommands::deleteCanvas()
{
    VTPortfolio *portfolio = m_controller.portfolio();
    VTModel *current = canvas();
    if (!portfolio || !current || portfolio->models().size() < 2)
        return;
    const int index = portfolio->indexOfModel(current);
    if (index < 0)
        return;
    // The neighbour shows first, so the window never shows a canvas that is gone.
    m_controller.displayModel(portfolio->models()[size_t(index == 0 ? 1 : index - 1)].get());
    performUndoableChange(portfolio->undoManager(), QObject::tr("Delete Canvas"), [&] { portfolio->deleteModel(current); });
}

void WindowCanvasCommands::removeCanvases(const std::vector<VTModelPtr> &canvases)
{
    VTPortfolio *portfolio = m_controller.portfolio();
    if (!portfolio || canvases.empty() || !editable())
        return;
    std::vector<VTModel *> plain;
    std::vector<VTModel *> masters;
    for (const VTModelPtr &model : canvases) {
        if (!model)
            continue;
        const std::vector<VTModelPtr> &shared = portfolio->masterModels();
        const bool isMaster = std::any_of(shared.begin(), shared.end(), [&](const VTModelPtr &m) { return m == model; });
        (isMaster ? masters : plain).push_back(model.get());
    }
    // The model deletes none when every canvas would go.
    if (!portfolio->deleteModels(plain, masters))
        m_controller.beep();
}

void WindowCanvasCommands::copyCanvasListSelection()
{
    TavloView *view = m_controller.tavloView();
    const std::shared_ptr<TavloViewModel> viewModel = m_controller.viewModel();
    VTModel *model = viewModel ? viewModel->currentModel() : nullptr;
    if (!view || !model)
        return;
    std::vector<const VTModel *> canvases;
    for (const VTModelPtr &canvas : viewModel->selectedCanvases())
        canvases.push_back(canvas.get());
    std::vector<const VTLayer *> layers;
    for (const VTLayerPtr &layer : viewModel->selectedLayers.get())
        layers.push_back(layer.get());
    auto *data = new PasteboardMimeData;
    view->copyGraphics(model->graphics(),
                       {PasteboardTypes::GraphicsPasteboardType, PasteboardTypes::PDF, PasteboardTypes::PNG,
                        PasteboardTypes::TIFF},
                       view->pixelsPerPoint(), *data, false);
    PasteboardHelper().loadModelsAndLayers(canvases, layers, *data);
    QGuiApplication::clipboard()->setMimeData(data);
}

void WindowCanvasCommands::showArtboard(VTModel *target, const GraphicPtr &artboard)
{
    if (target != canvas()) {
        if (TavloView *view = m_controller.tavloView(); view && view->selection())
            view->selection()->clearSelection();
        m_controller.displayModel(target);
    }
    TavloView *view = m_controller.tavloView();
    if (!view || !view->selection())
        return;
    view->selection()->clearAndSelectGraphicIgnoringLockedLayer(artboard);
    view->ensureDocumentRectVisible(artboard->bounds());
}

void WindowCanvasCommands::nextArtboard()
{
    stepArtboard(1);
}

void WindowCanvasCommands::previousArtboard()
{
    stepArtboard(-1);
}

void WindowCanvasCommands::stepArtboard(int direction)
{
    VTModel *model = canvas();
    TavloView *view = m_controller.tavloView();
    if (!model || !view || !view->selection())
        return;
    const GraphicList artboards = model->visibleArtboards();
    const GraphicList selected = view->selection()->selectedGraphics();
    const auto at = selected.empty() ? artboards.end() : std::find(artboards.begin(), artboards.end(), selected.back());
    const int index = at == artboards.end() ? -1 : int(at - artboards.begin());
    if (direction > 0 && !artboards.empty() && (index < 0 || index + 1 < int(artboards.size()))) {
        showArtboard(model, artboards[size_t(index + 1)]);
        return;
    }
    if (direction < 0 && index > 0) {
        showArtboard(model, artboards[size_t(index - 1)]);
        return;
    }
    // On to the nearest canvas that way with artboards: the frames outline of the document's
    // canvases tells which have any.
    const std::vector<VTModelPtr> canvases = m_controller.currentModelArray();
    const auto current = std::find_if(canvases.begin(), canvases.end(), [&](const VTModelPtr &c) { return c.get() == model; });
    if (current == canvases.end())
        return;
    std::vector<VTModel *> outlined;
    for (const VTModelPtr &canvas : canvases)
        outlined.push_back(canvas.get());
    const PresentationModeSidebarLogicProvider frames(outlined);
    for (int i = int(current - canvases.begin()) + direction; i >= 0 && i < frames.numberOfChildrenOfItem({}); i += direction) {
        VTModel *canvas = frames.models()[size_t(i)];
        if (frames.numberOfChildrenOfItem(QVariant::fromValue(canvas)) > 0) {
            const GraphicList there = canvas->visibleArtboards();
            showArtboard(canvas, direction > 0 ? there.front() : there.back());
            return;
        }
    }
}

void WindowCanvasCommands::installCommands()
{
    using namespace WindowCommandIds;
    CommandContext &commands = m_controller.commands();
    // Layers are added to a canvas of the document's own, not to a shared layer's canvas or
    // the reference-graphics canvas.
    const auto layersMayBeAdded = [this](CommandState &state, const QVariant &) {
        VTModel *model = canvas();
        VTPortfolio *portfolio = m_controller.portfolio();
        state.enabled = editable() && !targetLayers().empty() && !model->isMasterModel()
                        && !(portfolio && portfolio->referenceGraphicsModel().get() == model);
    };
    // A layer merges down into a plain layer that follows it.
    const auto mayMergeDown = [this](CommandState &state, const QVariant &) {
        const std::vector<VTLayer *> layers = targetLayers();
        state.enabled = false;
        if (!editable() || layers.size() != 1 || dynamic_cast<VTLayerClone *>(layers.front()))
            return;
        const std::vector<VTLayerPtr> combined = canvas()->combinedLayers();
        const auto at = std::find_if(combined.begin(), combined.end(),
                                     [&](const VTLayerPtr &layer) { return layer.get() == layers.front(); });
        state.enabled = at != combined.end() && at + 1 != combined.end() && !dynamic_cast<VTLayerClone *>((at + 1)->get());
    };
    // At least one plain layer of the canvas stays.
    const auto mayDeleteLayers = [this](CommandState &state, const QVariant &) {
        const std::vector<VTLayer *> layers = targetLayers();
        const auto plain = std::count_if(layers.begin(), layers.end(),
                                         [](VTLayer *layer) { return !dynamic_cast<VTLayerClone *>(layer); });
        state.enabled = editable() && !layers.empty() && size_t(plain) < canvas()->layers().size();
    };
    // The first layer's value when every target layer has it, mixed when they differ.
    const auto layersState = [this](const std::function<bool(const VTLayer &)> &value) {
        const std::vector<VTLayer *> layers = targetLayers();
        if (layers.empty())
            return CommandState::Check::Off;
        const bool first = value(*layers.front());
        if (std::any_of(layers.begin(), layers.end(), [&](VTLayer *layer) { return value(*layer) != first; }))
            return CommandState::Check::Mixed;
        return first ? CommandState::Check::On : CommandState::Check::Off;
    };
    const auto layerFlag = [this, layersState](bool (VTLayer::*flag)() const, bool unlockedFlag) {
        return [this, layersState, flag, unlockedFlag](CommandState &state, const QVariant &) {
            state.enabled = editable() && !targetLayers().empty();
            state.state = layersState([&](const VTLayer &layer) { return (layer.*flag)() != unlockedFlag; });
        };
    };

    // A stencil keeps its one canvas.
    const auto canvasMayBeAdded = [this](CommandState &state, const QVariant &) {
        const VTAbstractDocument *document = m_controller.tavloDocument();
        state.enabled = editable() && !DocumentTypes::isStencilType(document->fileType());
    };
    commands.addCommand(CommandIds::NewCanvas, [this](const QVariant &) { newCanvas(); }, canvasMayBeAdded);
    commands.addCommand(DuplicateCanvas, [this](const QVariant &) { duplicateCanvas(); }, canvasMayBeAdded);
    commands.addCommand(DeleteCanvas, [this](const QVariant &) { deleteCanvas(); },
                        [this](CommandState &state, const QVariant &) {
                            VTPortfolio *portfolio = m_controller.portfolio();
                            state.enabled = editable() && portfolio && portfolio->models().size() > 1;
                        });
    commands.addCommand(
        MoveToCanvas,
        [this](const QVariant &argument) {
            const std::vector<VTModelPtr> canvases = m_controller.currentModelArray();
            const int index = argument.toInt();
            if (index >= 0 && index < int(canvases.size()))
                m_controller.displayModel(canvases[size_t(index)].get());
        },
        [this](CommandState &state, const QVariant &argument) {
            const std::vector<VTModelPtr> canvases = m_controller.currentModelArray();
            const int index = argument.toInt();
            state.enabled = index >= 0 && index < int(canvases.size());
            state.state = state.enabled && canvases[size_t(index)].get() == canvas() ? CommandState::Check::On
                                                                                     : CommandState::Check::Off;
        });

    // The new layer becomes the active and so the selected layer, and the layer commands act on it.
    commands.addCommand(NewLayer, [this](const QVariant &) {
        VTModel *model = canvas();
        VTLayer *added = model ? model->newLayer() : nullptr;
        if (added && m_controller.tavloView())
            m_controller.tavloView()->invalidateAll();
        // The layers palette selects the new layer and begins editing its name.
        if (TavloViewModel *viewModel = m_controller.viewModel().get(); viewModel && added)
            NotificationCenter::defaultCenter().post(PaletteNSOutlineView::SelectAndEditLayerNotification, viewModel,
                                                     {{PaletteNSOutlineView::SelectAndEditLayerKey, QVariant::fromValue(added)}});
    }, layersMayBeAdded);
    // An artboard layer may be added to any canvas the document lets change.
    commands.addCommand(NewArtboardLayer, [this](const QVariant &) {
        if (VTModel *model = canvas(); model && model->newArtboardLayer() && m_controller.tavloView())
            m_controller.tavloView()->invalidateAll();
    }, [this](CommandState &state, const QVariant &) { state.enabled = editable(); });
    commands.addCommand(DuplicateLayer, [this](const QVariant &) {
        if (const std::vector<VTLayer *> layers = targetLayers(); !layers.empty())
            canvas()->duplicateLayer(layers.front());
    }, layersMayBeAdded);
    commands.addCommand(MergeLayerDown, [this](const QVariant &) {
        if (const std::vector<VTLayer *> layers = targetLayers(); !layers.empty() && !canvas()->mergeLayerDown(layers.front()))
            m_controller.beep();
    }, mayMergeDown);
    // Something can go: a shared layer, or a layer of a canvas that keeps another one.
    commands.addCommand(RemoveLayers, [this](const QVariant &) { removeLayers(targetLayers()); },
                        [this](CommandState &state, const QVariant &) {
                            const std::vector<VTLayer *> layers = targetLayers();
                            state.enabled = editable() && std::any_of(layers.begin(), layers.end(), [](VTLayer *layer) {
                                return layer->isClone() || (layer->model() && layer->model()->layers().size() >= 2);
                            });
                        });
    commands.addCommand(DeleteLayer, [this](const QVariant &) {
        if (!canvas() || !canvas()->deleteLayers(targetLayers()))
            m_controller.beep();
    }, mayDeleteLayers);
    // Shown on every canvas selected in the canvases list as well as on the current one; like a
    // new layer, it becomes the active and the selected layer.
    commands.addCommand(NewSharedLayer, [this](const QVariant &) {
        std::vector<VTModel *> selected;
        if (const std::shared_ptr<TavloViewModel> viewModel = m_controller.viewModel())
            for (const VTModelPtr &model : viewModel->selectedCanvases())
                selected.push_back(model.get());
        if (VTModel *model = canvas(); model && !model->newSharedLayers(selected))
            m_controller.beep();
        else if (m_controller.tavloView())
            m_controller.tavloView()->invalidateAll();
    }, [this](CommandState &state, const QVariant &) {
        VTModel *model = canvas();
        VTPortfolio *portfolio = m_controller.portfolio();
        state.enabled = editable() && !model->isMasterModel() && !(portfolio && portfolio->referenceGraphicsModel().get() == model);
    });
    // Each chosen plain layer becomes a shared layer shown on every canvas.
    commands.addCommand(ConvertLayer, [this](const QVariant &) {
        // Held while the ones before them are converted (each leaves its canvas); one undo step.
        std::vector<VTLayerPtr> layers;
        for (VTLayer *layer : targetLayers())
            layers.push_back(layer->shared_from_this());
        VTModel *model = canvas();
        bool converted = true;
        CommandSupport::runCommand(*model, UndoStrings::tr("Convert to Shared Layer"), [&] {
            for (const VTLayerPtr &layer : layers)
                converted = model->convertLayer(layer.get(), true) && converted;
        });
        if (!converted)
            m_controller.beep();
    }, [this, layersState](CommandState &state, const QVariant &) {
        // Checked while the layers are shared layers; not for a mix of shared and plain ones.
        const std::vector<VTLayer *> layers = targetLayers();
        state.state = layersState([](const VTLayer &layer) { return layer.isClone(); });
        state.enabled = editable() && !layers.empty() && !layers.front()->isClone() && canvas()->layers().size() > 1
                        && state.state != CommandState::Check::Mixed;
    });
    // Checked while every target layer is an artboard layer: choosing it flips each of them.
    commands.addCommand(ConvertLayerToArtboards, [this](const QVariant &) {
        for (VTLayer *layer : targetLayers())
            if (!layer->model() || !layer->model()->convertLayerToArtboards(layer))
                m_controller.beep();
    }, [this, layersState](CommandState &state, const QVariant &) {
        const std::vector<VTLayer *> layers = targetLayers();
        state.state = layersState([](const VTLayer &layer) { return layer.isArtboardLayer(); });
        const bool refused = std::any_of(layers.begin(), layers.end(),
                                         [](VTLayer *layer) { return layer->isClone() || layer->isLocked(); });
        state.enabled = editable() && !layers.empty() && state.state != CommandState::Check::Mixed && !refused;
    });
    commands.addCommand(DeleteAllClones, [this](const QVariant &) {
        const std::vector<VTLayer *> layers = targetLayers();
        const auto *clone = layers.empty() ? nullptr : dynamic_cast<VTLayerClone *>(layers.front());
        const VTLayerPtr master = clone ? clone->masterLayer() : nullptr;
        VTPortfolio *portfolio = m_controller.portfolio();
        if (!master || !portfolio || !portfolio->deleteMasterModel(master->model()))
            m_controller.beep();
    }, [this](CommandState &state, const QVariant &) {
        const std::vector<VTLayer *> layers = targetLayers();
        const auto *clone = layers.empty() ? nullptr : dynamic_cast<VTLayerClone *>(layers.front());
        const VTLayerPtr master = clone ? clone->masterLayer() : nullptr;
        state.enabled = editable() && master && master->model();
        state.title = state.enabled ? QObject::tr("Delete %1 from All Canvases").arg(master->model()->sheetTitle())
                                    : QObject::tr("Delete from All Canvases");
    });
    commands.addCommand(ToggleLayerVisible, [this](const QVariant &) {
        const std::vector<VTLayer *> layers = targetLayers();
        if (!layers.empty())
            canvas()->setLayersVisible(layers, !layers.front()->isVisible());
    }, layerFlag(&VTLayer::isVisible, false));
    commands.addCommand(ToggleLayerPrintable, [this](const QVariant &) {
        const std::vector<VTLayer *> layers = targetLayers();
        if (!layers.empty())
            canvas()->setLayersPrintable(layers, !layers.front()->isPrintable());
    }, layerFlag(&VTLayer::isPrintable, false));
    // Checked while the layers are unlocked: choosing it locks them.
    commands.addCommand(ToggleLayerLocked, [this](const QVariant &) {
        const std::vector<VTLayer *> layers = targetLayers();
        if (!layers.empty())
            canvas()->setLayersLocked(layers, !layers.front()->isLocked());
    }, layerFlag(&VTLayer::isLocked, true));
    commands.addCommand(SelectAllInLayer, [this](const QVariant &) {
        const std::vector<VTLayer *> layers = targetLayers();
        VTSelection *selection = m_controller.tavloView() ? m_controller.tavloView()->selection() : nullptr;
        if (layers.empty() || !selection)
            return;
        selection->clearAndSelectGraphics(shownGraphics(*layers.front()));
        m_controller.tavloView()->setFocus();
    }, [this](CommandState &state, const QVariant &) {
        const std::vector<VTLayer *> layers = targetLayers();
        state.enabled = editable() && !layers.empty() && !layers.front()->isLocked() && !shownGraphics(*layers.front()).empty();
    });

    const auto layerAt = [this](const QVariant &argument) -> VTLayer * {
        VTModel *model = canvas();
        if (!model)
            return nullptr;
        const std::vector<VTLayerPtr> layers = model->combinedLayers();
        const int index = argument.toInt();
        return index >= 0 && index < int(layers.size()) ? layers[size_t(index)].get() : nullptr;
    };
    commands.addCommand(
        MoveToLayer,
        [this, layerAt](const QVariant &argument) {
            VTLayer *layer = layerAt(argument);
            VTSelection *selection = m_controller.tavloView() ? m_controller.tavloView()->selection() : nullptr;
            if (!layer || !selection || !SharedLayerCommands::moveSelection(*canvas(), *selection, layer))
                m_controller.beep();
        },
        [this, layerAt](CommandState &state, const QVariant &argument) {
            VTLayer *layer = layerAt(argument);
            VTSelection *selection = m_controller.tavloView() ? m_controller.tavloView()->selection() : nullptr;
            state.state = CommandState::Check::Off;
            state.enabled = false;
            // A shared layer stands for its master layer, which receives the graphics.
            VTLayer *target = canvas() ? SharedLayerCommands::layerReceivingMovedGraphics(*canvas(), layer) : nullptr;
            if (!editable() || !selection || !target || canvas()->isMasterModel())
                return;
            // Something would move: an unlocked, ungrouped graphic on another layer than the target.
            for (const GraphicPtr &graphic : selection->selectedGraphics()) {
                if (graphic && !graphic->isLocked() && !graphic->group() && graphic->layer() != target) {
                    state.enabled = true;
                    return;
                }
            }
        });
    commands.addCommand(
        SelectLayer,
        [this, layerAt](const QVariant &argument) {
            // The layer chosen is what "Active Layer" commands act on next, not an earlier
            // selection.
            if (VTLayer *layer = layerAt(argument)) {
                canvas()->setActiveLayer(layer);
                selectLayer(*layer);
            }
        },
        [this, layerAt](CommandState &state, const QVariant &argument) {
            VTLayer *layer = layerAt(argument);
            state.enabled = layer != nullptr;
            state.state = layer && canvas()->activeLayer() == layer ? CommandState::Check::On : CommandState::Check::Off;
        });
}

void WindowCanvasCommands::setupCanvasList(QMenu &menu, CommandRouter &router) const
{
    removeListItems(menu);
    endWithSeparator(menu);
    const std::vector<VTModelPtr> canvases = m_controller.currentModelArray();
    for (int i = 0; i < int(canvases.size()); ++i)
        addListItem(menu, router, canvases[size_t(i)]->sheetTitle(), WindowCommandIds::MoveToCanvas, i,
                    canvases[size_t(i)].get() == canvas());
}

void WindowCanvasCommands::setupLayerList(QMenu &menu, CommandRouter &router) const
{
    VTModel *model = canvas();
    const std::vector<VTLayerPtr> layers = model ? model->combinedLayers() : std::vector<VTLayerPtr> {};
    if (layers.size() < 2)
        return;
    removeListItems(menu);
    endWithSeparator(menu);
    QAction *heading = menu.addAction(QObject::tr("Active Layer"));
    heading->setProperty(ListItemProperty, true);
    heading->setEnabled(false);
    for (int i = 0; i < int(layers.size()); ++i) {
        QAction *item = addListItem(menu, router, QStringLiteral("    ") + layers[size_t(i)]->name(),
                                    WindowCommandIds::SelectLayer, i, layers[size_t(i)].get() == model->activeLayer());
        (void)item;
    }
}

void WindowCanvasCommands::installMenus(QMainWindow &window, CommandRouter &router)
{
    using namespace WindowCommandIds;
    // Before the Window menu, when there is one.
    QAction *before = nullptr;
    for (QAction *action : window.menuBar()->actions()) {
        QString text = action->text();
        text.remove(QLatin1Char('&'));
        if (action->menu() && text == QObject::tr("Window"))
            before = action;
    }
    const auto addMenu = [&](const QString &title, const QString &name) {
        auto *menu = new QMenu(title, &window);
        menu->setObjectName(name);
        window.menuBar()->insertMenu(before, menu);
        return menu;
    };
    const auto bind = [&](QMenu &menu, const QString &command, const QString &title) {
        QAction *item = menu.addAction(title);
        item->setObjectName(command);
        router.bindAction(item, command);
    };

    QMenu *canvases = addMenu(QObject::tr("&Canvas"), QStringLiteral("canvasMenu"));
    bind(*canvases, CommandIds::NewCanvas, QObject::tr("New Canvas"));
    bind(*canvases, DuplicateCanvas, QObject::tr("Duplicate Canvas"));
    bind(*canvases, DeleteCanvas, QObject::tr("Delete Canvas"));
    // The lists are built before the router validates the menu's items.
    QObject::connect(canvases, &QMenu::aboutToShow, canvases, [this, canvases, &router] { setupCanvasList(*canvases, router); });
    router.attachMenu(canvases);

    QMenu *layers = addMenu(QObject::tr("&Layer"), QStringLiteral("layerMenu"));
    bind(*layers, NewLayer, QObject::tr("New Layer"));
    bind(*layers, NewArtboardLayer, QObject::tr("New Artboard Layer"));
    bind(*layers, DuplicateLayer, QObject::tr("Duplicate Layer"));
    bind(*layers, MergeLayerDown, QObject::tr("Merge Layer Down"));
    bind(*layers, DeleteLayer, QObject::tr("Delete Layer"));
    bind(*layers, RemoveLayers, QObject::tr("Remove Layers…"));
    layers->addSeparator();
    bind(*layers, NewSharedLayer, QObject::tr("New Shared Layer"));
    bind(*layers, ConvertLayer, QObject::tr("Convert to Shared Layer"));
    bind(*layers, ConvertLayerToArtboards, QObject::tr("Artboard Layer"));
    bind(*layers, DeleteAllClones, QObject::tr("Delete from All Canvases"));
    layers->addSeparator();
    bind(*layers, ToggleLayerVisible, QObject::tr("Visible"));
    bind(*layers, ToggleLayerPrintable, QObject::tr("Printable"));
    bind(*layers, ToggleLayerLocked, QObject::tr("Unlocked"));
    layers->addSeparator();
    bind(*layers, SelectAllInLayer, QObject::tr("Select All in Layer"));
    QMenu *moveTo = layers->addMenu(QObject::tr("Move Selection to Layer"));
    moveTo->setObjectName(QStringLiteral("moveToLayerMenu"));
    QObject::connect(moveTo, &QMenu::aboutToShow, moveTo, [this, moveTo, &router] {
        removeListItems(*moveTo);
        VTModel *model = canvas();
        const std::vector<VTLayerPtr> all = model ? model->combinedLayers() : std::vector<VTLayerPtr> {};
        for (int i = 0; i < int(all.size()); ++i)
            addListItem(*moveTo, router, all[size_t(i)]->name(), MoveToLayer, i, false)->setCheckable(false);
    });
    router.attachMenu(moveTo);
    QObject::connect(layers, &QMenu::aboutToShow, layers, [this, layers, &router] { setupLayerList(*layers, router); });
    router.attachMenu(layers);
}
