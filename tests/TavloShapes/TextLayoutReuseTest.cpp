// A text laid out again after an edit keeps the layouts of the paragraphs the edit left alone:
// it must come out exactly as the same text laid out from nothing, and the layout made before
// the edit must still draw as it did.
#include "TavloShapes/support/TextTestSupport.h"

#include <TavloShapes/Text/AttributedTextLayout.h>
#include <TavloShapes/Text/TextHyphenator.h>

#include <QtCore/QLocale>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

constexpr qreal Width = 150;

CharacterAttributes sized(qreal size)
{
    CharacterAttributes attributes;
    attributes.fontSize = size;
    return attributes;
}

/// Five paragraphs that use what places lines: tab stops, indents, line and paragraph spacing,
/// every alignment, hyphenated words, a bold underlined red run across a paragraph break, and
/// an empty last paragraph.
AttributedString sampleText()
{
    ParagraphAttributes tabbed;
    tabbed.appendTabStop(40);
    tabbed.appendTabStop(120, TabStopType::Right);
    tabbed.paragraphSpacingBefore = 4;
    tabbed.paragraphSpacingAfter = 6;
    tabbed.lineSpacing = 1.2;
    ParagraphAttributes centred;
    centred.alignment = TextAlignment::Centered;
    centred.firstLineHeadIndent = 12;
    centred.headIndent = 4;
    centred.tailIndent = -8;
    ParagraphAttributes justified;
    justified.alignment = TextAlignment::Justified;
    justified.extraLineSpacing = 3;
    justified.paragraphSpacingBefore = 5;
    ParagraphAttributes right;
    right.alignment = TextAlignment::Right;
    right.paragraphSpacingAfter = 2;

    CharacterAttributes marked = sized(11);
    marked.setBold(true);
    marked.foregroundColor = Qt::red;
    marked.underline = TextLineStyle::Single;

    AttributedString text;
    text.append(QStringLiteral("Item\tplace\t42\nSecond\tline\t7 of the tabbed paragraph\n"), sized(10), tabbed);
    text.append(QStringLiteral("The hyphenation of representative internationalisation words, "), sized(12), centred);
    text.append(QStringLiteral("marked here\nand still marked"), marked, centred);
    text.append(QStringLiteral(" in a justified paragraph that runs over several lines of text\n"), sized(10), justified);
    text.append(QStringLiteral("Right aligned closing paragraph\n"), sized(14), right);
    return text;
}

/// The index just before the '\n' that ends the paragraph `paragraph` (0 for the first).
int endOfParagraph(const AttributedString &text, int paragraph)
{
    int at = -1;
    for (int k = 0; k <= paragraph; ++k)
        at = int(text.text().indexOf(QLatin1Char('\n'), at + 1));
    return at;
}

QImage picture(const AttributedTextLayout &layout)
{
    QImage image(QSize(2 * int(Width) + 40, 2 * int(layout.size().height()) + 40), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(2, 2);
    layout.draw(&painter, QPointF(5, 5));
    return image;
}

/// What a layout shows and answers: its size, lines, carets, selection, hits and picture.
struct Snapshot
{
    QSizeF size;
    int lineCount = 0;
    QList<QRectF> lineRects;
    QList<QRectF> carets;
    QList<QRectF> selection;
    QList<int> hits;
    QImage picture;
};

Snapshot snapshot(const AttributedTextLayout &layout, const AttributedString &text)
{
    Snapshot taken {layout.size(), layout.lineCount(), layout.lineRects(), {}, layout.rangeRects(0, text.length()), {}, picture(layout)};
    for (int index = 0; index <= text.length(); ++index)
        taken.carets.append(layout.cursorRect(index));
    for (const QRectF &line : taken.lineRects)
        taken.hits.append(layout.characterIndexAt(QPointF(line.left() + line.width() / 3, line.center().y())));
    return taken;
}

/// The snapshot of `text` laid out when nothing was laid out before it: on a thread of its
/// own, which keeps no paragraphs (and whose fonts draw only there).
Snapshot fresh(const AttributedString &text, qreal width)
{
    Snapshot taken;
    std::thread([&] { taken = snapshot(AttributedTextLayout(text, width, true), text); }).join();
    return taken;
}

void expectSame(const Snapshot &laid, const Snapshot &fresh)
{
    EXPECT_EQ(laid.size, fresh.size);
    EXPECT_EQ(laid.lineCount, fresh.lineCount);
    EXPECT_EQ(laid.lineRects, fresh.lineRects);
    EXPECT_EQ(laid.carets, fresh.carets);
    EXPECT_EQ(laid.selection, fresh.selection);
    EXPECT_EQ(laid.hits, fresh.hits);
    EXPECT_TRUE(laid.picture == fresh.picture) << "the drawn text differs";
}

class TextLayoutReuseTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ensureGuiApplication();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ASSERT_TRUE(TextHyphenator::forLocale(QStringLiteral("en_US"))) << "the hyphen-en-us dictionary is not installed";
    }
    static void TearDownTestSuite() { QLocale::setDefault(QLocale::system()); }
};

TEST_F(TextLayoutReuseTest, TextLaidOutAgainAfterAnEditIsTheTextLaidOutAfresh)
{
    struct Case
    {
        const char *name;
        std::function<void(AttributedString &)> edit;
        qreal width;
    };
    const std::vector<Case> cases = {
        {"letter in the first paragraph", [](AttributedString &t) { t.replace(endOfParagraph(t, 0), 0, QStringLiteral("x")); }, Width},
        {"letter in the middle paragraph", [](AttributedString &t) { t.replace(endOfParagraph(t, 2) - 10, 0, QStringLiteral("y")); }, Width},
        {"letter in the last paragraph", [](AttributedString &t) { t.replace(endOfParagraph(t, 4), 0, QStringLiteral("z")); }, Width},
        {"letter after the last break", [](AttributedString &t) { t.replace(t.length(), 0, QStringLiteral("w")); }, Width},
        {"word in the marked run", [](AttributedString &t) { t.replace(endOfParagraph(t, 2) + 5, 0, QStringLiteral("new ")); }, Width},
        {"paragraph split", [](AttributedString &t) { t.replace(endOfParagraph(t, 3) - 8, 0, QStringLiteral("\n")); }, Width},
        {"paragraphs joined", [](AttributedString &t) { t.replace(endOfParagraph(t, 2), 1, QString()); }, Width},
        {"narrower", [](AttributedString &) {}, Width - 30},
        {"unwrapped", [](AttributedString &) {}, 0},
        {"italic word", [](AttributedString &t) {
             CharacterAttributes italic = sized(10);
             italic.italic = true;
             t.setCharacterAttributes(endOfParagraph(t, 3) - 12, 5, italic);
         }, Width},
        {"paragraph spacing", [](AttributedString &t) {
             ParagraphAttributes spaced = t.attributesAt(endOfParagraph(t, 4)).paragraph;
             spaced.paragraphSpacingBefore = 9;
             spaced.lineSpacing = 1.5;
             t.setParagraphAttributes(endOfParagraph(t, 4) - 3, 1, spaced);
         }, Width},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const AttributedString before = sampleText();
        const AttributedTextLayout first(before, Width, true);
        const QImage firstPicture = picture(first);
        AttributedString after = before;
        c.edit(after);

        const AttributedTextLayout again(after, c.width, true);
        expectSame(snapshot(again, after), fresh(after, c.width));
        // Laying the edited text out left the earlier layout as it was.
        EXPECT_TRUE(picture(first) == firstPicture) << "the layout before the edit changed";
        expectSame(snapshot(first, before), fresh(before, Width));
    }
}

} // namespace
