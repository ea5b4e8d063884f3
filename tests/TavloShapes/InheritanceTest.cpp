/*
 * Tests how a graphic takes its look from a reference graphic and what stops it. An instance reads
 * a style through its reference until it is given a different one, which sets a bit in its
 * override mask; resetting the inheritance or dropping the reference clears the mask. The fixture
 * puts one reference and one instance on a canvas, and a table of style kinds runs the same undo
 * story for each kind. Later tests cover cycles, copies, change notices, theme settings and the
 * property list keys that store these settings.
 */
#include "support/CanvasFixture.h"
#include "support/DocumentTestSupport.h"
#include "support/PlistPrinting.h"
#include "support/StyleTestGraphics.h"
#include "support/TestGraphic.h"

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/GraphicReferenceContext.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Styles/TextPositionStyleElement.h>

#include <Vanta/Error.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One style kind: how to give a graphic look number n of it, and whether it shows look n.
struct StyleKind
{
    const char *name;
    StyleOverride bit;
    std::function<void(Graphic &, int)> set;
    // Reads through the public getter, so an inherited look counts as shown just like the
    // graphic's own.
    std::function<bool(const Graphic &, int)> shows;
};

// Built once on the first call and shared by reference. Looks are told apart by n: the test uses
// 3, 5 and 7, which for fill means grays 0.3, 0.5 and 0.7. Setter and check compute n / 10.0 the
// same way, so exact comparison holds.
const std::vector<StyleKind> &styleKinds()
{
    static const std::vector<StyleKind> kinds = {
        {"fill", StyleOverride::Fill,
         [](Graphic &g, int n) { g.setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::gray(n / 10.0))); },
         [](const Graphic &g, int n) { return g.fillStyle()->color() == VTColor::gray(n / 10.0); }},
        {"stroke", StyleOverride::Stroke,
         [](Graphic &g, int n) { g.setStrokeStyle(StrokeStyleElement::defaultElement()->styleWithLineWidth(n)); },
         [](const Graphic &g, int n) { return g.strokeStyle()->lineWidth() == n; }},
        {"shadow", StyleOverride::Shadow,
         [](Graphic &g, int n) { g.setShadowStyle(ShadowStyleElement::defaultElement()->styleWithFuzziness(n)); },
         [](const Graphic &g, int n) { return g.shadowStyle()->fuzziness() == n; }},
        {"line", StyleOverride::Line,
         [](Graphic &g, int n) { g.setLineStyle(LineStyleElement::defaultElement()->styleWithCornerRadius(n)); },
         [](const Graphic &g, int n) { return g.lineStyle()->cornerRadius() == n; }},
        {"text position", StyleOverride::TextPosition,
         [](Graphic &g, int n) {
             g.setTextPositionStyle(TextPositionStyleElement::defaultElement()->styleWithDefaultTextOffset(QPointF(n, 0)));
         },
         [](const Graphic &g, int n) { return g.textPositionStyle()->defaultTextOffset() == QPointF(n, 0); }},
    };
    return kinds;
}

struct InheritanceFixture : CanvasFixture
{
    std::shared_ptr<TestLineGraphic> reference = TestLineGraphic::make();
    std::shared_ptr<TestLineGraphic> instance = TestLineGraphic::make();

    InheritanceFixture()
    {
        // Set up outside undo, so the steps a test takes back are its own and not the linking of
        // the two graphics.
        VFWithoutUndo(&undo, [&] {
            canvas->addGraphic(reference);
            canvas->addGraphic(instance);
            instance->setReferenceGraphic(reference);
        });
    }
};

