// How the window view model answers the model's change notices. The notices are posted here as
// the model posts them, with the user info the handlers read.

#include "support/ViewModelTestSupport.h"

#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/OutliningSidebarLogicProvider.h>
#include <TavloUI/ViewModel/StencilViewDataSourceProtocol.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Posts model notices by hand and checks which palettes, caches and stencil sources of the view
// model react, how often and in what order. The helpers build the user info, the recorders count
// refreshes or write to the shared trace, and the scheduler's clock moves only when a test
// advances it. A test therefore posts, advances, then compares counters or trace entries. Work
// left over from setup has to be run out and the counters or trace cleared before the step under
// test, or it would be counted with it.
QString name(const char *notification)
{
    return QString::fromLatin1(notification);
}

// The graphic travels as a raw pointer, which keeps nothing alive, so the caller must hold it
// until the notice is handled. The kind is stored as a plain unsigned, and several kinds may be
// joined with |.
QVariantMap graphicInfo(Graphic *graphic, GraphicChangeKind kind = GraphicChangeKind::Style)
{
    return {{name(ModelNotifications::GraphicKey), QVariant::fromValue(graphic)},
            {name(ModelNotifications::ChangeKindKey), unsigned(kind)}};
}

// Stands in for the theme palette and only notes in the trace that its previews were to be
// cleared. The trace is held by reference and must outlive this object.
class RecordingGraphicTheme : public GraphicThemeViewModel
{
public:
    RecordingGraphicTheme(TavloViewModel *viewModel, QStringList &trace) : GraphicThemeViewModel(viewModel), m_trace(trace) {}
    void clearCachedPreviews() override { m_trace << QStringLiteral("clearCachedPreviews"); }

private:
    QStringList &m_trace;
};

// Starts each test on canvas 0 with one recorder among the graphic palettes, one among the canvas
// palettes and a recording theme palette.
class TavloViewModelHandlersTest : public ::testing::Test, protected WindowFixture
{
protected:
    TavloViewModelHandlersTest()
    {
        viewModel->setCurrentModel(canvases[0]);
        // Runs out what the switch of canvas queued before the recorders are installed, so their
        // counts start from nothing.
        scheduler.advance(1);
        graphicRecorder = std::make_shared<RecordingInspector>(viewModel.get(), QStringLiteral("graphic"), trace);
        canvasRecorder = std::make_shared<RecordingInspector>(viewModel.get(), QStringLiteral("canvas"), trace);
        viewModel->graphicPalettes.set({graphicRecorder});
        viewModel->canvasPalettes.set({canvasRecorder});
        viewModel->graphicThemeViewModel.set(std::make_shared<RecordingGraphicTheme>(viewModel.get(), trace));
        trace.clear();
    }
    std::shared_ptr<RecordingInspector> graphicRecorder;
    std::shared_ptr<RecordingInspector> canvasRecorder;
};

TEST_F(TavloViewModelHandlersTest, BackgroundChangesRefreshTheCanvasPalettesOnceTheyPause)
{
    Graphic *background = canvases[0]->canvasBackgroundGraphic().get();
    for (int i = 0; i < 3; ++i) {
        // The posts fall at 0, 0.05 and 0.1 on the scheduler's clock. After the loop it stands at
        // 0.15, only 0.05 after the last post, so no refresh is due yet.
        center.post(name(ModelNotifications::GraphicsDidChangeNotification), &portfolio, graphicInfo(background));
        scheduler.advance(0.05);
    }
    EXPECT_EQ(canvasRecorder->refreshes, 0);
    // Now 0.11 has passed since the last post, and the three notices together give a single
    // refresh.
    scheduler.advance(0.06);
    EXPECT_EQ(canvasRecorder->refreshes, 1);
    // The background belongs to the canvas palettes alone; neither the graphic palettes nor the
    // theme previews may react to it.
    EXPECT_EQ(graphicRecorder->refreshes, 0);
    EXPECT_FALSE(trace.contains(QStringLiteral("clearCachedPreviews")));
}

