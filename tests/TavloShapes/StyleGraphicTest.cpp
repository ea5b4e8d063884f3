/*
 * Tests how graphics hold, change, copy and store their styles. Fixture places a line graphic in a
 * portfolio with an undo manager and counts change notifications, for the tests that need undo.
 * The others use free-standing graphics and move styles as property lists: addStyle writes the
 * chosen kinds, applyStyle reads them into another graphic, and StyleCoding::encodeStyles produces
 * the stored form. Comparisons mostly go through allStyles, so a setting that strays into another
 * kind is noticed. The last tests cover the memo shared during encoding and the line ends, which a
 * stroke and a line style can both carry.
 */
#include "support/PlistPrinting.h"
#include "support/StyleTestGraphics.h"
#include "support/TestGraphic.h"

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/FileFormat/StyleCoding.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Shapes/LineEnd.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Styles/TextPositionStyleElement.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Members are destroyed in reverse order of declaration, so the centre outlives the undo manager
// and the portfolio that were given its address. Keep it first when adding members.
struct Fixture
{
    NotificationCenter center;
    UndoManager undo{&center};
    VTPortfolio portfolio;
    VTModel *canvas = nullptr;
    std::shared_ptr<TestLineGraphic> line = TestLineGraphic::make();
    int changes = 0;
    NotificationToken token;

    Fixture()
    {
        // Undo groups are opened and closed by step alone, so that one call makes one undoable
        // action without depending on an event loop.
        undo.setGroupsByEvent(false);
        portfolio.setNotificationCenter(&center);
        portfolio.setUndoManager(&undo);
        // Building the scene must not leave anything to undo, since a test later checks that
        // canUndo is false after a change without effect.
        VFWithoutUndo(&undo, [&] {
            canvas = portfolio.addModel();
            canvas->addGraphic(line);
        });
        // Registered after the line was added, so the setup is not counted, and limited to
        // notifications posted for this portfolio. The callback holds this, so a Fixture must not
        // be copied or moved.
        token = center.addObserver(QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification), &portfolio,
                                   [this](const Notification &) { ++changes; });
    }

    template<typename F>
    void step(F &&f)
    {
        // Whatever f changes becomes one undo action. If f changes nothing, the empty group must
        // not become undoable, which the setter test relies on.
        undo.beginUndoGrouping();
        f();
        undo.endUndoGrouping();
    }
};

// Gives a snapshot that can be compared with ==. It also contains the GraphicType and StyleType
// entries written by addStyle, so snapshots are comparable only for the same class of graphic and
// the same mask.
PlistDictionary allStyles(const Graphic &graphic, StyleTypeMask mask = StyleType::All)
{
    PlistDictionary styles;
    graphic.addStyle(mask, styles);
    return styles;
}

// One row per style setter, with one change that must register and one that must not.
struct SetterRow
{
    const char *name;
    std::function<void(Graphic &)> change;
    std::function<void(Graphic &)> setEqualCopy; // sets a new element equal to the current one
    const char *actionName;
};

// The changes start from the graphic's current element, so one attribute moves and the rest stay.
// The new value has to differ from what giveUnusualStyles set, or the setter would rightly do
// nothing. The equal copies are made with make_shared and therefore have new addresses, which
// means a setter comparing only pointers would be caught.
std::vector<SetterRow> setterRows()
{
    return {
        {"fill", [](Graphic &g) { g.setFillStyle(g.fillStyle()->styleWithFillType(VTFillType::Stipple)); },
         [](Graphic &g) { g.setFillStyle(std::make_shared<const FillStyleElement>(*g.fillStyle())); }, "Change Fill"},
        {"stroke", [](Graphic &g) { g.setStrokeStyle(g.strokeStyle()->styleWithLineWidth(7)); },
         [](Graphic &g) { g.setStrokeStyle(std::make_shared<const StrokeStyleElement>(*g.strokeStyle())); },
         "Change Stroke"},
        {"shadow", [](Graphic &g) { g.setShadowStyle(g.shadowStyle()->styleWithShadowType(VTShadowType::Inner)); },
         [](Graphic &g) { g.setShadowStyle(std::make_shared<const ShadowStyleElement>(*g.shadowStyle())); },
         "Change Shadow"},
        {"line",
         [](Graphic &g) { g.setLineStyle(g.lineStyle()->styleWithTailArrow(LineEnd::lineEndForType(3))); },
         [](Graphic &g) { g.setLineStyle(std::make_shared<const LineStyleElement>(*g.lineStyle())); }, "Change Line"},
        {"text position", [](Graphic &g) { g.setTextPositionStyle(g.textPositionStyle()->styleWithAutoWrap(false)); },
         [](Graphic &g) { g.setTextPositionStyle(std::make_shared<const TextPositionStyleElement>(*g.textPositionStyle())); },
         "Change Text Position"},
    };
}

} // namespace

