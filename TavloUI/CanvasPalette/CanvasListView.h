#pragma once
// The canvases palette's list: the sidebar outline of the document's canvases (see
// PaletteCanvasOutlineViewCoordinator), with the window's Copy, Delete, Duplicate and Paste
// acting on the selected canvases while the list has the keyboard.

#include <TavloUI/PaletteControls/PaletteNSViewAction.h>
#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Sidebar/PaletteCanvasOutlineViewCoordinator.h>
#include <TavloUI/Sidebar/PaletteNSOutlineView.h>
#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Model/VTModel.h>

#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class CanvasIcon;
class PaletteFocusState;
class PaletteFocusView;
class PaletteOutlineView;
class QMimeData;
class TavloViewModel;

class TAVLOUI_EXPORT CanvasListView : public QWidget
{
    Q_OBJECT

public:
    /// Whether a new canvas's name is edited at once (true unless switched off).
    static inline const QString &RenameUponCreationKey = PaletteCanvasOutlineViewCoordinator::RenameUponCreationKey;
    /// Posted (default centre) by a window's New Canvas, object the window's view model and
    /// "Canvas" the new canvas (a VTModel pointer): the list selects it and edits its name.
    static inline const QString &SelectAndEditCanvasNotification = PaletteNSOutlineView::SelectAndEditCanvasNotification;
    static inline const QString &SelectAndEditCanvasKey = PaletteNSOutlineView::SelectAndEditCanvasKey;

    CanvasListView(TavloViewModel &viewModel, DisplayMode displaySize = DisplayMode::full,
                   PaletteCanvasOutlineViewCoordinator::DisplaySizeAction displaySizeAction = {},
                   QWidget *parent = nullptr);
    ~CanvasListView() override;

    PaletteCanvasOutlineViewCoordinator &coordinator() const { return *m_coordinator; }
    PaletteNSOutlineView *outlineView() const;

    std::vector<VTModelPtr> canvases() const { return m_coordinator->canvases(); }
    VTModelPtr canvasAt(int row) const { return m_coordinator->canvasAt(row); }
    std::vector<VTModelPtr> selectedRowCanvases() const { return m_coordinator->selectedRowCanvases(); }
    /// What dragging the selected rows carries (null when no row is selected).
    QMimeData *dragData() const;
    bool acceptsDrop(const QMimeData &data) const { return m_coordinator->acceptsCanvasDrop(data); }
    bool dropCanvases(const QMimeData &data, int row) { return m_coordinator->dropCanvases(data, row); }
    CanvasIcon *iconOf(const VTModel &model) const { return m_coordinator->iconOf(model); }
    /// The row view of a canvas's row, once the list made it.
    QWidget *rowView(int row) const;

    void refreshSelection() { m_coordinator->refreshSelection(); }
    void reload() { m_coordinator->reload(); }

    /// The window's Copy and Delete while the list has the keyboard.
    bool validate(PaletteNSViewAction action) const;
    void perform(PaletteNSViewAction action);
    void deleteSelectedCanvases() { m_coordinator->deleteSelectedCanvases(); }
    /// Asks the window to copy the selected canvases (with the selected layers and the graphics of
    /// the canvas shown).
    void copySelectedCanvases() const;
    /// The window's Duplicate while the list has the keyboard: each selected canvas is
    /// duplicated after itself (one undo step).
    bool canDuplicateSelectedCanvases() const;
    void duplicateSelectedCanvases();
    /// The window's Paste while the list has the keyboard, when the clipboard holds canvases:
    /// they are pasted after the first selected canvas (one undo step).
    bool canPasteCanvases() const;
    void pasteCanvases() { m_coordinator->pasteCanvases(); }

private:
    bool viewModelAlive() const;

    TavloViewModel &m_viewModel;
    std::weak_ptr<const bool> m_viewModelLifetime;
    std::unique_ptr<PaletteCanvasOutlineViewCoordinator> m_coordinator;
    std::unique_ptr<PaletteFocusState> m_commandsState;
    PaletteOutlineView *m_host;
};
