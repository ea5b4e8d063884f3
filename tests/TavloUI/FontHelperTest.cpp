// The font helper: the font pasteboard, the commands and their undo names, and the answers
// of menu validation, with texts at rest and texts being edited.

#include "support/ViewTestSupport.h"

#include <TavloUI/Styles/FontHelper.h>
#include <TavloUI/Styles/GraphicTextCommands.h>

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>

#include <Vanta/UndoManager.h>

#include <QtGui/QAction>

#include <gtest/gtest.h>

namespace {

// A text view editing a text area: registers itself while it lives.
class FakeEditor : public VTTextEditorInterface
{
public:
    FakeEditor(const SolidGraphic &graphic, QList<VTTextRange> ranges, CharacterAttributes typing)
        : m_area(graphic.textArea())
        , m_ranges(std::move(ranges))
        , m_typing(std::move(typing))
    {
        VTEditableText::setPersonalEditor(m_area, this);
    }
    ~FakeEditor() override { VTEditableText::setPersonalEditor(m_area, nullptr); }
    QList<VTTextRange> selectedRanges() const override { return m_ranges; }
    CharacterAttributes typingAttributes() const override { return m_typing; }

private:
    const TextArea *m_area;
    QList<VTTextRange> m_ranges;
    CharacterAttributes m_typing;
};

CharacterAttributes font(const char *family, double size, bool bold = false)
{
    CharacterAttributes attributes;
    attributes.fontFamily = QString::fromLatin1(family);
    attributes.fontSize = size;
    attributes.setBold(bold);
    return attributes;
}

struct FontHelperTest : ::testing::Test
{
    void SetUp() override { FontHelper::setFontPasteboardContents(std::nullopt); }
    void TearDown() override { FontHelper::setFontPasteboardContents(std::nullopt); }

    std::shared_ptr<ShapedGraphic> add(const QString &text = {}, const CharacterAttributes &attributes = font("Liberation Sans", 12))
    {
        auto graphic = ShapedGraphic::make(QRectF(0, 0, 40, 40));
        if (!text.isEmpty())
            graphic->setTextContents(AttributedString(text, TextAttributes{attributes, {}}));
        doc.withoutUndo([&] { doc.canvas->addGraphic(graphic, doc.canvas->layerAtIndex(0)); });
        return graphic;
    }
    CharacterAttributes first(const std::shared_ptr<ShapedGraphic> &g) const { return g->textContents().characterAttributesAt(0); }
    UndoManager &undo() { return *doc.document.undoManager(); }

