#include "CanvasListView.h"

#include <TavloUI/PaletteControls/PaletteFocusView.h>
#include <TavloUI/Sidebar/PaletteOutlineView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloUI/Pasteboard/PasteboardTypes.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QVBoxLayout>

CanvasListView::CanvasListView(TavloViewModel &viewModel, DisplayMode displaySize,
                               PaletteCanvasOutlineViewCoordinator::DisplaySizeAction displaySizeAction, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel), m_viewModelLifetime(viewModel.lifetime()),
      m_coordinator(std::make_unique<PaletteCanvasOutlineViewCoordinator>(viewModel, displaySize, std::move(displaySizeAction))),
      m_commandsState(std::make_unique<PaletteFocusState>())
{
    setObjectName(QStringLiteral("canvasListView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_host = new PaletteOutlineView(&viewModel, *m_coordinator, this);
    m_host->outlineView()->setObjectName(QStringLiteral("canvasList"));
    layout->addWidget(m_host);
    // The window's Copy and Delete reach the list through a palette view of its own.
    auto *commands = new PaletteFocusView(
        new QWidget, *m_commandsState, [this](PaletteNSViewAction action) { perform(action); },
        [this](PaletteNSViewAction action) { return validate(action); },
        [this](PaletteNSViewAction action, QObject *) { perform(action); }, this);
    commands->hide();
    PaletteFocusView::setCommandsView(m_host->outlineView(), commands);
}

CanvasListView::~CanvasListView()
{
    // The host's outline goes before the coordinator it shows.
    delete m_host;
}

bool CanvasListView::viewModelAlive() const { return TavloViewModel::isAlive(m_viewModelLifetime); }

PaletteNSOutlineView *CanvasListView::outlineView() const { return m_host->outlineView(); }

QWidget *CanvasListView::rowView(int row) const
{
    return outlineView()->rowView(m_coordinator->index(row));
}

QMimeData *CanvasListView::dragData() const
{
    return outlineView()->selectionModel() ? m_coordinator->mimeData(outlineView()->selectionModel()->selectedRows())
                                           : nullptr;
}

bool CanvasListView::validate(PaletteNSViewAction action) const
{
    if (!viewModelAlive())
        return false;
    const std::vector<VTModelPtr> selected = selectedRowCanvases();
    switch (action) {
    case PaletteNSViewAction::Delete:
        // At least one canvas stays: every row selected is nothing to delete.
        return !m_viewModel.readOnly() && !selected.empty() && selected.size() < canvases().size();
    case PaletteNSViewAction::Copy:
        return !selected.empty();
    default:
        return false;
    }
}

void CanvasListView::perform(PaletteNSViewAction action)
{
    switch (action) {
    case PaletteNSViewAction::Delete:
        deleteSelectedCanvases();
        break;
    case PaletteNSViewAction::Copy:
        copySelectedCanvases();
        break;
    default:
        break;
    }
}

bool CanvasListView::canDuplicateSelectedCanvases() const
{
    return viewModelAlive() && !m_viewModel.readOnly() && !selectedRowCanvases().empty();
}

void CanvasListView::duplicateSelectedCanvases()
{
    if (canDuplicateSelectedCanvases())
        m_coordinator->duplicateCanvases(selectedRowCanvases());
}

bool CanvasListView::canPasteCanvases() const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return viewModelAlive() && !m_viewModel.readOnly() && !selectedRowCanvases().empty() && data
           && (data->hasFormat(PasteboardTypes::ModelPasteboardType) || data->hasFormat(PasteboardTypes::PreUTIModelPasteboardType));
}

void CanvasListView::copySelectedCanvases() const
{
    if (!viewModelAlive() || selectedRowCanvases().empty())
        return;
    // The window copies the selection the list shares with it.
    if (WindowControllerInterface *window = m_viewModel.tavloWindowController())
        window->copyCanvasPaletteSelection();
}
