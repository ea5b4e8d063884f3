// Instances of symbol masters: breaking the link, switching inheritance off, inheriting one
// kind at a time, and the badges' questions about them.
#include "support/ModelFixture.h"

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <gtest/gtest.h>

namespace {

struct ReferenceFixture : ModelFixture
{
    std::shared_ptr<ShapedGraphic> master = ShapedGraphic::make(QRectF(0, 0, 10, 10));
    std::shared_ptr<ShapedGraphic> instance = ShapedGraphic::make(QRectF(50, 50, 10, 10));
    ReferenceFixture()
    {
        VFWithoutUndo(&undo, [&] {
            portfolio.makeReferenceGraphicsModel()->addGraphic(master);
            master->setFillStyle(master->fillStyle()->styleWithColor(VTColor::srgb(1, 0, 0)));
            canvas->addGraphic(instance);
            instance->setReferenceGraphic(master);
        });
    }
};

TEST(ReferenceLinks, BreakingTheLinkKeepsTheLookAndUndoes)
{
    ReferenceFixture f;
    EXPECT_TRUE(f.master->isReference());
    EXPECT_TRUE(f.instance->isRootReferenceInstance());
    f.step([&] { f.instance->breakReferenceGraphicLink(); });
    EXPECT_FALSE(f.instance->isReferenceInstance());
    EXPECT_EQ(f.instance->fillStyle()->color(), VTColor::srgb(1, 0, 0));
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.instance->referenceGraphic(), f.master);
}

TEST(ReferenceLinks, DisabledInheritanceStopsFollowingTheMaster)
{
    ReferenceFixture f;
    f.step([&] { f.instance->disableInheritance(); });
    EXPECT_EQ(f.instance->referenceGraphic(), f.master) << "the link stays";
    VFWithoutUndo(&f.undo, [&] { f.master->setFillStyle(f.master->fillStyle()->styleWithColor(VTColor::srgb(0, 0, 1))); });
    EXPECT_EQ(f.instance->fillStyle()->color(), VTColor::srgb(1, 0, 0)) << "the master's change does not reach it";
    ASSERT_TRUE(f.undo.undo());
    EXPECT_EQ(f.instance->fillStyle()->color(), VTColor::srgb(0, 0, 1));
}

TEST(ReferenceLinks, InheritingOneKindAtATime)
{
    ReferenceFixture f;
    f.step([&] { f.instance->setInheritsShape(false); });
    EXPECT_TRUE(f.instance->overridesStyle(StyleOverride::Shape));
    EXPECT_FALSE(f.instance->overridesStyle(StyleOverride::Fill));
    f.step([&] { f.instance->setInheritsShape(true); });
    EXPECT_FALSE(f.instance->hasStyleOverrides());
}

TEST(ReferenceLinks, OnlyTheOutermostInstanceGroupIsTheRoot)
{
    ReferenceFixture f;
    auto innerMaster = ShapedGraphic::make(QRectF(0, 0, 5, 5));
    auto member = ShapedGraphic::make(QRectF(50, 50, 5, 5));
    auto group = std::make_shared<Group>(GraphicList {member});
    VFWithoutUndo(&f.undo, [&] {
        f.portfolio.referenceGraphicsModel()->addGraphic(innerMaster);
        auto groupMaster = std::make_shared<Group>(GraphicList {ShapedGraphic::make(QRectF(0, 0, 5, 5))});
        f.portfolio.referenceGraphicsModel()->addGraphic(groupMaster);
        f.canvas->addGraphic(group);
        group->setReferenceGraphic(groupMaster);
        member->setReferenceGraphic(innerMaster);
    });
    EXPECT_EQ(member->referenceInstanceGroup(), group.get());
    EXPECT_FALSE(member->isRootReferenceInstance());
    EXPECT_TRUE(group->isRootReferenceInstance());
    EXPECT_FALSE(f.instance->isReference()) << "graphics of ordinary canvases are no masters";
}

} // namespace
