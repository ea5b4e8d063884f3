// Canvas arrangement settings, page counts fitted to the drawing, taking another canvas's
// settings, and the document-wide view flags: their undo, notices and stored form.
#include "support/DocumentTestSupport.h"
#include "support/ModelFixture.h"
#include "support/TestGraphic.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PortfolioCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/Error.h>

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Each call builds its own export context, so snapshots taken before and after an edit carry
// nothing over from each other and can be compared with ==.
PlistDictionary canvasPlist(ModelFixture &f, VTModel &canvas)
{
    PropertyListExportContext context(&f.portfolio);
    return ModelCoding::propertyListRepresentation(canvas, context);
}

// The local shared_ptr ends with the call, so the returned pointer relies on the portfolio holding
// the inserted canvas. Use it only while the fixture lives and the canvas stays in its portfolio.
VTModel *readCanvas(ModelFixture &f, const PlistDictionary &plist)
{
    auto canvas = std::make_shared<VTModel>();
    PropertyListImportContext context(plist);
    Error error;
    // Inserting and loading stay out of the undo stack, so a test that reads a copy and then calls
    // undo() still takes back its own step.
    VFWithoutUndo(&f.undo, [&] {
        f.portfolio.insertModel(canvas, 0);
        EXPECT_TRUE(ModelCoding::loadPropertyListRepresentation(*canvas, plist, context, &error));
    });
    return canvas.get();
}

// The step makes eight calls, of which four change something: three are refused and one repeats
// the current value. The test expects exactly four notices, a copy that reads back the same
// values, and one undo that restores the whole canvas.
TEST(CanvasArrangement, SettersRefuseBadValuesUndoAsOneStepAndNameTheSetting)
{
    ModelFixture f;
    VTModel &canvas = *f.canvas;
    const PlistDictionary before = canvasPlist(f, canvas);
    f.step([&] {
        canvas.setRowAlignment(2);
        canvas.setColumnAlignment(0);
        canvas.setRowAlignment(3); // refused
        canvas.setColumnAlignment(-1); // refused
        canvas.setSpaceBetweenObjectsInRow(18);
        // Unlike the refused values, -5 is brought up to 0 and stored. That differs from the
        // starting spacing, so this call sends the fourth notice in the list below.
        canvas.setSpaceBetweenObjectsInColumn(-5); // not below zero
        canvas.setSpaceBetweenObjectsInRow(std::numeric_limits<double>::infinity()); // refused
        canvas.setRowAlignment(2); // no change
    });
    EXPECT_EQ(canvas.rowAlignment(), 2);
    EXPECT_EQ(canvas.columnAlignment(), 0);
    EXPECT_EQ(canvas.spaceBetweenObjectsInRow(), 18.0);
    EXPECT_EQ(canvas.spaceBetweenObjectsInColumn(), 0.0);
    QStringList keys;
    // Other notices may arrive during the step, so the list is filtered by name first. Order
    // matters in the comparison: a setter that announced a refused or repeated value would add an
    // entry and fail it.
    for (const Notification &n : f.received)
        if (n.name == QLatin1String(ModelNotifications::ModelDidChangeNotification))
            keys << n.userInfo.value(QString::fromLatin1(ModelNotifications::ModelViewSettingChangeKey)).toString();
    EXPECT_EQ(keys, (QStringList {QStringLiteral("rowAlignment"), QStringLiteral("columnAlignment"),
                                  QStringLiteral("spaceBetweenObjectsInRow"), QStringLiteral("spaceBetweenObjectsInColumn")}));

    const PlistDictionary written = canvasPlist(f, canvas);
    VTModel *copy = readCanvas(f, written);
    EXPECT_EQ(copy->rowAlignment(), 2);
    EXPECT_EQ(copy->columnAlignment(), 0);
    EXPECT_EQ(copy->spaceBetweenObjectsInRow(), 18.0);
    EXPECT_EQ(copy->spaceBetweenObjectsInColumn(), 0.0);

    // One undo must take back all four settings. Comparing the full property list also catches a
    // side effect on some other stored setting.
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(canvasPlist(f, canvas), before);
    for (const char *key : {"RowAlignment", "ColumnAlignment", "RowSpacing", "ColumnSpacing"})
        EXPECT_FALSE(before.contains(QString::fromLatin1(key))) << key << " is written at its default";
}

