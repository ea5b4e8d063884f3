#pragma once
// What the window's view model and its inspector view models ask of the document window's
// controller. The application's window controller implements it and attaches itself to the
// view model; the view model holds it weakly (the controller detaches itself before it goes).
// Every service is pure: a window controller that leaves one out does not compile, so no menu
// item or palette control can end in a silent default. The controller is also what the canvas
// views forward their window commands to.

#include <TavloUI/DrawingViews/TavloWindowCommands.h>
#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QIcon>
#include <QtGui/QImage>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QMimeData;
class QWidget;
class VTLayer;
class VSStyle;
struct CharacterAttributes;
struct ParagraphAttributes;
class VTModel;
struct Notification;
struct PrintInfo;

/// A folder a theme can be saved to: what the user sees, and where it is.
struct ThemeSaveFolder
{
    QString name;
    QString folderURL;
    friend bool operator==(const ThemeSaveFolder &, const ThemeSaveFolder &) = default;
};

class TAVLOUI_EXPORT WindowControllerInterface : public TavloWindowCommands
{
public:
    ~WindowControllerInterface() override;

    /// The ToolType raw value of the current tool; 0 when there is none.
    virtual int currentToolType() const = 0;
    /// Calls `observer(true)` before and `observer(false)` after each change of the current
    /// tool, until the token goes away.
    [[nodiscard]] virtual NotificationToken observeCurrentToolType(std::function<void(bool prior)> observer) = 0;
    /// Whether the current tool stays active after use.
    virtual bool toolIsSticky() const = 0;
    /// Switches the tools to the read-only set (or back).
    virtual void setDocumentReadOnly(bool readOnly) = 0;
    /// Ends group editing on the window's canvas view.
    virtual void clearOpenGroup() = 0;
    /// Moves the selection HUD to the selection's place on screen.
    virtual void positionSelectionHUD() = 0;
    /// The graphic whose text is being edited on the canvas view, or null.
    virtual Graphic *editingGraphic() const = 0;
    /// Switches the mode controller to the view model's current tool when they differ.
    virtual void updateCurrentToolState() = 0;
    /// Hears of a change of the current selection (the model's selection notice).
    virtual void selectionDidChange(const Notification &notification) = 0;
    /// The prototype graphic of the current tool in `model`, or null.
    virtual GraphicPtr currentPrototypeIn(VTModel *model) = 0;
    /// The page setup of the window's document, or null without a document.
    virtual const PrintInfo *printInfo() const = 0;
    /// Gives the window's document the page setup `info` (with undo); false when it has no
    /// document or refuses the page setup.
    virtual bool setPrintInfo(const PrintInfo &info) = 0;
    /// Shows the page layout panel for the window's document.
    virtual void runPageLayout() = 0;

    // Adjusting the centre of a radial gradient on the canvas ---------------------------------
    /// The graphic whose gradient centre the canvas's handle edits, or null.
    virtual Graphic *centerGradientTarget() const = 0;
    /// Shows the canvas's gradient handle on `target`; dragging it moves the centre of the
    /// fills of `graphics`.
    virtual void centerGradientWithTarget(const GraphicPtr &target, const GraphicList &graphics) = 0;
    /// Takes the handle away.
    virtual void clearCenteringGradient() = 0;

    // Cropping an image on the canvas -------------------------------------------------------
    /// Posted on the default centre whenever the canvas starts or ends cropping an image.
    static inline const QString CroppingDidChange = QStringLiteral("CropEditingStateChanged");
    /// Whether the canvas crops an image: its corners scale it, a drag moves it in its graphic.
    virtual bool isCropping() const = 0;
    /// Starts cropping the image of the selected graphic (of the canvas background when nothing
    /// is selected), or ends it.
    virtual void setIsCropping(bool cropping) = 0;
    /// The graphic whose image the canvas crops, or null.
    virtual GraphicPtr cropEditingGraphic() const = 0;
    /// Starts cropping the image of `graphic`: a graphic of the canvas shown, which becomes the
    /// selection, or that canvas's background, for which the selection is emptied. Nothing for
    /// another graphic or one without an image.
    virtual void cropImageOf(const GraphicPtr &graphic) = 0;

    /// A picture of the graphics the rubber stamp holds; null while it holds none.
    virtual QImage stampToolDraggedImage() const = 0;

    /// Closes every popover of the window that shows a palette of this type (its raw value).
    virtual void closePopover(const QString &paletteType) = 0;

    /// The document window the controller manages (sheets go on it), or null.
    virtual QWidget *documentWindow() const = 0;

