/*
 * Lets view model tests check what was called and in which order. WindowFixture owns one string
 * list, `trace`, and hands it by reference to the fake controller; recording inspectors and data
 * sources take the same kind of reference, and observed notices are appended to it too. Entries
 * from different sources therefore stand in one sequence that a test can compare as a whole.
 * Answers the view model asks for come from public fields of the fake controller, which a test
 * sets beforehand.
 */
#pragma once
// A document window's view model without a window: a portfolio of three canvases posting to a
// private notification centre, a scheduler whose clock moves by hand, and a window controller
// that records what it is asked.

#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/StencilViewDataSourceProtocol.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/CallbackList.h>
#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFScheduler.h>

#include <QtCore/QStringList>

#include <memory>
#include <ostream>

// GoogleTest finds this overload by argument-dependent lookup and uses it when a comparison of
// lists fails, so two entries print as "[clearOpenGroup, refresh A]".
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << "[" << list.join(QStringLiteral(", ")).toStdString() << "]";
}

/// Records the calls of the view model and its inspectors in one trace.
class FakeWindowController : public WindowControllerInterface
{
public:
    // Only a reference is kept, so the list must outlive the controller.
    explicit FakeWindowController(QStringList &trace) : m_trace(trace) {}

    // Answers the plain field, so a test may also assign `toolType` directly; observers hear of a
    // change only through changeTool.
    int currentToolType() const override { return toolType; }
    NotificationToken observeCurrentToolType(std::function<void(bool)> observer) override
    {
        // The observer stays registered through the returned token, so the caller has to keep it.
        // Its argument is true for the call before a change and false for the one after.
        return m_toolObservers.add(std::move(observer));
    }
    /// Changes the tool, announcing it before and after.
    void changeTool(int type)
    {
        // The order matters to observers that read currentToolType(): going from tool 0 to tool 3,
        // they still see 0 during this call and see 3 during the second. Equal types are not
        // filtered out, so changing to the current tool is announced twice as well.
        m_toolObservers.notify(true);
        toolType = type;
        m_toolObservers.notify(false);
    }
    bool toolIsSticky() const override { return sticky; }
    // The flag is formatted as a number, so the entry reads "setDocumentReadOnly 1" or
    // "setDocumentReadOnly 0".
    void setDocumentReadOnly(bool readOnly) override { m_trace << QStringLiteral("setDocumentReadOnly %1").arg(readOnly); }
    void clearOpenGroup() override { m_trace << QStringLiteral("clearOpenGroup"); }
    void positionSelectionHUD() override { m_trace << QStringLiteral("positionSelectionHUD"); }
    Graphic *editingGraphic() const override { return editing; }
    void updateCurrentToolState() override { m_trace << QStringLiteral("updateCurrentToolState"); }
    // The prefix tells the controller's own call apart from other entries about a selection
    // change; the notice itself is not recorded.
    void selectionDidChange(const Notification &) override { m_trace << QStringLiteral("controller selectionDidChange"); }
    // The canvas asked about is ignored: one prototype serves them all.
    GraphicPtr currentPrototypeIn(VTModel *) override { return prototype; }
    const PrintInfo *printInfo() const override { return nullptr; }

