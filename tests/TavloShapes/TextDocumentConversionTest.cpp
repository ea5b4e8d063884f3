#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/AttributedTextLayout.h>
#include <TavloShapes/Text/FontSubstitution.h>
#include <TavloShapes/Text/TextDocumentConversion.h>

#include "TavloShapes/support/TextTestSupport.h"

#include <QtGui/QFontDatabase>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>

#include <gtest/gtest.h>

namespace {

class TextDocumentConversion : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ensureGuiApplication(); }
};

AttributedString richSample()
{
    AttributedString text(QStringLiteral("Title\n"), defaultTextAttributes());
    TextAttributes body;
    body.character.fontFamily = QStringLiteral("Times");
    body.character.fontSize = 11;
    body.paragraph.alignment = TextAlignment::Justified;
    body.paragraph.headIndent = 20;
    body.paragraph.firstLineHeadIndent = 30;
    body.paragraph.lineSpacing = 1.25;
    body.paragraph.paragraphSpacingBefore = 4;
    body.paragraph.paragraphSpacingAfter = 8;
    body.paragraph.tabStops = {40, 80};
    body.paragraph.appendTabStop(120, TabStopType::Decimal);
    body.paragraph.tailIndent = -12;
    body.paragraph.extraLineSpacing = 3;
    body.paragraph.defaultTabInterval = 24;
    text.append(QStringLiteral("Body with\ttab and \u2028break "), body);
    TextAttributes styled = body;
    styled.character.setBold(true);
    styled.character.italic = styled.character.underline = styled.character.strikethrough = true;
    styled.character.foregroundColor = QColor(10, 100, 200);
    styled.character.backgroundColor = QColor(250, 250, 0);
    styled.character.superscript = 1;
    styled.character.baselineOffset = 2;
    styled.character.kerning = 0.0;
    styled.character.forcedCase = ForcedCase::Lowercase;
    styled.character.link = QStringLiteral("https://example.com/");
    text.append(QStringLiteral("styled \U0001F600 e\u0301\n"), styled);
    TextAttributes right = defaultTextAttributes();
    right.paragraph.alignment = TextAlignment::Right;
    right.character.kerning = 1.5;
    right.character.forcedCase = ForcedCase::Capitalized;
    text.append(QStringLiteral("\nright"), right);
    return text;
}

} // namespace

TEST_F(TextDocumentConversion, DocumentRoundTripKeepsEveryAttribute)
{
    const std::vector<std::pair<const char *, AttributedString>> cases = {
        {"empty", AttributedString()},
        {"only newlines", AttributedString(QStringLiteral("\n\n"), defaultTextAttributes())},
        {"rich", richSample()},
    };
    for (const auto &[name, original] : cases) {
        SCOPED_TRACE(name);
        QTextDocument document;
        setTextDocumentContents(&document, original);
        EXPECT_EQ(document.toPlainText(), original.plainText());
        EXPECT_EQ(attributedStringFromTextDocument(document), original);
    }
}

TEST_F(TextDocumentConversion, FormatsUseTheSubstituteButKeepTheStoredName)
{
    const QTextCharFormat format = textCharFormat(defaultTextAttributes().character);
    const QString drawn = format.fontFamilies().toStringList().value(0);
    EXPECT_TRUE(QFontDatabase::hasFamily(drawn)) << drawn.toStdString();
    EXPECT_EQ(format.fontPointSize(), 16.0);
    EXPECT_EQ(characterAttributes(format).fontFamily, QStringLiteral("Helvetica Neue"));
    EXPECT_EQ(characterAttributes(format).fontName, QStringLiteral("HelveticaNeue"));

    // Formats made by the editor (no stored names) read their family and Qt's values.
    QTextCharFormat edited;
    edited.setFontFamilies({QStringLiteral("DejaVu Serif")});
    edited.setFontPointSize(9);
    edited.setFontWeight(QFont::Bold);
    edited.setFontCapitalization(QFont::SmallCaps);
    edited.setFontKerning(false);
    const CharacterAttributes read = characterAttributes(edited);
    EXPECT_EQ(read.fontFamily, QStringLiteral("DejaVu Serif"));
    EXPECT_TRUE(read.isBold());
    EXPECT_EQ(read.forcedCase, ForcedCase::SmallCaps);
    EXPECT_EQ(read.kerning, 0.0);
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    block.setLineHeight(200, QTextBlockFormat::ProportionalHeight);
    EXPECT_EQ(paragraphAttributes(block).alignment, TextAlignment::Right);
    EXPECT_EQ(paragraphAttributes(block).lineSpacing, 2.0);
}

