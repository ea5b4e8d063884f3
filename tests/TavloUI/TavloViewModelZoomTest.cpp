// Per-canvas zoom records of the window view model and its zoom steps.

#include "support/ViewModelTestSupport.h"

#include <TavloShapes/Model/VTPortfolio.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// Checks the zoom state the window view model keeps per canvas and the steps that move it. Each
// canvas has its own settings record, made on first request; setters write to it, and the zoom
// notice goes out when the canvas shown is affected. Zooming in and out walks a sorted list of
// levels, to which the current canvas may add a custom one. The fixture makes canvases[0] current,
// so calls that name no canvas act on that one until a test selects others.
class TavloViewModelZoomTest : public ::testing::Test, protected WindowFixture
{
protected:
    TavloViewModelZoomTest()
    {
        viewModel->setCurrentModel(canvases[0]);
        // Registered after the switch in the line above, so notices from the set-up cannot be
        // counted and each test starts at 0.
        tokens.push_back(center.addObserver(TavloViewModel::ZoomLevelDidChange, viewModel.get(),
                                            [this](const Notification &) { ++zoomNotices; }));
    }
    int zoomNotices = 0;
};

TEST_F(TavloViewModelZoomTest, ARecordIsMadeOnceWithItsDefaults)
{
    // canvases[1] is not current; asking for its settings is enough to make the record and append
    // it to the list.
    const TavloViewModelSettingsPtr record = viewModel->settings(canvases[1]);
    EXPECT_EQ(viewModel->settings(canvases[1]), record);
    EXPECT_EQ(record->zoomLevel.get(), 1.0);
    EXPECT_EQ(record->customZoomLevel.get(), 1.0);
    EXPECT_EQ(record->lastZoomLevel.get(), 1.0);
    EXPECT_FALSE(record->zoomFitInWindow.get());
    EXPECT_TRUE(record->scrollRect.get().isNull());
    EXPECT_EQ(record->viewModel.get(), viewModel.get());
    EXPECT_EQ(viewModel->modelSettings.get().back(), record);

    // Without a current canvas the getters answer the defaults and the setters do nothing.
    viewModel->setCurrentModel(nullptr);
    // Counted after the switch to none, so that a record made by one of the setters below would
    // show.
    const std::size_t records = viewModel->modelSettings.get().size();
    viewModel->setZoomLevel(3.0);
    viewModel->setFitInWindow(true);
    EXPECT_EQ(viewModel->zoomLevel(), 1.0);
    EXPECT_FALSE(viewModel->fitInWindow());
    EXPECT_EQ(viewModel->modelSettings.get().size(), records);
}

TEST_F(TavloViewModelZoomTest, SettingAZoomKeepsTheLastOneAndTellsOnlyForTheCanvasShown)
{
    viewModel->setZoomLevelForModel(2.0, canvases[0]);
    EXPECT_EQ(viewModel->zoomLevel(), 2.0);
    EXPECT_EQ(viewModel->lastZoomLevel(), 1.0);
    EXPECT_EQ(zoomNotices, 1);
    viewModel->setZoomLevelForModel(2.0, canvases[0]);
    EXPECT_EQ(zoomNotices, 1);
    // canvases[1] is not shown, so its zoom changes without a notice and the count stays at 1.
    viewModel->setZoomLevelForModel(4.0, canvases[1]);
    EXPECT_EQ(zoomNotices, 1);
    // A zoom the canvas view cannot divide by stays out.
    for (double bad : {0.0, -1.0, std::nan("")})
        viewModel->setZoomLevelForModel(bad, canvases[0]);
    // NaN is tried beside 0 and -1 because it fails every ordered comparison: a guard written as
    // "zoom <= 0" would let it in.
    EXPECT_EQ(viewModel->zoomLevel(), 2.0);
    viewModel->setZoomLevelForSelectedCanvases(0.0);
    EXPECT_EQ(viewModel->zoomLevel(), 2.0);
    // The setter for the selected canvases caps 500 at 64, the highest level offered.
    viewModel->setZoomLevelForSelectedCanvases(500.0);
    EXPECT_EQ(viewModel->zoomLevel(), 64.0);
}

TEST_F(TavloViewModelZoomTest, ZoomingTheReferenceCanvasStopsItsAutomaticZoomQuietly)
{
    VTModel *reference = portfolio.makeReferenceGraphicsModel();
    int told = 0;
    auto token = viewModel->autoZoomEditingReferenceObjects.observe([&](bool) { ++told; });
    viewModel->setZoomLevelForModel(2.0, canvases[1]);
    EXPECT_TRUE(viewModel->autoZoomEditingReferenceObjects.get());
    viewModel->setZoomLevelForModel(2.0, reference);
    EXPECT_FALSE(viewModel->autoZoomEditingReferenceObjects.get());
    // The flag has changed but its observer was not called, so whoever shows it cannot rely on
    // being told.
    EXPECT_EQ(told, 0);
}

