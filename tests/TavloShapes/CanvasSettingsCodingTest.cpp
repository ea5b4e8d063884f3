/*
 * Sends a canvas with a grid, guides and layout settings through its property list into a second
 * document, then writes it again and expects the same list. After that the list is damaged on
 * purpose and read into a third canvas, to show that bad entries are dropped one by one while the
 * load still succeeds.
 */
#include "support/DocumentTestSupport.h"
#include "support/ModelFixture.h"

#include <TavloShapes/FileFormat/ModelCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTManualGuide.h>

#include <Vanta/Error.h>

#include <gtest/gtest.h>

TEST(CanvasSettingsCoding, GridGuidesAndLayoutSurviveTheCanvasPropertyList)
{
    ModelFixture f;
    VFWithoutUndo(&f.undo, [&] {
        auto grid = GridInfo::make();
        f.canvas->setGridInfo(grid);
        grid->setMajorGridSpacing(50);
        grid->setShowsGrid(true);
        auto layout = LayoutInfo::make();
        f.canvas->setLayoutInfo(layout);
        layout->setLayoutEngine(QStringLiteral("circo"));
        f.canvas->addHorizontalGuide(10);
        f.canvas->addVerticalGuide(20)->setStoredGuideColor(QColor(1, 2, 3));
    });
    PropertyListExportContext out(&f.portfolio);
    const PlistDictionary plist = ModelCoding::propertyListRepresentation(*f.canvas, out);

    ModelFixture g;
    auto copy = std::make_shared<VTModel>();
    VFWithoutUndo(&g.undo, [&] { g.portfolio.insertModel(copy, 0); });
    PropertyListImportContext in(plist);
    Error error;
    VFWithoutUndo(&g.undo, [&] { ASSERT_TRUE(ModelCoding::loadPropertyListRepresentation(*copy, plist, in, &error)); });
    ASSERT_TRUE(copy->gridInfo());
    EXPECT_EQ(copy->gridInfo()->majorGridSpacing(), 50);
    // The grid that was read must point to its new canvas, not just carry the right values.
    EXPECT_EQ(copy->gridInfo()->model(), copy.get());
    ASSERT_TRUE(copy->layoutInfo());
    EXPECT_EQ(copy->layoutInfo()->layoutEngine(), QStringLiteral("circo"));
    EXPECT_EQ(copy->allGuides().size(), 2u);
    PropertyListExportContext again(&g.portfolio);
    // Comparing the second export with the first also covers what is not checked singly, such as
    // the guide's colour.
    EXPECT_EQ(ModelCoding::propertyListRepresentation(*copy, again), plist);

    // Damaged guides are left out with one warning; the rest of the canvas reads.
    PlistDictionary damaged = plist;
    // A string and an empty dictionary stand before one good guide, so reading has to go on past
    // bad entries to reach it.
    damaged.insert(QStringLiteral("Guides"), PlistArray{QStringLiteral("x"), PlistDictionary{}, plist.arrayValue(u"Guides")[0]});
    // The wrong-typed grid leaves the canvas without one and adds no warning: the single warning
    // counted below is the one for the guides.
    damaged.insert(QStringLiteral("GridInfo"), 12);
    auto third = std::make_shared<VTModel>();
    VFWithoutUndo(&g.undo, [&] { g.portfolio.insertModel(third, 0); });
    PropertyListImportContext damagedContext(damaged);
    VFWithoutUndo(&g.undo, [&] { ASSERT_TRUE(ModelCoding::loadPropertyListRepresentation(*third, damaged, damagedContext, &error)); });
    EXPECT_EQ(third->allGuides().size(), 1u);
    EXPECT_FALSE(third->gridInfo());
    EXPECT_EQ(damagedContext.warnings().size(), 1);
}
