// The text commands of graphics: every text of a graphic (or, while it is edited, the editor's
// selection), with undo; outlined text is kept in RTF and drawn hollow.
#include "support/ShapeTestSupport.h"
#include "support/TextTestSupport.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Text/RTFReader.h>
#include <TavloShapes/Text/RTFWriter.h>
#include <TavloShapes/TextStyles/TextCommands.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>

#include <Vanta/Error.h>

#include <gtest/gtest.h>

namespace {

class TextCommandsTest : public ::testing::Test
{
protected:
    // Text and fonts in Qt need a GUI application, so one is made before the first test of the
    // suite.
    static void SetUpTestSuite() { ensureGuiApplication(); }

    // Builds a shape that paints its text and nothing else, so pixels counted in a rendering come
    // from glyphs alone. Adding the shape and setting its text is one undo step of its own; a
    // later command is a separate step, and undoing it leaves the text in place.
    std::shared_ptr<PaintedShape> shapeWithText(const QString &text, double size = 24)
    {
        SolidGraphicPaint textOnly;
        textOnly.fills = textOnly.strokes = false;
        textOnly.shadowType = VTShadowType::None;
        auto shape = std::make_shared<PaintedShape>(QRectF(0, 0, 200, 60), textOnly);
        TextAttributes attributes = defaultTextAttributes();
        attributes.character.fontSize = size;
        fixture.step([&] {
            fixture.canvas->addGraphic(shape);
            shape->setTextContents(AttributedString(text, attributes));
        });
        return shape;
    }

