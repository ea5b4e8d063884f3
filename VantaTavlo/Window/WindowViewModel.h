#pragma once
// The per-window state a document window needs today: the canvas shown and a selection per
// canvas, the zoom state of every canvas, the rulers and read-only flags, and the palette
// arrangement that window restoration keeps. It is what the canvas view reads through
// TavloViewModelInterface; the full inspector view model builds on the same interface.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloUI/DrawingViews/TavloViewModelInterface.h>

#include <Vanta/Plist.h>

#include <QtCore/QPointer>

#include <map>
#include <memory>

class TavloWindowController;
class VTPortfolio;

class VANTATAVLOAPP_EXPORT WindowViewModel : public TavloViewModelInterface
{
public:
    /// Zooms are clamped into this range when they are applied or restored.
    static constexpr double MinimumZoom = 0.05000000074505806;
    static constexpr double MaximumZoom = 64.0;

    struct ZoomState
    {
        double zoomLevel = 1.0;
        bool fitInWindow = false;
        double customZoomLevel = 1.0;
    };

    WindowViewModel();
    ~WindowViewModel() override;

    void setTavloWindowController(TavloWindowController *controller) { m_controller = controller; }
    TavloWindowController *tavloWindowController() const;
    void setPortfolio(VTPortfolio *portfolio) { m_portfolio = portfolio; }
    VTPortfolio *portfolio() const { return m_portfolio; }

    // TavloViewModelInterface -------------------------------------------------------------------
    VTModel *currentModel() const override { return m_currentModel; }
    void setCurrentModel(VTModel *model) override;
    VTSelection *currentSelection() const override;
    NotificationCenter &notificationCenter() const override;

    // Window flags --------------------------------------------------------------------------------
    bool rulersVisible() const { return m_rulersVisible; }
    void setRulersVisible(bool visible) { m_rulersVisible = visible; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isEditingReferenceGraphics() const { return m_editingReferenceGraphics; }
    void setEditingReferenceGraphics(bool editing) { m_editingReferenceGraphics = editing; }
    GraphicList focusedGraphics() const override { return m_focusedGraphics; }
    void setFocusedGraphics(GraphicList graphics) { m_focusedGraphics = std::move(graphics); }

    // Zoom per canvas -----------------------------------------------------------------------------
    ZoomState zoomState(const VTModel *model) const;
    void setZoomState(const VTModel *model, const ZoomState &state);
    /// The "ZoomValues" array: [title, zoom (0 for fit in window), custom zoom] per canvas.
    PlistArray zoomPropertyList() const;
    /// Applies a "ZoomValues" array, matching canvases by title. Entries that are not of that
    /// form are skipped and zooms are clamped: the array comes from a file.
    void reloadZoomValues(const PlistArray &values);

    // Palette arrangement kept by window restoration -----------------------------------------------
    PlistDictionary groupSelectedPaletteType;
    PlistDictionary containerCompactState;
    PlistArray groupsCollapsed;
    bool viewRestorationFinished = false;
    bool themeEditorVisible = false;

    // Teardown ------------------------------------------------------------------------------------
    void setUpdateGraphicPaletteDisabled(bool disabled) { m_updateGraphicPaletteDisabled = disabled; }
    bool updateGraphicPaletteDisabled() const { return m_updateGraphicPaletteDisabled; }
    /// Forgets the portfolio, the canvases and the controller.
    void invalidate();
    bool isInvalidated() const { return m_invalidated; }

private:
    QPointer<TavloWindowController> m_controller;
    VTPortfolio *m_portfolio = nullptr;
    VTModel *m_currentModel = nullptr;
    mutable std::map<const VTModel *, std::unique_ptr<VTSelection>> m_selections;
    std::map<const VTModel *, ZoomState> m_zoom;
    GraphicList m_focusedGraphics;
    bool m_rulersVisible = false;
    bool m_readOnly = false;
    bool m_editingReferenceGraphics = false;
    bool m_updateGraphicPaletteDisabled = false;
    bool m_invalidated = false;
};