    // Documents -------------------------------------------------------------------------------
    /// Whether the window shows a drawing document (not a stencil or a closed window).
    virtual bool documentExists() const = 0;
    /// Opens the document's reference-graphics canvas in this window with `reference` focused.
    virtual void editReferenceGraphic(const GraphicPtr &reference) = 0;
    /// Asks whether the first selected instance is to replace its reference graphic, and
    /// replaces it when the user agrees.
    virtual void updateReferenceFromSelectedInstance() = 0;
    /// Whether the canvas styles editor shows above the canvas.
    virtual bool isThemeEditorVisible() const = 0;
    /// Shows the canvas styles editor, or closes it.
    virtual void toggleThemeEditor() = 0;
    /// The folders themes can be saved to, in order; none without a folder registry.
    virtual std::optional<std::vector<ThemeSaveFolder>> themeSaveFolders() const = 0;
    /// Saves the single theme of the inspected canvases as the theme file `name` in `folder`,
    /// replacing a file of that name; a failure is reported on the window.
    virtual void saveThemeAs(const QString &name, const QString &folder) = 0;

    // Canvases ---------------------------------------------------------------------------------
    /// Deletes `canvases` in one undo step, those carrying shared layers as such; beeps and
    /// deletes none when every canvas of the document would go.
    virtual void removeCanvasesAction(const std::vector<std::shared_ptr<VTModel>> &canvases) = 0;
    /// Puts the canvases list's selection on the clipboard: the selected canvases and layers,
    /// with the graphics of the canvas shown (as graphics and as pictures).
    virtual void copyCanvasPaletteSelection() = 0;

    // Selection and text editing on the canvas ---------------------------------------------------
    /// The canvas's selected graphics; empty without a canvas view.
    virtual GraphicList selectedGraphics() const = 0;
    /// Selects exactly `graphics` on the canvas.
    virtual void clearAndSelectGraphics(const GraphicList &graphics) = 0;
    /// Ends the text editing on the canvas.
    virtual void endEditing() = 0;
    /// Whether a graphic's text is being edited on the canvas.
    virtual bool isCanvasEditingText() const = 0;
    /// The text styles at the selection of the text being edited on the canvas (one per run
    /// the selection touches, or the caret's); none while no text is edited.
    virtual std::vector<std::shared_ptr<VSStyle>> effectiveSelectedStyles() const = 0;
    /// Changes the character attributes at the selection of the text being edited on the
    /// canvas (the typing attributes at a caret) and the attributes of the paragraphs the
    /// selection touches, together as one edit of its editor; either change may be empty.
    /// Nothing while no text is edited.
    virtual void changeEditedTextAttributes(const std::function<void(CharacterAttributes &)> &character,
                                            const std::function<void(ParagraphAttributes &)> &paragraph) = 0;
    /// Shows the application's font panel.
    virtual void showFontPanel() = 0;
    /// Gives the canvas view the keyboard focus again after the text editing was interrupted.
    virtual void resumeEditingTextArea() = 0;
    /// Puts the keyboard focus on the canvas view; without one, takes it from every field.
    virtual void makeCanvasFirstResponderOrClear() = 0;
    /// The innermost group open for editing on the canvas, or null.
    virtual Graphic *openGroup() const = 0;

    // Geometry, scrolling and zoom (canvas points) ------------------------------------------------
    /// The part of the canvas the view shows; empty without a canvas view.
    virtual QRectF visibleRect() const = 0;
    /// The bounds of every graphic of the canvas shown; empty without one.
    virtual QRectF drawingBounds() const = 0;
    /// Scrolls the canvas so that `point` is at the view's top left.
    virtual void scroll(const QPointF &point) = 0;
    /// The canvas's zoom; 1 without a canvas view.
    virtual double zoomLevel() const = 0;
    virtual void setZoom(double zoom) = 0;
    /// Scrolls the canvas until the graphics show.
    virtual void scrollToGraphics(const GraphicList &graphics) = 0;
    /// Zooms the canvas to the graphics.
    virtual void zoomToGraphics(const GraphicList &graphics) = 0;

    // Tools of the tool palettes (tool types by raw value) ------------------------------------------
    /// Every tool's type in the user's order; the enabled ones alone.
    virtual QList<int> allToolTypes() const = 0;
    virtual QList<int> visibleToolTypes() const = 0;
    /// The tool's name (empty for a type no tool has), picture and tool tip.
    virtual QString labelForTool(int type) const = 0;
    virtual QIcon imageForTool(int type) const = 0;
    virtual QString toolTipForTool(int type) const = 0;
    /// The tool's name unlocalised (help anchors are made from it) and its long localised name.
    virtual QString unlocalizedLabelForTool(int type) const = 0;
    virtual QString longLabelForTool(int type) const = 0;
    /// Whether the tool is switched on in the tool preferences.
    virtual bool isToolEnabled(int type) const = 0;
    /// The tool the current one gives way to after one use; whether a tool is a temporary one.
    virtual int snapBackToolType() const = 0;
    virtual bool isTemporaryTool(int type) const = 0;
    /// The graphic the tool draws with on `canvas`, or null.
    virtual GraphicPtr prototypeForTool(int type, VTModel *canvas) const = 0;
    /// Whether the tool picks up a style from the graphic clicked (its eyedropper).
    virtual bool sampleModeForTool(int type) const = 0;
    virtual void setSampleModeForTool(int type, bool enabled) = 0;
    /// The kinds of style the style brush carries (a mask of "Style Brush Styles"), and their
    /// changes: one bit flipped, all on, all off.
    virtual qint64 styleToolAllowedStyles() const = 0;
    virtual void styleToolToggleStyle(qint64 bit) = 0;
    virtual void styleToolSelectAllStyles() = 0;
    virtual void styleToolSelectNoStyles() = 0;
    /// Empties what the style brush or the rubber stamp holds.
    virtual void clearToolContents(int type) = 0;
    virtual void switchToolTo(int type, bool overrideSticky) = 0;
    /// Where the tool palette shows: in a sidebar, in the floating tool window, on the canvas.
    virtual bool sidebarTools() const = 0;
    virtual void setSidebarTools(bool shown) = 0;
    virtual bool floatingTools() const = 0;
    virtual void setFloatingTools(bool shown) = 0;
    virtual bool canvasTools() const = 0;
    virtual void setCanvasTools(bool shown) = 0;
    /// Brings up the preferences window at the tools page.
    virtual void showToolPreferences() = 0;