    // The rest answers as a window without a canvas view does.
    bool setPrintInfo(const PrintInfo &) override { return false; }
    // From here on calls leave no entry in the trace, so tests that compare whole traces are not
    // disturbed by them. `return {}` stands for a null pointer, an empty list, string or
    // rectangle, depending on the return type.
    void runPageLayout() override {}
    Graphic * centerGradientTarget() const override { return {}; }
    void centerGradientWithTarget(const GraphicPtr &, const GraphicList &) override {}
    void clearCenteringGradient() override {}
    bool isCropping() const override { return false; }
    void setIsCropping(bool) override {}
    GraphicPtr cropEditingGraphic() const override { return {}; }
    void cropImageOf(const GraphicPtr &) override {}
    QImage stampToolDraggedImage() const override { return {}; }
    void closePopover(const QString &) override {}
    QWidget * documentWindow() const override { return {}; }
    bool documentExists() const override { return false; }
    void editReferenceGraphic(const GraphicPtr &) override {}
    void updateReferenceFromSelectedInstance() override {}
    bool isThemeEditorVisible() const override { return false; }
    void toggleThemeEditor() override {}
    // The empty braces make an optional without a value, which a caller can tell from an optional
    // holding an empty list of folders.
    std::optional<std::vector<ThemeSaveFolder>> themeSaveFolders() const override { return {}; }
    void saveThemeAs(const QString &, const QString &) override {}
    void removeCanvasesAction(const std::vector<std::shared_ptr<VTModel>> &) override {}
    void copyCanvasPaletteSelection() override {}
    GraphicList selectedGraphics() const override { return {}; }
    void clearAndSelectGraphics(const GraphicList &) override {}
    void endEditing() override {}
    bool isCanvasEditingText() const override { return false; }
    std::vector<std::shared_ptr<VSStyle>> effectiveSelectedStyles() const override { return {}; }
    void changeEditedTextAttributes(const std::function<void(CharacterAttributes &)> &, const std::function<void(ParagraphAttributes &)> &) override {}
    void showFontPanel() override {}
    void resumeEditingTextArea() override {}
    void makeCanvasFirstResponderOrClear() override {}
    Graphic * openGroup() const override { return {}; }
    QRectF visibleRect() const override { return {}; }
    QRectF drawingBounds() const override { return {}; }
    void scroll(const QPointF &) override {}
    // One rather than zero, so lengths multiplied or divided by the zoom keep their value.
    double zoomLevel() const override { return 1.0; }
    void setZoom(double) override {}
    void scrollToGraphics(const GraphicList &) override {}
    void zoomToGraphics(const GraphicList &) override {}
    QList<int> allToolTypes() const override { return {}; }
    QList<int> visibleToolTypes() const override { return {}; }
    QString labelForTool(int) const override { return {}; }
    QIcon imageForTool(int) const override { return {}; }
    QString toolTipForTool(int) const override { return {}; }
    QString unlocalizedLabelForTool(int) const override { return {}; }
    QString longLabelForTool(int) const override { return {}; }
    bool isToolEnabled(int) const override { return false; }
    int snapBackToolType() const override { return 0; }
    bool isTemporaryTool(int) const override { return false; }
    GraphicPtr prototypeForTool(int, VTModel *) const override { return {}; }
    bool sampleModeForTool(int) const override { return false; }
    void setSampleModeForTool(int, bool) override {}
    qint64 styleToolAllowedStyles() const override { return 0; }
    void styleToolToggleStyle(qint64) override {}
    void styleToolSelectAllStyles() override {}
    void styleToolSelectNoStyles() override {}
    void clearToolContents(int) override {}
    void switchToolTo(int, bool) override {}
    bool sidebarTools() const override { return false; }
    void setSidebarTools(bool) override {}
    bool floatingTools() const override { return false; }
    void setFloatingTools(bool) override {}
    bool canvasTools() const override { return false; }
    void setCanvasTools(bool) override {}
    void showToolPreferences() override {}
    LayerPaste layerPalettePasteTo(VTLayer *) override { return {}; }
    void removeLayersAction(const std::vector<VTLayer *> &) override {}
    bool copyGraphics(const GraphicList &, const QStringList &, double, QMimeData &) override { return false; }
    bool runGraphicCommand(GraphicCommand, const GraphicList &, int) override { return false; }
    void copyGraphicStyle(const Graphic &) override {}
    void pasteGraphicStyle(const GraphicPtr &) override {}
    void saveTextStyle(const GraphicPtr &) override {}
    void saveShapeStyle(const GraphicPtr &) override {}
    void presentPalettePopoverBeside(const QString &, const QRect &) override {}
    QMenu * instancePopupMenu(const GraphicPtr &, QWidget *) override { return {}; }
    void ensureActiveLayerIsAvailableForOutliningIn(VTModel *) override {}
    void offsetGraphic(Graphic &, Graphic *, Graphic *) override {}
    void outliningPalettePasteTo(const GraphicPtr &) override {}
    void animateTargetWith(const ConnectionMagnet *, Graphic *) override {}
    void newReferenceGraphicsEditorWithFocusOn(const GraphicList &, bool) override {}
    GraphicPtr replaceReference(const GraphicPtr &, const GraphicPtr &) override { return {}; }
    QWidget *commandWindow() const override { return nullptr; }

