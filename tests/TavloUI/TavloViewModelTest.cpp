// The window view model without a window: the ordered canvas switch, the selections kept per
// canvas, the selected canvases, set-up and coalesced refreshes, and the small operations.

#include "support/ViewModelTestSupport.h"
#include "support/ViewTestSupport.h"

#include <TavloUI/ViewModel/ColorPanelRelay.h>
#include <TavloUI/Inspectors/Themes/ThemeViewModel.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/OutliningSidebarLogicProvider.h>
#include <TavloUI/ViewModel/StencilViewDataSourceProtocol.h>

#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/VFPreference.h>

#include <gtest/gtest.h>

#include <set>

namespace {

// Drives the window view model through its public calls and compares what its collaborators did,
// with no window on screen. The recording theme view model, inspectors, data source and the fake
// window controller write into one string list, the trace, so a single comparison can check the
// order of notices, key-value callbacks and refreshes across them. Delayed graphic refreshes wait
// in a scheduler that the tests turn by hand, which lets them count what is pending and what has
// run. Recorders have to be installed before the switch under test, and the trace cleared after
// any set-up switch. The preferences test at the end needs no view model object and stands outside
// the fixture.
class RecordingThemeViewModel : public ThemeViewModel
{
public:
    RecordingThemeViewModel(TavloViewModel *viewModel, QStringList &trace) : ThemeViewModel(viewModel), m_trace(trace) {}
    // Neither override calls the base class, so a theme refresh leaves its line in the trace and
    // does none of the real work.
    void clearThemeStyleSelection() override { m_trace << QStringLiteral("clearThemeStyleSelection"); }
    void updatePalette() override { m_trace << QStringLiteral("refresh theme"); }

private:
    // A reference, so lines land in the caller's list in step with those of the other recorders;
    // the list must outlive this object.
    QStringList &m_trace;
};

class TavloViewModelTest : public ::testing::Test, protected WindowFixture
{
protected:
    /// Replaces both refresh lists by one recorder each.
    void recordRefreshes()
    {
        graphicRecorder = std::make_shared<RecordingInspector>(viewModel.get(), QStringLiteral("graphic"), trace);
        canvasRecorder = std::make_shared<RecordingInspector>(viewModel.get(), QStringLiteral("canvas"), trace);
        // Setting a list replaces it whole, so from here on a palette refresh reaches just the one
        // recorder of its list.
        viewModel->graphicPalettes.set({graphicRecorder});
        viewModel->canvasPalettes.set({canvasRecorder});
    }
    // The fixture shares ownership with the view model's lists, so a recorder can still be asked
    // for its count after the view model has been destroyed.
    std::shared_ptr<RecordingInspector> graphicRecorder;
    std::shared_ptr<RecordingInspector> canvasRecorder;
};

TEST_F(TavloViewModelTest, AFreshViewModelStartsEmptyWithItsInspectors)
{
    // A second view model on the fixture's center and scheduler, so nothing the fixture set on its
    // own one can colour the defaults read here.
    TavloViewModel fresh(&center, &scheduler);
    EXPECT_TRUE(fresh.autoZoomEditingReferenceObjects.get());
    // The flags are joined into one condition: a failure says that at least one is on, not which.
    EXPECT_FALSE(fresh.readOnly() || fresh.rulersVisible.get() || fresh.gridVisible.get() || fresh.snapsToGrid.get() ||
                 fresh.pageBreaksVisible.get() || fresh.magnetsVisible.get() || fresh.disableNotifications.get());
    EXPECT_EQ(fresh.inspectorSource(), GraphicInspectorSource::CanvasSelection);
    EXPECT_TRUE(fresh.selectedCanvases().empty());
    EXPECT_TRUE(fresh.modelSelections.get().empty());
    EXPECT_TRUE(fresh.visibleRect.get().isNull());
    EXPECT_EQ(fresh.currentToolType(), 0);
    EXPECT_FALSE(fresh.toolIsSticky());
    EXPECT_EQ(fresh.currentModel(), nullptr);

    // Both sizes are asserted because front(), back() and the index below would be undefined on an
    // empty list.
    ASSERT_EQ(fresh.graphicPalettes.get().size(), 20u);
    ASSERT_EQ(fresh.canvasPalettes.get().size(), 13u);
    EXPECT_EQ(fresh.graphicPalettes.get().front(), fresh.alignmentViewModel.get());
    EXPECT_EQ(fresh.graphicPalettes.get()[1], fresh.selectionColorViewModel.get());
    EXPECT_EQ(fresh.graphicPalettes.get().back(), fresh.layoutViewModel.get());
    EXPECT_EQ(fresh.canvasPalettes.get().front(), fresh.fillStyleViewModel.get());
    EXPECT_EQ(fresh.canvasPalettes.get().back(), fresh.canvasMetadataViewModel.get());
    std::set<InspectorViewModel *> graphic, both;
    for (const auto &inspector : fresh.graphicPalettes.get())
        graphic.insert(inspector.get());
    for (const auto &inspector : fresh.canvasPalettes.get())
        if (graphic.count(inspector.get()))
            both.insert(inspector.get());
    // Five inspectors sit in both lists. With 20 graphic and 13 canvas entries that leaves 20 + 13
    // - 5 = 28 different ones, the size expected of invalidationOrder() below; adding an inspector
    // means changing these numbers together.
    EXPECT_EQ(both, (std::set<InspectorViewModel *> {fresh.fillStyleViewModel.get().get(), fresh.imageViewModel.get().get(),
                                                     fresh.selectionViewModel.get().get(),
                                                     fresh.canvasMetadataViewModel.get().get(),
                                                     fresh.layoutViewModel.get().get()}));
    const InspectorViewModelList all = fresh.invalidationOrder();
    EXPECT_EQ(all.size(), 28u);
    // Collects the offenders and compares them with an empty set, so a failure prints how many
    // there are. The null test comes first because the two after it dereference the pointer.
    EXPECT_EQ(std::set<InspectorViewModel *>(), [&] {
        std::set<InspectorViewModel *> missing;
        for (const auto &inspector : all)
            if (!inspector || inspector->viewModel() != &fresh || !inspector->disabled())
                missing.insert(inspector.get());
        return missing;
    }());
    // The same object, not an equal one: both routes must lead to one text style view model.
    EXPECT_EQ(fresh.selectionColorViewModel.get()->textStyleViewModel(), fresh.textStyleViewModel.get());
}

TEST_F(TavloViewModelTest, SwitchingCanvasRunsItsStepsInOrder)
{
    recordRefreshes();
    // Installed before the switch, as the switch itself is expected to call
    // clearThemeStyleSelection.
    viewModel->themeViewModel.set(std::make_shared<RecordingThemeViewModel>(viewModel.get(), trace));
    viewModel->stencilViewDataSource.set(std::make_shared<RecordingDataSource>(trace));
    VFWithoutUndo(&undo, [&] { portfolio.setSharedTheme(std::make_shared<VTModel>()); });
    traceNotices({TavloViewModel::CurrentModelWillChangeNotification, TavloViewModel::CurrentModelDidChangeNotification,
                  TavloViewModel::SelectionDidChange});
    auto kvo = viewModel->observeKeyValue([this](const QString &key, TavloViewModel::KeyValueChange change) {
        trace << QStringLiteral("%1 %2").arg(change == TavloViewModel::KeyValueChange::Will ? "will" : "did", key);
    });
    auto canvasesToken = viewModel->observeSelectedCanvases([this](const auto &) { trace << QStringLiteral("selectedCanvases"); });

    viewModel->setCurrentModel(canvases[0]);

    // The canvas list takes the new canvas alone (refreshing the canvas palettes), then the
    // selection follows, and the palettes are refreshed once more after the did-change notice.
    EXPECT_EQ(trace, QStringList({"TavloViewModel_CurrentModelWillChangeNotification", "will currentModel", "did currentModel",
                                  "selectedCanvases", "refresh canvas", "will currentSelection", "did currentSelection",
                                  "TavloViewModel_SelectionDidChangeNotification", "clearThemeStyleSelection",
                                  "TavloViewModel_CurrentModelDidChangeNotification", "refresh canvas", "clearOpenGroup",
                                  "setTheme", "setCanvasAppearanceSettings"}));
    EXPECT_EQ(viewModel->currentModel(), canvases[0]);
    EXPECT_EQ(viewModel->currentSelection()->graphModel(), canvases[0]);
    EXPECT_EQ(viewModel->selectedCanvases(), std::vector<VTModelPtr> {shared(canvases[0])});
    // The optional must hold a value, an empty list; one without a value would compare unequal.
    EXPECT_EQ(viewModel->focusedGraphicsValue(), std::optional<GraphicList>(GraphicList()));
    // The graphic palettes follow on a later turn.
    EXPECT_EQ(graphicRecorder->refreshes, 0);
    // The count goes from 0 to 1 only when the turn is run, which shows the graphic refresh was
    // put off and not done inside the switch.
    scheduler.runCurrentTurn();
    EXPECT_EQ(graphicRecorder->refreshes, 1);

    trace.clear();
    // Choosing the canvas that is already current must stop before the first step: not even the
    // will-change notice may appear.
    viewModel->setCurrentModel(canvases[0]);
    EXPECT_TRUE(trace.isEmpty()) << trace.join(", ").toStdString();
}

TEST_F(TavloViewModelTest, DisabledNotificationsStillMoveSelectionAndObservers)
{
    recordRefreshes();
    viewModel->setCurrentModel(canvases[0]);
    traceNotices({TavloViewModel::CurrentModelWillChangeNotification, TavloViewModel::CurrentModelDidChangeNotification,
                  TavloViewModel::SelectionDidChange});
    // Drops the lines of the first switch, so that what follows belongs to the second one alone.
    trace.clear();
    viewModel->disableNotifications.set(true);
    viewModel->setCurrentModel(canvases[1]);
    // Of the lines a full switch leaves, the two canvas refreshes and clearOpenGroup remain, while
    // the three watched notices are missing.
    EXPECT_EQ(trace, QStringList({"refresh canvas", "refresh canvas", "clearOpenGroup"}));
    EXPECT_EQ(viewModel->currentSelection()->graphModel(), canvases[1]);
    EXPECT_EQ(viewModel->selectedCanvases(), std::vector<VTModelPtr> {shared(canvases[1])});

    // The selection notices of the new canvas's selection reach the view model.
    viewModel->setInspectorSource(GraphicInspectorSource::ThemeEditor);
    // The source was just put on ThemeEditor, so its return to CanvasSelection can only come from
    // hearing this selection change, and it does so while notifications are still disabled.
    viewModel->currentSelection()->selectGraphic(addShape(canvases[1]));
    EXPECT_EQ(viewModel->inspectorSource(), GraphicInspectorSource::CanvasSelection);
}

TEST_F(TavloViewModelTest, SwitchingToNoneOnlyAnnouncesTheChange)
{
    viewModel->setCurrentModel(canvases[0]);
    const VTSelectionPtr selection = viewModel->currentSelectionPtr();
    traceNotices({TavloViewModel::CurrentModelWillChangeNotification, TavloViewModel::CurrentModelDidChangeNotification});
    trace.clear();
    viewModel->setCurrentModel(nullptr);
    // The did-change notice is watched too and must stay away: an observer that pairs will with
    // did gets no second half when the canvas becomes null.
    EXPECT_EQ(trace, QStringList({"TavloViewModel_CurrentModelWillChangeNotification"}));
    EXPECT_EQ(viewModel->previousModel(), canvases[0]);
    // The selection object of the canvas just left stays current, so currentSelection() is not a
    // sign that a canvas is shown.
    EXPECT_EQ(viewModel->currentSelectionPtr(), selection);
}

TEST_F(TavloViewModelTest, EachCanvasKeepsItsSelection)
{
    viewModel->setCurrentModel(canvases[0]);
    const GraphicPtr shape = addShape(canvases[0]);
    viewModel->currentSelection()->selectGraphic(shape);
    // Held for the whole test, so the object cannot be freed and its address reused; otherwise the
    // inequality at the end could fail by chance.
    const VTSelectionPtr first = viewModel->currentSelectionPtr();
    viewModel->setCurrentModel(canvases[1]);
    EXPECT_NE(viewModel->currentSelectionPtr(), first);
    viewModel->setCurrentModel(canvases[0]);
    // Coming back finds the very object left behind, still with the shape selected in it.
    EXPECT_EQ(viewModel->currentSelectionPtr(), first);
    EXPECT_EQ(viewModel->inspectableGraphics(), GraphicList {shape});

    // Asked twice, one object; asked for the current canvas without one, it becomes current.
    EXPECT_EQ(viewModel->selectionForModel(canvases[2]), viewModel->selectionForModel(canvases[2]));
    // This drops the kept selections of the other canvases as well, not just the graphics selected
    // on the current one, as the empty record list below shows.
    viewModel->deselectAllGraphics();
    EXPECT_TRUE(viewModel->currentSelection()->selectedGraphics().empty());
    EXPECT_TRUE(viewModel->modelSelections.get().empty());
    traceNotices({TavloViewModel::SelectionDidChange});
    trace.clear();
    // The current canvas has no record now, so asking for one makes it, installs it as the current
    // selection and posts a single notice. A plain-looking getter therefore has side effects here.
    const VTSelectionPtr made = viewModel->selectionForModel(canvases[0]);
    EXPECT_EQ(viewModel->currentSelectionPtr(), made);
    EXPECT_EQ(trace, QStringList({"TavloViewModel_SelectionDidChangeNotification"}));
    viewModel->setCurrentModel(canvases[1]);
    EXPECT_NE(viewModel->currentSelectionPtr(), first);
}

TEST_F(TavloViewModelTest, SelectedCanvasesFollowTheCurrentCanvas)
{
    recordRefreshes();
    viewModel->setCurrentModel(canvases[0]);
    viewModel->toggleCanvasSelection(canvases[1]);
    EXPECT_EQ(viewModel->selectedCanvases(), (std::vector<VTModelPtr> {shared(canvases[0]), shared(canvases[1])}));
    // The current canvas cannot be deselected this way.
    viewModel->toggleCanvasSelection(canvases[0]);
    EXPECT_EQ(viewModel->selectedCanvases().size(), 2u);
    // Switching to a canvas already selected keeps the others selected.
    viewModel->setCurrentModel(canvases[1]);
    EXPECT_EQ(viewModel->selectedCanvases().size(), 2u);
    // canvases[1] is current by now, so canvases[0] has lost its protection and the same call that
    // was ignored above removes it.
    viewModel->toggleCanvasSelection(canvases[0]);
    EXPECT_EQ(viewModel->selectedCanvases(), std::vector<VTModelPtr> {shared(canvases[1])});

    // A list without the current canvas switches to its first canvas; an empty one to none.
    viewModel->setSelectedCanvases({shared(canvases[2]), shared(canvases[0])});
    EXPECT_EQ(viewModel->currentModel(), canvases[2]);
    viewModel->setSelectedCanvases({});
    EXPECT_EQ(viewModel->currentModel(), nullptr);
}

TEST_F(TavloViewModelTest, ResetGoesBackOnlyToACanvasStillInTheDocument)
{
    viewModel->setCurrentModel(canvases[0]);
    // Two switches are needed: the second makes canvases[0] the previous canvas, which the reset
    // goes back to.
    viewModel->setCurrentModel(canvases[1]);
    viewModel->resetCurrentModel();
    EXPECT_EQ(viewModel->currentModel(), canvases[0]);
    EXPECT_EQ(viewModel->selectedCanvases(), std::vector<VTModelPtr> {shared(canvases[0])});

    // After the reset canvases[0] is current, so this switch makes it the previous canvas again.
    // Deleting it then leaves the reset with no target, and canvases[2] stays.
    viewModel->setCurrentModel(canvases[2]);
    VFWithoutUndo(&undo, [&] { portfolio.deleteModel(canvases[0]); });
    viewModel->resetCurrentModel();
    EXPECT_EQ(viewModel->currentModel(), canvases[2]);
}

TEST_F(TavloViewModelTest, RefreshesAreCoalesced)
{
    recordRefreshes();
    viewModel->delayedUpdateGraphicPalettes();
    viewModel->delayedUpdateGraphicPalettes();
    viewModel->updateGraphicPalettes();
    // Two delayed requests and one direct call must end in one refresh. The count is read after
    // the clock has moved on, so a request left over would show as a second.
    scheduler.advance(1);
    EXPECT_EQ(graphicRecorder->refreshes, 1);

    // The inspector source asks for a refresh even when unchanged.
    viewModel->setInspectorSource(GraphicInspectorSource::CanvasSelection);
    // Both calls name the source already in use, yet together they raise the count by one, from 1
    // to 2.
    viewModel->setInspectorSource(GraphicInspectorSource::CanvasSelection);
    scheduler.advance(1);
    EXPECT_EQ(graphicRecorder->refreshes, 2);

    // Disabled: nothing is scheduled and an immediate refresh does nothing; canvas refreshes run.
    viewModel->delayedUpdateGraphicPalettes();
    // Set between two requests on purpose: the one before it is already in the scheduler, the one
    // after it must not be added, so one is pending.
    viewModel->updateGraphicPaletteDisabled.set(true);
    viewModel->delayedUpdateGraphicPalettes();
    viewModel->updateGraphicPalettes();
    EXPECT_EQ(scheduler.pendingCount(), 1); // the earlier request stays and finds the flag set
    scheduler.advance(1);
    viewModel->updateCanvasPalettes();
    // Still 2: the earlier request fired but found the flag set. The canvas refresh does not look
    // at that flag.
    EXPECT_EQ(graphicRecorder->refreshes, 2);
    EXPECT_EQ(canvasRecorder->refreshes, 1);

    // Nothing fires once the view model is gone.
    viewModel->updateGraphicPaletteDisabled.set(false);
    // The flag had to be cleared first, or nothing would be scheduled and the empty scheduler
    // below would prove nothing.
    viewModel->delayedUpdateGraphicPalettes();
    viewModel.reset();
    EXPECT_EQ(scheduler.pendingCount(), 0);
    // The recorder outlives the view model, so its way back must turn null and not dangle.
    EXPECT_EQ(graphicRecorder->viewModel(), nullptr);
}

TEST_F(TavloViewModelTest, WindowControllerHearsReadOnlyAndRelaysToolChanges)
{
    viewModel->setReadOnly(false);
    viewModel->setReadOnly(true);
    // Each call reaches the controller as one line, with false written as 0 and true as 1.
    EXPECT_EQ(trace, QStringList({"setDocumentReadOnly 0", "setDocumentReadOnly 1"}));

    QStringList tool;
    auto token = viewModel->observeCurrentToolType([&](TavloViewModel::KeyValueChange change) {
        // Reads the tool inside the callback: at will the old value must still be in place, at did
        // the new one. Changing to Shape thus gives 0, then 1.
        tool << QStringLiteral("%1 %2").arg(change == TavloViewModel::KeyValueChange::Will ? "will" : "did").arg(viewModel->currentToolType());
    });
    controller.changeTool(int(ToolType::Shape));
    EXPECT_EQ(tool, QStringList({"will 0", "did 1"}));

    // The relay moves with the controller.
    FakeWindowController other(trace);
    viewModel->setTavloWindowController(&other);
    // The first controller is no longer listened to, so Line leaves no line; the next pair comes
    // from the other controller, going from its own 0 to Text, 4.
    controller.changeTool(int(ToolType::Line));
    other.changeTool(int(ToolType::Text));
    EXPECT_EQ(tool, QStringList({"will 0", "did 1", "will 0", "did 4"}));
    // The other controller is a local and dies before the fixture's view model, so the pointer to
    // it has to be taken back here.
    viewModel->setTavloWindowController(nullptr);
}

TEST_F(TavloViewModelTest, PlainFieldsTellOnlyOfRealChanges)
{
    int grid = 0;
    auto gridToken = viewModel->gridVisible.observe([&](bool) { ++grid; });
    viewModel->gridVisible.set(false);
    viewModel->gridVisible.set(true);
    // Setting false over false is silent; just the step to true counts.
    EXPECT_EQ(grid, 1);

    int sources = 0;
    auto sourceToken = viewModel->stencilViewDataSource.observe([&](const auto &) { ++sources; });
    auto source = std::make_shared<RecordingDataSource>(trace);
    viewModel->stencilViewDataSource.set(source);
    viewModel->stencilViewDataSource.set(source);
    // Unlike gridVisible, this field calls its observer even when the same object is set again,
    // hence two calls for one source.
    EXPECT_EQ(sources, 2);

    QStringList keys;
    auto kvo = viewModel->observeKeyValue([&](const QString &key, auto) { keys << key; });
    viewModel->rulersVisible.set(true);
    viewModel->setSelectedCanvases({shared(canvases[1])});
    // rulersVisible adds no key. The four come from the switch that setSelectedCanvases causes, a
    // will and a did for the canvas and then for its selection.
    EXPECT_EQ(keys, QStringList({"currentModel", "currentModel", "currentSelection", "currentSelection"}));
}

TEST_F(TavloViewModelTest, ColourPanelServesItsListenerWhileShown)
{
    // Keeps the action and the closing observers in the open, so the test can play a colour pick
    // by calling action and a closing panel by notifying the list.
    class FakePanel : public SharedColorPanel
    {
    public:
        bool isVisible() const override { return visible; }
        VTColor color() const override { return VTColor::redColor(); }
        void setAction(std::function<void()> newAction) override { action = std::move(newAction); }
        NotificationToken observeWillClose(std::function<void()> observer) override { return closing.add(std::move(observer)); }
        bool visible = false;
        std::function<void()> action;
        CallbackList<> closing;
    } panel;
    viewModel->setColorPanel(&panel);
    QList<VTColor> received;
    auto listener = std::make_shared<ColorPanelListener>([&](const VTColor &color) { received << color; });

    viewModel->setColorPanelListener(listener);
    EXPECT_EQ(viewModel->colorPanelListener(), nullptr); // hidden panel: not wired
    EXPECT_FALSE(panel.action);

    panel.visible = true;
    viewModel->setColorPanelListener(listener);
    // Asserted because calling an empty std::function throws.
    ASSERT_TRUE(panel.action);
    panel.action();
    EXPECT_EQ(received, QList<VTColor>({VTColor::redColor()}));
    panel.closing.notify();
    EXPECT_EQ(viewModel->colorPanelListener(), nullptr);
    EXPECT_FALSE(panel.action);
    // Closing must undo the wiring as a whole: listener, action and also the observer registered
    // for the closing itself.
    EXPECT_TRUE(panel.closing.isEmpty());

    // A second window takes the panel: the first lets go, and its letting go again later
    // leaves the second's hand-off alone.
    TavloViewModel other(&center, &scheduler);
    other.setColorPanel(&panel);
    QList<VTColor> otherReceived;
    auto otherListener = std::make_shared<ColorPanelListener>([&](const VTColor &color) { otherReceived << color; });
    viewModel->setColorPanelListener(listener);
    // Both view models share one panel with a single action, so the later caller replaces the
    // earlier one's hand-off and the earlier one has to forget its listener.
    other.setColorPanelListener(otherListener);
    EXPECT_EQ(viewModel->colorPanelListener(), nullptr) << "the first window no longer shows the panel as its own";
    // Must not clear the action, which by now belongs to the other view model; the pick below
    // still arrives in otherReceived.
    viewModel->setColorPanelListener(nullptr);
    ASSERT_TRUE(panel.action) << "the second window keeps the panel";
    panel.action();
    EXPECT_EQ(otherReceived, QList<VTColor>({VTColor::redColor()}));
    other.setColorPanelListener(nullptr);
    EXPECT_FALSE(panel.action);
}

TEST(TavloViewModelPreferencesTest, UnknownStoredNamesReadAsTheDefault)
{
    ScopedPreferences preferences;
    VFPreference *size = TavloViewModel::paletteControlSizePreference();
    EXPECT_EQ(size->enumeratedValue(), int(VTPaletteControlSize::Regular));
    size->setStringValue(QStringLiteral("mini"));
    EXPECT_EQ(size->enumeratedValue(), int(VTPaletteControlSize::Mini));
    // Comes after a valid "mini", so reading Regular shows that an unknown name falls back to the
    // default and not to the last good value.
    size->setStringValue(QStringLiteral("huge"));
    EXPECT_EQ(size->enumeratedValue(), int(VTPaletteControlSize::Regular));
    VFPreference *preview = TavloViewModel::exportEPSPreviewPreference();
    preview->setStringValue(QStringLiteral("DOS_WMF"));
    EXPECT_EQ(preview->enumeratedValue(), int(VTEPSPreviewType::DOSWMF));
    preview->setStringValue(QStringLiteral("TIFF"));
    EXPECT_EQ(preview->enumeratedValue(), int(VTEPSPreviewType::None));
    // Divider is 15 and 16 is one past it: raw values beyond the range give an empty result
    // instead of a cast to a tool that does not exist.
    EXPECT_FALSE(toolTypeFromRawValue(16));
    EXPECT_EQ(toolTypeFromRawValue(15), ToolType::Divider);
    EXPECT_FALSE(graphicInspectorSourceFromRawValue(2));
}

} // namespace