    // The layers list -----------------------------------------------------------------------------
    /// What a paste onto a layer placed: the layers pasted (when the clipboard held layers),
    /// else the graphics.
    struct LayerPaste
    {
        std::vector<std::shared_ptr<VTLayer>> layers;
        GraphicList graphics;
    };
    /// Pastes the clipboard onto `layer` as the canvas's Paste on Layer does (one undo step).
    virtual LayerPaste layerPalettePasteTo(VTLayer *layer) = 0;
    /// Removes `layers` as the Layer menu's Delete Layer does, shared layers included (the only
    /// copy of a shared layer goes after a confirmation); a canvas keeps one layer of its own.
    virtual void removeLayersAction(const std::vector<VTLayer *> &layers) = 0;
    /// Writes `graphics` into `data` in `types` (in that order) at `pixelsPerPoint`, as the
    /// canvas's Copy does; false, writing nothing, for no graphics or no canvas view.
    virtual bool copyGraphics(const GraphicList &graphics, const QStringList &types, double pixelsPerPoint, QMimeData &data) = 0;
    /// The canvas commands the layers list runs on graphics it names: the graphics become the
    /// canvas selection and the canvas's own command runs on them (its own undo step).
    enum class GraphicCommand {
        Cut, Delete, PasteAbove, CopyAsJavaScript, CopyAsVantaLink, CreateReferenceObjects, ThemeVariant, MoveToCanvas
    };
    /// Runs `command` (with `argument`: the variant index of ThemeVariant, the canvas's index
    /// among the document's canvases for MoveToCanvas) on `graphics`; false, with the canvas
    /// selection left as it was, when the canvas refuses it for them.
    virtual bool runGraphicCommand(GraphicCommand command, const GraphicList &graphics, int argument = 0) = 0;
    /// Puts the style of `graphic` on the clipboard, as the canvas's Copy Object Style does for
    /// its one selected graphic; the canvas selection stays as it is.
    virtual void copyGraphicStyle(const Graphic &graphic) = 0;
    /// Gives the clipboard's style to `graphic` as the canvas's Paste Object Style does (its own
    /// undo step); the canvas selection stays as it is.
    virtual void pasteGraphicStyle(const GraphicPtr &graphic) = 0;
    /// Asks for a name and saves `graphic`'s style among the favourite text styles, or the
    /// favourite shape styles, as the canvas's Save commands do; the canvas selection stays.
    virtual void saveTextStyle(const GraphicPtr &graphic) = 0;
    virtual void saveShapeStyle(const GraphicPtr &graphic) = 0;

    /// Shows the palette of `paletteType` (its raw value) in a popover at the right-hand side of
    /// `area` (screen coordinates), for the canvas selection; nothing without the window's palettes.
    virtual void presentPalettePopoverBeside(const QString &paletteType, const QRect &area) = 0;
    /// The canvas's menu of a symbol instance (editing its symbol, copying its style to the
    /// symbol) for the list's rows: a chosen item makes `instance` the canvas selection and runs
    /// on it. Null without a canvas view or for a graphic that is no instance; the caller owns it.
    virtual QMenu *instancePopupMenu(const GraphicPtr &instance, QWidget *parent) = 0;

    // Outline editing ----------------------------------------------------------------------------
    /// Makes sure `model`'s active layer can take the graphics an outline makes.
    virtual void ensureActiveLayerIsAvailableForOutliningIn(VTModel *model) = 0;
    /// Moves `graphic`, new in an outline, beside `sibling` (when given) or `parent` by the
    /// canvas's placement rules for trees.
    virtual void offsetGraphic(Graphic &graphic, Graphic *parent, Graphic *sibling) = 0;
    /// The outline tab's paste into the current canvas; `target` is the tab's first selected
    /// topic's graphic (or null), which the paste does not need.
    virtual void outliningPalettePasteTo(const GraphicPtr &target) = 0;
};