// Bad stored values must not stop the import, since readCanvas also expects the load to succeed.
// Each of the four entries is bad in a different way, and each must leave its own default in
// place.
TEST(CanvasArrangement, OldOrDamagedStoredValuesKeepTheDefaults)
{
    ModelFixture f;
    PlistDictionary plist;
    // The setters accept 2 and refuse 3, so 7 is a number of the right type but out of range,
    // while "left" below has the wrong type altogether.
    plist.insert(QStringLiteral("RowAlignment"), 7);
    plist.insert(QStringLiteral("ColumnAlignment"), QStringLiteral("left"));
    plist.insert(QStringLiteral("RowSpacing"), std::numeric_limits<double>::quiet_NaN());
    // The product passes the largest double, about 1.8e308, and becomes infinity, which the setter
    // refuses as well.
    plist.insert(QStringLiteral("ColumnSpacing"), 1e308 * 10);
    VTModel *canvas = readCanvas(f, plist);
    EXPECT_EQ(canvas->rowAlignment(), VTModel::defaultAlignment);
    EXPECT_EQ(canvas->columnAlignment(), VTModel::defaultAlignment);
    EXPECT_EQ(canvas->spaceBetweenObjectsInRow(), VTModel::defaultObjectSpacing);
    EXPECT_EQ(canvas->spaceBetweenObjectsInColumn(), VTModel::defaultObjectSpacing);
}