// Compares pointers, not values: a graphic without styles of its own must hand out the one shared
// default element, and setting null must bring that same object back.
TEST(StyleGraphic, GettersAnswerTheSharedDefaultsUntilSet)
{
    auto graphic = TestGraphic::make();
    EXPECT_EQ(graphic->fillStyle(), FillStyleElement::defaultElement());
    EXPECT_EQ(graphic->strokeStyle(), StrokeStyleElement::defaultElement());
    EXPECT_EQ(graphic->shadowStyle(), ShadowStyleElement::defaultElement());
    EXPECT_EQ(graphic->lineStyle(), LineStyleElement::defaultElement());
    EXPECT_EQ(graphic->textPositionStyle(), TextPositionStyleElement::defaultElement());
    // Builds on the shared default. The default itself must not change, as the comparison after
    // the reset would otherwise hold for an altered object.
    graphic->setFillStyle(graphic->fillStyle()->styleWithDraws(false));
    EXPECT_FALSE(graphic->fillStyle()->draws());
    graphic->setFillStyle(nullptr); // back to the default
    EXPECT_EQ(graphic->fillStyle(), FillStyleElement::defaultElement());
}

// Takes each setter through an equal value, a real change, undo, redo and undo again, comparing
// complete snapshots so that a side effect on another style kind is found too.
TEST(StyleGraphic, SettersUndoAndRedoExactlyAndPostOnce)
{
    for (const SetterRow &row : setterRows()) {
        SCOPED_TRACE(row.name);
        // A new fixture per row, so neither undo history nor the change count carries over.
        Fixture f;
        VFWithoutUndo(&f.undo, [&] { giveUnusualStyles(*f.line); });
        const PlistDictionary before = allStyles(*f.line);
        // Drops the notifications caused by the unusual styles set just above.
        f.changes = 0;

        f.step([&] { row.setEqualCopy(*f.line); });
        // An equal element at another address counts as no change: no notification is posted, and
        // the group that step opened leaves nothing to undo.
        EXPECT_EQ(f.changes, 0);
        EXPECT_FALSE(f.undo.canUndo());

        f.step([&] { row.change(*f.line); });
        EXPECT_EQ(f.changes, 1);
        EXPECT_EQ(f.undo.undoActionName(), QString::fromLatin1(row.actionName));
        const PlistDictionary after = allStyles(*f.line);
        EXPECT_NE(after, before);

        ASSERT_TRUE(f.undo.undo());
        EXPECT_EQ(allStyles(*f.line), before);
        ASSERT_TRUE(f.undo.redo());
        EXPECT_EQ(allStyles(*f.line), after);
        // The second undo shows that redo registered its own reversal; without that the history
        // would end after the redo.
        ASSERT_TRUE(f.undo.undo());
        EXPECT_EQ(allStyles(*f.line), before);
    }
}

