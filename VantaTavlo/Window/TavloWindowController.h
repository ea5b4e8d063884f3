#pragma once
// The controller of one document window: it attaches the document, makes the window's view
// model (TavloViewModel, which it serves as its window controller) and shows the view model's
// current canvas in the canvas view, restores the window information stored in the document
// (frame, zoom of every canvas, visible region, rulers) and gives it back for saving, names the
// window after the document and the canvas shown, and tears everything down in order when the
// window closes. The window (VTWindow) is made with the controller; the document windows
// registry (DocumentWindows) owns the controllers of every document.

#include "DocumentTextSearch.h"
#include "SpellingPanel.h"
#include "WindowFrames.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Actions/LinkWindowController.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/CallbackList.h>
#include <Vanta/NotificationToken.h>
#include <Vanta/Plist.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AutomaticLayout;
class CanvasCommandForwarding;
class CanvasTextEditing;
class CommandContext;
class CommandRouter;
class PaletteSidebars;
class QUrl;
class WindowCanvasCommands;
class WindowToolServices;
class PresentationMode;
class WindowFindBar;
class WindowToolbar;
class TavloView;
class TextArea;
enum class PaletteType;
class UndoCanvasReveal;
class WindowStyleTray;
class UndoManager;
class VFPreference;
class VTAbstractDocument;
class VTPortfolio;
class TavloViewModel;
class VTWindow;
class VTModeController;
class WindowTools;

