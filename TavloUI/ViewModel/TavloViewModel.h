#pragma once
// The state of one document window that its palettes, sidebars and canvas view share: the
// canvas shown and each canvas's selection, the canvases and layers selected in the sidebars,
// how each canvas is zoomed and scrolled, the view toggles, focus mode on reference objects,
// the display theme, and one inspector view model per inspector palette, which it refreshes
// when the model reports a change.
//
// The window controller makes one with the parameterless constructor and attaches itself, the
// portfolio, the current canvas and the stencil data source. Observable fields tell their
// observers only of real changes (identity for objects, pairwise for lists); the keys
// "currentModel", "currentSelection" and "fitInWindow" are also announced before and after each
// change through observeKeyValue(). Notices go to the notification centre given at
// construction; delayed refreshes run on the scheduler given (the main run loop by default).
// Main thread only.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/DrawingViews/TavloViewModelInterface.h>
#include <TavloUI/ViewModel/ObservableValue.h>
#include <TavloUI/ViewModel/TavloViewModelSettings.h>
#include <TavloUI/ViewModel/TavloViewModelTypes.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/CallbackList.h>
#include <Vanta/NotificationToken.h>

#include <QtCore/QRectF>
#include <QtCore/QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class ColorPanelListener;
class InspectorViewModel;
class NotificationCenter;
class OutliningSidebarLogicProvider;
class PaletteColumnSelection;
class PaletteModel;
class SharedColorPanel;
class StencilViewDataSourceProtocol;
class VFPreference;
class VFScheduler;
class VTPortfolio;
class VTSelection;
class WindowControllerInterface;
struct Notification;

class ActionViewModel;
class AlignmentViewModel;
class AutoresizingViewModel;
class CanvasAppearanceViewModel;
class CanvasSizeViewModel;
class ColorInspectorViewModel;
class DocumentLayoutViewModel;
class FillStyleViewModel;
class GeometryViewModel;
class GraphicCollectionViewModel;
class GraphicThemeViewModel;
class GridViewModel;
class ImageViewModel;
class LabelViewModel;
class LineStyleViewModel;
class MarginsViewModel;
class MetadataViewModel;
class ReferenceViewModel;
class SelectionViewModel;
class ShadowViewModel;
class ShapeViewModel;
class StrokeStyleViewModel;
class TextPositionViewModel;
class TextStyleViewModel;
class ThemeViewModel;
class UnitsViewModel;

using VTSelectionPtr = std::shared_ptr<VTSelection>;
using InspectorViewModelList = std::vector<std::shared_ptr<InspectorViewModel>>;

class TAVLOUI_EXPORT TavloViewModel : public TavloViewModelInterface
{
public:
    // Notices (posted on the view model's centre) -------------------------------------------
    /// Sender: the view model. The zoom of the current canvas changed, fit-in-window was
    /// toggled, or a change of the current canvas affects how it shows at its zoom.
    static inline const QString ZoomLevelDidChange = QStringLiteral("TavloViewModel_ZoomLevelDidChangeNotification");
    /// Sender: the view model; see TavloViewModelInterface.
    static inline const QString CurrentModelWillChangeNotification = QString::fromLatin1(CurrentModelWillChange);
    static inline const QString CurrentModelDidChangeNotification = QString::fromLatin1(CurrentModelDidChange);
    /// Sender: the current canvas (null without one), after currentSelection changed.
    static inline const QString SelectionDidChange = QStringLiteral("TavloViewModel_SelectionDidChangeNotification");
    /// Observed by the canvas view controller; nothing here posts it.
    static inline const QString InspectorIsShowingDidChange =
        QStringLiteral("TavloViewModel_InspectorIsShowingDidChangeNotification");
    /// Posted by the tools when their settings change; the view model refreshes on it.
    static inline const QString ToolPreferencesDidChange = QStringLiteral("ToolPreferencesChanged");
    static inline const QString HandToolDidChangeScrollPosition = QStringLiteral("HandToolDidChangeScrollPosition");