// Checks a copy from two sides: the kinds in the mask must match the source, and the remaining
// ones must match a graphic that was never styled.
TEST(StyleGraphic, EachStyleKindCopiesAloneBetweenGraphics)
{
    const auto source = TestLineGraphic::make();
    giveUnusualStyles(*source);
    const auto untouched = TestLineGraphic::make();
    // Line type and line ends sit in the same line style element but have separate bits, so
    // copying one must leave the other alone. The final row combines two kinds to show that masks
    // can be joined.
    const std::vector<std::pair<const char *, StyleTypeMask>> rows{
        {"fill", StyleType::Fill},         {"stroke", StyleType::Stroke},       {"shadow", StyleType::Shadow},
        {"line type", StyleType::LineType}, {"line ends", StyleType::LineEnds}, {"text position", StyleType::TextPosition},
        {"fill and line ends", StyleType::Fill | StyleType::LineEnds},
    };
    for (const auto &[name, mask] : rows) {
        SCOPED_TRACE(name);
        PlistDictionary style;
        source->addStyle(mask, style);
        EXPECT_EQ(style.stringValue(QStringLiteral("GraphicType")), QStringLiteral("TestLineGraphic"));
        // The list records which kinds it holds, and applyStyle and canApplyStyle depend on that
        // number to interpret the entries.
        EXPECT_EQ(style.integerValue(QStringLiteral("StyleType")), qint64(mask));

        const auto target = TestLineGraphic::make();
        ASSERT_TRUE(target->canApplyStyle(style));
        target->applyStyle(style);
        EXPECT_EQ(allStyles(*target, mask), allStyles(*source, mask));
        // The complement of the mask. For the fill row this covers stroke, shadow, line and text,
        // where a leak from the source would show.
        const StyleTypeMask others = StyleType::All & ~mask;
        EXPECT_EQ(allStyles(*target, others), allStyles(*untouched, others));
    }

    // Every kind at once reproduces the whole look.
    const auto copy = TestLineGraphic::make();
    copy->applyStyle(allStyles(*source));
    EXPECT_EQ(allStyles(*copy), allStyles(*source));
}

// Covers lists that a graphic must refuse, lists it must survive and lists that already have
// content when styles are added.
TEST(StyleGraphic, StylePropertyListsThatDoNotFit)
{
    const auto shape = TestGraphic::make();
    const auto line = TestLineGraphic::make();
    giveUnusualStyles(*line);

    PlistDictionary lineOnly;
    line->addStyle(StyleType::LineType | StyleType::LineEnds, lineOnly);
    EXPECT_FALSE(shape->canApplyStyle(lineOnly)); // shapes carry no line style
    EXPECT_TRUE(line->canApplyStyle(lineOnly));

    // The list is well formed, but fonts are a kind this graphic does not take. The two lists
    // after it fail for another reason: StyleType is absent, or it is a string where an integer is
    // required.
    PlistDictionary fontOnly{{QStringLiteral("StyleType"), qint64(StyleType::Font)}};
    EXPECT_FALSE(shape->canApplyStyle(fontOnly));
    EXPECT_FALSE(shape->canApplyStyle(PlistDictionary{}));
    EXPECT_FALSE(shape->canApplyStyle(PlistDictionary{{QStringLiteral("StyleType"), QStringLiteral("1")}}));

    // Named kinds whose entries are missing or unreadable change nothing.
    const PlistDictionary before = allStyles(*shape);
    // Applied without asking canApplyStyle first. The mask names every kind, but the fill entry is
    // a string instead of a dictionary and the others are absent, so the snapshot must stay the
    // same.
    shape->applyStyle(PlistDictionary{{QStringLiteral("StyleType"), qint64(StyleType::All)},
                                      {QStringLiteral("fill"), QStringLiteral("red")}});
    EXPECT_EQ(allStyles(*shape), before);

    // A type already named is kept, and the kinds add up.
    PlistDictionary chits{{QStringLiteral("GraphicType"), QStringLiteral("ShapedGraphic")},
                          {QStringLiteral("StyleType"), qint64(StyleType::Font)}};
    // Adding the stroke must merge with the list: the foreign GraphicType survives, and the stroke
    // bit is joined to the font bit instead of replacing it.
    line->addStyle(StyleType::Stroke, chits);
    EXPECT_EQ(chits.stringValue(QStringLiteral("GraphicType")), QStringLiteral("ShapedGraphic"));
    EXPECT_EQ(chits.integerValue(QStringLiteral("StyleType")), qint64(StyleType::Font | StyleType::Stroke));
}