class VANTATAVLOAPP_EXPORT TavloWindowController : public QObject,
                                                    public WindowControllerInterface,
                                                    public LinkWindowController
{
    Q_OBJECT

public:
    /// The windows of the document this one's title is numbered among; the controller itself
    /// when it is alone. Installed by the registry.
    using SiblingProvider = std::function<QList<const TavloWindowController *>(const TavloWindowController &)>;
    /// Decides whether the window may close (the save question); true by default.
    using CloseHandler = std::function<bool(TavloWindowController &)>;

    static inline const QString DefuzzPreferenceKey = QStringLiteral("ShouldDefuzzOnRetinaPreference");
    /// " [READ ONLY]" in the user's language.
    static QString readOnlySuffix();

    /// Makes the window and its canvas view, with the menus bound to `router`.
    explicit TavloWindowController(CommandRouter &router, QObject *parent = nullptr);
    ~TavloWindowController() override;

    // Document and view model ----------------------------------------------------------------
    /// Attaches a document (clearing its undo history) or, with null, tears the window down.
    void setDocument(const std::shared_ptr<VTAbstractDocument> &document);
    VTAbstractDocument *tavloDocument() const { return m_document.get(); }
    std::shared_ptr<VTAbstractDocument> document() const { return m_document; }
    /// A view model for `document`, attached to this controller, showing its current canvas.
    std::shared_ptr<TavloViewModel> viewModelForDocument(VTAbstractDocument &document);
    void setViewModel(const std::shared_ptr<TavloViewModel> &viewModel);
    std::shared_ptr<TavloViewModel> viewModel() const { return m_viewModel; }
    void setupWindowAfterDocumentIsLoaded();
    /// A new view model after the document was reverted.
    void windowDidReload();
    void setSiblingProvider(SiblingProvider provider) { m_siblings = std::move(provider); }
    /// The windows of the controller's document, in the order they were opened (this one alone
    /// without a provider).
    QList<const TavloWindowController *> documentWindowControllers() const
    {
        return m_siblings ? m_siblings(*this) : QList<const TavloWindowController *> {this};
    }
    void setCloseHandler(CloseHandler handler) { m_closeHandler = std::move(handler); }
    /// "New Window on "name"", the document's display name in the quotes.
    QString newWindowTitle() const;
    /// Shows one of the document's load warnings on the window and calls `done` when the user
    /// has seen it. Without one: a window-modal message box.
    using LoadDialogPresenter =
        std::function<void(const VTDocumentLoadDialog &dialog, QWidget *window, std::function<void()> done)>;
    void setLoadDialogPresenter(LoadDialogPresenter presenter) { m_loadDialogPresenter = std::move(presenter); }
    /// Shows the document's pending load warnings one after another; true while they are shown.
    bool isPresentingLoadDialogs() const { return m_presentingDialogs; }

    // Accessors ------------------------------------------------------------------------------
    VTPortfolio *portfolio() const;
    std::vector<VTModelPtr> currentModelArray() const;
    VTModel *currentModel() const;
    /// The selected graphics in selection order; every graphic of the canvas when none is.
    GraphicList currentlyActiveSelection() const;
    TavloView *tavloView() const;
    TavloView *graphicView() const { return tavloView(); }
    UndoManager *undoManager() const;
    /// Null off the main thread, and after `close` while the window is not loaded.
    VTWindow *window() const;
    QWidget *documentWindow() const override;
    bool isWindowLoaded() const { return !m_window.isNull(); }
    QString linkBaseURL() const;
    QString debugDescription() const;
    VFPreference *defuzzPreference() const { return m_defuzzPreference; }
    bool isClosing() const { return m_isClosing; }
    /// Whether a window-modal dialog (a sheet) is open on the window.
    bool hasAttachedSheet() const;
    /// Whether the window's command `identifier` may be enabled at all now: none while a sheet
    /// is open, only the canvas steps, the presentation item and the canvas view's own commands
    /// while presenting.
    bool commandAvailable(const QString &identifier) const;
    CommandContext &commands() { return *m_commands; }
    /// The commands on the document's canvases and layers.
    WindowCanvasCommands *canvasCommands() const { return m_canvasCommands.get(); }
    CommandRouter &router() const { return m_router; }
    PaletteSidebars *paletteSidebars() const { return m_paletteSidebars.get(); }

    // Canvas and focus -----------------------------------------------------------------------
    /// Shows `model` when it differs from the canvas shown.
    void displayModel(VTModel *model);
    /// The canvas of `canvases` to show after the document's canvases changed, when `shown` was
    /// shown and `previous` held the canvases before: `shown` while it stays; otherwise the
    /// nearest earlier survivor of `previous`, else the nearest later one, else any; none when
    /// `shown` was not among `previous` or nothing is left.
    static VTModel *canvasToShowAfterChange(const std::vector<VTModel *> &canvases,
                                            const std::optional<std::vector<VTModel *>> &previous, VTModel *shown);
    /// Shows another canvas when the one shown left the document.
    void documentChanged(const Notification &notification);
    /// Brings forward the first window among `controllers` that shows a canvas of `model`'s
    /// portfolio (or its reference-graphics canvas); false when there is none.
    static bool displayWindowWithModel(const QList<TavloWindowController *> &controllers, const VTModel *model);
    void resetLastKeyView();
    void setLastKeyView(QWidget *view) { m_lastKeyView = view; }
    QWidget *lastKeyView() const { return m_lastKeyView.data(); }
    void shouldCheckCanvasSize() { m_shouldCheckCanvas = true; }

    // Titles ---------------------------------------------------------------------------------
    QString windowTitleForDocumentDisplayName(const QString &displayName) const;
    void synchronizeWindowTitleWithDocumentName();
    /// Shows the document's preview icon as the window's icon.
    void updateDocumentIcon();

    // Window information (saved in the document) ------------------------------------------------
    /// The record to save; none while the window is not loaded.
    std::optional<PlistDictionary> propertyListRepresentation() const;
    const PlistDictionary &initialPropertyListRepresentation() const { return m_initialInfo; }
    void setInitialPropertyListRepresentation(const PlistDictionary &info);
    QRectF currentWindowFrame() const { return m_currentWindowFrame; }
    void setCurrentWindowFrame(const QRectF &frame) { m_currentWindowFrame = frame; }
    QRectF defaultWindowFrame() const;
    QRectF cascadedFrameAvoidingInspectors(const QRectF &start) const;
    /// The frame the zoom button gives the window (desktop coordinates).
    QRectF standardFrame() const;
    /// Re-applies the zoom of the canvas shown (fit in window follows the window's size).
    void updateForResize();

    // Window restoration (kept by the session, not the document) --------------------------------
    /// The palette arrangement window restoration keeps for the window.
    struct PaletteRestoration
    {
        PlistDictionary groupSelectedPaletteType;
        PlistDictionary containerCompactState;
        PlistArray groupsCollapsed;
        bool viewRestorationFinished = false;
        bool themeEditorVisible = false;
    };
    PaletteRestoration &paletteRestoration() { return m_paletteRestoration; }
    PlistDictionary encodeRestorableState() const;
    void restoreState(const PlistDictionary &state);

    // Window delegate --------------------------------------------------------------------------
    /// Asked before the window closes; false keeps it open.
    bool windowShouldClose();
    void windowIsClosing();
    bool shouldCloseDocument();
    /// Marks the controller closing and closes the window.
    void close();
    void windowDidResize();
    void windowDidMove();
    void windowDidBecomeKey();
    void windowDidResignKey();
    void processWindowDidUpdate();

    // What the view model asks of the window (WindowControllerInterface): the current tool and
    // its prototypes (the mode controller's), the selection HUD, the open groups and the text
    // being edited on the canvas view, the palette popovers and sidebars.
    int currentToolType() const override;
    NotificationToken observeCurrentToolType(std::function<void(bool prior)> observer) override
    {
        return m_toolTypeObservers.add(std::move(observer));
    }
    bool toolIsSticky() const override;
    /// The window's tool state (current tool, hot keys), in front of the canvas view.
    VTModeController *modeController() const;
    void setDocumentReadOnly(bool readOnly) override { m_documentReadOnly = readOnly; }
    bool documentReadOnly() const { return m_documentReadOnly; }
    /// Closes every group open for editing on the canvas view.
    void clearOpenGroup() override;
    /// Moves the selection HUD next to the selection (after a zoom).
    void positionSelectionHUD() override;
    /// The graphic whose text is being edited on the canvas, or null.
    Graphic *editingGraphic() const override;
    void updateCurrentToolState() override {}
    /// Repaints the canvas view for the new selection.
    void selectionDidChange(const Notification &notification) override;
    GraphicPtr currentPrototypeIn(VTModel *model) override;
    void closePopover(const QString &paletteType) override;
    QImage stampToolDraggedImage() const override;
    /// What the tool palettes ask of the window about its tools; null before the tools are made.
    WindowToolServices *toolServices() const;
    QList<int> allToolTypes() const override;
    QList<int> visibleToolTypes() const override;
    QString labelForTool(int type) const override;
    QIcon imageForTool(int type) const override;
    QString toolTipForTool(int type) const override;
    QString unlocalizedLabelForTool(int type) const override;
    QString longLabelForTool(int type) const override;
    bool isToolEnabled(int type) const override;
    int snapBackToolType() const override;
    bool isTemporaryTool(int type) const override;
    GraphicPtr prototypeForTool(int type, VTModel *canvas) const override;
    bool sampleModeForTool(int type) const override;
    void setSampleModeForTool(int type, bool enabled) override;
    qint64 styleToolAllowedStyles() const override;
    void styleToolToggleStyle(qint64 bit) override;
    void styleToolSelectAllStyles() override;
    void styleToolSelectNoStyles() override;
    void clearToolContents(int type) override;
    void switchToolTo(int type, bool overrideSticky) override;
    bool sidebarTools() const override;
    void setSidebarTools(bool shown) override;
    bool floatingTools() const override;
    void setFloatingTools(bool shown) override;
    /// Whether the tool palette floats on the canvas.
    bool canvasTools() const override;
    /// Puts the tool palette on the canvas (the sidebar and floating placements end), or takes
    /// it off the canvas without placing it elsewhere.
    void setCanvasTools(bool onCanvas) override;
    void showToolPreferences() override;

    // What the Palettes menu shows and switches for the window -----------------------------------
    /// Every sidebar collapsed and no floating palette window visible.
    bool palettesHidden() const;
    void setPalettesHidden(bool hidden) { setPalettesShown(!hidden); }
    /// The tool palette shows nowhere: neither its sidebar column nor its floating window.
    bool toolsHidden() const;
    void setToolsHidden(bool hidden);
    /// The palette model's automatic collapsing; reads as on (with a warning) without a view model.
    bool autoCollapsePalettes() const;
    void setAutoCollapsePalettes(bool collapse);
    /// The kinds of the visible palettes of the left sidebar, then of the right one.
    QList<PaletteType> visibleSidebarPaletteTypes() const;
    /// The floating palette windows follow this window (the stored ones open once a run).
    void updateFloatingPalettes();
    /// Moves every visible floating palette window off the document windows.
    void cascadeFloatingPalettes();
    /// The window's palettes take the stored layout over anew ("Palettes"), as a model made
    /// now would read it.
    void reloadPaletteLayout();
    /// Shows or removes the canvas tool palette as the palette layout says.
    void updateCanvasToolView();
    /// Tells the view model whether the right sidebar shows inspectors (posting its notice
    /// when that changed).
    void updateInspectorSidebarShown();
    const PrintInfo *printInfo() const override;
    bool setPrintInfo(const PrintInfo &info) override;
    Graphic *centerGradientTarget() const override;
    void centerGradientWithTarget(const GraphicPtr &target, const GraphicList &graphics) override;
    void clearCenteringGradient() override;
    bool isCropping() const override;
    void setIsCropping(bool cropping) override;
    GraphicPtr cropEditingGraphic() const override;
    void cropImageOf(const GraphicPtr &graphic) override;
    bool isThemeEditorVisible() const override;
    void toggleThemeEditor() override;

    // The canvas services palettes and sidebars use (WindowControllerInterface) ---------------------
    bool documentExists() const override;
    void removeCanvasesAction(const std::vector<VTModelPtr> &canvases) override;
    void copyCanvasPaletteSelection() override;
    GraphicList selectedGraphics() const override;
    void clearAndSelectGraphics(const GraphicList &graphics) override;
    /// Ends the canvas's text editing and takes the focus from any field.
    void endEditing() override;
    /// The canvas view's in-place text editing, when the window has a canvas.
    CanvasTextEditing *canvasTextEditing() const;
    bool isCanvasEditingText() const override;
    std::vector<std::shared_ptr<VSStyle>> effectiveSelectedStyles() const override;
    void changeEditedTextAttributes(const std::function<void(CharacterAttributes &)> &character,
                                    const std::function<void(ParagraphAttributes &)> &paragraph) override;
    void showFontPanel() override;
    void resumeEditingTextArea() override;
    void makeCanvasFirstResponderOrClear() override;
    Graphic *openGroup() const override;
    QRectF visibleRect() const override;
    QRectF drawingBounds() const override;
    void scroll(const QPointF &point) override { scrollToDocumentPoint(point); }
    double zoomLevel() const override;
    void setZoom(double zoom) override;
    void scrollToGraphics(const GraphicList &graphics) override;
    void zoomToGraphics(const GraphicList &graphics) override;
    /// Places a new outline item's shape by the canvas's tree rules.
    void offsetGraphic(Graphic &graphic, Graphic *parent, Graphic *sibling) override;
    void ensureActiveLayerIsAvailableForOutliningIn(VTModel *model) override;
    /// Pastes into the current canvas from the outline: outliner items as a diagram when the
    /// clipboard has them and they can be read, else the clipboard's text as one topic per line.
    void pasteFromOutliningPalette();
    void outliningPalettePasteTo(const GraphicPtr &target) override;

    // The layers list (TavloWindowControllerLayers.cpp)
    LayerPaste layerPalettePasteTo(VTLayer *layer) override;
    void removeLayersAction(const std::vector<VTLayer *> &layers) override;
    bool copyGraphics(const GraphicList &graphics, const QStringList &types, double pixelsPerPoint, QMimeData &data) override;
    bool runGraphicCommand(GraphicCommand command, const GraphicList &graphics, int argument = 0) override;
    void copyGraphicStyle(const Graphic &graphic) override;
    void pasteGraphicStyle(const GraphicPtr &graphic) override;
    void saveTextStyle(const GraphicPtr &graphic) override;
    void saveShapeStyle(const GraphicPtr &graphic) override;
    QMenu *instancePopupMenu(const GraphicPtr &instance, QWidget *parent) override;
    void presentPalettePopoverBeside(const QString &paletteType, const QRect &area) override;
    /// The context that answers `command` now: the canvas view's (or its scroll view's), else the window's.
    CommandContext *contextFor(const QString &command) const;
    /// Runs `command` when it is enabled; false when nothing answers it or it is disabled.
    bool runIfEnabled(const QString &command, const QVariant &argument = {});

    // Toolbar, find bar and presentation -------------------------------------------------------
    WindowToolbar *toolbar() const;
    /// The style widget of the toolbar's "StyleTray" item, made with the toolbar.
    WindowStyleTray *toolbarStyleWidget() const { return m_styleTray.get(); }
    /// The style widget of the canvas area, beside the selection button.
    WindowStyleTray *canvasStyleWidget() const { return m_canvasStyleWidget.get(); }
    WindowFindBar *findBar() const;
    PresentationMode *presentation() const { return m_presentation; }
    /// The automatic layout of the canvas shown.
    AutomaticLayout *automaticLayout() const { return m_automaticLayout; }
    const CanvasCommandForwarding &canvasForwarding() const { return *m_forwarding; }
    /// Brings the toolbar's items and the window's menus up to date with the window's state.
    void validateWindowItems();

    // View commands ------------------------------------------------------------------------------
    /// Shows or hides the rulers, undoably; nothing when they already are so.
    void setRulersShouldBeVisible(bool visible);
    /// Hides every visual extra (notes, guides, magnets, links, origin) when any shows, else shows all.
    void toggleExtras();
    bool statusBarShown() const;
    void setStatusBarShown(bool shown);
    bool palettesShown() const;
    void setPalettesShown(bool shown);
    /// Whether the left (right) sidebar's columns show in the window's split view; hiding them
    /// gives their room to the canvas. False without sidebars.
    bool sidebarShown(bool left) const;
    void setSidebarShown(bool left, bool shown);
    /// Shows the canvas `offset` places from the current one (nothing past either end).
    void showCanvasAtOffset(int offset);
    void showCanvasAtIndex(int index);

    // Find, replace, spelling and the canvas search ----------------------------------------------
    /// Finds the next (previous) match of the find bar's pattern in the document's text, shows
    /// its canvas and selects its graphic; false when there is none.
    bool findPattern(const FindPattern &pattern, bool backwards);
    /// Replaces the match found last with the pattern's replacement (one undo step).
    bool replaceFoundText(const FindPattern &pattern);
    /// Replaces every match in the document's editable text; one undo step "Replace All".
    int replaceAllOfPattern(const FindPattern &pattern);
    /// The same in the editable text of the selected graphics only.
    int replaceAllOfPatternInCurrentSelection(const FindPattern &pattern);
    /// The next misspelt word of the document's editable text, shown like a find; false when
    /// there is none (and the spelling message says so).
    bool checkSpelling();
    /// Shows the spelling panel (made on first use) with the misspelt word found last.
    void showGuessPanel();
    /// The spelling panel once it was shown.
    SpellingPanel *spellingPanel() const { return m_spellingPanel; }
    /// Replaces the misspelt word found last with `correction`, then looks for the next one.
    void changeMisspelling(const QString &correction);
    /// The last text found or misspelt word, while it is still in the document.
    std::optional<TextMatch> lastMatch() const { return m_lastMatch; }
    QString lastMisspelledWord() const { return m_lastMisspelling; }
    /// The toolbar's canvas search.
    void startSearch(const QString &term);
    void changeSearchParameters(int tag);
    const DocumentTextSearch::SearchScopes &searchScopes() const { return m_searchScopes; }
    /// Whether the document can be edited from this window.
    bool isDocumentWritable() const;

    // Actions of graphics (LinkWindowController) ---------------------------------------------------
    void setActivatedLinkGraphic(Graphic *graphic) override
    {
        m_activatedLinkGraphic = graphic ? graphic->weak_from_this() : std::weak_ptr<Graphic>();
        setClickedGraphic(graphic ? graphic->weak_from_this().lock() : nullptr);
    }
    /// The graphic whose action was activated last in any window (scripts see it as the
    /// application's clicked graphic, and may set it); null once it is gone.
    static GraphicPtr clickedGraphic();
    static void setClickedGraphic(const GraphicPtr &graphic);
    /// The graphic whose link was followed last, or null once it is gone.
    GraphicPtr activatedLinkGraphic() const { return m_activatedLinkGraphic.lock(); }
    void performJump(const DocumentJump &jump) override;
    /// Opens for editing the groups a "/set-mask" link names by "groupID" (the last one stays
    /// open) and clears the selection; a group that is not there closes every open group.
    bool handleSetMaskURL(const QUrl &url);
    void performHideShowLayers(const LayersActionLink &layers) override;
    bool openURL(const QUrl &url, Error *error) override;
    bool performPluginAction(const QString &pluginIdentifier, const QString &action, Graphic *graphic,
                             Error *error) override;
    /// Runs a graphic's JavaScript action in this window's document (ScriptActions).
    bool runScriptAction(const QString &source, Graphic *graphic, Error *error) override;
    void displayError(const Error &error) override;
    /// Runs the action of the graphic at `canvasPoint` (presentation mode's clicks); false when none.
    bool followLinkAtPoint(const QPointF &canvasPoint);
    /// Performs the action of `graphic` in this window (a jump, showing layers, ...); a
    /// failure is shown to the user.
    bool followLinkOfGraphic(Graphic &graphic);
    /// Opens the palette of `type` in a popover at the right side of the graphics (canvas
    /// menu's Inspect and Align); answers the popover.
    QWidget *openPalettePopoverBeside(const GraphicList &graphics, PaletteType type);
    /// The smart palette in a popover at the first selected guide.
    QWidget *openPalettePopoverAtGuide();
    /// The palette of `type` in a popover at `canvasPoint` (the canvas menu's Configure Diagram
    /// Layout and Inspect items); answers the popover.
    QWidget *openPalettePopoverAt(const QPointF &canvasPoint, PaletteType type);
    /// The canvas inspector of the canvas menu's Inspect items, by index: canvas appearance,
    /// canvas data, canvas image, canvas size, document, grid, margins, units; none otherwise.
    static PaletteType canvasInspectorType(int index);
    /// Sounds the beep (tests count them).
    void beep();
    int beepCount() const { return m_beeps; }

    // Theme saving, page setup and links -------------------------------------------------------
    /// Writes the theme the window's theme palette shows (one theme canvas) as the theme file
    /// `name` in `folder`, replacing a file of that name; a read or write failure is presented
    /// on the window on a later turn. Nothing without a single theme or a fallback template.
    void saveThemeAs(const QString &name, const QString &folder) override;
    /// The connected folders that take themes.
    std::optional<std::vector<ThemeSaveFolder>> themeSaveFolders() const override;
    /// Opens the document's page layout panel on the window; nothing without a document.
    void runPageLayout() override;
    /// Copies a link to `graphics` of the window's document to the clipboard on a later turn,
    /// then calls `completion` with the failure (null on success). The clipboard is emptied
    /// first in every case.
    void copyGraphicsAsVantaLinkWithSelection(const GraphicList &graphics,
                                              std::function<void(const Error *failure)> completion);
    /// The same, dropping a failure.
    void copyGraphicsAsVantaLink(const GraphicList &graphics);

    // Reference-objects editor ------------------------------------------------------------------
    /// Shows the reference-objects canvas focused on `graphics`, here or in a new window.
    void newReferenceGraphicsEditor(const GraphicList &graphics, bool newWindow);
    /// The symbol inspectors' Edit Symbol and Update Symbol, run by the canvas view.
    void editReferenceGraphic(const GraphicPtr &reference) override;
    void updateReferenceFromSelectedInstance() override;
    // What the canvas views forward to their window.
    void animateTargetWith(const ConnectionMagnet *magnet, Graphic *graphic) override;
    void newReferenceGraphicsEditorWithFocusOn(const GraphicList &graphics, bool newWindow) override
    {
        newReferenceGraphicsEditor(graphics, newWindow);
    }
    GraphicPtr replaceReference(const GraphicPtr &reference, const GraphicPtr &instance) override;
    QWidget *commandWindow() const override { return documentWindow(); }
    /// Makes the focused group the open group again; false when nothing changed.
    bool resetReferenceGraphicsOpenGroup();
    /// Back one focus level, or out of the reference-objects canvas.
    void referenceObjectEditorBackNavigation();
    /// Makes a further window on this window's document (installed by the registry).
    using NewWindowMaker = std::function<TavloWindowController *(TavloWindowController &)>;
    void setNewWindowMaker(NewWindowMaker maker) { m_newWindowMaker = std::move(maker); }
    TavloWindowController *makeNewWindowController() { return m_newWindowMaker ? m_newWindowMaker(*this) : nullptr; }

signals:
    void windowBecameKey(TavloWindowController *controller);

private:
    int replaceAllOfPatternIn(const std::vector<TextArea *> &texts, const FindPattern &pattern);
    void windowDidLoad();
    void presentNextLoadDialog();
    void restoreWindowFrame();
    void applyZoom();
    void viewModelShowedCanvas();
    /// Scrolls the canvas view so that `point` (canvas points) is at its top left.
    void scrollToDocumentPoint(const QPointF &point);
    QRectF windowFrameInDesktop() const;
    QList<QRectF> otherWindowFrames() const;

    CommandRouter &m_router;
    QPointer<VTWindow> m_window;
    std::unique_ptr<CommandContext> m_commands;
    std::unique_ptr<WindowCanvasCommands> m_canvasCommands;
    std::shared_ptr<VTAbstractDocument> m_document;
    std::shared_ptr<TavloViewModel> m_viewModel;
    std::unique_ptr<WindowTools> m_tools;
    std::vector<NotificationToken> m_viewModelTokens;
    PaletteRestoration m_paletteRestoration;
    CallbackList<bool> m_toolTypeObservers;
    bool m_documentReadOnly = false;
    PlistDictionary m_initialInfo;
    bool m_hasInitialInfo = false;
    QRectF m_currentWindowFrame;
    QPointer<QWidget> m_lastKeyView;
    bool m_shouldCheckCanvas = false;
    bool m_isClosing = false;
    VFPreference *m_defuzzPreference = nullptr;
    SiblingProvider m_siblings;
    CloseHandler m_closeHandler;
    NewWindowMaker m_newWindowMaker;
    LoadDialogPresenter m_loadDialogPresenter;
    bool m_presentingDialogs = false;
    std::vector<NotificationToken> m_documentTokens;
    std::unique_ptr<PaletteSidebars> m_paletteSidebars;

    void installWindowCommands();
    void installScrollViewCommands();
    void installToolbarAndFindBar();
    void showMatch(const TextMatch &match);
    TextPosition searchPosition() const;
    bool combineShapesEnabled() const;
    void zoomToFitGraphics();

    QPointer<WindowToolbar> m_toolbar;
    std::unique_ptr<WindowStyleTray> m_styleTray;
    std::unique_ptr<WindowStyleTray> m_canvasStyleWidget;
    QPointer<WindowFindBar> m_findBar;
    PresentationMode *m_presentation = nullptr;
    AutomaticLayout *m_automaticLayout = nullptr;
    std::unique_ptr<UndoCanvasReveal> m_undoCanvasReveal;
    std::unique_ptr<CanvasCommandForwarding> m_forwarding;
    DocumentTextSearch::SearchScopes m_searchScopes;
    std::optional<TextMatch> m_lastMatch;
    QString m_lastMisspelling;
    QPointer<SpellingPanel> m_spellingPanel;
    std::weak_ptr<Graphic> m_activatedLinkGraphic;
    int m_beeps = 0;
    QMetaObject::Connection m_focusConnection;
    /// The zoom commands of the scroll view around the canvas.
    std::unique_ptr<CommandContext> m_scrollCommands;
};