    // Preferences ---------------------------------------------------------------------------
    static inline const QString PaletteControlSizeKey = QStringLiteral("PaletteControlSize");
    static inline const QString StencilPaletteImageSizeKey = QStringLiteral("StencilPaletteImageSize");
    /// "PaletteControlSize" and "StencilPaletteImageSize" (VTPaletteControlSize names, default
    /// "regular"), "EPSPreview" (VTEPSPreviewType names, default "none"). The two sizes are
    /// the one way to reach their keys: a size stored by an earlier version (a number of its
    /// order, or "medium") is rewritten in today's word when the preference is asked for.
    static VFPreference *paletteControlSizePreference();
    static VFPreference *stencilPaletteImageSizePreference();
    static VFPreference *exportEPSPreviewPreference();

    /// Makes the window's inspector view models and starts following the model's changes.
    /// `center` null: the default centre; `scheduler` null: the main run loop.
    explicit TavloViewModel(NotificationCenter *center = nullptr, VFScheduler *scheduler = nullptr);
    ~TavloViewModel() override;
    /// A shared view model whose teardown runs on the main thread, wherever the last reference
    /// to it is dropped.
    static std::shared_ptr<TavloViewModel> make(NotificationCenter *center = nullptr, VFScheduler *scheduler = nullptr);
    TavloViewModel(const TavloViewModel &) = delete;
    TavloViewModel &operator=(const TavloViewModel &) = delete;

    NotificationCenter &notificationCenter() const override { return *m_center; }
    VFScheduler &scheduler() const { return *m_scheduler; }
    /// Expires as the view model goes: views that can outlive it (a palette waiting to be
    /// replaced after the window took a new view model) ask it before they use the view model.
    std::weak_ptr<const bool> lifetime() const { return m_alive; }
    static bool isAlive(const std::weak_ptr<const bool> &lifetime)
    {
        const std::shared_ptr<const bool> alive = lifetime.lock();
        return alive && *alive;
    }

    enum class KeyValueChange { Will, Did };
    /// Hears the will/did announcements of "currentModel", "currentSelection" and "fitInWindow".
    [[nodiscard]] NotificationToken observeKeyValue(std::function<void(const QString &key, KeyValueChange)> observer)
    {
        return m_keyValueObservers.add(std::move(observer));
    }

    // Canvas and selections -------------------------------------------------------------------
    VTModel *currentModel() const override { return m_currentModel.get().lock().get(); }
    /// Shows `model` (null: none), in the order the window's views rely on: the will-change
    /// notice, observers moved to the new canvas, its selection made current, the inspector
    /// source back to the selection, the did-change notice, the inspectors refreshed.
    void setCurrentModel(VTModel *model) override;
    [[nodiscard]] NotificationToken observeCurrentModel(std::function<void(VTModel *)> observer);
    /// The canvas shown before the last switch.
    VTModel *previousModel() const { return m_previousModel.lock().get(); }
    VTSelection *currentSelection() const override { return m_currentSelection.get().get(); }
    VTSelectionPtr currentSelectionPtr() const { return m_currentSelection.get(); }
    void setCurrentSelection(const VTSelectionPtr &selection);
    [[nodiscard]] NotificationToken observeCurrentSelection(std::function<void(const VTSelectionPtr &)> observer)
    {
        return m_currentSelection.observe(std::move(observer));
    }
    const std::vector<VTModelPtr> &selectedCanvases() const { return m_selectedCanvases.get(); }
    /// Stores the list; switches to its first canvas (none when empty) unless the current canvas
    /// is among them, else refreshes the canvas inspectors.
    void setSelectedCanvases(const std::vector<VTModelPtr> &canvases);
    [[nodiscard]] NotificationToken observeSelectedCanvases(std::function<void(const std::vector<VTModelPtr> &)> observer)
    {
        return m_selectedCanvases.observe(std::move(observer));
    }
    /// Adds or removes a canvas other than the current one.
    void toggleCanvasSelection(VTModel *model);
    /// Goes back to the previous canvas, when it is still in the document.
    void resetCurrentModel();
    /// The selection object of `model`, made (and kept) on first request.
    VTSelectionPtr selectionForModel(VTModel *model);
    /// The current selection's graphics, in selection order.
    GraphicList inspectableGraphics() const;
    /// Clears the current selection and forgets the kept selections of every canvas.
    void deselectAllGraphics();