    // Public so that a test can set the state directly; the getters above read these fields at
    // each call.
    int toolType = 0;
    bool sticky = false;
    // Not owned: the test must keep the graphic alive while this points to it, and null means that
    // nothing is being edited.
    Graphic *editing = nullptr;
    GraphicPtr prototype;

private:
    QStringList &m_trace;
    CallbackList<bool> m_toolObservers;
};

/// An inspector that records its refreshes.
class RecordingInspector : public InspectorViewModel
{
public:
    // Several inspectors can write to one trace, and `name` is what tells their entries apart. The
    // list must outlive the inspector.
    RecordingInspector(TavloViewModel *viewModel, QString name, QStringList &trace)
        : InspectorViewModel(viewModel), m_name(std::move(name)), m_trace(trace)
    {
    }
    void updatePalette() override
    {
        // The count answers how often this inspector was refreshed, the trace entry when it
        // happened relative to other calls.
        ++refreshes;
        m_trace << QStringLiteral("refresh %1").arg(m_name);
    }
    int refreshes = 0;

private:
    QString m_name;
    QStringList &m_trace;
};

/// A stencil data source that records what it is told.
class RecordingDataSource : public StencilViewDataSourceProtocol
{
public:
    explicit RecordingDataSource(QStringList &trace) : m_trace(trace) {}
    // A null theme gets an entry of its own, so a test can tell clearing the theme from setting
    // one.
    void setTheme(VTModel *theme) override { m_trace << (theme ? QStringLiteral("setTheme") : QStringLiteral("setTheme none")); }
    void setCanvasAppearanceSettings(const std::shared_ptr<CanvasAppearanceSettings> &) override
    {
        // The settings are not looked at, so a null pointer leaves the same entry as a real
        // object.
        m_trace << QStringLiteral("setCanvasAppearanceSettings");
    }

private:
    QStringList &m_trace;
};

// Members are built in the order of declaration, and two depend on it: `undo` takes the address of
// `center`, and `controller` takes a reference to `trace`. Keep each pair in this order when
// adding or moving members.
struct WindowFixture
{
    NotificationCenter center;
    UndoManager undo {&center};
    VTPortfolio portfolio;
    VFManualScheduler scheduler;
    std::shared_ptr<TavloViewModel> viewModel;
    QStringList trace;
    FakeWindowController controller {trace};
    // Null until the constructor fills them with what the portfolio's addModel answers.
    VTModel *canvases[3] = {};

    WindowFixture();
    ~WindowFixture();

    /// A rectangle on the first layer of `canvas`, added without undo.
    GraphicPtr addShape(VTModel *canvas, const QRectF &bounds = QRectF(0, 0, 10, 10));
    // Works because the canvas is already held by a shared pointer; the result shares that
    // ownership instead of starting a second one.
    std::shared_ptr<VTModel> shared(VTModel *canvas) { return canvas->shared_from_this(); }
    /// Records the notices named in `names` (any sender) into the trace.
    void traceNotices(const QStringList &names);

    // Holds the registrations made by traceNotices. Their callbacks use `this`, so they must not
    // outlast the fixture; the destructor clears them first.
    std::vector<NotificationToken> tokens;
};
