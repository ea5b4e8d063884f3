/*
 * Checks the path of styled text from the attributed string to the screen. The first tests turn
 * text into a QTextDocument and single formats and back, and look at how missing fonts are
 * replaced. The later ones lay text out and measure lines, tabs and spacing, then draw into white
 * images, straight or along a path, and search the pixels for ink. Small helpers count coloured
 * bands and stretches, so lines and shadows can be checked without stored pictures. Expected sizes
 * are mostly relative to another layout, with some slack, because the installed fonts differ.
 */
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

#include <functional>

namespace {

class TextDocumentConversion : public ::testing::Test
{
protected:
    // QFontDatabase and text layout work only once a GUI application exists.
    static void SetUpTestSuite() { ensureGuiApplication(); }
};

// Builds a text whose runs differ in as many attributes as possible, so that a value lost or
// swapped in conversion makes the round trip unequal. Numbers that could be mixed up differ from
// each other, such as the indents 20 and 30 or the spacings 4 and 8.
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
    // Two stops are set without a type and a third is added with one, so the list of types has to
    // stay matched to the stops.
    body.paragraph.tabStops = {40, 80};
    body.paragraph.appendTabStop(120, TabStopType::Decimal);
    body.paragraph.tailIndent = -12;
    body.paragraph.extraLineSpacing = 3;
    body.paragraph.defaultTabInterval = 24;
    // U+2028 breaks the line without ending the paragraph. It and the tab have to come back as
    // these characters and not split the body into two paragraphs.
    text.append(QStringLiteral("Body with\ttab and \u2028break "), body);
    TextAttributes styled = body;
    styled.character.setBold(true);
    styled.character.italic = true;
    styled.character.underline = styled.character.strikethrough = TextLineStyle::Single;
    styled.character.foregroundColor = QColor(10, 100, 200);
    styled.character.backgroundColor = QColor(250, 250, 0);
    styled.character.superscript = 1;
    styled.character.baselineOffset = 2;
    // Zero is set outright, as it is also the value read from a format with kerning switched off.
    styled.character.kerning = 0.0;
    styled.character.forcedCase = ForcedCase::Lowercase;
    styled.character.link = QStringLiteral("https://example.com/");
    // The emoji takes two UTF-16 units and the accented e is a letter plus a combining mark, so
    // run lengths must be counted in units and not in visible characters.
    text.append(QStringLiteral("styled \U0001F600 e\u0301\n"), styled);
    // Starts again from body, so the bold, colours and link of the styled run must end where this
    // run begins.
    TextAttributes lines = body;
    // One value joins a line style, a pattern and the by-word flag, so all three parts have to
    // survive together.
    lines.character.underline = TextLineStyle::Double | TextLineStyle::PatternDash | TextLineStyle::ByWord;
    lines.character.underlineColor = QColor(0, 128, 0);
    lines.character.strikethrough = TextLineStyle::Thick;
    // The alpha of 200 makes sure that colours keep their transparency.
    lines.character.strikethroughColor = QColor(128, 0, 0, 200);
    lines.character.shadow = TextShadow {QColor(0, 0, 0, 60), QPointF(1.5, 2), 3};
    text.append(QStringLiteral("lined words\n"), lines);
    TextAttributes cell = defaultTextAttributes();
    cell.paragraph.endsCellBeforeRowEnd = true;
    text.append(QStringLiteral("cell\n"), cell);
    TextAttributes right = defaultTextAttributes();
    right.paragraph.alignment = TextAlignment::Right;
    right.character.kerning = 1.5;
    right.character.forcedCase = ForcedCase::Capitalized;
    // The leading newline makes an empty paragraph, and the text ends without a newline, so the
    // conversion may neither drop the one nor add the other.
    text.append(QStringLiteral("\nright"), right);
    return text;
}

} // namespace