TEST_F(TavloViewModelHandlersTest, GraphicChangesRefreshWhenASelectedGraphicOtherThanTheEditedOneChanged)
{
    const GraphicPtr edited = addShape(canvases[0]);
    const GraphicPtr other = addShape(canvases[0]);
    const GraphicPtr unselected = addShape(canvases[0]);
    viewModel->currentSelection()->selectGraphics({edited, other});
    scheduler.advance(1);
    graphicRecorder->refreshes = 0;
    // Marks one of the two selected graphics as the one being edited, so the first row is selected
    // and still must not refresh.
    controller.editing = edited.get();
    const QString changed = name(ModelNotifications::GraphicsDidChangeNotification);

    struct Row
    {
        const char *name;
        Graphic *graphic;
        GraphicChangeKind kind;
        int refreshes;
    };
    const Row rows[] = {{"the edited graphic", edited.get(), GraphicChangeKind::Text, 0},
                        {"a graphic not selected", unselected.get(), GraphicChangeKind::Style, 0},
                        {"a redraw only", other.get(), GraphicChangeKind::RedrawOnly, 0},
                        {"another selected graphic", other.get(), GraphicChangeKind::Style, 1}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        graphicRecorder->refreshes = 0;
        // Each notice is posted twice. The last row expects 1, not 2, because both fall into the
        // same queued refresh.
        center.post(changed, &portfolio, graphicInfo(row.graphic, row.kind));
        center.post(changed, &portfolio, graphicInfo(row.graphic, row.kind));
        scheduler.advance(1);
        EXPECT_EQ(graphicRecorder->refreshes, row.refreshes);
    }
}

/// Shows nothing of where the graphics are or how large they are.
class StyleRecorder : public RecordingInspector
{
public:
    using RecordingInspector::RecordingInspector;
    // Geometry alone gives false, while a mix such as Geometry | Data gives true, so a move that
    // also changes data still refreshes this palette.
    bool showsChangesOf(GraphicChangeKind kinds) const override { return changesMoreThanGeometry(kinds); }
};

/// Shows how large the graphics are, but not where they are.
class SizeRecorder : public RecordingInspector
{
public:
    using RecordingInspector::RecordingInspector;
    bool showsTranslations() const override { return false; }
};