// Four steps are stacked: reference 3, instance 5, reference 7, reset. Three undos go back to the
// first step, where the instance follows the reference at 3 again, and one redo brings the
// override back.
TEST(InheritanceTest, EachStyleKindFallsThroughUntilOverriddenAndResets)
{
    for (const StyleKind &kind : styleKinds()) {
        SCOPED_TRACE(kind.name);
        InheritanceFixture f;
        f.step([&] { kind.set(*f.reference, 3); });
        EXPECT_TRUE(kind.shows(*f.instance, 3)) << "an instance shows its reference's style";
        EXPECT_FALSE(f.instance->hasStyleOverrides());

        f.step([&] { kind.set(*f.instance, 5); });
        EXPECT_TRUE(kind.shows(*f.instance, 5));
        EXPECT_TRUE(f.instance->overridesStyle(kind.bit));
        // The whole mask is compared, so a stray bit fails. Setting the line style is the one case
        // here that also sets the bits of StyleOverrides::line; the other kinds set just their
        // own.
        EXPECT_EQ(f.instance->styleOverrides(), StyleOverrides::bit(kind.bit) | (kind.bit == StyleOverride::Line
                                                                                      ? StyleOverrides::line
                                                                                      : 0));
        f.step([&] { kind.set(*f.reference, 7); });
        EXPECT_TRUE(kind.shows(*f.instance, 5)) << "an override outlives changes of the reference";
        EXPECT_TRUE(kind.shows(*f.reference, 7));

        f.step([&] { f.instance->resetInheritance(); });
        EXPECT_TRUE(kind.shows(*f.instance, 7));
        EXPECT_FALSE(f.instance->hasStyleOverrides());

        f.undo.undo(); // the reset
        EXPECT_TRUE(kind.shows(*f.instance, 5));
        EXPECT_TRUE(f.instance->overridesStyle(kind.bit));
        f.undo.undo(); // the reference's second change
        f.undo.undo(); // the override
        EXPECT_TRUE(kind.shows(*f.instance, 3));
        EXPECT_FALSE(f.instance->hasStyleOverrides());
        f.undo.redo();
        EXPECT_TRUE(kind.shows(*f.instance, 5));
        EXPECT_TRUE(f.instance->overridesStyle(kind.bit));
    }
}

TEST(InheritanceTest, SettingTheInheritedValueIsNoOverride)
{
    InheritanceFixture f;
    const auto fill = FillStyleElement::defaultElement()->styleWithColor(VTColor::gray(0.4));
    f.step([&] { f.reference->setFillStyle(fill); });
    // A second element with equal contents, built separately: the comparison with the inherited
    // style goes by value and not by pointer.
    f.step([&] { f.instance->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::gray(0.4))); });
    EXPECT_FALSE(f.instance->hasStyleOverrides());
}

TEST(InheritanceTest, GraphicsWithoutReferenceKeepNoOverrides)
{
    auto graphic = TestGraphic::make();
    graphic->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::gray(0.2)));
    EXPECT_FALSE(graphic->hasStyleOverrides());
    // Marking by hand is ignored too: with no reference there is nothing to override.
    graphic->markStyleOverride(StyleOverride::Shape);
    EXPECT_FALSE(graphic->hasStyleOverrides());
}

TEST(InheritanceTest, DroppingTheReferenceKeepsTheLookAndUndoRestoresIt)
{
    InheritanceFixture f;
    f.step([&] { f.reference->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::gray(0.3))); });
    f.step([&] { f.instance->setShadowStyle(ShadowStyleElement::defaultElement()->styleWithFuzziness(9)); });
    // Dropping the reference has to leave the inherited gray 0.3 with the instance itself, since
    // it can't be read through any more; the shadow of 9 was its own already. With no reference
    // left the mask is empty.
    f.step([&] { f.instance->setReferenceGraphic(nullptr); });
    EXPECT_FALSE(f.instance->isReferenceInstance());
    EXPECT_EQ(f.instance->fillStyle()->color(), VTColor::gray(0.3));
    EXPECT_EQ(f.instance->shadowStyle()->fuzziness(), 9);
    EXPECT_FALSE(f.instance->hasStyleOverrides());
    EXPECT_TRUE(f.reference->referenceInstances().empty());

    // One undo brings back the link, the override bit and the entry in the reference's list of
    // instances together.
    f.undo.undo();
    EXPECT_EQ(f.instance->referenceGraphic(), f.reference);
    EXPECT_TRUE(f.instance->overridesStyle(StyleOverride::Shadow));
    ASSERT_EQ(f.reference->referenceInstances().size(), 1u);
    // A changed gray tells true inheritance from a leftover copy of 0.3, which would look right
    // until the reference changes.
    f.step([&] { f.reference->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::gray(0.6))); });
    EXPECT_EQ(f.instance->fillStyle()->color(), VTColor::gray(0.6)) << "inheriting again after the undo";
}