// Page counts are rounded up to cover the drawing, and the canvas size follows them. A graphic
// from x 60 with width 41 ends at 101, so it needs 2 pages of 100 across; one that ends at y 510
// needs 3 pages of 200 down. A graphic that ends exactly on the page edge opens no new page.
TEST(CanvasPages, AutoAdjustFitsWholePagesToTheDrawingAndKeepsThePageSize)
{
    struct Row
    {
        const char *name;
        QRectF graphic;
        int startAcross, startDown;
        int across, down;
    };
    // Pages of 100 x 200 points.
    const Row rows[] = {
        {"inside one page", {10, 10, 50, 50}, 1, 1, 1, 1},
        {"exactly one page", {0, 0, 100, 200}, 1, 1, 1, 1},
        {"just past the right edge", {60, 10, 41, 10}, 1, 1, 2, 1},
        {"far down", {0, 500, 10, 10}, 1, 1, 1, 3},
        {"extra pages are dropped", {0, 0, 10, 10}, 4, 3, 1, 1},
        {"far beyond the page limit", {0, 0, 1e9, 10}, 1, 1, VTModel::maximumPagesPerSide, 1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ModelFixture f;
        VTModel &canvas = *f.canvas;
        // The canvas size is set to the page counts times 100 x 200, so a page measures the same
        // in every row, even where the start is 4 x 3 pages on 400 x 600. Without undo here, the
        // undo below reaches the adjustment alone.
        VFWithoutUndo(&f.undo, [&] {
            canvas.setHorizontalPages(row.startAcross, row.startDown);
            canvas.setCanvasSize(QSizeF(100.0 * row.startAcross, 200.0 * row.startDown));
            canvas.addGraphic(TestGraphic::make(row.graphic));
        });
        f.step([&] { canvas.autoAdjustPageCount(); });
        EXPECT_EQ(canvas.horizontalPages(), row.across);
        EXPECT_EQ(canvas.verticalPages(), row.down);
        EXPECT_EQ(canvas.canvasSize(), QSizeF(100.0 * row.across, 200.0 * row.down));
        EXPECT_EQ(canvas.printingPages(), row.across * row.down);
        // Rows that already fit change nothing and so leave no change to take back; undo is
        // checked just for the others. Page count and canvas size must return together, or the
        // page size would change.
        if (row.across != row.startAcross || row.down != row.startDown) {
            ASSERT_TRUE(f.undo.undo());
            EXPECT_EQ(canvas.horizontalPages(), row.startAcross);
            EXPECT_EQ(canvas.canvasSize(), QSizeF(100.0 * row.startAcross, 200.0 * row.startDown));
        }
    }
}

TEST(CanvasPages, AutoAdjustLeavesAnEmptyCanvasAloneAndCoversAMinimumSize)
{
    ModelFixture f;
    VTModel &canvas = *f.canvas;
    // 2 x 2 pages on 200 x 400 give pages of 100 x 200, the size that all the sums below rest on.
    VFWithoutUndo(&f.undo, [&] {
        canvas.setHorizontalPages(2, 2);
        canvas.setCanvasSize(QSizeF(200, 400));
    });
    canvas.autoAdjustPageCount();
    EXPECT_EQ(canvas.printingPages(), 4) << "nothing to fit";

    // A minimum size is covered even with no graphics: 250 / 100 rounds up to 3 across and 150 /
    // 200 to 1 down. The earlier 2 pages down are dropped, so the old count is no lower limit.
    canvas.autoAdjustPageCount(QSizeF(250, 150), false);
    EXPECT_EQ(canvas.horizontalPages(), 3);
    EXPECT_EQ(canvas.verticalPages(), 1);

    // 300 x 200 pages area is wider than 1:2 but the wanted 1:2 asks for pages down.
    canvas.autoAdjustPageCount(QSizeF(250, 500), true);
    // 250 / 100 and 500 / 200 both round up to 3. The resulting 300 x 600 is itself 1:2, so
    // covering the size and keeping its proportions lead to the same count.
    EXPECT_EQ(canvas.horizontalPages(), 3);
    EXPECT_EQ(canvas.verticalPages(), 3);
    // A NaN width and a zero height give nothing to cover, yet the count falls from 3 x 3 to a
    // single page, the least a canvas can have.
    canvas.autoAdjustPageCount(QSizeF(std::numeric_limits<double>::quiet_NaN(), 0), true);
    EXPECT_EQ(canvas.printingPages(), 1);
}

// The total comes first, then across before down. A single page uses the singular and leaves out
// the product.
TEST(CanvasPages, PageCountString)
{
    ModelFixture f;
    EXPECT_EQ(f.canvas->pageCountString(), QStringLiteral("1 page"));
    f.canvas->setHorizontalPages(3, 2);
    EXPECT_EQ(f.canvas->pageCountString(), QStringLiteral("6 pages (3 × 2)"));
}

// The source differs from the target in settings and in content. After the step the target must
// show the settings, but keep its own title and stay without graphics.
TEST(CanvasAttributes, TakeAttributesCopiesSettingsNotContentAndUndoesAsOne)
{
    ModelFixture f;
    VTModel &target = *f.canvas;
    VTModel *source = nullptr;
    VFWithoutUndo(&f.undo, [&] {
        source = f.portfolio.addModel();
        source->setCanvasSizingMode(VTCanvasSizingMode::Autosizing);
        source->setHorizontalPages(2, 3);
        // 2 x 3 pages on 300 x 900 make pages of 150 x 300, so size and counts have to be taken
        // over together to keep the page size.
        source->setCanvasSize(QSizeF(300, 900));
        source->setPageOrientation(1);
        source->setLeftMargin(9);
        source->setRowAlignment(0);
        source->setSpaceBetweenObjectsInColumn(12);
        auto grid = GridInfo::make();
        grid->setMajorGridSpacing(50);
        source->setGridInfo(grid);
        auto layout = LayoutInfo::make();
        layout->setLayoutType(1);
        layout->setHierarchicalOrientation(2);
        source->setLayoutInfo(layout);
        source->addGraphic(TestGraphic::make());
        target.setSheetTitle(QStringLiteral("Mine"));
    });
    // The snapshot comes after the title is set, so the undo at the end must lead back to a canvas
    // that still has it.
    const PlistDictionary before = canvasPlist(f, target);
    f.step([&] { target.takeAttributesFromModel(*source); });
    EXPECT_EQ(target.canvasSizingMode(), VTCanvasSizingMode::Autosizing);
    EXPECT_EQ(target.printingPages(), 6);
    EXPECT_EQ(target.canvasSize(), QSizeF(300, 900));
    EXPECT_EQ(target.pageOrientation(), 1);
    EXPECT_EQ(target.leftMargin(), 9.0);
    EXPECT_EQ(target.rowAlignment(), 0);
    EXPECT_EQ(target.spaceBetweenObjectsInColumn(), 12.0);
    ASSERT_TRUE(target.gridInfo());
    // A shared grid would tie the two canvases together. The change to 80 further down shows the
    // same from the other side: the source stays at 50.
    EXPECT_NE(target.gridInfo(), source->gridInfo()) << "the canvas gets its own copy";
    EXPECT_EQ(target.gridInfo()->majorGridSpacing(), 50.0);
    ASSERT_TRUE(target.layoutInfo());
    EXPECT_NE(target.layoutInfo(), source->layoutInfo());
    EXPECT_EQ(target.layoutInfo()->hierarchicalOrientation(), 2);
    EXPECT_EQ(target.graphicCount(), 0);
    EXPECT_EQ(target.sheetTitle(), QStringLiteral("Mine"));

    VFWithoutUndo(&f.undo, [&] { target.gridInfo()->setMajorGridSpacing(80); });
    EXPECT_EQ(source->gridInfo()->majorGridSpacing(), 50.0);
    // The change to 80 was made without undo, so it is put back by hand. The undo then starts from
    // the state that the step left.
    VFWithoutUndo(&f.undo, [&] { target.gridInfo()->setMajorGridSpacing(50); });
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(canvasPlist(f, target), before);
}

TEST(ViewFlags, DefaultsSettersUndoAndObservers)
{
    ModelFixture f;
    EXPECT_TRUE(f.portfolio.pageBreaksVisible());
    EXPECT_TRUE(f.portfolio.showGuides());
    EXPECT_TRUE(f.portfolio.smartGuidesEnabled());
    EXPECT_FALSE(f.portfolio.magnetsVisible());
    EXPECT_FALSE(f.portfolio.lockGuides());
    QStringList told;
    // The observer lasts as long as its token. The callback holds `told` by reference, so the list
    // has to outlive the registration.
    NotificationToken token = f.portfolio.observeViewFlags([&](const QString &name) { told << name; });
    f.step([&] {
        f.portfolio.setPageBreaksVisible(false);
        f.portfolio.setMagnetsVisible(true);
        f.portfolio.setMagnetsVisible(true); // no change
    });
    EXPECT_EQ(told, (QStringList {QStringLiteral("pageBreaksVisible"), QStringLiteral("magnetsVisible")}));
    ASSERT_TRUE(f.undo.undo());
    EXPECT_TRUE(f.portfolio.pageBreaksVisible());
    EXPECT_FALSE(f.portfolio.magnetsVisible());
    // Assigning an empty token ends the registration. The list is cleared afterwards because the
    // undo above ran while the observer was still listening.
    token = {};
    told.clear();
    f.portfolio.setNotesVisible(true);
    EXPECT_TRUE(told.isEmpty());
}

TEST(ViewFlags, EveryFormatKeepsTheFlagsAndOldFilesReadTheDefaults)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (int format = 0; format <= 4; ++format) {
        SCOPED_TRACE(format);
        auto document = DocumentTestSupport::makeSampleDocument();
        VTPortfolio &portfolio = *document->portfolio();
        // Every flag is set to the opposite of its default. Defaults are not written, so a flag
        // left at its default would read back correctly even if the format lost it. The loop
        // relies on the flags being numbered from 0 without gaps.
        for (int i = 0; i < VTPortfolio::viewFlagCount; ++i) {
            const auto flag = VTPortfolio::ViewFlag(i);
            portfolio.setViewFlag(flag, !VTPortfolio::viewFlagDefault(flag));
        }
        // Alignment and spacing travel along, so that these canvas settings are checked in each of
        // the five formats too.
        document->portfolio()->models().front()->setRowAlignment(2);
        document->portfolio()->models().front()->setSpaceBetweenObjectsInRow(7.5);
        document->setDocumentFormat(format);
        const QString file = folder.filePath(QStringLiteral("flags%1.tavlo").arg(format));
        Error error;
        ASSERT_TRUE(document->writeSafelyToURL(file, {}, SaveOperation::Save, &error)) << error.toString().toStdString();
        auto reread = GraphDocument::documentWithContentsOfURL(file, {}, &error);
        ASSERT_TRUE(reread) << error.toString().toStdString();
        for (int i = 0; i < VTPortfolio::viewFlagCount; ++i) {
            const auto flag = VTPortfolio::ViewFlag(i);
            EXPECT_EQ(reread->portfolio()->viewFlag(flag), !VTPortfolio::viewFlagDefault(flag))
                << VTPortfolio::viewFlagName(flag).toStdString();
        }
        EXPECT_EQ(reread->portfolio()->models().front()->rowAlignment(), 2);
        EXPECT_EQ(reread->portfolio()->models().front()->spaceBetweenObjectsInRow(), 7.5);
    }

    ModelFixture f;
    PropertyListExportContext out(&f.portfolio);
    PlistDictionary plist;
    PortfolioCoding::addPropertyListRepresentation(f.portfolio, plist, out);
    EXPECT_FALSE(plist.contains(QStringLiteral("ViewFlags"))) << "defaults are not written";
    // A string stands where a boolean belongs, next to a proper entry. The bad one must neither
    // fail the load nor keep the good one from being read.
    plist.insert(QStringLiteral("ViewFlags"), PlistDictionary {{QStringLiteral("pageBreaksVisible"), QStringLiteral("no")},
                                                              {QStringLiteral("linksVisible"), true}});
    VTPortfolio fresh;
    PropertyListImportContext in(plist);
    Error error;
    ASSERT_TRUE(PortfolioCoding::loadPropertyListRepresentation(fresh, plist, in, &error, {}));
    EXPECT_TRUE(fresh.pageBreaksVisible()) << "a wrong-typed value keeps the default";
    EXPECT_TRUE(fresh.linksVisible());
}

} // namespace
