// The text alignment helper: alignment through editable texts, placement through groups and
// locks, and the answers of menu validation.

#include "support/ViewTestSupport.h"

#include <TavloUI/Styles/TextAlignHelper.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/PrototypeManager.h>
#include <TavloShapes/TextStyles/VSStyle.h>
#include <TavloShapes/TextStyles/VSStyleAttribute.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

namespace {

// Exercises the shared text alignment helper on real graphics in a small document. Shapes and
// groups are put on the canvas without undo, the helper is called with a selection, and the test
// reads back both the graphics and the undo manager, so an undo step found there is the helper's
// own. Placement and alignment differ in reach: placing works on shapes without text, while
// aligning needs a text to act on. Both take plain command numbers, and the matching can-calls
// answer whether a selection holds anything to change.
struct TextAlignment : ::testing::Test
{
    std::shared_ptr<ShapedGraphic> shape(const QString &text = {}, bool locked = false)
    {
        // The shape belongs to no canvas yet, so it can become a group member or be handed to
        // add().
        auto graphic = ShapedGraphic::make(QRectF(0, 0, 40, 40));
        if (!text.isEmpty())
            graphic->setTextContents(AttributedString(text));
        graphic->setIsLocked(locked);
        return graphic;
    }
    // Puts the graphics on the canvas without undo, so the test sees only the helper's.
    template<typename T>
    std::shared_ptr<T> add(std::shared_ptr<T> graphic)
    {
        doc.withoutUndo([&] { doc.canvas->addGraphic(graphic, doc.canvas->layerAtIndex(0)); });
        return graphic;
    }
    UndoManager &undo() { return *doc.document.undoManager(); }

    DocumentFixture doc;
    // One helper serves the whole run, while the document is new for each test.
    TextAlignHelper &helper = TextAlignHelper::sharedTextAlignHelper();
};

// A new shape reads 1 here, so the tests place with 0 or 2 and take 1 to mean untouched.
int placement(const std::shared_ptr<ShapedGraphic> &g) { return int(g->textPlacement()); }

TEST_F(TextAlignment, PlacingSkipsLockedGraphicsButNotTheirUnlockedNeighbours)
{
    auto locked = add(shape({}, true));
    auto unlocked = add(shape());
    const GraphicList selection{locked, unlocked};
    // One graphic that can be placed is enough for a yes; a selection of locked ones alone gives
    // no.
    EXPECT_TRUE(helper.canPlaceGraphics(selection));
    EXPECT_FALSE(helper.canPlaceGraphics({locked}));
    helper.place(0, selection);
    EXPECT_EQ(placement(locked), 1);
    EXPECT_EQ(placement(unlocked), 0);
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Alignment"));
}

TEST_F(TextAlignment, PlacingGoesIntoNestedGroupsButLeavesLockedGroupsWhole)
{
    auto inner = shape();
    auto outerMember = shape();
    // Puts inner two groups deep, so a helper that opened just the outer group would miss it.
    auto nested = std::make_shared<Group>(GraphicList{inner});
    auto group = add(std::make_shared<Group>(GraphicList{nested, outerMember}));
    auto lockedMember = shape();
    auto lockedGroup = add(std::make_shared<Group>(GraphicList{lockedMember}));
    doc.withoutUndo([&] { lockedGroup->setIsLocked(true); });

    EXPECT_TRUE(helper.canPlaceGraphics({group}));
    EXPECT_FALSE(helper.canPlaceGraphics({lockedGroup}));
    helper.place(2, {group, lockedGroup});
    EXPECT_EQ(placement(inner), 2);
    EXPECT_EQ(placement(outerMember), 2);
    // The member itself is not locked; the lock on its group is what keeps it at 1.
    EXPECT_EQ(placement(lockedMember), 1);
}

TEST_F(TextAlignment, EmptyCollectionsChangeNothing)
{
    helper.place(0, {});
    helper.align(0, {});
    EXPECT_FALSE(undo().canUndo());
    // Neither an undo step nor an action name may be left behind, or the user would find an
    // Alignment entry that undoes nothing.
    EXPECT_EQ(undo().undoActionName(), QString());
    EXPECT_FALSE(helper.canPlaceGraphics({}));
    EXPECT_FALSE(helper.canAlignGraphics({}));
}

TEST_F(TextAlignment, AlignmentReachesTheOwnersOfEveryText)
{
    auto plain = add(shape());
    EXPECT_FALSE(helper.canAlignGraphics({plain}));

    auto text = add(shape(QStringLiteral("one")));
    auto member = shape(QStringLiteral("two"));
    auto group = add(std::make_shared<Group>(GraphicList{member}));
    // The group has no text of its own; the text of its member makes the answer yes, and plain
    // beside it does not spoil it.
    EXPECT_TRUE(helper.canAlignGraphics({plain, group}));

    helper.align(2, {plain, text, group});
    EXPECT_EQ(text->horizontalAlignment(), VTTextHorizontalAlignment::Right);
    EXPECT_EQ(member->horizontalAlignment(), VTTextHorizontalAlignment::Right);
    // Has no text, so it is passed over and keeps the Center it was made with.
    EXPECT_EQ(plain->horizontalAlignment(), VTTextHorizontalAlignment::Center);
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Alignment"));
}

TEST_F(TextAlignment, ValuesOutsideTheCommandsAreRefused)
{
    auto text = add(shape(QStringLiteral("one")));
    // Neither 7 nor -1 is a command. Both must be turned away before anything is written, so the
    // starting values stay and there is nothing to undo.
    helper.align(7, {text});
    helper.place(-1, {text});
    EXPECT_EQ(text->horizontalAlignment(), VTTextHorizontalAlignment::Center);
    EXPECT_EQ(placement(text), 1);
    EXPECT_FALSE(undo().canUndo());
}

TEST_F(TextAlignment, ToolPrototypesKeepTheAlignmentInTheirTextStyle)
{
    // Reads the paragraph alignment out of the text style, which is kept apart from the graphic's
    // own horizontalAlignment.
    const auto styleAlignment = [](const SolidGraphic &g) {
        return g.textStyle()->valueForAttribute(VSStyleAttribute::paragraphAlignment()).toInt();
    };
    auto prototype = std::dynamic_pointer_cast<ShapedGraphic>(doc.canvas->prototypeManager().shapePrototype());
    // The cast gives null if the prototype is another kind of graphic, and the lines below
    // dereference it.
    ASSERT_TRUE(prototype);
    prototype->setTextContents(AttributedString(QStringLiteral("label")));
    auto placed = add(shape(QStringLiteral("placed")));
    const int placedBefore = styleAlignment(*placed);

    helper.align(2, {prototype, placed});
    EXPECT_TRUE(prototype->needsStylePostProcessing());
    EXPECT_FALSE(placed->needsStylePostProcessing()) << "graphics on a canvas are not tool prototypes";
    // The style is written on a later turn of the event loop: until then the prototype is only
    // marked, and after it the mark is gone and the style says Right.
    QCoreApplication::processEvents();
    EXPECT_FALSE(prototype->needsStylePostProcessing());
    // The leading :: is needed because the fixture has the same name as the enumeration and would
    // hide it here.
    EXPECT_EQ(styleAlignment(*prototype), int(::TextAlignment::Right));
    const GraphicPtr made = prototype->copy();
    EXPECT_EQ(styleAlignment(static_cast<const SolidGraphic &>(*made)), int(::TextAlignment::Right))
        << "what the tool makes next starts right-aligned";
    // The placed shape was in the same align call, yet its text style must stay as it was.
    EXPECT_EQ(styleAlignment(*placed), placedBefore);
}

} // namespace