// Moving or resizing the selection refreshes only the palettes that show geometry, and a
// translation (the whole selection moved by one offset) only those that show where graphics
// are; any other reason to refresh (another kind of change, a resize, the selection, a refresh
// asked for at once) refreshes them all, once.
TEST_F(TavloViewModelHandlersTest, MovesRefreshOnlyThePalettesThatShowGeometry)
{
    const auto styles = std::make_shared<StyleRecorder>(viewModel.get(), QStringLiteral("styles"), trace);
    const auto sizes = std::make_shared<SizeRecorder>(viewModel.get(), QStringLiteral("sizes"), trace);
    // The plain recorder keeps the default answers and is expected to refresh in every row; the
    // other two show what gets left out.
    viewModel->graphicPalettes.set({graphicRecorder, styles, sizes});
    const GraphicPtr shape = addShape(canvases[0]);
    const GraphicPtr other = addShape(canvases[0]);
    viewModel->currentSelection()->selectGraphic(shape);
    scheduler.advance(1);
    const QString changed = name(ModelNotifications::GraphicsDidChangeNotification);
    const auto change = [&](GraphicChangeKind kind) { center.post(changed, &portfolio, graphicInfo(shape.get(), kind)); };
    const auto translate = [&] {
        QVariantMap info = graphicInfo(shape.get(), GraphicChangeKind::Geometry);
        // The kind stays Geometry; only this extra flag tells a translation from a move that may
        // also resize.
        info.insert(name(ModelNotifications::TranslatedKey), true);
        center.post(changed, &portfolio, info);
    };

    struct Row
    {
        const char *name;
        std::function<void()> cause;
        int styleRefreshes;
        int sizeRefreshes;
    };
    // Each row lists the refreshes expected of the style and the size palette. Notices waiting
    // together are merged towards the wider refresh whatever their order: a translation and a move
    // give 0 and 1 both ways round.
    const Row rows[] = {
        {"a move", [&] { change(GraphicChangeKind::Geometry); }, 0, 1},
        {"a translation", [&] { translate(); }, 0, 0},
        {"two translations", [&] { translate(); translate(); }, 0, 0},
        {"a translation, then a move", [&] { translate(); change(GraphicChangeKind::Geometry); }, 0, 1},
        {"a move, then a translation", [&] { change(GraphicChangeKind::Geometry); translate(); }, 0, 1},
        {"a translation and a recolouring", [&] { translate(); change(GraphicChangeKind::Style); }, 1, 1},
        {"a move and a recolouring", [&] { change(GraphicChangeKind::Geometry); change(GraphicChangeKind::Style); }, 1, 1},
        {"a move that also changes data", [&] { change(GraphicChangeKind::Geometry | GraphicChangeKind::Data); }, 1, 1},
        {"a move, then another selection",
         [&] {
             change(GraphicChangeKind::Geometry);
             viewModel->currentSelection()->selectGraphic(other);
         },
         1, 1},
        {"a translation, then another selection",
         [&] {
             translate();
             viewModel->currentSelection()->selectGraphic(other);
         },
         1, 1},
        {"a move, then a refresh at once", [&] { change(GraphicChangeKind::Geometry); viewModel->updateGraphicPalettes(); }, 1, 1},
        {"a translation, then a refresh at once", [&] { translate(); viewModel->updateGraphicPalettes(); }, 1, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Some rows select the other graphic, so each one begins again with the shape alone. The
        // advance then runs out the refreshes this causes before the counters are set to zero.
        viewModel->currentSelection()->clearAndSelectGraphic(shape);
        scheduler.advance(1);
        graphicRecorder->refreshes = 0;
        styles->refreshes = 0;
        sizes->refreshes = 0;
        row.cause();
        scheduler.advance(1);
        // Two notices, or a notice followed by updateGraphicPalettes(), still count as one
        // refresh, so the queued one must not run a second time.
        EXPECT_EQ(graphicRecorder->refreshes, 1);
        EXPECT_EQ(styles->refreshes, row.styleRefreshes);
        EXPECT_EQ(sizes->refreshes, row.sizeRefreshes);
        // A palette that was passed over must not be left marked as stale, since nothing it shows
        // has changed.
        EXPECT_FALSE(styles->isStale()) << "what it shows is up to date";
        EXPECT_FALSE(sizes->isStale()) << "what it shows is up to date";
    }
}

TEST_F(TavloViewModelHandlersTest, ToolChangesRefreshOnlyWhileNothingIsSelected)
{
    center.post(TavloViewModel::ToolPreferencesDidChange);
    scheduler.advance(1);
    EXPECT_EQ(graphicRecorder->refreshes, 1);
    // Adding and selecting the shape may queue refreshes of its own, so they are run out and the
    // count is reset before the tool notice is tried again.
    viewModel->currentSelection()->selectGraphic(addShape(canvases[0]));
    scheduler.advance(1);
    graphicRecorder->refreshes = 0;
    center.post(TavloViewModel::ToolPreferencesDidChange);
    scheduler.advance(1);
    EXPECT_EQ(graphicRecorder->refreshes, 0);
    // A notice about the tool's graphic that names no sender refreshes even while a shape is
    // selected, unlike the preferences notice above.
    center.post(name(ModelNotifications::ToolGraphicDidChangeNotification));
    scheduler.advance(1);
    EXPECT_EQ(graphicRecorder->refreshes, 1);

    // The current tool's prototype is inspected; other free-standing graphics (previews being
    // drawn, a drag's stand-in) are not.
    controller.prototype = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    const GraphicPtr preview = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    graphicRecorder->refreshes = 0;
    // The sender decides here: the preview is not the controller's prototype and is ignored, while
    // the same notice from the prototype refreshes.
    center.post(name(ModelNotifications::ToolGraphicDidChangeNotification), preview.get());
    scheduler.advance(1);
    EXPECT_EQ(graphicRecorder->refreshes, 0);
    center.post(name(ModelNotifications::ToolGraphicDidChangeNotification), controller.prototype.get());
    scheduler.advance(1);
    EXPECT_EQ(graphicRecorder->refreshes, 1);
}

TEST_F(TavloViewModelHandlersTest, RemovedGraphicsDropTheKeptSelectionsOfOtherCanvases)
{
    const GraphicPtr here = addShape(canvases[0]);
    const GraphicPtr there = addShape(canvases[1]);
    viewModel->currentSelection()->selectGraphic(here);
    // Asking for the selection of canvas 1 makes the view model keep it beside the current one,
    // which gives the two entries counted below.
    viewModel->selectionForModel(canvases[1])->selectGraphic(there);
    traceNotices({OutliningSidebarLogicProvider::CacheInvalidated});
    trace.clear();
    const QString removed = name(ModelNotifications::ModelRemovedGraphicsNotification);

    // A removal that drops nothing leaves the outline alone; the current canvas's is kept.
    center.post(removed, canvases[0], {{name(ModelNotifications::GraphicsKey), QVariant::fromValue(GraphicList {here})}});
    EXPECT_EQ(viewModel->modelSelections.get().size(), 2u);
    EXPECT_TRUE(trace.isEmpty());
    // "graphic" wins over "graphics".
    center.post(removed, canvases[0],
                {{name(ModelNotifications::GraphicKey), QVariant::fromValue(here.get())},
                 {name(ModelNotifications::GraphicsKey), QVariant::fromValue(GraphicList {there})}});
    EXPECT_EQ(viewModel->modelSelections.get().size(), 2u);
    // The notice comes from the current canvas but lists a graphic selected on canvas 1, so that
    // kept selection is dropped and the outline is invalidated once.
    center.post(removed, canvases[0], {{name(ModelNotifications::GraphicsKey), QVariant::fromValue(GraphicList {there})}});
    // Must stop the test on failure, because front() on an empty list is undefined.
    ASSERT_EQ(viewModel->modelSelections.get().size(), 1u);
    EXPECT_EQ(viewModel->modelSelections.get().front()->graphModel(), canvases[0]);
    EXPECT_EQ(trace, QStringList({OutliningSidebarLogicProvider::CacheInvalidated}));
    // Notices of other canvases do not reach the handler at all.
    center.post(removed, canvases[1], {{name(ModelNotifications::GraphicsKey), QVariant::fromValue(GraphicList {here})}});
    EXPECT_EQ(viewModel->modelSelections.get().size(), 1u);
}

TEST_F(TavloViewModelHandlersTest, CanvasChangesQueueEachCanvasPaletteOnceAndPassOnDisplayChanges)
{
    traceNotices({TavloViewModel::ZoomLevelDidChange, OutliningSidebarLogicProvider::CacheInvalidated});
    const QString changed = name(ModelNotifications::ModelDidChangeNotification);
    center.post(changed, canvases[0]);
    center.post(changed, canvases[0], {{name(ModelNotifications::ModelWYSIWYGChangeKey), true}});
    center.post(changed, canvases[1], {{name(ModelNotifications::ModelWYSIWYGChangeKey), true}});
    scheduler.advance(1);
    // The first post invalidates the outline. The second does so again and, having the display
    // flag, also passes on the zoom notice. The post from canvas 1 adds nothing. The palette
    // refresh comes last, once for both posts, because it waits for the scheduler.
    EXPECT_EQ(trace, QStringList({OutliningSidebarLogicProvider::CacheInvalidated, OutliningSidebarLogicProvider::CacheInvalidated,
                                  TavloViewModel::ZoomLevelDidChange, "refresh canvas"}));
    EXPECT_EQ(canvasRecorder->refreshes, 1);

    // Structure changes drop the outline of the canvas shown only; layer changes refresh the
    // graphic palettes.
    trace.clear();
    center.post(name(ModelNotifications::StructuralChangeNotification), canvases[1]);
    center.post(name(ModelNotifications::StructuralChangeNotification), canvases[0]);
    center.post(name(ModelNotifications::LayerDidChangeInModelNotification), canvases[0]);
    scheduler.advance(1);
    // One invalidation for two structural notices, since the one from canvas 1 is ignored. The
    // layer notice queues the graphic palettes and leaves the canvas palettes alone.
    EXPECT_EQ(trace, QStringList({OutliningSidebarLogicProvider::CacheInvalidated, "refresh graphic"}));
}

TEST_F(TavloViewModelHandlersTest, SelectionNoticesWithoutAChangeAreIgnored)
{
    // Sets a source other than the canvas selection, so that a handler wrongly acting on the empty
    // notice would be seen switching it back.
    viewModel->setInspectorSource(GraphicInspectorSource::ThemeEditor);
    scheduler.advance(1);
    trace.clear();
    viewModel->currentSelection()->postSelectionChangeWithoutActualChange();
    EXPECT_EQ(viewModel->inspectorSource(), GraphicInspectorSource::ThemeEditor);
    EXPECT_TRUE(trace.isEmpty());
    viewModel->currentSelection()->selectGraphic(addShape(canvases[0]));
    EXPECT_EQ(viewModel->inspectorSource(), GraphicInspectorSource::CanvasSelection);
    // The scheduler is not advanced after selecting, so these are just the entries written at
    // once, in this order.
    EXPECT_EQ(trace, QStringList({"updateCurrentToolState", "controller selectionDidChange"}));
}

TEST_F(TavloViewModelHandlersTest, ThemeChangesReachTheStencilSourcesAndTheThemePalettesLater)
{
    // One source is set directly and one under a file key. Both must be told of a theme, which is
    // why "setTheme" is expected twice below.
    viewModel->stencilViewDataSource.set(std::make_shared<RecordingDataSource>(trace));
    viewModel->stencilViewDataSources.set({{QStringLiteral("file:///a.tstencil"), std::make_shared<RecordingDataSource>(trace)}});
    const QString changed = name(ModelNotifications::ThemeDidChangeNotification);
    center.post(changed, canvases[0]);
    EXPECT_TRUE(trace.isEmpty()) << "no theme, nothing sent";
    // Without a theme nothing may be left waiting either, so a later advance could not clear the
    // previews.
    EXPECT_EQ(scheduler.pendingCount(), 0);

    VFWithoutUndo(&undo, [&] { portfolio.setSharedTheme(std::make_shared<VTModel>()); });
    // Setting the theme may write entries of its own; clearing them leaves only what the posted
    // notices cause.
    trace.clear();
    center.post(changed, canvases[1]);
    EXPECT_TRUE(trace.isEmpty()) << "another canvas";
    center.post(changed, canvases[0]);
    EXPECT_EQ(trace, QStringList({"setTheme", "setTheme"}));
    // Advancing by 0 is enough: the previews are cleared on the scheduler's next run without a
    // delay, after the stencil sources have the theme.
    scheduler.advance(0);
    EXPECT_EQ(trace.last(), QStringLiteral("clearCachedPreviews"));
}

} // namespace
