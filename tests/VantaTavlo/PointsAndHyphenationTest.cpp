// Make Points Editable / Make Custom Shape and Allow / Disallow Hyphenation: their titles and
// states, what they change (as one step that undoes and redoes), and that what they set is
// saved with the document; and a canvas that draws text before its language's hyphenation
// dictionary is there, then again hyphenated once it is.
#include "support/AppTestSupport.h"
#include "support/CanvasWindowFixture.h"
#include "support/EditingTestHost.h"

#include "Editing/HyphenationCommand.h"
#include "Editing/ShapePointsCommand.h"
#include "Shell/CommandRouter.h"

#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/FileFormat/ShapedGraphicCoding.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Shapes/BezierShape.h>
#include <TavloShapes/Shapes/LoadableShape.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/TextHyphenator.h>

#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <QtCore/QLocale>

#include <Vanta/Error.h>

#include <gtest/gtest.h>

#include <functional>

namespace {

struct Host : EditingTestHost
{
    int beeps = 0;
    GraphicPtr typingIn;
    void beep() override { ++beeps; }
    GraphicPtr editingGraphic() const override { return typingIn; }
};

std::shared_ptr<ShapedGraphic> libraryShape(double x)
{
    return ShapedGraphic::make(QRectF(x, 10, 40, 30), QStringLiteral("Circle"));
}

std::shared_ptr<ShapedGraphic> customShape(double x)
{
    auto shape = ShapedGraphic::make(QRectF(x, 10, 40, 30), QStringLiteral("Circle"));
    shape->convertToBezierShape();
    return shape;
}

/// A merged group of two overlapping rectangles, or (when `combinable` is false) of a line
/// and a rectangle, which no outline can be combined from.
std::shared_ptr<Group> mergedGroup(double x, bool combinable = true)
{
    GraphicList members {ShapedGraphic::make(QRectF(x, 50, 30, 30))};
    if (combinable)
        members.push_back(ShapedGraphic::make(QRectF(x + 15, 50, 30, 30)));
    else
        members.push_back(LineGraphic::make({QPointF(x, 90), QPointF(x + 40, 90)}));
    auto group = std::make_shared<Group>(members);
    group->setDrawMerged(true, int(VTModel::CombineType::Union));
    return group;
}

GraphicPtr roundTrip(const Graphic &graphic)
{
    PropertyListExportContext out;
    const PlistDictionary plist = GraphicCoding::propertyListRepresentation(graphic, out);
    PropertyListImportContext in;
    Error error;
    return GraphicCoding::graphicWithPropertyListRepresentation(plist, in, true, &error);
}

struct PointsFixture : ::testing::Test, WithApplication
{
    Host host;