// Covers the stored form, where styles sit under "Style" and defaults are omitted, and then feeds
// it back through applyStyle.
TEST(StyleGraphic, EncodedStylesHoldEveryKindTheGraphicCarries)
{
    // Kinds showing the default element are left out, and "Style" with them.
    PlistDictionary plainPlist;
    StyleCoding::encodeStyles(*TestGraphic::make(), plainPlist);
    EXPECT_FALSE(plainPlist.contains(QStringLiteral("Style")));

    const auto shape = TestGraphic::make();
    giveUnusualStyles(*shape);
    const auto line = TestLineGraphic::make();
    giveUnusualStyles(*line);
    PlistDictionary shapePlist;
    StyleCoding::encodeStyles(*shape, shapePlist);
    // Compares the order of the keys as well, and shows that a shape writes no line entry.
    EXPECT_EQ(shapePlist.dictionaryValue(QStringLiteral("Style")).keys(),
              (QStringList{QStringLiteral("fill"), QStringLiteral("stroke"), QStringLiteral("shadow"),
                           QStringLiteral("text-position")}));
    PlistDictionary linePlist;
    StyleCoding::encodeStyles(*line, linePlist);
    const PlistDictionary &styles = linePlist.dictionaryValue(QStringLiteral("Style"));
    EXPECT_EQ(styles.value(QStringLiteral("line")), StyleCoding::toPlist(*line->lineStyle()));
    // A line's stroke also reports the ends of its line style. They are stripped when the stroke
    // is written, so the ends are stored once, under line.
    EXPECT_EQ(styles.value(QStringLiteral("stroke")), StyleCoding::toPlist(*line->strokeStyle()->styleWithoutLineEnds()));

    // What the file holds gives the same styles back (the reader applies it as a style).
    PlistDictionary asStyle = styles;
    // The stored dictionary carries no StyleType, but applyStyle needs one to know which entries
    // to read, so the kinds the line accepts are added first. Working on a copy leaves linePlist
    // intact for the last comparison.
    asStyle.insert(QStringLiteral("StyleType"), qint64(line->acceptedStyleTypes()));
    const auto back = TestLineGraphic::make();
    back->applyStyle(asStyle);
    PlistDictionary again;
    StyleCoding::encodeStyles(*back, again);
    EXPECT_EQ(again, linePlist);
}

