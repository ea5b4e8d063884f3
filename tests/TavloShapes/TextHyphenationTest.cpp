// Hyphenation: where the system's dictionaries break words, and text laid out and drawn with a
// hyphen at those breaks when its graphic allows hyphenation, its stored characters unchanged.
#include "support/ShapeTestSupport.h"
#include "support/TextTestSupport.h"

#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Text/AttributedTextLayout.h>
#include <TavloShapes/Text/TextHyphenator.h>
#include <TavloShapes/TextStyles/VSLayoutManager.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>

#include <QtCore/QLocale>

#include <gtest/gtest.h>

namespace {

const QString sentence = QStringLiteral("The hyphenation");
constexpr int wordStart = 4;

class TextHyphenationTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ensureGuiApplication();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Drawing never waits for a dictionary: these tests lay text out with it loaded.
        TextHyphenator::forLocale(QStringLiteral("en_US"));
    }
    static void TearDownTestSuite() { QLocale::setDefault(QLocale::system()); }

    static AttributedString text(const QString &characters) { return AttributedString(characters, defaultTextAttributes()); }
    /// A width that holds "hyphenation" but not the sentence: without hyphens the word starts
    /// the second line.
    static qreal narrowWidth() { return AttributedTextLayout(text(QStringLiteral("hyphenation")), 0).size().width() + 2; }
    /// A shape on the fixture's canvas holding the sentence in the narrow width.
    std::shared_ptr<ShapedGraphic> narrowShape(bool allowsHyphenation)
    {
        auto graphic = std::make_shared<ShapedGraphic>(QRectF(10, 10, 200, 80));
        fixture.step([&] {
            fixture.canvas->addGraphic(graphic);
            graphic->setTextContents(text(sentence));
            graphic->textArea()->setAllowsHyphenation(allowsHyphenation);
            const qreal padding = graphic->bounds().width() - graphic->textContainerRect().width();
            graphic->setBounds(QRectF(10, 10, narrowWidth() + padding, 80));
        });
        return graphic;
    }
    /// The stored index of the first character of the layout's second line.
    static int secondLineStart(const AttributedTextLayout &layout)
    {
        const QRectF second = layout.lineRects().value(1);
        return layout.characterIndexAt(QPointF(second.left() + 0.1, second.center().y()));
    }

    CanvasFixture fixture;
};