    void place(const GraphicList &graphics)
    {
        host.addWithoutUndo(graphics);
        host.canvasSelection.clearAndSelectGraphics(graphics);
    }
    void clear()
    {
        VFWithoutUndo(&host.undo, [&] { host.canvas->removeGraphics(host.canvas->graphics()); });
    }
    CommandState state() const
    {
        CommandState state;
        ShapePointsCommand::validate(host, state);
        return state;
    }
};

// The title follows the kinds selected; the item is enabled only for one kind, and never while
// a text is typed in.
TEST_F(PointsFixture, TitleAndStateFollowTheKindsSelected)
{
    struct Case
    {
        const char *name;
        std::function<GraphicList()> graphics;
        const char *title;
        bool enabled;
    };
    const Case cases[] = {
        {"one library shape", [] { return GraphicList {libraryShape(10)}; }, "Make Points Editable", true},
        {"library and custom", [] { return GraphicList {libraryShape(10), customShape(60)}; }, "Make Points Editable",
         false},
        {"two custom", [] { return GraphicList {customShape(10), customShape(60)}; }, "Make Custom Shape", true},
        {"a merged group", [] { return GraphicList {mergedGroup(10)}; }, "Make Custom Shape", true},
        {"a plain group", [] { return GraphicList {std::make_shared<Group>(GraphicList {libraryShape(10), libraryShape(60)})}; },
         "Make Points Editable", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clear();
        place(c.graphics());
        for (bool typing : {false, true}) {
            host.typingIn = typing ? host.canvas->graphics().front() : nullptr;
            const CommandState s = state();
            EXPECT_EQ(s.title, QLatin1String(c.title));
            EXPECT_EQ(s.enabled, c.enabled && !typing);
        }
        host.typingIn = nullptr;
    }
    // A locked shape does not count, nor is it changed.
    clear();
    auto locked = libraryShape(10);
    locked->setIsLocked(true);
    place({locked});
    EXPECT_FALSE(state().enabled);
    EXPECT_FALSE(ShapePointsCommand::run(host));
    EXPECT_EQ(host.beeps, 0);
    EXPECT_FALSE(locked->isBezierShaped());
}

TEST_F(PointsFixture, LibraryShapesBecomeEditablePointsAndBackInOneStep)
{
    auto a = libraryShape(10), b = libraryShape(60);
    place({a, b});
    const QPainterPath outline = a->shape()->unitFillPath();
    PlistDictionary before = host.snapshot();
    host.step([&] { EXPECT_TRUE(ShapePointsCommand::run(host)); });
    EXPECT_TRUE(a->isBezierShaped());
    EXPECT_TRUE(b->isBezierShaped());
    EXPECT_EQ(host.undo.undoActionName(), QStringLiteral("Make Points Editable"));
    host.expectUndoAndRedo(before);

    // Made custom again, the outline is a shape of its own that a copy (a save) keeps.
    ASSERT_TRUE(host.undo.redo());
    before = host.snapshot();
    host.step([&] { EXPECT_TRUE(ShapePointsCommand::run(host)); });
    ASSERT_TRUE(std::dynamic_pointer_cast<const LoadableShape>(a->shape()));
    EXPECT_EQ(a->shape()->unitFillPath(), outline);
    EXPECT_EQ(a->shape()->shapeName(), b->shape()->shapeName());
    EXPECT_EQ(host.undo.undoActionName(), QStringLiteral("Make Custom Shape"));
    // The canvas carries the shape once, so that the document opens with it anywhere.
    const PlistArray carried = ShapedGraphicCoding::exportShapesForGraphics({a, b});
    ASSERT_EQ(carried.size(), 1u);
    Error error;
    const auto shape = LoadableShape::shapeFromPropertyList(carried.front().toDictionary(), &error);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->shapeName(), a->shape()->shapeName());
    EXPECT_EQ(shape->unitFillPath(), outline);
    host.expectUndoAndRedo(before);
}

TEST_F(PointsFixture, AMixtureBeepsAndChangesNothing)
{
    place({libraryShape(10), customShape(60)});
    const PlistDictionary before = host.snapshot();
    EXPECT_FALSE(ShapePointsCommand::run(host));
    EXPECT_EQ(host.beeps, 1);
    EXPECT_EQ(host.snapshot(), before);
}

// Each merged group is recombined into one free-form shape; one that cannot be beeps and the
// others go on.
TEST_F(PointsFixture, MergedGroupsAreRecombinedOneByOne)
{
    auto first = mergedGroup(10), broken = mergedGroup(120, false), last = mergedGroup(240);
    place({first, broken, last});
    const PlistDictionary before = host.snapshot();
    host.step([&] { EXPECT_FALSE(ShapePointsCommand::run(host)); });
    EXPECT_EQ(host.beeps, 1);
    int combined = 0;
    for (const GraphicPtr &graphic : host.canvas->graphics())
        if (auto shaped = std::dynamic_pointer_cast<ShapedGraphic>(graphic); shaped && shaped->isBezierShaped())
            ++combined;
    EXPECT_EQ(combined, 2);
    EXPECT_FALSE(first->layer());
    EXPECT_FALSE(last->layer());
    host.expectUndoAndRedo(before);
}

TEST_F(PointsFixture, AMergedGroupKeepsItsMergeWhenSaved)
{
    auto group = mergedGroup(10);
    group->setDrawMerged(true, int(VTModel::CombineType::Intersect));
    const auto reread = std::dynamic_pointer_cast<Group>(roundTrip(*group));
    ASSERT_TRUE(reread);
    EXPECT_TRUE(reread->drawMerged());
    EXPECT_EQ(reread->drawMergedType(), int(VTModel::CombineType::Intersect));
    const auto plain = std::dynamic_pointer_cast<Group>(roundTrip(Group({libraryShape(10)})));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->drawMerged());
}