TEST_F(TextDocumentConversion, DocumentRoundTripKeepsEveryAttribute)
{
    // A QTextDocument has at least one block even when empty, and two newlines make three blocks.
    // The plain cases check that blocks turn back into the right number of newlines.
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

// The editor turns lines on and off through the font: off is off, and a line turned back on
// keeps its style.
TEST_F(TextDocumentConversion, EditorLineSwitchesKeepTheLineStyle)
{
    CharacterAttributes thick;
    thick.underline = thick.strikethrough = TextLineStyle::Thick | TextLineStyle::PatternDot;
    QTextCharFormat format = textCharFormat(thick);
    // Only Qt's own switch is turned off here. The format still carries the detailed style, which
    // is why reading it must look at the switch first and can find the style again later.
    format.setFontUnderline(false);
    format.setFontStrikeOut(false);
    EXPECT_EQ(characterAttributes(format).underline, TextLineStyle::None);
    EXPECT_EQ(characterAttributes(format).strikethrough, TextLineStyle::None);
    format.setFontUnderline(true);
    format.setFontStrikeOut(true);
    EXPECT_EQ(characterAttributes(format).underline, thick.underline);
    EXPECT_EQ(characterAttributes(format).strikethrough, thick.strikethrough);
    // A format that was never made from stored attributes has no detailed style to return to, so
    // switching the underline on means a single line.
    QTextCharFormat typed;
    typed.setFontUnderline(true);
    EXPECT_EQ(characterAttributes(typed).underline, TextLineStyle::Single);
}

TEST_F(TextDocumentConversion, FormatsUseTheSubstituteButKeepTheStoredName)
{
    const QTextCharFormat format = textCharFormat(defaultTextAttributes().character);
    // The first family is the one Qt draws with, so it has to be installed, whatever name the text
    // itself stores.
    const QString drawn = format.fontFamilies().toStringList().value(0);
    EXPECT_TRUE(QFontDatabase::hasFamily(drawn)) << drawn.toStdString();
    EXPECT_EQ(format.fontPointSize(), 16.0);
    // The stored family and font name come back unchanged, though drawing uses the substitute;
    // otherwise a text opened without the font would lose its name when saved.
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
    // With AlignAbsolute, right means the right side in right-to-left text too, where Qt would
    // otherwise mirror it.
    block.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    // Qt gives proportional height in percent, while the attributes use a factor: 200 becomes 2.0.
    block.setLineHeight(200, QTextBlockFormat::ProportionalHeight);
    EXPECT_EQ(paragraphAttributes(block).alignment, TextAlignment::Right);
    EXPECT_EQ(paragraphAttributes(block).lineSpacing, 2.0);
}

TEST_F(TextDocumentConversion, SubstitutionMapsForeignFamiliesToInstalledOnes)
{
    const QString sans = substituteFontFamily(QStringLiteral("Helvetica Neue"));
    EXPECT_TRUE(QFontDatabase::hasFamily(sans)) << sans.toStdString();
    // A family written without its space, a close relative and the name of a bold face all have to
    // lead to the same installed family.
    for (const char *name : {"HelveticaNeue", "Helvetica", "HelveticaNeue-Bold", "Arial"})
        EXPECT_EQ(substituteFontFamily(QString::fromLatin1(name)), sans) << name;
    EXPECT_TRUE(QFontDatabase::hasFamily(substituteFontFamily(QStringLiteral("Times New Roman"))));
    EXPECT_TRUE(QFontDatabase::hasFamily(substituteFontFamily(QStringLiteral("Menlo"))));
    const QString installed = QFontDatabase::families().value(0);
    // An installed family is returned as it is, so a substitute is used only where one is needed.
    // An unknown name comes back unchanged instead of empty.
    EXPECT_EQ(substituteFontFamily(installed), installed);
    EXPECT_EQ(substituteFontFamily(QStringLiteral("No Such Family 123")), QStringLiteral("No Such Family 123"));
}

TEST_F(TextDocumentConversion, LayoutWrapsToTheWidthAndDrawsInsideTheClip)
{
    AttributedString text(QStringLiteral("The quick brown fox jumps over the lazy dog again and again"),
                          defaultTextAttributes());
    // A width of 0 means no wrapping, so this layout gives the natural width and the height of one
    // line, against which the others are measured.
    const AttributedTextLayout unwrapped(text, 0);
    EXPECT_EQ(unwrapped.lineCount(), 1);
    EXPECT_GT(unwrapped.size().width(), 100);
    const AttributedTextLayout narrow(text, 100);
    // A wrapped layout reports the width it was given, not that of its longest line.
    EXPECT_EQ(narrow.size().width(), 100);
    EXPECT_GT(narrow.lineCount(), 2);
    EXPECT_NEAR(narrow.size().height() / narrow.lineCount(), unwrapped.size().height(), 0.5);

    // Line spacing and paragraph spacing add height in points.
    AttributedString spaced = text;
    ParagraphAttributes paragraph = defaultTextAttributes().paragraph;
    paragraph.lineSpacing = 2;
    paragraph.paragraphSpacingAfter = 10;
    spaced.setParagraphAttributes(0, spaced.length(), paragraph);
    // One line at double spacing is twice the plain height, and the 10 points after the paragraph
    // count even though nothing follows it.
    EXPECT_NEAR(AttributedTextLayout(spaced, 0).size().height(), 2 * unwrapped.size().height() + 10, 0.5);

    // Extra line spacing adds its points below every line; a tail indent narrows the lines.
    paragraph = defaultTextAttributes().paragraph;
    paragraph.extraLineSpacing = 4;
    AttributedString leaded = text;
    leaded.setParagraphAttributes(0, leaded.length(), paragraph);
    // The text has a single line here, so exactly one extra 4 points are added, below the last
    // line as well.
    EXPECT_NEAR(AttributedTextLayout(leaded, 0).size().height(), unwrapped.size().height() + 4, 0.5);
    // The extra spacing is cleared so that only the indent is tested. A negative tail indent
    // counts back from the right edge: 150 - 50 leaves lines that end by 100, with half a point of
    // slack below.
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
    // Tab positions are measured from the left edge, so the centring of the default attributes has
    // to be switched off.
    tabs.alignment = TextAlignment::Left;
    tabs.appendTabStop(100, TabStopType::Right);
    tabbed.setParagraphAttributes(0, tabbed.length(), tabs);
    const AttributedTextLayout tabbedLayout(tabbed, 300);
    // The cursor after the last digit stands at the stop: the text is moved left until its end,
    // not its start, is at 100.
    EXPECT_NEAR(tabbedLayout.cursorRect(tabbed.length()).left(), 100, 1.0);
    // Without a type the stop at 100 acts as a left stop, so now the cursor just after the tab
    // stands there.
    tabs.tabStopTypes.clear();
    tabbed.setParagraphAttributes(0, tabbed.length(), tabs);
    EXPECT_NEAR(AttributedTextLayout(tabbed, 300).cursorRect(1).left(), 100, 1.0) << "a left stop starts the text there";
    AttributedString twoTabs(QStringLiteral("\t\tx"), defaultTextAttributes());
    ParagraphAttributes interval = tabs;
    // With no stops of its own the paragraph uses the interval: the first tab goes to 30, the
    // second to 60.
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
        // The layout and the clip are both 100 wide on an image of 200, so the right half stays
        // white unless something is drawn too far. The inner scope ends the painter before the
        // pixels are read.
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
    // Draws the text along a path on white and returns the smallest rectangle round every pixel
    // that is not white. Uniting with an empty rectangle gives the other one, so the search needs
    // no special first step, and the result stays empty when nothing is drawn.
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
    // The path runs from 10 to 290, so its middle is at 150, where the centred text is expected.
    down.lineTo(150, 290);
    const QRect vertical = inkBounds(down);
    ASSERT_FALSE(vertical.isEmpty());
    EXPECT_GT(vertical.height(), 3 * vertical.width());
    EXPECT_NEAR(vertical.center().y(), 150, 10) << "centred text sits in the middle of the path";
    // Ink is a little shorter than the laid out width because of the space at the sides of the
    // glyphs, hence the slack of 20.
    EXPECT_GT(vertical.height(), layout.size().width() - 20) << "as long as the line of text";

    // A path shorter than the text shows only what fits.
    QPainterPath shortPath(QPointF(10, 150));
    shortPath.lineTo(40, 150);
    const QRect clipped = inkBounds(shortPath);
    // The path is 30 points long. The other 20 allow for a glyph that reaches past the end of the
    // path.
    EXPECT_LE(clipped.width(), 30 + 20);
    // A path without any length has no place for a glyph, so it must draw nothing and still be
    // accepted.
    EXPECT_TRUE(inkBounds(QPainterPath()).isEmpty());
}

TEST_F(TextDocumentConversion, TextAnchoredOnAClosedPathGoesRoundItsEndAndIsHitWhereDrawn)
{
    TextAttributes left = defaultTextAttributes();
    // With left alignment the text begins at the anchor, so its place on the path can be worked
    // out.
    left.paragraph.alignment = TextAlignment::Left;
    const AttributedString text(QStringLiteral("WWWWWWWW"), left);
    const AttributedTextLayout layout(text, 0);
    // The text uses up 30 points before the corner, so it has to be longer than 60 to show plainly
    // along the top edge and to reach the hit point tested below.
    ASSERT_GT(layout.size().width(), 60);
    // A square drawn from its top left, clockwise on the screen; 800 points round.
    QPainterPath square;
    square.addRect(QRectF(50, 50, 200, 200));
    // The square has a length of 800, so the anchor is 770, which is the point (50, 80). The text
    // climbs to the corner at (50, 50) and turns right there, with its glyphs outside the square.
    const qreal anchor = square.length() - 30; // 30 points before the end: up the left edge
    QImage image(300, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        layout.drawAlongPath(&painter, square, anchor);
    }
    // Tells whether an area has a pixel that is not white. bottom() and right() of a QRect are its
    // last row and column, so the loops include them.
    const auto inkIn = [&](const QRect &area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    EXPECT_TRUE(inkIn(QRect(30, 55, 25, 30))) << "the start, on the left edge just below the corner";
    EXPECT_TRUE(inkIn(QRect(60, 30, 30, 25))) << "the rest, past the end, along the top edge";
    // This area begins 100 points along the top. Ink here would mean a text of more than 130
    // points, counted from the anchor, or a start in the wrong place.
    EXPECT_FALSE(inkIn(QRect(150, 30, 90, 25))) << "nothing further along the top";

    // The point is 5 above the top edge and 30 + 20 = 50 points on from the anchor, so hit testing
    // has to go round the corner just as drawing does.
    EXPECT_TRUE(layout.isOnGlyphsAlongPath(QPointF(70, 45), square, anchor));
    EXPECT_FALSE(layout.isOnGlyphsAlongPath(QPointF(70, 60), square, anchor)) << "inside, below the baseline";
    // This point is 30 + 150 = 180 points on from the anchor, at the right height but past the
    // last glyph.
    EXPECT_FALSE(layout.isOnGlyphsAlongPath(QPointF(200, 45), square, anchor)) << "beyond the text's end";

    // On an open path the text stops at the path's start instead.
    QPainterPath open(QPointF(50, 150));
    open.lineTo(250, 150);
    EXPECT_TRUE(layout.isOnGlyphsAlongPath(QPointF(55, 145), open, -20.0)) << "pushed back to the start";
}

namespace {

/// `characters` in 40 points with the lines and shadow of `edit`, drawn at one pixel a point.
QImage drawnText(const QString &characters, const std::function<void(CharacterAttributes &)> &edit)
{
    TextAttributes attributes = defaultTextAttributes();
    // The defaults are set first and edit runs last, so a test can change any character attribute,
    // even the size. Width 0 keeps the text on one line.
    attributes.paragraph.alignment = TextAlignment::Left;
    attributes.character.fontSize = 40;
    edit(attributes.character);
    const AttributedTextLayout layout(AttributedString(characters, attributes), 0);
    QImage image(400, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The margin of 10 leaves room round the glyphs for lines and shadows, which would otherwise
    // be cut at the image's edge.
    layout.draw(&painter, QPointF(10, 10));
    return image;
}

// Accepts a pixel when each channel is less than 60 away from the colour, which lets slightly
// blended edges through. Half red on white, about (255, 128, 128), is already refused, since 128
// is too far from 0.
bool isColour(QRgb pixel, QRgb colour)
{
    return std::abs(qRed(pixel) - qRed(colour)) < 60 && std::abs(qGreen(pixel) - qGreen(colour)) < 60
           && std::abs(qBlue(pixel) - qBlue(colour)) < 60;
}

/// The heights of the bands of rows holding a pixel of `colour`, top to bottom.
QList<int> bands(const QImage &image, QRgb colour)
{
    // Walks down the rows and opens a new height when a row with the colour follows one without
    // it. Coloured rows 50, 51, 54 and 55 give {2, 2}; no colour at all gives an empty list.
    QList<int> heights;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        bool found = false;
        // The search of a row stops at the first match, since one pixel is enough to make the row
        // count.
        for (int x = 0; x < image.width() && !found; ++x)
            found = isColour(image.pixel(x, y), colour);
        if (found && !inBand)
            heights.append(0);
        if (found)
            ++heights.last();
        inBand = found;
    }
    return heights;
}

/// How many stretches of columns row `y` has pixels of `colour` in.
int stretches(const QImage &image, int y, QRgb colour)
{
    int count = 0;
    bool inStretch = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool found = isColour(image.pixel(x, y), colour);
        // Adds one only where the colour begins, so a run of any length counts once. This is what
        // tells a solid line from dashes.
        count += found && !inStretch;
        inStretch = found;
    }
    return count;
}

} // namespace

// Lines are drawn in their own colour, once or twice, thin or thick, solid or broken, and
// under the words only when they say so; a shadow is drawn in its colour at its offset.
TEST_F(TextDocumentConversion, LinesAndShadowsAreDrawnAsTheirStylesSay)
{
    using namespace TextLineStyle;
    const QRgb red = qRgb(255, 0, 0);
    // The line is red and the glyphs are black, so red pixels can only come from the line. The
    // four spaces between the words show whether the line runs on under them.
    const auto underlined = [&](int style) {
        return drawnText(QStringLiteral("HH    HH"), [&](CharacterAttributes &a) {
            a.underline = style;
            a.underlineColor = QColor(red);
        });
    };
    const QList<int> single = bands(underlined(Single), red);
    // ASSERT stops the test here if no line was found, because first() on an empty list below
    // would not be valid.
    ASSERT_EQ(single.size(), 1) << "one red line";
    EXPECT_EQ(bands(underlined(Double), red).size(), 2) << "two red lines";
    const QList<int> thick = bands(underlined(Thick), red);
    ASSERT_EQ(thick.size(), 1);
    EXPECT_GT(thick.first(), single.first());

    // Picks a row that is well inside the line. The top row of a line may be a blended edge with
    // gaps in it, so the next row is taken if it has red too; a line one row high gives its only
    // row. Without any red the result is -1.
    const auto middleRow = [&](const QImage &image) {
        for (int y = 0; y < image.height(); ++y)
            if (stretches(image, y, red) > 0)
                return y + 1 < image.height() && stretches(image, y + 1, red) > 0 ? y + 1 : y;
        return -1;
    };
    const QImage solid = underlined(Single);
    EXPECT_EQ(stretches(solid, middleRow(solid), red), 1) << "solid under the spaces too";
    const QImage byWord = underlined(Single | ByWord);
    EXPECT_EQ(stretches(byWord, middleRow(byWord), red), 2) << "a line under each word";
    const QImage dashed = underlined(Thick | PatternDash);
    // Two words with dashes under them give more pieces than the words themselves, so a count
    // above 4 cannot come from a line broken only at the spaces. The thick style makes the dashes
    // easy to find.
    EXPECT_GT(stretches(dashed, middleRow(dashed), red), 4) << "dashes";

    const QRgb blue = qRgb(0, 0, 255);
    const QImage struck = drawnText(QStringLiteral("HH"), [&](CharacterAttributes &a) {
        a.strikethrough = Double;
        a.strikethroughColor = QColor(blue);
    });
    EXPECT_EQ(bands(struck, blue).size(), 2) << "a double strikethrough in its colour";
    // Setting a strikethrough must not bring an underline or its colour with it.
    EXPECT_TRUE(bands(struck, red).isEmpty());

    const QRgb green = qRgb(0, 200, 0);
    const QImage plain = drawnText(QStringLiteral("HH"), [](CharacterAttributes &) {});
    // Checks first that plain text gives no green, so that the green found below is known to be
    // the shadow.
    EXPECT_TRUE(bands(plain, green).isEmpty());
    const QImage shadowed = drawnText(QStringLiteral("HH"), [&](CharacterAttributes &a) {
        // The offset of 50 is more than the height of an H at 40 points, so the shadow falls clear
        // of the glyphs and forms a band of its own.
        a.shadow = TextShadow {QColor(green), QPointF(0, 50), 0};
    });
    const QList<int> black = bands(shadowed, qRgb(0, 0, 0));
    const QList<int> shadow = bands(shadowed, green);
    ASSERT_EQ(black.size(), 1);
    ASSERT_EQ(shadow.size(), 1) << "the glyphs' shadow apart from them, 50 points down";
    // The shadow repeats the glyphs, so both bands should be equally high; 2 rows of difference
    // are allowed for the blended edges, which the colour test treats differently for black and
    // green.
    EXPECT_NEAR(shadow.first(), black.first(), 2);
}