    DocumentFixture doc;
    FontHelper &helper = FontHelper::sharedFontHelper();
};

TEST_F(FontHelperTest, CopyFontTakesTheFirstTextThatHasCharacters)
{
    CharacterAttributes serif = font("DejaVu Serif", 20, true);
    serif.foregroundColor = Qt::red;
    auto blank = add();
    auto text = add(QStringLiteral("Hello"), serif);
    helper.copyFontFromGraphics({blank, text});
    const auto copied = FontHelper::fontPasteboardContents();
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->text(), QStringLiteral("T"));
    const CharacterAttributes attributes = copied->characterAttributesAt(0);
    EXPECT_EQ(attributes.fontFamily, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(attributes.fontSize, 20);
    EXPECT_TRUE(attributes.isBold());
    // Only the font travels.
    EXPECT_EQ(attributes.foregroundColor, CharacterAttributes().foregroundColor);
}

TEST_F(FontHelperTest, CopyFontWithoutTextLeavesThePasteboardAlone)
{
    const AttributedString before(QStringLiteral("T"), TextAttributes{font("Old Font", 9), {}});
    FontHelper::setFontPasteboardContents(before);
    auto line = LineGraphic::make({{0, 0}, {10, 10}});
    helper.copyFontFromGraphics({add(), line});
    EXPECT_EQ(FontHelper::fontPasteboardContents(), before);
}

TEST_F(FontHelperTest, PasteFontReachesEveryTextAndKeepsTheirColours)
{
    CharacterAttributes blue = font("Liberation Sans", 12);
    blue.foregroundColor = Qt::blue;
    auto a = add(QStringLiteral("a"), blue);
    auto member = ShapedGraphic::make(QRectF(50, 0, 20, 20));
    member->setTextContents(AttributedString(QStringLiteral("b")));
    auto group = std::make_shared<Group>(GraphicList{member});
    doc.withoutUndo([&] { doc.canvas->addGraphic(group, doc.canvas->layerAtIndex(0)); });

    FontHelper::setFontPasteboardContents(AttributedString(QStringLiteral("T"), TextAttributes{font("DejaVu Sans Mono", 30), {}}));
    helper.pasteFontToGraphics({a, group});
    EXPECT_EQ(first(a).fontFamily, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(first(a).fontSize, 30);
    EXPECT_EQ(first(a).foregroundColor, QColor(Qt::blue));
    EXPECT_EQ(first(member).fontFamily, QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Paste Font"));
}

TEST_F(FontHelperTest, PastingNothingOrAnEmptyTextChangesNothing)
{
    auto a = add(QStringLiteral("a"));
    const AttributedString before = a->textContents();
    helper.pasteFontToGraphics({a}); // an empty pasteboard
    FontHelper::setFontPasteboardContents(AttributedString());
    helper.pasteFontToGraphics({a});
    EXPECT_EQ(a->textContents(), before);
    EXPECT_FALSE(undo().canUndo());
    EXPECT_EQ(undo().undoActionName(), QString());
}

TEST_F(FontHelperTest, UnderlineSetsTheOppositeOfTheMenuState)
{
    CharacterAttributes underlined = font("Liberation Sans", 12);
    underlined.underline = true;
    auto a = add(QStringLiteral("a"), underlined);
    auto b = add(QStringLiteral("b"));
    QAction item;
    item.setCheckable(true);
    item.setChecked(true);
    helper.underline(&item, {a, b});
    EXPECT_FALSE(first(a).underline);
    EXPECT_FALSE(first(b).underline);
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Set Underline"));

    item.setChecked(false);
    helper.underline(&item, {a, b});
    EXPECT_TRUE(first(a).underline);
    EXPECT_TRUE(first(b).underline);
}

TEST_F(FontHelperTest, CommandsChangeTheTextAndNameTheirUndo)
{
    struct Case
    {
        const char *undoName;
        std::function<void(FontHelper &, const GraphicList &)> run;
        std::function<bool(const CharacterAttributes &)> changed;
    };
    const Case cases[] = {
        {"Set Bold", [](FontHelper &h, const GraphicList &g) { h.bold(nullptr, g); },
         [](const CharacterAttributes &a) { return a.isBold(); }},
        {"Set Italicize", [](FontHelper &h, const GraphicList &g) { h.italicize(nullptr, g); },
         [](const CharacterAttributes &a) { return a.italic; }},
        {"Set StrikeThrough", [](FontHelper &h, const GraphicList &g) { h.strikeThrough(nullptr, g); },
         [](const CharacterAttributes &a) { return a.strikethrough; }},
        {"Increase Font Size", [](FontHelper &h, const GraphicList &g) { h.increaseFontSize(nullptr, g); },
         [](const CharacterAttributes &a) { return a.fontSize == 13; }},
        {"Decrease Font Size", [](FontHelper &h, const GraphicList &g) { h.decreaseFontSize(nullptr, g); },
         [](const CharacterAttributes &a) { return a.fontSize == 11; }},
        {"Set Text Color", [](FontHelper &h, const GraphicList &g) { h.changeColor(Qt::green, g); },
         [](const CharacterAttributes &a) { return a.foregroundColor == QColor(Qt::green); }},
        {"Turn Off Kerning", [](FontHelper &h, const GraphicList &g) { h.turnOffKerning(nullptr, g); },
         [](const CharacterAttributes &a) { return a.kerning == 0.0; }},
        {"Tighten Kerning", [](FontHelper &h, const GraphicList &g) { h.tightenKerning(nullptr, g); },
         [](const CharacterAttributes &a) { return a.kerning == -1.0; }},
        {"Loosen Kerning", [](FontHelper &h, const GraphicList &g) { h.loosenKerning(nullptr, g); },
         [](const CharacterAttributes &a) { return a.kerning == 1.0; }},
        {"Set Font", [](FontHelper &h, const GraphicList &g) {
             h.changeFont([](const QFont &f) { QFont larger(f); larger.setPointSizeF(30); return larger; }, g);
         },
         [](const CharacterAttributes &a) { return a.fontSize == 30 && a.fontFamily == QStringLiteral("Liberation Sans"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.undoName);
        auto a = add(QStringLiteral("Text"));
        auto b = add(QStringLiteral("More"));
        c.run(helper, {a, b});
        EXPECT_TRUE(c.changed(first(a)));
        EXPECT_TRUE(c.changed(first(b)));
        EXPECT_EQ(undo().undoActionName(), QString::fromLatin1(c.undoName));
        ASSERT_TRUE(undo().undo());
        EXPECT_FALSE(c.changed(first(b)));
        // No graphics: nothing to do, nothing named.
        undo().removeAllActions();
        c.run(helper, {});
        EXPECT_EQ(undo().undoActionName(), QString());
    }
}

TEST_F(FontHelperTest, UseStandardKerningRemovesAnAdjustment)
{
    CharacterAttributes kerned = font("Liberation Sans", 12);
    kerned.kerning = 2.5;
    auto a = add(QStringLiteral("a"), kerned);
    helper.useStandardKerning(nullptr, {a});
    EXPECT_FALSE(first(a).kerning.has_value());
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Use Standard Kerning"));
}

TEST_F(FontHelperTest, QueriesCountAMixedSelectionAsHavingTheAttribute)
{
    CharacterAttributes underlined = font("Liberation Sans", 12, true);
    underlined.underline = true;
    auto plain = add(QStringLiteral("plain"));
    auto blank = add();
    auto marked = add(QStringLiteral("marked"), underlined);
    EXPECT_TRUE(helper.isTextUnderlinedForGraphics({plain, blank, marked}));
    EXPECT_TRUE(helper.isTextBoldedForGraphics({plain, marked}));
    EXPECT_FALSE(helper.isTextUnderlinedForGraphics({plain, blank}));
    EXPECT_FALSE(helper.isTextStrikeThroughForGraphics({plain, marked}));
    EXPECT_FALSE(helper.isTextItalicsForGraphics({plain, marked}));
    EXPECT_FALSE(helper.isTextOutlinedForGraphics({marked}));
    // Outline toggles the attribute, names the undo entry, and the query follows it.
    helper.outline(nullptr, {marked});
    EXPECT_TRUE(first(marked).outline);
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Set Outline"));
    EXPECT_TRUE(helper.isTextOutlinedForGraphics({plain, marked}));
    EXPECT_FALSE(helper.isTextOutlinedForGraphics({plain}));
}

TEST_F(FontHelperTest, ATextBeingEditedAnswersFromItsSelection)
{
    AttributedString text(QStringLiteral("plain bold"), TextAttributes{font("Liberation Sans", 12), {}});
    text.setCharacterAttributes(6, 4, font("Liberation Sans", 12, true));
    auto shape = add();
    shape->setTextContents(text);

    {
        // A caret: the typing attributes decide, whatever the text holds.
        FakeEditor caret(*shape, {VTTextRange{2, 0}}, font("Liberation Sans", 12, true));
        EXPECT_TRUE(helper.isTextBoldedForGraphics({shape}));
    }
    {
        // A selection: the fonts over it decide.
        FakeEditor selection(*shape, {VTTextRange{4, 3}}, font("Liberation Sans", 12));
        EXPECT_TRUE(helper.isTextBoldedForGraphics({shape}));
        FakeEditor plainOnly(*shape, {VTTextRange{0, 5}}, font("Liberation Sans", 12, true));
        EXPECT_FALSE(helper.isTextBoldedForGraphics({shape}));
    }
    {
        // An editor without selection is skipped, even for a text with characters.
        FakeEditor none(*shape, {}, font("Liberation Sans", 12, true));
        EXPECT_FALSE(helper.isTextBoldedForGraphics({shape}));
    }
    // At rest the first character decides.
    EXPECT_FALSE(helper.isTextBoldedForGraphics({shape}));
}

TEST_F(FontHelperTest, EditedEmptyTextsCountAsEditableAndAnswerFromTypingAttributes)
{
    auto shape = add();
    CharacterAttributes typing = font("Liberation Sans", 12);
    typing.underline = true;
    FakeEditor caret(*shape, {VTTextRange{0, 0}}, typing);
    EXPECT_EQ(helper.textArrayForGraphics({shape}).size(), 1u);
    EXPECT_TRUE(helper.isTextUnderlinedForGraphics({shape}));
}

TEST_F(FontHelperTest, CaseDetection)
{
    struct Case
    {
        const char *name;
        QStringList texts;
        int expected;
    };
    const Case cases[] = {
        {"capitals only", {QStringLiteral("ABC DEF")}, 1},
        {"small letters only", {QStringLiteral("abc def")}, 0},
        {"start case", {QStringLiteral("Hello World")}, 4},
        {"second word small", {QStringLiteral("Hello world")}, 5},
        {"no letters", {QStringLiteral("12 34")}, 4},
        {"the first deciding text wins", {QStringLiteral("Hello world"), QStringLiteral("abc"), QStringLiteral("ABC")}, 0},
        {"no texts", {}, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        GraphicList graphics;
        for (const QString &text : c.texts)
            graphics.push_back(add(text));
        EXPECT_EQ(helper.capsTypeForGraphics(graphics), c.expected);
    }
}

TEST_F(FontHelperTest, SetCapsTypeNamesOnlyKnownValues)
{
    auto a = add(QStringLiteral("hello world"));
    helper.setCapsType(1, {a});
    EXPECT_EQ(a->textContents().text(), QStringLiteral("HELLO WORLD"));
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Make Upper Case"));
    helper.setCapsType(4, {a});
    EXPECT_EQ(a->textContents().text(), QStringLiteral("Hello World"));
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Set Start Case"));

    undo().removeAllActions();
    helper.setCapsType(7, {a});
    EXPECT_EQ(undo().undoActionName(), QString());
    EXPECT_EQ(a->textContents().text(), QStringLiteral("Hello World"));
}

TEST_F(FontHelperTest, CommonCapitalizationValue)
{
    auto a = add(QStringLiteral("a"));
    auto b = add(QStringLiteral("b"));
    auto blank = add();
    EXPECT_EQ(helper.textCapitalizationAttributeValueForGraphics({a, b}), std::nullopt);
    EXPECT_EQ(helper.textCapitalizationAttributeValueForGraphics({blank}), std::nullopt);

    helper.setTextCapitalizationAttributeValue(VTTextCapitalization::Uppercase, {a, b, blank});
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Make Upper Case"));
    EXPECT_EQ(helper.textCapitalizationAttributeValueForGraphics({a, blank, b}), VTTextCapitalization::Uppercase);
    EXPECT_EQ(first(a).forcedCase, ForcedCase::Uppercase);

    helper.setTextCapitalizationAttributeValue(VTTextCapitalization::TitleCase, {b});
    EXPECT_EQ(helper.textCapitalizationAttributeValueForGraphics({a, b}), std::nullopt);

    undo().removeAllActions();
    helper.setTextCapitalizationAttributeValue(-1, {a});
    EXPECT_EQ(undo().undoActionName(), QString());
    EXPECT_EQ(first(a).forcedCase, ForcedCase::Uppercase);
    helper.setTextCapitalizationAttributeValue(VTTextCapitalization::None, {a});
    EXPECT_EQ(undo().undoActionName(), QStringLiteral("Remove Text Capitalization"));
    EXPECT_EQ(helper.textCapitalizationAttributeValueForGraphics({a}), std::nullopt);
}

} // namespace
