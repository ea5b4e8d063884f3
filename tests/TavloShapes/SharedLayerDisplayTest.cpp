// Graphics of a shared layer belong to the shared-layer canvas but show as part of each canvas
// that draws them: their canvas tokens name that canvas while it draws, and only then.
#include "support/ModelFixture.h"

#include <TavloShapes/Graphics/GraphicDisplayModel.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/TextStyles/TextTag.h>

#include <gtest/gtest.h>

TEST(SharedLayerDisplay, TokensNameTheDrawingCanvasOnlyWhileItDraws)
{
    ModelFixture f;
    VTModel *second = nullptr;
    VTLayerClone *shared = nullptr;
    // member goes in through group alone, so what it resolves to shows whether the drawing canvas
    // reaches graphics nested in the ones named.
    auto member = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    auto group = std::make_shared<Group>(GraphicList {member});
    auto outside = ShapedGraphic::make(QRectF(50, 0, 10, 10));
    VFWithoutUndo(&f.undo, [&] {
        f.canvas->setSheetTitle(QStringLiteral("First"));
        shared = f.canvas->newSharedLayer();
        ASSERT_TRUE(shared);
        shared->masterLayer()->model()->setSheetTitle(QStringLiteral("Shared"));
        shared->masterLayer()->model()->addGraphics({group, outside}, shared->masterLayer().get());
        // The second canvas in the portfolio, so CanvasNumber must answer 2 while it draws.
        second = f.portfolio.addModel();
        second->setSheetTitle(QStringLiteral("Second"));
    });
    // A failed ASSERT inside the lambda leaves just the lambda; second is then still null, and
    // this check ends the test.
    ASSERT_TRUE(second);
    const auto canvasName = TextTag::tagWithString(QStringLiteral("Canvas"));
    const auto canvasNumber = TextTag::tagWithString(QStringLiteral("CanvasNumber"));
    ASSERT_TRUE(canvasName && canvasNumber);
    // With nothing drawing, the token names the canvas that owns the graphic, here the shared
    // layer's own.
    EXPECT_EQ(canvasName->resolve(member.get()), QStringLiteral("Shared"));

    GraphicDisplay::withTemporaryDisplayModel(second, {group}, [&] {
        EXPECT_EQ(canvasName->resolve(member.get()), QStringLiteral("Second")) << "a member shows with its group";
        EXPECT_EQ(canvasNumber->resolve(member.get()), QStringLiteral("2"));
        EXPECT_EQ(canvasName->resolve(outside.get()), QStringLiteral("Shared")) << "only the graphics drawn";
        // The inner call replaces the outer one instead of adding to it: outside takes First,
        // while member, not listed here, falls back to Shared although the outer call has not
        // ended.
        GraphicDisplay::withTemporaryDisplayModel(f.canvas, {outside}, [&] {
            EXPECT_EQ(canvasName->resolve(outside.get()), QStringLiteral("First"));
            EXPECT_EQ(canvasName->resolve(member.get()), QStringLiteral("Shared")) << "the inner call applies alone";
        });
        EXPECT_EQ(canvasName->resolve(member.get()), QStringLiteral("Second")) << "the outer call applies again";
    });
    EXPECT_EQ(canvasName->resolve(member.get()), QStringLiteral("Shared"));
}
