/*
 * Checks how saved styles are stored, replaced, removed and applied. Each test builds a Fixture
 * whose observer counts the manager's change notices, so the number of changes is checked along
 * with the resulting lists. A style is saved from a graphic under a name, lands in the shape, line
 * or text list, and can then be applied to another graphic. Previews are looked up by the style's
 * address, so the tests keep the returned pointers.
 */
#include "support/StyleTestGraphics.h"
#include "support/TestGraphic.h"

#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Styles/StylesManager.h>

#include <gtest/gtest.h>

namespace {

// Members are initialised in this order, so the manager and the counter exist before the observer
// is added. The observer captures this and so is tied to this one object.
struct Fixture
{
    StylesManager manager;
    int notices = 0;
    int token = manager.addChangeObserver([this](const StylesManager &) { ++notices; });
};

QStringList names(const GraphicList &styles)
{
    QStringList result;
    for (const GraphicPtr &style : styles)
        result << style->graphicName();
    return result;
}

} // namespace

TEST(StylesManager, SavedStylesGoToTheirKindAndReplaceByName)
{
    Fixture f;
    auto shape = TestGraphic::make();
    shape->setFillStyle(shape->fillStyle()->styleWithColor(VTColor::redColor()));
    auto line = TestLineGraphic::make();

    const GraphicPtr red = f.manager.copyStyleFrom(*shape, QStringLiteral("Red"));
    f.manager.copyStyleFrom(*shape, QStringLiteral("Other"));
    f.manager.copyStyleFrom(*line, QStringLiteral("Arrow"));
    f.manager.copyTextStyleFrom(*shape, QStringLiteral("Caption"));
    EXPECT_EQ(f.notices, 4);
    EXPECT_EQ(names(f.manager.shapeStyles()), (QStringList{QStringLiteral("Red"), QStringLiteral("Other")}));
    EXPECT_EQ(names(f.manager.lineStyles()), QStringList{QStringLiteral("Arrow")});
    EXPECT_EQ(names(f.manager.textStyles()), QStringList{QStringLiteral("Caption")});

    // The saved style is a copy: later changes of the graphic do not reach it.
    EXPECT_NE(red.get(), shape.get());
    shape->setFillStyle(shape->fillStyle()->styleWithColor(VTColor::blueColor()));
    EXPECT_EQ(red->fillStyle()->color(), VTColor::redColor());

    // Saving under a taken name replaces that style in its place, with its preview.
    f.manager.setPreviewImage(red.get(), QImage(4, 4, QImage::Format_ARGB32));
    const GraphicPtr blue = f.manager.copyStyleFrom(*shape, QStringLiteral("Red"));
    EXPECT_EQ(names(f.manager.shapeStyles()), (QStringList{QStringLiteral("Red"), QStringLiteral("Other")}));
    // The lookup returns the new copy itself. The local red pointer keeps the replaced style
    // alive, so its address can still be asked for a preview and cannot be reused by another
    // style.
    EXPECT_EQ(f.manager.styleNamed(StylesManager::Kind::Shape, QStringLiteral("Red")), blue);
    EXPECT_TRUE(f.manager.previewImage(red.get()).isNull());
    EXPECT_FALSE(f.manager.styleNamed(StylesManager::Kind::Line, QStringLiteral("Red")));
}

TEST(StylesManager, RemovingStylesDropsTheirPreviews)
{
    Fixture f;
    auto shape = TestGraphic::make();
    const GraphicPtr a = f.manager.copyStyleFrom(*shape, QStringLiteral("A"));
    const GraphicPtr b = f.manager.copyStyleFrom(*shape, QStringLiteral("B"));
    f.manager.setPreviewImage(a.get(), QImage(2, 2, QImage::Format_ARGB32));
    // Saving has already raised notices; counting starts again here so that the figures below are
    // for removals alone.
    f.notices = 0;

    EXPECT_TRUE(f.manager.removeStyle(a.get()));
    EXPECT_FALSE(f.manager.removeStyle(a.get()));
    // The shape was only the source of the copies and is in no list, so it is refused like a style
    // already removed: three calls, one notice.
    EXPECT_FALSE(f.manager.removeStyle(shape.get()));
    EXPECT_EQ(f.notices, 1);
    EXPECT_TRUE(f.manager.previewImages().isEmpty());
    EXPECT_EQ(names(f.manager.shapeStyles()), QStringList{QStringLiteral("B")});

    f.manager.removeAllStyles(StylesManager::Kind::Shape);
    f.manager.removeAllStyles(StylesManager::Kind::Shape); // nothing left: no notice
    EXPECT_TRUE(f.manager.shapeStyles().empty());
    EXPECT_EQ(f.notices, 2);

    // The null entry is dropped, so two entries leave one style.
    f.manager.setStyles(StylesManager::Kind::Line, {b, nullptr});
    EXPECT_EQ(f.manager.lineStyles().size(), 1u);
}

TEST(StylesManager, ApplyingAStyleGivesTheTargetItsLook)
{
    Fixture f;
    auto source = TestLineGraphic::make();
    giveUnusualStyles(*source);
    const GraphicPtr style = f.manager.copyStyleFrom(*source, QStringLiteral("Look"));

    auto target = TestLineGraphic::make();
    ASSERT_TRUE(f.manager.applyStyle(*style, *target));
    PlistDictionary expected;
    PlistDictionary actual;
    source->addStyle(StyleType::All, expected);
    target->addStyle(StyleType::All, actual);
    EXPECT_EQ(actual, expected);

    // A shape takes what it carries of a line's style.
    auto shape = TestGraphic::make();
    ASSERT_TRUE(f.manager.applyStyle(*style, *shape));
    EXPECT_TRUE(*shape->strokeStyle() == *source->strokeStyle()->styleWithoutLineEnds()); // the ends stay with lines
}