struct HyphenationFixture : PointsFixture
{
    std::shared_ptr<ShapedGraphic> a = ShapedGraphic::make(QRectF(10, 10, 80, 40));
    std::shared_ptr<ShapedGraphic> b = ShapedGraphic::make(QRectF(110, 10, 80, 40));

    HyphenationFixture()
    {
        VFWithoutUndo(&host.undo, [&] {
            a->textArea()->setContents(AttributedString(QStringLiteral("hyphenation")));
            b->textArea()->setContents(AttributedString(QStringLiteral("typesetting")));
            b->textArea()->setAllowsHyphenation(true);
        });
        place({a, b});
    }
    CommandState state()
    {
        CommandState state;
        state.title = QStringLiteral("Allow Hyphenation");
        HyphenationCommand::validate(host, state);
        return state;
    }
};

// One text that disallows hyphenation makes the switch allow it for all; applied again it
// disallows it for all. Each time the title says what the next one does.
TEST_F(HyphenationFixture, OneSwitchForAllTheTexts)
{
    EXPECT_EQ(state().title, QStringLiteral("Allow Hyphenation"));
    PlistDictionary before = host.snapshot();
    host.step([&] { EXPECT_EQ(HyphenationCommand::allowHyphenation(host, true), 1); });
    EXPECT_TRUE(a->textArea()->allowsHyphenation());
    EXPECT_TRUE(b->textArea()->allowsHyphenation());
    EXPECT_EQ(state().title, QStringLiteral("Disallow Hyphenation"));
    host.expectUndoAndRedo(before);

    ASSERT_TRUE(host.undo.redo());
    before = host.snapshot();
    host.step([&] { EXPECT_EQ(HyphenationCommand::allowHyphenation(host, true), 0); });
    EXPECT_FALSE(a->textArea()->allowsHyphenation());
    EXPECT_FALSE(b->textArea()->allowsHyphenation());
    host.expectUndoAndRedo(before);
}

TEST_F(HyphenationFixture, TheTypedTextOrTheSelectionsTextsAreSwitched)
{
    // While typing, only the text typed in, whatever is selected.
    host.typingIn = b;
    EXPECT_EQ(HyphenationCommand::allowHyphenation(host, false), 0);
    host.typingIn = nullptr;
    // A group's members' texts count.
    auto group = std::make_shared<Group>(GraphicList {ShapedGraphic::make(QRectF(10, 100, 40, 40))});
    place({group});
    EXPECT_EQ(HyphenationCommand::allowHyphenation(host, true), 1);
    EXPECT_TRUE(std::static_pointer_cast<ShapedGraphic>(group->graphics().front())->textArea()->allowsHyphenation());
    // No text at all: disabled, the title left alone.
    host.canvasSelection.clearSelection();
    EXPECT_EQ(HyphenationCommand::allowHyphenation(host, true), -1);
    const CommandState none = state();
    EXPECT_FALSE(none.enabled);
    EXPECT_EQ(none.title, QStringLiteral("Allow Hyphenation"));
}