    // Window controller -------------------------------------------------------------------------
    WindowControllerInterface *tavloWindowController() const { return m_windowController.get(); }
    /// Every store tells the observers. The controller detaches itself (null) before it goes.
    void setTavloWindowController(WindowControllerInterface *controller);
    /// The window controller, for the commands the canvas views forward to it.
    TavloWindowCommands *windowCommands() const override;
    /// The window controller's current tool; 0 without one.
    int currentToolType() const;
    /// Hears the window controller's tool changes, before and after.
    [[nodiscard]] NotificationToken observeCurrentToolType(std::function<void(KeyValueChange)> observer)
    {
        return m_toolTypeObservers.add(std::move(observer));
    }
    bool toolIsSticky() const;

    // View state ----------------------------------------------------------------------------------
    bool readOnly() const { return m_readOnly.get(); }
    /// Stores the flag and tells the window controller, changed or not.
    void setReadOnly(bool readOnly);
    [[nodiscard]] NotificationToken observeReadOnly(std::function<void(bool)> observer) { return m_readOnly.observe(std::move(observer)); }
    GraphicInspectorSource inspectorSource() const { return m_inspectorSource.get(); }
    /// Stores the source and asks for a graphic-palette refresh, changed or not.
    void setInspectorSource(GraphicInspectorSource source);
    [[nodiscard]] NotificationToken observeInspectorSource(std::function<void(GraphicInspectorSource)> observer)
    {
        return m_inspectorSource.observe(std::move(observer));
    }

    ObservableValue<VTPortfolio *> portfolio;
    ObservableValue<std::vector<VTLayerPtr>> selectedLayers;
    /// The compact palette columns' selection; the palette columns attach theirs.
    ObservableValue<std::shared_ptr<PaletteColumnSelection>> columnSelection;
    /// While true the view model posts no current-canvas or selection notice.
    ObservableValue<bool> disableNotifications {false};
    /// The canvas view's visible rectangle as last reported.
    ObservableValue<QRectF, ExactRectEqual> visibleRect;
    ObservableValue<std::vector<TavloViewModelSettingsPtr>> modelSettings;
    ObservableValue<bool> autoZoomEditingReferenceObjects {true};
    ObservableValue<bool> rulersVisible {false};
    ObservableValue<bool> gridVisible {false};
    ObservableValue<bool> pageBreaksVisible {false};
    ObservableValue<bool> magnetsVisible {false};
    ObservableValue<bool> snapsToGrid {false};
    ObservableValue<bool> isShowingInspectorSidebar {false};
    /// The window's palette arrangement; the palette layer attaches it.
    ObservableValue<std::shared_ptr<PaletteModel>> paletteModel;
    ObservableValue<bool> selectionHUDPopoverArrowOnBottomEdge {false};
    /// While true graphic-palette refreshes do nothing.
    ObservableValue<bool> updateGraphicPaletteDisabled {false};
    /// While true a palette control's drag shows its values on the canvas as it goes (the
    /// gradient editor's stops): the delayed graphic-palette refreshes and the selection
    /// palette's bins, which would rework much with each move, wait, and catch up once as it
    /// turns false.
    ObservableValue<bool> previewingControlDrag {false};
    ObservableValue<std::shared_ptr<StencilViewDataSourceProtocol>, NeverEqual<std::shared_ptr<StencilViewDataSourceProtocol>>>
        stencilViewDataSource;
    using StencilDataSources = std::map<QString, std::shared_ptr<StencilViewDataSourceProtocol>>;
    /// Further stencil data sources, by stencil document URL.
    ObservableValue<StencilDataSources, NeverEqual<StencilDataSources>> stencilViewDataSources;
    /// One selection per canvas that has had one, in the order they were made.
    ObservableValue<std::vector<VTSelectionPtr>> modelSelections;
    /// Earlier focus lists; only ever read and written whole.
    ObservableValue<std::optional<std::vector<GraphicList>>> focusedGraphicsStack;
    /// The theme canvas applied to the focused graphics (weak).
    ObservableWeak<VTModel> displayTheme;