TEST(InheritanceTest, ReferenceCyclesAreRefused)
{
    auto a = TestGraphic::make();
    auto b = TestGraphic::make();
    auto c = TestGraphic::make();
    EXPECT_FALSE(a->setReferenceGraphic(a));
    EXPECT_TRUE(b->setReferenceGraphic(a));
    EXPECT_TRUE(c->setReferenceGraphic(b));
    // b reads from a and c from b, so this link would close the ring a, c, b, a, and following
    // references would find no end. The refused call leaves a as it was.
    EXPECT_FALSE(a->setReferenceGraphic(c));
    EXPECT_FALSE(a->isReferenceInstance());
    // Reads through a chain reach its end.
    a->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::gray(0.1)));
    EXPECT_EQ(c->fillStyle()->color(), VTColor::gray(0.1));
}

TEST(InheritanceTest, CopiesKeepTheReferenceAndInstancesLeaveWhenDestroyed)
{
    auto reference = TestGraphic::make();
    auto instance = TestGraphic::make();
    instance->setReferenceGraphic(reference);
    instance->setShadowStyle(ShadowStyleElement::defaultElement()->styleWithFuzziness(4));
    {
        // The copy registers as a second instance of the same reference and lives to the end of
        // this block; its destruction takes the count back to 1.
        GraphicPtr copy = instance->copy();
        EXPECT_EQ(copy->referenceGraphic(), reference);
        EXPECT_TRUE(copy->overridesStyle(StyleOverride::Shadow));
        EXPECT_EQ(reference->referenceInstances().size(), 2u);
    }
    EXPECT_EQ(reference->referenceInstances().size(), 1u);
    // This was the last pointer to the instance. The list must not own its entries, or the
    // instance would stay alive and listed.
    instance.reset();
    EXPECT_TRUE(reference->referenceInstances().empty());
}

TEST(InheritanceTest, InstancesHearOfReferenceChangesOnceAfterASuspendedBlock)
{
    InheritanceFixture f;
    int instanceChanges = 0;
    // Counts notices about the instance alone; those about other graphics, the reference among
    // them, are passed over.
    NotificationToken token = f.center.addObserver(
        QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification), &f.portfolio,
        [&](const Notification &n) {
            if (n.userInfo.value(QString::fromLatin1(ModelNotifications::GraphicKey)).value<Graphic *>() == f.instance.get())
                ++instanceChanges;
        });
    f.reference->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::gray(0.5)));
    EXPECT_EQ(instanceChanges, 1);

    instanceChanges = 0;
    // Two changes of the reference inside the block reach the instance as one notice when the
    // block ends, not as two and not before.
    GraphicReferenceContext::performWithoutInheritanceUpdates([&] {
        EXPECT_FALSE(GraphicReferenceContext::allowInheritanceUpdate());
        f.reference->setFillStyle(FillStyleElement::defaultElement()->styleWithColor(VTColor::gray(0.6)));
        f.reference->setShadowStyle(ShadowStyleElement::defaultElement()->styleWithFuzziness(2));
        EXPECT_EQ(instanceChanges, 0);
    });
    EXPECT_TRUE(GraphicReferenceContext::allowInheritanceUpdate());
    EXPECT_EQ(instanceChanges, 1);
}

TEST(InheritanceTest, ThemeSettingsAndRolesUndo)
{
    CanvasFixture f;
    auto shape = TestGraphic::make();
    auto line = TestLineGraphic::make();
    VFWithoutUndo(&f.undo, [&] {
        f.canvas->addGraphic(shape);
        f.canvas->addGraphic(line);
    });
    EXPECT_EQ(shape->role(), GraphicRole::Shape);
    EXPECT_EQ(line->role(), GraphicRole::Line);
    EXPECT_TRUE(shape->followTheme());
    EXPECT_EQ(shape->themeVariantIndex(), Graphic::noThemeVariant);

    f.step([&] { shape->setRole(GraphicRole::Text); });
    f.step([&] { shape->setThemeVariantIndex(2); });
    f.step([&] { shape->setFollowTheme(false); });
    EXPECT_EQ(shape->role(), GraphicRole::Text);
    EXPECT_EQ(shape->themeVariantIndex(), 2);
    shape->setThemeVariantIndex(-7);
    EXPECT_EQ(shape->themeVariantIndex(), Graphic::noThemeVariant) << "negative indexes mean none";
    // The changes come back in reverse: after the second undo the theme is followed again, after
    // the third the variant is none and after the fourth the role is unset.
    f.undo.undo();
    f.undo.undo();
    EXPECT_TRUE(shape->followTheme());
    f.undo.undo();
    EXPECT_EQ(shape->themeVariantIndex(), Graphic::noThemeVariant);
    f.undo.undo();
    // Asks whether a role was set, since role() would read Shape for a natural and for an explicit
    // Shape alike.
    EXPECT_FALSE(shape->hasExplicitRole()) << "undo goes back to the natural role";
    f.undo.redo();
    EXPECT_EQ(shape->role(), GraphicRole::Text);
}