TEST_F(TextDocumentConversion, SubstitutionMapsForeignFamiliesToInstalledOnes)
{
    const QString sans = substituteFontFamily(QStringLiteral("Helvetica Neue"));
    EXPECT_TRUE(QFontDatabase::hasFamily(sans)) << sans.toStdString();
    for (const char *name : {"HelveticaNeue", "Helvetica", "HelveticaNeue-Bold", "Arial"})
        EXPECT_EQ(substituteFontFamily(QString::fromLatin1(name)), sans) << name;
    EXPECT_TRUE(QFontDatabase::hasFamily(substituteFontFamily(QStringLiteral("Times New Roman"))));
    EXPECT_TRUE(QFontDatabase::hasFamily(substituteFontFamily(QStringLiteral("Menlo"))));
    const QString installed = QFontDatabase::families().value(0);
    EXPECT_EQ(substituteFontFamily(installed), installed);
    EXPECT_EQ(substituteFontFamily(QStringLiteral("No Such Family 123")), QStringLiteral("No Such Family 123"));
}

TEST_F(TextDocumentConversion, LayoutWrapsToTheWidthAndDrawsInsideTheClip)
{
    AttributedString text(QStringLiteral("The quick brown fox jumps over the lazy dog again and again"),
                          defaultTextAttributes());
    const AttributedTextLayout unwrapped(text, 0);
    EXPECT_EQ(unwrapped.lineCount(), 1);
    EXPECT_GT(unwrapped.size().width(), 100);
    const AttributedTextLayout narrow(text, 100);
    EXPECT_EQ(narrow.size().width(), 100);
    EXPECT_GT(narrow.lineCount(), 2);
    EXPECT_NEAR(narrow.size().height() / narrow.lineCount(), unwrapped.size().height(), 0.5);

    // Line spacing and paragraph spacing add height in points.
    AttributedString spaced = text;
    ParagraphAttributes paragraph = defaultTextAttributes().paragraph;
    paragraph.lineSpacing = 2;
    paragraph.paragraphSpacingAfter = 10;
    spaced.setParagraphAttributes(0, spaced.length(), paragraph);
    EXPECT_NEAR(AttributedTextLayout(spaced, 0).size().height(), 2 * unwrapped.size().height() + 10, 0.5);

    // Extra line spacing adds its points below every line; a tail indent narrows the lines.
    paragraph = defaultTextAttributes().paragraph;
    paragraph.extraLineSpacing = 4;
    AttributedString leaded = text;
    leaded.setParagraphAttributes(0, leaded.length(), paragraph);
    EXPECT_NEAR(AttributedTextLayout(leaded, 0).size().height(), unwrapped.size().height() + 4, 0.5);
    paragraph.extraLineSpacing = 0;
    paragraph.tailIndent = -50;
    AttributedString indented = text;
    indented.setParagraphAttributes(0, indented.length(), paragraph);
    EXPECT_GT(AttributedTextLayout(indented, 150).lineCount(), AttributedTextLayout(text, 150).lineCount());
    for (const QRectF &line : AttributedTextLayout(indented, 150).lineRects())
        EXPECT_LE(line.right(), 100.5);

    // A right tab stop ends the text before it at the stop.
    AttributedString tabbed(QStringLiteral("\t12345"), defaultTextAttributes());
    ParagraphAttributes tabs = defaultTextAttributes().paragraph;
    tabs.alignment = TextAlignment::Left;
    tabs.appendTabStop(100, TabStopType::Right);
    tabbed.setParagraphAttributes(0, tabbed.length(), tabs);
    const AttributedTextLayout tabbedLayout(tabbed, 300);
    EXPECT_NEAR(tabbedLayout.cursorRect(tabbed.length()).left(), 100, 1.0);
    tabs.tabStopTypes.clear();
    tabbed.setParagraphAttributes(0, tabbed.length(), tabs);
    EXPECT_NEAR(AttributedTextLayout(tabbed, 300).cursorRect(1).left(), 100, 1.0) << "a left stop starts the text there";
    AttributedString twoTabs(QStringLiteral("\t\tx"), defaultTextAttributes());
    ParagraphAttributes interval = tabs;
    interval.tabStops.clear();
    interval.defaultTabInterval = 30;
    twoTabs.setParagraphAttributes(0, twoTabs.length(), interval);
    EXPECT_NEAR(AttributedTextLayout(twoTabs, 300).cursorRect(2).left(), 60, 1.0) << "stops every 30 points";

    // A final newline adds an empty line; an empty text still has one line.
    EXPECT_EQ(AttributedTextLayout(AttributedString(QStringLiteral("a\n"), defaultTextAttributes()), 0).lineCount(), 2);
    EXPECT_EQ(AttributedTextLayout(AttributedString(), 0).lineCount(), 1);

    QImage image(200, 100, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        narrow.draw(&painter, QPointF(0, 0), QRectF(0, 0, 100, 100));
    }
    bool inkInside = false;
    bool inkOutside = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                (x < 100 ? inkInside : inkOutside) = true;
    EXPECT_TRUE(inkInside);
    EXPECT_FALSE(inkOutside);
}