// A save writes every graphic's "Style" within one memo, which hands graphics holding equal
// elements one entry. Graphics made one by one hold equal elements at addresses of their own;
// looks that differ in one value only, or that are equal but on graphics taking other kinds
// (a line and a shape), must still come out as each would on its own, in any order.
TEST(StyleGraphic, WithinAMemoEveryGraphicWritesTheStylesItWouldAlone)
{
    const auto head = LineEnd::lineEndWithName(QStringLiteral("FilledArrow"));
    // Functions rather than shared elements, because each call has to produce an equal element at
    // a new address; that is the case the memo must recognise by value.
    const auto stroke = [] { return StrokeStyleElement().styleWithLineWidth(2)->styleWithColor(VTColor::gray(0.25)); };
    const auto fill = [] { return FillStyleElement().styleWithDraws(true)->styleWithColor(VTColor::srgb(0.1, 0.2, 0.3)); };
    struct Row
    {
        const char *name;
        std::function<GraphicPtr()> make; // the graphic, with elements made afresh each time
    };
    // Answers a maker, not a graphic. The style function is captured by copy because the parameter
    // is gone once this lambda returns, while stroke is captured by reference and lives until the
    // test ends.
    const auto line = [&](const std::function<void(Graphic &)> &style) {
        return [&, style] {
            GraphicPtr graphic = TestLineGraphic::make();
            graphic->setStrokeStyle(stroke());
            style(*graphic);
            return graphic;
        };
    };
    // Same scheme as line, but with a fill as well. Its stroke equals the lines' stroke, so the
    // memo meets equal elements on graphics that accept different kinds.
    const auto shape = [&](const std::function<void(Graphic &)> &style) {
        return [&, style] {
            GraphicPtr graphic = TestGraphic::make();
            graphic->setStrokeStyle(stroke());
            graphic->setFillStyle(fill());
            style(*graphic);
            return graphic;
        };
    };
    // Most rows move one value away from a base look, so an entry wrongly shared between
    // neighbours would show. The stroke with a head or tail appears on both a line and a shape,
    // because the two treat ends differently.
    const std::vector<Row> rows = {
        {"line", line([](Graphic &) {})},
        {"line with a head", line([&](Graphic &g) { g.setLineStyle(g.lineStyle()->styleWithHeadArrow(head)); })},
        {"line with a head given by the stroke",
         line([&](Graphic &g) { g.setStrokeStyle(g.strokeStyle()->styleWithHeadArrow(head)->styleWithHeadScale(2)); })},
        {"line with hops", line([](Graphic &g) { g.setLineStyle(g.lineStyle()->styleWithHopType(VTHopType::ThreeUnder)); })},
        {"line with the shape's fill", line([&](Graphic &g) { g.setFillStyle(fill()); })},
        {"shape", shape([](Graphic &) {})},
        {"shape with a tail on its stroke",
         shape([&](Graphic &g) { g.setStrokeStyle(g.strokeStyle()->styleWithTailArrow(head)); })},
        {"shape with round corners", shape([](Graphic &g) { g.setStrokeStyle(g.strokeStyle()->styleWithCornerRadius(4)); })},
        {"shape with a turned gradient", shape([](Graphic &g) { g.setFillStyle(g.fillStyle()->styleWithGradientAngle(45)); })},
        {"shape with a soft shadow",
         shape([](Graphic &g) { g.setShadowStyle(g.shadowStyle()->styleWithDraws(true)->styleWithFuzziness(9)); })},
        {"shape with a harder shadow",
         shape([](Graphic &g) { g.setShadowStyle(g.shadowStyle()->styleWithDraws(true)->styleWithFuzziness(2)); })},
        {"shape not wrapping", shape([](Graphic &g) { g.setTextPositionStyle(g.textPositionStyle()->styleWithAutoWrap(false)); })},
        {"shape of a named colour", shape([](Graphic &g) {
             // Has the same components as the base fill and as the next row; only the catalog name
             // tells them apart. A comparison by components alone would write the wrong colour.
             g.setFillStyle(g.fillStyle()->styleWithColor(
                 VTColor::catalog(QStringLiteral("Crayons"), QStringLiteral("Sky"), VTColor::srgb(0.1, 0.2, 0.3))));
         })},
        {"shape of another named colour", shape([](Graphic &g) {
             g.setFillStyle(g.fillStyle()->styleWithColor(
                 VTColor::catalog(QStringLiteral("Crayons"), QStringLiteral("Ocean"), VTColor::srgb(0.1, 0.2, 0.3))));
         })},
        {"shape, every kind unusual", shape([](Graphic &g) { giveUnusualStyles(g); })},
        {"shape of the defaults", [] { return GraphicPtr(TestGraphic::make()); }},
    };
    const auto encoded = [](const Graphic &graphic) {
        PlistDictionary plist;
        StyleCoding::encodeStyles(graphic, plist);
        return plist;
    };
    // The reference results have to be encoded before the scope below opens, so that no memo has a
    // part in them.
    std::vector<PlistDictionary> alone;
    for (const Row &row : rows)
        alone.push_back(encoded(*row.make()));

    StyleCodingMemo memo;
    // The scope keeps the address of the memo, so the memo is declared first and is destroyed
    // last.
    const StyleCodingMemo::Scope scope(&memo);
    std::vector<GraphicPtr> held; // keeps each element's address its own
    const size_t count = rows.size();
    for (int round = 0; round < 3; ++round) {
        for (size_t step = 0; step < count; ++step) {
            // Rounds 0 and 2 step through the rows by five, round 1 runs backwards. With 16 rows
            // the stride gives 0, 5, 10, 15, 4, 9 and so on, and reaches each row once because 5
            // and 16 share no factor. With a row count divisible by 5 it would skip rows: 20 rows
            // would give only 0, 5, 10 and 15.
            const size_t row = round == 1 ? count - 1 - step : (step * 5) % count;
            SCOPED_TRACE(testing::Message() << "round " << round << ": " << rows[row].name);
            held.push_back(rows[row].make());
            // The graphic is new in each round, so from the second round on an equal look has
            // already passed through the memo, and the result must still match the one made
            // without it.
            EXPECT_EQ(encoded(*held.back()), alone[row]);
        }
    }
}