    CanvasFixture fixture;
};

TEST_F(TextCommandsTest, CommandsChangeEveryTextOfTheGraphicAndUndo)
{
    auto a = shapeWithText(QStringLiteral("alpha beta"));
    auto b = shapeWithText(QStringLiteral("gamma"));
    VTSelection selection;
    std::shared_ptr<Group> group;
    // Both shapes go into one group, so that a command given to the group has to reach the text of
    // each member.
    fixture.step([&] { group = fixture.canvas->groupGraphics({a, b}, selection); });
    ASSERT_TRUE(group);

    struct Case
    {
        const char *what;
        std::function<void(Graphic &)> command;
        std::function<bool(const SolidGraphic &)> done;
    };
    // The first character stands for the whole text, since each command here changes a text
    // evenly.
    const auto first = [](const SolidGraphic &g) { return g.textContents().characterAttributesAt(0); };
    // Each case starts from the same state because the loop undoes the one before. Larger
    // therefore expects 24 + 1 = 25, and smaller expects 24 - 1 = 23, not 24. Upper and start case
    // are checked on the characters themselves, while small caps is checked as an attribute.
    const Case cases[] = {
        {"bold", TextCommands::bold, [&](const SolidGraphic &g) { return first(g).isBold(); }},
        {"italic", TextCommands::italicize, [&](const SolidGraphic &g) { return first(g).italic; }},
        {"outline", TextCommands::outline, [&](const SolidGraphic &g) { return first(g).outline; }},
        {"strike", TextCommands::strikeThrough, [&](const SolidGraphic &g) { return first(g).strikethrough; }},
        {"underline", [](Graphic &g) { TextCommands::setUnderline(g, true); }, [&](const SolidGraphic &g) { return first(g).underline; }},
        {"larger", TextCommands::increaseFontSize, [&](const SolidGraphic &g) { return first(g).fontSize == 25; }},
        {"smaller", TextCommands::decreaseFontSize, [&](const SolidGraphic &g) { return first(g).fontSize == 23; }},
        {"colour", [](Graphic &g) { TextCommands::changeTextColor(g, Qt::red); },
         [&](const SolidGraphic &g) { return first(g).foregroundColor == QColor(Qt::red); }},
        {"upper", [](Graphic &g) { TextCommands::setCapsType(g, VTCapsType::Uppercase); },
         [](const SolidGraphic &g) { return g.textContents().text() == g.textContents().text().toUpper(); }},
        {"start case", [](Graphic &g) { TextCommands::setCapsType(g, VTCapsType::StartCase); },
         [](const SolidGraphic &g) { return g.textContents().text().at(0).isUpper(); }},
        {"small caps", [](Graphic &g) { TextCommands::setCapsType(g, VTCapsType::SmallCaps); },
         [&](const SolidGraphic &g) { return first(g).forcedCase == ForcedCase::SmallCaps; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const AttributedString beforeA = a->textContents(), beforeB = b->textContents();
        fixture.step([&] { c.command(*group); });
        EXPECT_TRUE(c.done(*a));
        EXPECT_TRUE(c.done(*b));
        // A single undo must restore both texts, so the command may not leave one undo step for
        // each member.
        ASSERT_TRUE(fixture.undo.undo());
        EXPECT_EQ(a->textContents(), beforeA);
        EXPECT_EQ(b->textContents(), beforeB);
    }

    // Toggles follow the first text: on where it is off, then off again.
    fixture.step([&] { TextCommands::outline(*group); });
    fixture.step([&] { TextCommands::outline(*group); });
    // The loop left outline off, so two calls switch it on and off again. A command that only ever
    // switched outline on would fail here.
    EXPECT_FALSE(a->textContents().characterAttributesAt(0).outline);
}

TEST_F(TextCommandsTest, WhileEditingTheSelectionChanges)
{
    auto shape = shapeWithText(QStringLiteral("one two"));
    // Starting and ending an edit takes a host to report to. Nothing here depends on what it is
    // told, so it ignores the call.
    struct Host : VTTextEditingHost
    {
        void setEditingGraphic(SolidGraphic *, VSStyledTextView *) override {}
    } host;
    ASSERT_TRUE(shape->textArea()->startEditingWithEvent(nullptr, &host));
    VSStyledTextView *editor = shape->textArea()->personalEditor();
    // The range is a start and a length: characters 4 to 6, the word "two". Index 0 below is
    // outside it and index 5 is inside.
    editor->setSelectedRange({4, 3});
    TextCommands::bold(*shape);
    // The shape's text already shows the change while the editor is still open, so the attributes
    // can be read before editing ends.
    EXPECT_FALSE(shape->textContents().characterAttributesAt(0).isBold());
    EXPECT_TRUE(shape->textContents().characterAttributesAt(5).isBold());
    // Ending the edit must keep what the editor changed; the check after it would fail if the old
    // text came back.
    fixture.step([&] { shape->textArea()->endEditingInView(&host); });
    EXPECT_TRUE(shape->textContents().characterAttributesAt(5).isBold());
}

TEST_F(TextCommandsTest, OutlinedTextIsKeptInRTFAndDrawnHollow)
{
    auto plain = shapeWithText(QStringLiteral("WWW"), 40);
    auto outlined = shapeWithText(QStringLiteral("WWW"), 40);
    fixture.step([&] { TextCommands::outline(*outlined); });

    AttributedString read;
    Error error;
    const QByteArray rtf = RTFWriter::write(outlined->textContents());
    // Looks for the control word in the bytes first, so that a writer and a reader that both lose
    // the outline cannot pass by agreeing with each other.
    EXPECT_TRUE(rtf.contains("\\outl"));
    ASSERT_TRUE(RTFReader::read(rtf, &read, &error));
    EXPECT_EQ(read, outlined->textContents());

    // Counts the pixels that are more than half opaque. It looks at alpha, not colour, so the
    // rendering needs a transparent background; faint edge pixels are left out.
    const auto inked = [](const QImage &image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAlpha(image.pixel(x, y)) > 128;
        return count;
    };
    const int solid = inked(render({plain}, QSize(200, 60)));
    const QImage image = render({outlined}, QSize(200, 60));
    const int hollow = inked(image);
    EXPECT_GT(hollow, 0);
    // The same letters at the same size must cover less than three quarters of the solid ink when
    // only their contours are drawn. The check above for more than zero rules out text that is not
    // drawn at all.
    EXPECT_LT(hollow, solid * 3 / 4);
}

} // namespace