PlistDictionary encoded(const Graphic &graphic)
{
    PropertyListExportContext context;
    return GraphicCoding::propertyListRepresentation(graphic, context);
}

GraphicPtr decoded(const PlistDictionary &plist)
{
    PropertyListImportContext context(plist);
    Error error;
    return GraphicCoding::graphicWithPropertyListRepresentation(plist, context, true, &error);
}

TEST(InheritanceTest, InheritanceKeysRoundTrip)
{
    DocumentTestSupport::registerTestGraphicCoder();
    auto reference = TestGraphic::make();
    auto graphic = TestGraphic::make();
    graphic->setReferenceGraphic(reference);
    graphic->setStyleOverrides(StyleOverrides::bit(StyleOverride::Fill) | StyleOverrides::bit(StyleOverride::Rotation));
    graphic->setFollowTheme(false);
    graphic->setThemeVariantIndex(3);
    graphic->setRole(GraphicRole::Label);

    const PlistDictionary first = encoded(*graphic);
    // Two overrides give two bits, 1 + 4096 = 4097. The number itself is what gets written, so
    // renumbering a bit would change the meaning of stored graphics.
    EXPECT_EQ(first.integerValue(u"StyleOverrides"), 1 | (1 << 12));
    GraphicPtr back = decoded(first);
    ASSERT_TRUE(back);
    // Just this graphic's dictionary is decoded, so the mask has to survive without the reference
    // graphic being at hand.
    EXPECT_EQ(back->styleOverrides(), graphic->styleOverrides());
    EXPECT_FALSE(back->followTheme());
    EXPECT_EQ(back->themeVariantIndex(), 3);
    EXPECT_EQ(back->role(), GraphicRole::Label);
    EXPECT_EQ(encoded(*back), first);

    const PlistDictionary plain = encoded(*TestGraphic::make());
    for (const char *key : {"StyleOverrides", "FollowTheme", "ThemeVariantIndex", "ThemeGraphicRole"})
        EXPECT_FALSE(plain.contains(QString::fromLatin1(key))) << key << " is left out at its default";
}

TEST(InheritanceTest, UnreadableInheritanceKeysCountAsAbsent)
{
    DocumentTestSupport::registerTestGraphicCoder();
    struct Row
    {
        const char *name;
        const char *key;
        Plist value;
    };
    // Values of a wrong type or out of range. The integer 0 must not pass for false, and 1 << 40
    // would become 0, a usable variant, if it were cut to 32 bits. The 1 is widened to qint64
    // before the shift, as a 32-bit int couldn't hold the result.
    const std::vector<Row> rows = {
        {"overrides as string", "StyleOverrides", Plist(QStringLiteral("7"))},
        {"negative overrides", "StyleOverrides", Plist(qint64(-1))},
        {"follow as integer", "FollowTheme", Plist(qint64(0))},
        {"huge variant", "ThemeVariantIndex", Plist(qint64(1) << 40)},
        {"variant as real", "ThemeVariantIndex", Plist(2.0)},
        {"role past the end", "ThemeGraphicRole", Plist(qint64(5))},
        {"negative role", "ThemeGraphicRole", Plist(qint64(-1))},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        PlistDictionary plist = encoded(*TestGraphic::make());
        plist.insert(QString::fromLatin1(row.key), row.value);
        GraphicPtr graphic = decoded(plist);
        ASSERT_TRUE(graphic);
        // All four settings are checked in each row, so a bad value can neither fail the decode
        // nor disturb a neighbouring key.
        EXPECT_EQ(graphic->styleOverrides(), 0u);
        EXPECT_TRUE(graphic->followTheme());
        EXPECT_EQ(graphic->themeVariantIndex(), Graphic::noThemeVariant);
        EXPECT_FALSE(graphic->hasExplicitRole());
    }
}

} // namespace