// On a line graphic the line style owns the ends, and the stroke merely reflects them. Setting a
// stroke therefore may have to update two styles, and undo has to treat both as one change.
TEST(StyleGraphic, LinesKeepTheirEndsInTheLineStyleWhicheverStyleCarriesThem)
{
    Fixture f;
    const auto head = LineEnd::lineEndWithName(QStringLiteral("FilledArrow"));
    // Built on the stroke, as importers do: the ends land in the line style.
    f.step([&] { f.line->setStrokeStyle(f.line->strokeStyle()->styleWithHeadArrow(head)->styleWithHeadScale(2)); });
    // Asserted because the next line dereferences the arrow, which is null when a line has no
    // head.
    ASSERT_TRUE(f.line->lineStyle()->headArrow());
    EXPECT_EQ(f.line->lineStyle()->headArrow()->lineEndName(), QStringLiteral("FilledArrow"));
    EXPECT_DOUBLE_EQ(f.line->lineStyle()->headScale(), 2.0);
    // The stroke shows them too, as exporters read them.
    ASSERT_TRUE(f.line->strokeStyle()->headArrow());
    EXPECT_DOUBLE_EQ(f.line->strokeStyle()->headScale(), 2.0);
    // A plain stroke (copied from a shape) keeps the line's ends.
    f.step([&] { f.line->setStrokeStyle(StrokeStyleElement().styleWithLineWidth(3)); });
    // The new stroke has no ends, and that must not be read as a request to remove them. Its width
    // is still taken over, as the next line shows.
    EXPECT_TRUE(f.line->lineStyle()->headArrow());
    EXPECT_DOUBLE_EQ(f.line->strokeStyle()->lineWidth(), 3.0);
    // Copying only the stroke kind does not carry the ends.
    PlistDictionary strokeOnly;
    f.line->addStyle(StyleType::Stroke, strokeOnly);
    const auto other = TestLineGraphic::make();
    other->applyStyle(strokeOnly);
    // The source line does have a head, so a stroke list that carried ends would bring one along
    // here.
    EXPECT_FALSE(other->lineStyle()->headArrow());
    // One undo takes the whole change back.
    ASSERT_TRUE(f.undo.undo());
    // Two steps were made, so two undos are needed: the first reverts the width, the second the
    // head. After that the head must be gone from the line style and from the stroke.
    ASSERT_TRUE(f.undo.undo());
    EXPECT_FALSE(f.line->lineStyle()->headArrow());
    EXPECT_FALSE(f.line->strokeStyle()->headArrow());
    // Other graphics keep ends on the stroke as given.
    const auto shape = TestGraphic::make();
    // A shape takes no line style, so there the tail stays on the stroke and must not be moved to
    // the line style.
    shape->setStrokeStyle(shape->strokeStyle()->styleWithTailArrow(head));
    EXPECT_TRUE(shape->strokeStyle()->tailArrow());
    EXPECT_FALSE(shape->lineStyle()->tailArrow());
}