TEST_F(HyphenationFixture, TheSettingIsSavedWithTheText)
{
    for (bool allows : {true, false}) {
        VFWithoutUndo(&host.undo, [&] { a->textArea()->setAllowsHyphenation(allows); });
        const auto reread = std::dynamic_pointer_cast<ShapedGraphic>(roundTrip(*a));
        ASSERT_TRUE(reread);
        EXPECT_EQ(reread->textArea()->allowsHyphenation(), allows);
    }
}

// The dictionary of a language is read off the main thread: the canvas draws the text whole
// meanwhile, and hyphenated once the dictionary is there, with nothing changed in the document.
// (German: a dictionary no other test of this program loads.)
struct GermanCanvasFixture : CanvasWindowFixture
{
    // As the application's windows draw.
    GermanCanvasFixture()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Luxembourg));
        TextHyphenator::setLoadsAsideOnMainThread(true);
    }
    ~GermanCanvasFixture() override
    {
        TextHyphenator::setLoadsAsideOnMainThread(false);
        QLocale::setDefault(QLocale::system());
    }
    /// A shape whose German words break across its narrow lines, allowing hyphenation.
    std::shared_ptr<ShapedGraphic> germanShape()
    {
        auto shape = ShapedGraphic::make(QRectF(20, 20, 90, 120));
        VFWithoutUndo(undo(), [&] {
            shape->textArea()->setContents(AttributedString(QStringLiteral("Donaudampfschifffahrtsgesellschaft Kapit\u00e4nsm\u00fctze")));
            shape->textArea()->setAllowsHyphenation(true);
            model()->addGraphic(shape, model()->layerAtIndex(0));
        });
        return shape;
    }
};

TEST_F(GermanCanvasFixture, TheCanvasDrawsTextWholeUntilTheDictionaryIsThereThenHyphenated)
{
    const quint64 loadsBefore = TextHyphenator::finishedLoads();
    const std::shared_ptr<ShapedGraphic> shape = germanShape();
    // Drawn at once, with no event served: the load has only just begun.
    const QRect area = view->documentToView(QRectF(0, 0, 140, 160)).toAlignedRect();
    const QImage whole = view->grab(area).toImage();
    const quint64 marks = view->wholeMarks();

    ASSERT_TRUE(AppTestSupport::waitUntil([&] { return TextHyphenator::finishedLoads() != loadsBefore; }, 60000))
        << "the German dictionary never loaded";
    ASSERT_TRUE(TextHyphenator::forLocale(QStringLiteral("de_LU"))) << "the hyphen-de dictionary is not installed";
    settle();
    EXPECT_GT(view->wholeMarks(), marks) << "the canvas is drawn again";
    const QImage hyphenated = view->grab(area).toImage();
    EXPECT_NE(hyphenated, whole);
    EXPECT_FALSE(undo()->canUndo());
    // As the text is drawn when laid out anew.
    VFWithoutUndo(undo(), [&] {
        shape->textArea()->setAllowsHyphenation(false);
        shape->textArea()->setAllowsHyphenation(true);
    });
    EXPECT_EQ(view->grab(area).toImage(), hyphenated);
}

// A picture for a file waits for the dictionary: it is hyphenated as the canvas will show it.
// (Belgian German: a dictionary no other test of this program loads.)
TEST_F(GermanCanvasFixture, AnExportMadeWhileTheDictionaryLoadsIsHyphenated)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Belgium));
    const std::shared_ptr<ShapedGraphic> shape = germanShape();
    const auto exported = [&] {
        VTGraphic2Image exporter({shape}, model(), true);
        exporter.setBounds(QRectF(0, 0, 140, 160));
        return exporter.renderImage(2.0);
    };
    const QImage hyphenated = exported();
    VFWithoutUndo(undo(), [&] { shape->textArea()->setAllowsHyphenation(false); });
    const QImage whole = exported();
    ASSERT_FALSE(hyphenated.isNull());
    EXPECT_NE(hyphenated, whole);
}

} // namespace