TEST_F(TextHyphenationTest, DictionariesGiveBreaksInsideWordsByLanguage)
{
    const auto english = TextHyphenator::forLocale(QStringLiteral("en_US"));
    ASSERT_TRUE(english) << "the hyphen-en-us dictionary is not installed";
    EXPECT_EQ(TextHyphenator::forLocale(QStringLiteral("en_US")), english) << "loaded once";
    EXPECT_TRUE(TextHyphenator::forLocale(QStringLiteral("en_NZ"))) << "falls back to the language's dictionary";
    EXPECT_EQ(TextHyphenator::forCurrentLocale(), english);
    EXPECT_FALSE(TextHyphenator::forLocale(QStringLiteral("xx_YY")));
    EXPECT_FALSE(TextHyphenator::forLocale(QStringLiteral("C")));

    const struct
    {
        QString text;
        QList<int> points;
    } cases[] = {
        {QStringLiteral("hyphenation"), {2, 6}},
        {QStringLiteral("HYPHENATION"), {2, 6}},
        {QStringLiteral("The hyphenation, hyphenation."), {6, 10, 19, 23}},
        {QStringLiteral("word 42 \u00e9t\u00e9"), {}},
        {QString(), {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(english->hyphenationPoints(c.text), c.points) << c.text.toStdString();

    // A dictionary in Latin-1 breaks words with letters beyond ASCII.
    const auto german = TextHyphenator::forLocale(QStringLiteral("de_DE"));
    ASSERT_TRUE(german) << "the hyphen-de dictionary is not installed";
    EXPECT_EQ(german->hyphenationPoints(QStringLiteral("Gr\u00f6\u00dfen\u00e4nderung")), QList<int>({3, 6, 8, 10}));
}

TEST_F(TextHyphenationTest, AllowedHyphenationBreaksTheWordWithAHyphenAndKeepsStoredPositions)
{
    const AttributedString stored = text(sentence);
    const AttributedTextLayout whole(stored, narrowWidth());
    ASSERT_EQ(whole.lineCount(), 2);
    EXPECT_EQ(secondLineStart(whole), wordStart) << "without hyphenation the word is not broken";

    const AttributedTextLayout hyphenated(stored, narrowWidth(), true);
    ASSERT_EQ(hyphenated.lineCount(), 2);
    const int breakAt = secondLineStart(hyphenated);
    EXPECT_TRUE(breakAt == 6 || breakAt == 10) << breakAt;
    // The first line is wider than its characters: a hyphen is drawn after them.
    const QRectF first = hyphenated.lineRects().at(0);
    EXPECT_GT(first.right(), hyphenated.cursorRect(breakAt).x() + 1);
    // Positions stay those of the stored text: the caret after the last character, the
    // selection of the word on both lines.
    EXPECT_GT(hyphenated.cursorRect(int(sentence.size())).y(), first.bottom() - 1);
    EXPECT_EQ(hyphenated.rangeRects(wordStart, int(sentence.size()) - wordStart).size(), 2);
    const QRectF afterBreak = hyphenated.cursorRect(breakAt + 1);
    EXPECT_EQ(hyphenated.characterIndexAt(afterBreak.center()), breakAt + 1);

    // Unwrapped text never breaks, and a language without a dictionary is not hyphenated.
    EXPECT_EQ(AttributedTextLayout(stored, 0, true).lineCount(), 1);
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    EXPECT_EQ(secondLineStart(AttributedTextLayout(stored, narrowWidth(), true)), wordStart);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST_F(TextHyphenationTest, AGraphicAllowingHyphenationDrawsItsTextHyphenatedAndStoresItUnchanged)
{
    const std::shared_ptr<ShapedGraphic> graphic = narrowShape(false);
    const QImage whole = render({graphic}, QSize(220, 100));

    fixture.step([&] { graphic->textArea()->setAllowsHyphenation(true); });
    const QImage hyphenated = render({graphic}, QSize(220, 100));
    EXPECT_NE(hyphenated, whole);
    EXPECT_EQ(graphic->textArea()->contents().text(), sentence);
    EXPECT_FALSE(graphic->textArea()->contents().text().contains(QChar(QChar::SoftHyphen)));
    // Hit tests find the stored characters the hyphenated lines draw.
    // (Both layouts take two lines, so the editor's place is the drawn text's.)
    const std::unique_ptr<VSLayoutManager> drawn = graphic->textArea()->layoutManagerIntendedForTokensResolved(true);
    const int breakAt = secondLineStart(drawn->layout());
    EXPECT_GT(breakAt, wordStart);
    const QRectF second = drawn->layout().lineRects().at(1);
    const QPointF onSecondLine = graphic->textArea()->editorTransform().map(QPointF(second.left() + 0.1, second.center().y()));
    EXPECT_EQ(graphic->textArea()->characterIndexAtPoint(onSecondLine), breakAt);

    ASSERT_TRUE(fixture.undo.undo());
    EXPECT_FALSE(graphic->textArea()->allowsHyphenation());
    EXPECT_EQ(render({graphic}, QSize(220, 100)), whole);
}

TEST_F(TextHyphenationTest, TheEditorShowsTheTextAsTheGraphicDrawsIt)
{
    const std::shared_ptr<ShapedGraphic> graphic = narrowShape(true);
    const int drawnBreak = secondLineStart(graphic->textArea()->layoutManagerIntendedForTokensResolved(true)->layout());
    ASSERT_GT(drawnBreak, wordStart);

    // A click on the second line's first letter puts the caret before it.
    const QRectF second = graphic->textArea()->layoutManagerIntendedForTokensResolved(true)->layout().lineRects().at(1);
    const QPointF click = graphic->textArea()->editorTransform().map(QPointF(second.left() + 0.1, second.center().y()));
    ASSERT_TRUE(graphic->textArea()->startEditingWithEvent(&click, nullptr));
    VSStyledTextView *editor = graphic->textArea()->personalEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(secondLineStart(editor->layoutManager().layout()), drawnBreak);
    EXPECT_EQ(editor->selectedRanges().value(0).location, drawnBreak);
    // Switched off while typing, the editor lays the word out whole.
    fixture.step([&] { graphic->textArea()->setAllowsHyphenation(false); });
    EXPECT_EQ(secondLineStart(editor->layoutManager().layout()), wordStart);
    graphic->textArea()->endEditingInView(nullptr);
    EXPECT_EQ(graphic->textArea()->contents().text(), sentence);
}

} // namespace