    // Colour panel --------------------------------------------------------------------------------
    std::shared_ptr<ColorPanelListener> colorPanelListener() const { return m_colorPanelListener; }
    /// Routes the shared colour panel to `listener` while the panel is shown.
    void setColorPanelListener(const std::shared_ptr<ColorPanelListener> &listener);
    /// The panel the view model drives (the application's shared one unless set).
    void setColorPanel(SharedColorPanel *panel) { m_colorPanel = panel; }
    SharedColorPanel &colorPanel() const;
    void systemColorPanelAction();
    void systemColorPanelWillClose();
    /// Refreshes the two fill inspectors (the canvas view moved its gradient handle).
    void updateGradientHandleViewModelState();

    // Inspector view models and palette refresh ----------------------------------------------------
    ObservableValue<std::shared_ptr<ColorInspectorViewModel>> selectionColorViewModel;
    ObservableValue<std::shared_ptr<AlignmentViewModel>> alignmentViewModel;
    ObservableValue<std::shared_ptr<FillStyleViewModel>> fillStyleViewModel;
    ObservableValue<std::shared_ptr<StrokeStyleViewModel>> strokeStyleViewModel;
    ObservableValue<std::shared_ptr<LineStyleViewModel>> lineStyleViewModel;
    ObservableValue<std::shared_ptr<GeometryViewModel>> geometryViewModel;
    ObservableValue<std::shared_ptr<ImageViewModel>> imageViewModel;
    ObservableValue<std::shared_ptr<TextStyleViewModel>> textStyleViewModel;
    ObservableValue<std::shared_ptr<MetadataViewModel>> metadataViewModel;
    ObservableValue<std::shared_ptr<MetadataViewModel>> canvasMetadataViewModel;
    ObservableValue<std::shared_ptr<GridViewModel>> gridViewModel;
    ObservableValue<std::shared_ptr<UnitsViewModel>> unitsViewModel;
    ObservableValue<std::shared_ptr<MarginsViewModel>> marginsViewModel;
    ObservableValue<std::shared_ptr<TextPositionViewModel>> textPositionViewModel;
    ObservableValue<std::shared_ptr<DocumentLayoutViewModel>> layoutViewModel;
    ObservableValue<std::shared_ptr<ShapeViewModel>> shapeViewModel;
    ObservableValue<std::shared_ptr<CanvasAppearanceViewModel>> canvasAppearanceViewModel;
    ObservableValue<std::shared_ptr<CanvasSizeViewModel>> canvasSizeViewModel;
    ObservableValue<std::shared_ptr<ActionViewModel>> actionViewModel;
    ObservableValue<std::shared_ptr<ShadowViewModel>> shadowViewModel;
    ObservableValue<std::shared_ptr<ImageViewModel>> canvasImageViewModel;
    ObservableValue<std::shared_ptr<FillStyleViewModel>> canvasFillStyleViewModel;
    ObservableValue<std::shared_ptr<LabelViewModel>> labelViewModel;
    ObservableValue<std::shared_ptr<SelectionViewModel>> selectionViewModel;
    ObservableValue<std::shared_ptr<ThemeViewModel>> themeViewModel;
    /// A graphic collection preview; nothing here sets it.
    ObservableValue<std::shared_ptr<GraphicCollectionViewModel>> graphicCollectionViewModel;
    ObservableValue<std::shared_ptr<ReferenceViewModel>> referenceViewModel;
    ObservableValue<std::shared_ptr<AutoresizingViewModel>> autoresizingViewModel;
    ObservableValue<std::shared_ptr<GraphicThemeViewModel>> graphicThemeViewModel;
    ObservableValue<std::shared_ptr<OutliningSidebarLogicProvider>> outliningData;