TEST_F(TavloViewModelZoomTest, ZoomStepsWalkTheOfferedLevels)
{
    struct Row
    {
        const char *name;
        double from;
        bool in;
        double to;
    };
    // The starting values need not be levels: 0.4 out goes to 0.3333, the next one below. A start
    // of 100 must be stored uncapped by the per-canvas setter, since from 64 the step would go
    // lower than 64. At either end the level stays put.
    const Row rows[] = {
        {"in from 1", 1.0, true, 1.5},        {"in from a third", 0.3333, true, 0.5}, {"in from below", 0.01, true, 0.05},
        {"in at the top", 64.0, true, 64.0},  {"out from 1", 1.0, false, 0.75},       {"out between", 0.4, false, 0.3333},
        {"out at the bottom", 0.05, false, 0.05}, {"out near the bottom", 0.06, false, 0.05},
        {"out from above the top", 100.0, false, 64.0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        viewModel->setZoomLevelForModel(row.from, canvases[0]);
        // Turned on before each step, so the check after it shows that stepping switches fitting
        // off, even where the level itself does not move.
        viewModel->setFitInWindowForModel(true, canvases[0]);
        row.in ? viewModel->zoomIn() : viewModel->zoomOut();
        EXPECT_EQ(viewModel->zoomLevel(), row.to);
        EXPECT_FALSE(viewModel->fitInWindow());
    }
    // One line for each of the nine rows, so the HUD is placed again also when the zoom was
    // already at the end of the list.
    EXPECT_EQ(trace.count(QStringLiteral("positionSelectionHUD")), int(std::size(rows)));
}

TEST_F(TavloViewModelZoomTest, ACustomLevelIsOfferedAmongTheStandardOnes)
{
    EXPECT_EQ(viewModel->zoomLevels().size(), 17u);
    viewModel->setCustomZoomLevel(2.0);
    // 2.0 is already a standard level and is not listed twice; 0.4 is not, so it makes 18 and sits
    // right after 0.3333.
    EXPECT_EQ(viewModel->zoomLevels().size(), 17u);
    viewModel->setCustomZoomLevel(0.4);
    const std::vector<double> levels = viewModel->zoomLevels();
    ASSERT_EQ(levels.size(), 18u);
    EXPECT_EQ(levels[3], 0.3333);
    EXPECT_EQ(levels[4], 0.4);
    EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end()));
    // Every selected canvas steps through the current canvas's levels.
    viewModel->toggleCanvasSelection(canvases[1]);
    viewModel->setZoomLevelForModel(0.3333, canvases[1]);
    viewModel->zoomIn();
    // The custom 0.4 was set for canvases[0], yet canvases[1] stops there on its way up from
    // 0.3333.
    EXPECT_EQ(viewModel->zoomLevelForModel(canvases[1]), 0.4);
}

TEST_F(TavloViewModelZoomTest, FitInWindowOverTheSelectedCanvases)
{
    viewModel->toggleCanvasSelection(canvases[1]);
    viewModel->setFitInWindowForModel(true, canvases[1]);
    EXPECT_EQ(viewModel->fitInWindowForSelection(), -1);
    zoomNotices = 0;
    // Each selected canvas flips its own value: canvases[0] goes from false to true, canvases[1]
    // from true to false. The selection therefore stays mixed, -1, and one notice is sent for the
    // two changes.
    viewModel->toggleFitInWindow();
    EXPECT_TRUE(viewModel->fitInWindowForModel(canvases[0]));
    EXPECT_FALSE(viewModel->fitInWindowForModel(canvases[1]));
    EXPECT_EQ(viewModel->fitInWindowForSelection(), -1);
    EXPECT_EQ(zoomNotices, 1);
    viewModel->toggleCanvasSelection(canvases[1]);
    EXPECT_EQ(viewModel->fitInWindowForSelection(), 1);
    viewModel->setFitInWindow(false);
    EXPECT_EQ(viewModel->fitInWindowForSelection(), 0);
    viewModel->setSelectedCanvases({});
    // With no canvas selected the answer is -1 as well, so -1 does not prove that there are
    // differing canvases.
    EXPECT_EQ(viewModel->fitInWindowForSelection(), -1);

    // The key-value notices come for any canvas, changed or not.
    QStringList keys;
    auto kvo = viewModel->observeKeyValue([&](const QString &key, TavloViewModel::KeyValueChange change) {
        keys << key + (change == TavloViewModel::KeyValueChange::Will ? QStringLiteral(" will") : QStringLiteral(" did"));
    });
    viewModel->setFitInWindowForModel(false, canvases[2]);
    EXPECT_EQ(keys, QStringList({"fitInWindow will", "fitInWindow did"}));
}

} // namespace