TEST_F(TextDocumentConversion, TextAlongAPathFollowsItAndStopsAtItsEnd)
{
    AttributedString text(QStringLiteral("WWWWWWWW"), defaultTextAttributes());
    const AttributedTextLayout layout(text, 0);
    const auto inkBounds = [&](const QPainterPath &path) {
        QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            layout.drawAlongPath(&painter, path);
        }
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    ink |= QRect(x, y, 1, 1);
        return ink;
    };
    // Down a vertical line the text runs downwards, its glyphs turned with the line.
    QPainterPath down(QPointF(150, 10));
    down.lineTo(150, 290);
    const QRect vertical = inkBounds(down);
    ASSERT_FALSE(vertical.isEmpty());
    EXPECT_GT(vertical.height(), 3 * vertical.width());
    EXPECT_NEAR(vertical.center().y(), 150, 10) << "centred text sits in the middle of the path";
    EXPECT_GT(vertical.height(), layout.size().width() - 20) << "as long as the line of text";

    // A path shorter than the text shows only what fits.
    QPainterPath shortPath(QPointF(10, 150));
    shortPath.lineTo(40, 150);
    const QRect clipped = inkBounds(shortPath);
    EXPECT_LE(clipped.width(), 30 + 20);
    EXPECT_TRUE(inkBounds(QPainterPath()).isEmpty());
}

TEST_F(TextDocumentConversion, TextAnchoredOnAClosedPathGoesRoundItsEndAndIsHitWhereDrawn)
{
    TextAttributes left = defaultTextAttributes();
    left.paragraph.alignment = TextAlignment::Left;
    const AttributedString text(QStringLiteral("WWWWWWWW"), left);
    const AttributedTextLayout layout(text, 0);
    ASSERT_GT(layout.size().width(), 60);
    // A square drawn from its top left, clockwise on the screen; 800 points round.
    QPainterPath square;
    square.addRect(QRectF(50, 50, 200, 200));
    const qreal anchor = square.length() - 30; // 30 points before the end: up the left edge
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        layout.drawAlongPath(&painter, square, anchor);
    }
    const auto inkIn = [&](const QRect &area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    EXPECT_TRUE(inkIn(QRect(30, 55, 25, 30))) << "the start, on the left edge just below the corner";
    EXPECT_TRUE(inkIn(QRect(60, 30, 30, 25))) << "the rest, past the end, along the top edge";
    EXPECT_FALSE(inkIn(QRect(150, 30, 90, 25))) << "nothing further along the top";

    EXPECT_TRUE(layout.isOnGlyphsAlongPath(QPointF(70, 45), square, anchor));
    EXPECT_FALSE(layout.isOnGlyphsAlongPath(QPointF(70, 60), square, anchor)) << "inside, below the baseline";
    EXPECT_FALSE(layout.isOnGlyphsAlongPath(QPointF(200, 45), square, anchor)) << "beyond the text's end";

    // On an open path the text stops at the path's start instead.
    QPainterPath open(QPointF(50, 150));
    open.lineTo(250, 150);
    EXPECT_TRUE(layout.isOnGlyphsAlongPath(QPointF(55, 145), open, -20.0)) << "pushed back to the start";
}