    /// The 20 view models refreshed when the selection or the selected graphics change, in
    /// refresh order; set once by the constructor.
    ObservableValue<InspectorViewModelList> graphicPalettes;
    /// The 13 view models refreshed when the current canvas changes; set once by the constructor.
    ObservableValue<InspectorViewModelList> canvasPalettes;
    /// The 28 view models made at set-up, in the order they are invalidated.
    InspectorViewModelList invalidationOrder() const;

    /// Invalidates the inspector view models: they no longer reach this view model.
    void invalidateViewModels();
    /// One graphic-palette refresh on a later turn, however often asked before it runs.
    void delayedUpdateGraphicPalettes();
    /// Refreshes the graphic palettes now and drops a pending delayed refresh.
    void updateGraphicPalettes();
    /// Calls `observer` after each refresh of the graphic palettes (views that are not inspector
    /// view models, such as the context palette, follow what the inspectors show).
    [[nodiscard]] NotificationToken observeGraphicPalettesUpdated(std::function<void()> observer)
    {
        return m_graphicPalettesUpdated.add(std::move(observer));
    }
    /// Refreshes the canvas palettes now.
    void updateCanvasPalettes();

    // Zoom and scrolling -------------------------------------------------------------------------
    /// The 17 standard zoom factors, ascending.
    static const std::vector<double> &standardZoomLevels();
    /// The record of `model`, made with zoom 1.0 on first request.
    TavloViewModelSettingsPtr settings(VTModel *model);
    /// Of the current canvas (1.0, a zero rectangle, false without one); the setters do nothing
    /// without a current canvas.
    double zoomLevel() const;
    void setZoomLevel(double level);
    QRectF scrollRect() const;
    void setScrollRect(const QRectF &rect);
    bool fitInWindow() const;
    void setFitInWindow(bool fit);
    double customZoomLevel() const;
    void setCustomZoomLevel(double level);
    double lastZoomLevel() const;
    void setLastZoomLevel(double level);
    /// The same for any canvas.
    double zoomLevelForModel(VTModel *model);
    /// Stores the zoom, moving the old one into lastZoomLevel; posts ZoomLevelDidChange for the
    /// current canvas. A zoom that is not a positive finite number is refused.
    void setZoomLevelForModel(double level, VTModel *model);
    void setScrollRectForModel(const QRectF &rect, VTModel *model);
    bool fitInWindowForModel(VTModel *model);
    void setFitInWindowForModel(bool fit, VTModel *model);
    double customZoomLevelForModel(VTModel *model);
    void setCustomZoomLevelForModel(double level, VTModel *model);
    void setLastZoomLevelForModel(double level, VTModel *model);
    /// The standard levels with the current canvas's custom level among them, ascending.
    std::vector<double> zoomLevels() const;
    /// One level up on every selected canvas.
    void zoomIn();
    /// One level down on every selected canvas.
    void zoomOut();
    void setZoomLevelForSelectedCanvases(double level);
    /// Flips fit-in-window on every selected canvas, then posts ZoomLevelDidChange once.
    void toggleFitInWindow();
    std::vector<TavloViewModelSettingsPtr> settingsForSelectedCanvases();
    /// 1 when every selected canvas fits the window, 0 when none does, -1 otherwise (and
    /// without selected canvases).
    int fitInWindowForSelection();

    // Status text and focus --------------------------------------------------------------------------
    /// "Canvas selected", or "2 of 7 objects selected"; empty without a current canvas.
    QString selectionStatusText() const;
    /// Whether the current canvas is its document's reference-graphics canvas.
    bool isEditingReferenceGraphics() const;
    /// The graphics of focus mode; none or an empty list: the window is not focused.
    const std::optional<GraphicList> &focusedGraphicsValue() const { return m_focusedGraphics.get(); }
    GraphicList focusedGraphics() const override { return m_focusedGraphics.get().value_or(GraphicList()); }
    void setFocusedGraphics(std::optional<GraphicList> graphics) { m_focusedGraphics.set(std::move(graphics)); }
    [[nodiscard]] NotificationToken observeFocusedGraphics(std::function<void(const std::optional<GraphicList> &)> observer)
    {
        return m_focusedGraphics.observe(std::move(observer));
    }
    /// Focuses on the reference objects the selection picks while reference graphics are edited.
    void updateReferenceObjectGraphicVisibility();
    /// Applies the display theme to the focused graphics (groups through their members).
    void applyDisplayThemeToFocusedGraphics();

private:
    void createInspectorViewModels();
    void observeCurrentModelNotices(VTModel *model);
    VTSelectionPtr selectionForModelWithoutMakingCurrent(VTModel *model);
    void announce(const QString &key, KeyValueChange change) { m_keyValueObservers.notify(key, change); }
    TavloViewModelSettingsPtr existingSettings(const VTModel *model) const;
    void setFitInWindowIfCurrent(bool fit);
    void stepZoom(bool up);
    void wireColorPanel();
    void updateCanvasPalettesDelayed();
    /// The delayed graphic-palette refresh for changes of these kinds to selected graphics
    /// (any kind: every palette refreshes), `translated` when the change only moved them by one
    /// offset; the kinds asked for add up until it runs, and it is for translations only while
    /// every request was.
    void delayedUpdateGraphicPalettes(GraphicChangeKind kinds, bool translated);
    /// Refreshes the graphic palettes that show changes of these kinds (of translations only,
    /// when `translated`).
    void updateGraphicPalettes(GraphicChangeKind kinds, bool translated);

    // Change-notice handlers.
    void graphicsDidChange(const Notification &notification);
    void toolsChanged(const Notification &notification);
    void toolPrototypeChanged(const Notification &notification);
    void modelRemovedGraphic(const Notification &notification);
    void modelDidChange(const Notification &notification);
    void modelStructuralChange(const Notification &notification);
    void layerInModelChanged(const Notification &notification);
    void themeDidChange(const Notification &notification);
    void selectionDidChange(const Notification &notification);

    NotificationCenter *m_center;
    VFScheduler *m_scheduler;
    CallbackList<const QString &, KeyValueChange> m_keyValueObservers;
    CallbackList<KeyValueChange> m_toolTypeObservers;
    CallbackList<> m_graphicPalettesUpdated;
    /// The change kinds the pending delayed graphic-palette refresh is for.
    unsigned m_pendingPaletteChanges = 0;
    /// Whether every change the pending refresh is for only moved the graphics by one offset.
    bool m_pendingOnlyTranslations = true;
    /// Whether a delayed refresh waits for the end of a control's drag.
    bool m_paletteRefreshHeld = false;

    ObservableValue<VTSelectionPtr> m_currentSelection;
    ObservableWeak<VTModel> m_currentModel;
    std::weak_ptr<VTModel> m_previousModel;
    ObservableValue<std::vector<VTModelPtr>> m_selectedCanvases;
    ObservableValue<WindowControllerInterface *, NeverEqual<WindowControllerInterface *>> m_windowController;
    ObservableValue<bool> m_readOnly {false};
    ObservableValue<GraphicInspectorSource> m_inspectorSource {GraphicInspectorSource::CanvasSelection};
    ObservableValue<std::optional<GraphicList>> m_focusedGraphics;

    std::shared_ptr<ColorPanelListener> m_colorPanelListener;
    SharedColorPanel *m_colorPanel = nullptr;
    NotificationToken m_colorPanelCloseToken;

    NotificationToken m_toolTypeToken;
    std::vector<NotificationToken> m_processTokens;
    std::vector<NotificationToken> m_modelTokens;
    NotificationToken m_selectionToken;
    // Cleared as the view model goes, so blocks queued elsewhere can tell.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
