/*
 * Converts styled text to a QTextDocument and back through Qt's character and block formats. Where
 * a native Qt setting would lose something, the exact value is also stored as a
 * TextFormatProperty. Reading prefers such a property and otherwise falls back on the native
 * setting, so formats made without the properties can still be read. A new attribute therefore
 * needs matching code in both directions, and code that edits a format has to keep property and
 * native setting in step. A newline in the text becomes a block boundary, and its character format
 * is held by the block after it.
 */
#include "TextDocumentConversion.h"

#include "AttributedString.h"
#include "FontSubstitution.h"
#include "TextFormats_p.h"

#include <QtCore/QLocale>
#include <QtGui/QPen>
#include <QtGui/QTextBlock>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>

namespace detail {

// Qt mirrors AlignLeft and AlignRight in right-to-left text unless AlignAbsolute is set. Left and
// Right carry that flag to stay on their side, while Natural leaves it out to follow the writing
// direction.
Qt::Alignment qtAlignment(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Natural: return Qt::AlignLeading;
    case TextAlignment::Left: return Qt::AlignLeft | Qt::AlignAbsolute;
    case TextAlignment::Right: return Qt::AlignRight | Qt::AlignAbsolute;
    case TextAlignment::Centered: return Qt::AlignHCenter;
    case TextAlignment::Justified: return Qt::AlignJustify;
    }
    return Qt::AlignLeading;
}

namespace {

// The return after the switch catches a value outside the enumeration, which then counts as a left
// stop.
QTextOption::TabType qtTabType(TabStopType type)
{
    switch (type) {
    case TabStopType::Left: return QTextOption::LeftTab;
    case TabStopType::Center: return QTextOption::CenterTab;
    case TabStopType::Right: return QTextOption::RightTab;
    case TabStopType::Decimal: return QTextOption::DelimiterTab;
    }
    return QTextOption::LeftTab;
}

// Inverse of qtTabType. The delimiter character is not looked at, so a delimiter tab reads as
// Decimal whichever character it lines up on.
TabStopType tabStopType(const QTextOption::Tab &tab)
{
    switch (tab.type) {
    case QTextOption::CenterTab: return TabStopType::Center;
    case QTextOption::RightTab: return TabStopType::Right;
    case QTextOption::DelimiterTab: return TabStopType::Decimal;
    case QTextOption::LeftTab: break;
    }
    return TabStopType::Left;
}

} // namespace

// Pairs each position with its type by index. The type list may be shorter than the position list,
// so the type is fetched through the accessor, which answers Left past the end.
QList<QTextOption::Tab> qtTabs(const ParagraphAttributes &paragraph)
{
    QList<QTextOption::Tab> tabs;
    for (qsizetype i = 0; i < paragraph.tabStops.size(); ++i) {
        const TabStopType type = paragraph.tabStopType(i);
        // A decimal stop lines up the decimal point of the locale the text is drawn in.
        const QChar delimiter = type == TabStopType::Decimal ? QLocale().decimalPoint().front() : QChar();
        tabs.append(QTextOption::Tab(paragraph.tabStops.at(i), qtTabType(type), delimiter));
    }
    return tabs;
}

// Width left for a line that starts at `indent` in a column `width` wide. With width 500 and
// indent 36, a tail indent of 300 ends the line at 300 and gives 264, while -20 ends it at 480 and
// gives 444. An end that lies before the indent gives 0, not a negative width.
qreal lineWidth(const ParagraphAttributes &paragraph, qreal width, qreal indent)
{
    const qreal end = paragraph.tailIndent > 0 ? paragraph.tailIndent : width + paragraph.tailIndent;
    return std::max<qreal>(0, end - indent);
}

// Fallback for block formats without AlignmentValue. Left or right without AlignAbsolute depends
// on the writing direction and so reads as Natural; with the flag it names a fixed side. Vertical
// flags are masked off first.
TextAlignment textAlignment(Qt::Alignment alignment)
{
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (horizontal & Qt::AlignJustify)
        return TextAlignment::Justified;
    if (horizontal & Qt::AlignHCenter)
        return TextAlignment::Centered;
    if (horizontal & Qt::AlignRight)
        return alignment & Qt::AlignAbsolute ? TextAlignment::Right : TextAlignment::Natural;
    if (horizontal & Qt::AlignLeft)
        return alignment & Qt::AlignAbsolute ? TextAlignment::Left : TextAlignment::Natural;
    return TextAlignment::Natural;
}

// Looks at the pattern bits alone: 0x0109, a dotted double line, gives DotLine. Thickness,
// doubling and by-word have no counterpart here, and a style without a known pattern gives a plain
// underline.
QTextCharFormat::UnderlineStyle qtUnderlineStyle(int style)
{
    switch (TextLineStyle::pattern(style)) {
    case TextLineStyle::PatternDot: return QTextCharFormat::DotLine;
    case TextLineStyle::PatternDash: return QTextCharFormat::DashUnderline;
    case TextLineStyle::PatternDashDot: return QTextCharFormat::DashDotLine;
    case TextLineStyle::PatternDashDotDot: return QTextCharFormat::DashDotDotLine;
    default: return QTextCharFormat::SingleUnderline;
    }
}

// The text is empty when a run covers nothing but the newline of its paragraph; nothing is
// inserted then.
void appendFragment(QTextCursor *cursor, const QString &text, const QTextCharFormat &format)
{
    if (!text.isEmpty())
        cursor->insertText(text, format);
}

} // namespace detail

// Writes one run's attributes as a Qt format that characterAttributes can read back. Optional
// attributes that are absent leave their property unset, since the reader takes the mere presence
// of a property as a value.
QTextCharFormat textCharFormat(const CharacterAttributes &a)
{
    QTextCharFormat format;
    // This has to come first: FontPropertiesAll writes every font property, underline included,
    // and would overwrite an underline style set earlier.
    format.setFont(fontForAttributes(a), QTextCharFormat::FontPropertiesAll);
    if (a.underline) {
        // A document draws the pattern and the colour; the exact style (thickness, double,
        // by word) rides along in a property.
        format.setUnderlineStyle(detail::qtUnderlineStyle(a.underline));
        format.setProperty(TextFormatProperty::UnderlineStyleValue, a.underline);
        if (a.underlineColor)
            format.setUnderlineColor(*a.underlineColor);
    }
    // The property holds the style alone. Whether the line is on is read back from the format's
    // strike-out flag, which in this function can come only from the font set above.
    if (a.strikethrough)
        format.setProperty(TextFormatProperty::StrikethroughStyleValue, a.strikethrough);
    if (a.strikethroughColor)
        format.setProperty(TextFormatProperty::StrikethroughColorValue, *a.strikethroughColor);
    // The three shadow properties are written together; the reader tests for the colour and then
    // takes the other two as given.
    if (a.shadow) {
        format.setProperty(TextFormatProperty::ShadowColorValue, a.shadow->color);
        format.setProperty(TextFormatProperty::ShadowOffsetPoints, a.shadow->offset);
        format.setProperty(TextFormatProperty::ShadowBlurPoints, a.shadow->blurRadius);
    }
    // The font set above may name another family than the document does, so the stored names are
    // kept beside it and survive a round trip unchanged.
    format.setProperty(TextFormatProperty::StoredFontFamily, a.fontFamily);
    format.setProperty(TextFormatProperty::StoredFontName, a.fontName);
    if (a.outline) {
        // Hollow glyphs: the outline in the text colour, which the property keeps for the way back.
        format.setTextOutline(QPen(a.foregroundColor, 0.75));
        format.setForeground(QColor(Qt::transparent));
        format.setProperty(TextFormatProperty::OutlineValue, a.foregroundColor);
    } else {
        format.setForeground(a.foregroundColor);
    }
    if (a.backgroundColor)
        format.setBackground(*a.backgroundColor);
    // Only the sign counts: a superscript of 2 is written like 1 and reads back as 1.
    if (a.superscript > 0)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (a.superscript < 0)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    // Qt takes the baseline offset as a percentage of the font size: 4 points at size 16 become
    // 25. A size of 0 would divide by zero, so then just the property in points is written.
    if (a.baselineOffset != 0) {
        format.setProperty(TextFormatProperty::BaselineOffsetPoints, a.baselineOffset);
        if (a.fontSize > 0)
            format.setBaselineOffset(a.baselineOffset / a.fontSize * 100.0);
    }
    if (a.forcedCase != ForcedCase::None)
        format.setProperty(TextFormatProperty::ForcedCaseValue, int(a.forcedCase));
    // Tests whether a value is present, not whether it is nonzero: 0 means kerning turned off and
    // must be stored, while absent means the font's standard kerning.
    if (a.kerning)
        format.setProperty(TextFormatProperty::KerningPoints, *a.kerning);
    if (!a.link.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(a.link);
    }
    return format;
}

// Reads a format from textCharFormat or from elsewhere, such as an edited document. Attributes
// that the format does not mention keep the defaults of CharacterAttributes.
CharacterAttributes characterAttributes(const QTextCharFormat &format)
{
    CharacterAttributes a;
    const QStringList families = format.fontFamilies().toStringList();
    // The stored family wins over the font's own, so code that changes the font of a format must
    // change this property too or the old name comes back. Without either, the name is empty.
    a.fontFamily = format.hasProperty(TextFormatProperty::StoredFontFamily)
        ? format.stringProperty(TextFormatProperty::StoredFontFamily)
        : families.value(0);
    a.fontName = format.stringProperty(TextFormatProperty::StoredFontName);
    if (format.hasProperty(QTextFormat::FontPointSize))
        a.fontSize = format.fontPointSize();
    if (format.hasProperty(QTextFormat::FontWeight))
        a.fontWeight = format.fontWeight();
    a.italic = format.fontItalic();
    // The editor turns lines on and off through the font; the properties keep their style.
    const auto lineStyle = [&format](bool on, int property) {
        // The flag decides whether there is a line, the property which one. A stored 0x0109 stays
        // 0x0109 while the line is on and becomes 0 when it is off; a line that is on with no
        // stored style becomes Single.
        return TextLineStyle::turned(TextLineStyle::valid(format.intProperty(property)), on);
    };
    // A broken underline is not Qt's "font underline", but an underline all the same.
    const QTextCharFormat::UnderlineStyle underline = format.underlineStyle();
    // Spell-check marks use the same Qt setting but are no attribute of the text, so they do not
    // count as an underline.
    a.underline = lineStyle(underline != QTextCharFormat::NoUnderline && underline != QTextCharFormat::SpellCheckUnderline,
                            TextFormatProperty::UnderlineStyleValue);
    a.strikethrough = lineStyle(format.fontStrikeOut(), TextFormatProperty::StrikethroughStyleValue);
    if (a.underline && format.hasProperty(QTextFormat::TextUnderlineColor))
        a.underlineColor = format.underlineColor();
    if (format.hasProperty(TextFormatProperty::StrikethroughColorValue))
        a.strikethroughColor = format.colorProperty(TextFormatProperty::StrikethroughColorValue);
    if (format.hasProperty(TextFormatProperty::ShadowColorValue)) {
        TextShadow shadow;
        shadow.color = format.colorProperty(TextFormatProperty::ShadowColorValue);
        shadow.offset = format.property(TextFormatProperty::ShadowOffsetPoints).toPointF();
        shadow.blurRadius = format.doubleProperty(TextFormatProperty::ShadowBlurPoints);
        a.shadow = shadow;
    }
    // Checked before the foreground brush, because an outlined run has a transparent foreground
    // and would otherwise lose its colour.
    if (format.hasProperty(TextFormatProperty::OutlineValue)) {
        a.outline = true;
        a.foregroundColor = format.colorProperty(TextFormatProperty::OutlineValue);
    } else if (format.hasProperty(QTextFormat::ForegroundBrush)) {
        a.foregroundColor = format.foreground().color();
    }
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        a.backgroundColor = format.background().color();
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        a.superscript = 1;
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        a.superscript = -1;
    // The fallback turns the percentage back into points, 25 at size 16 giving 4, and so needs the
    // font size read further up.
    if (format.hasProperty(TextFormatProperty::BaselineOffsetPoints))
        a.baselineOffset = format.doubleProperty(TextFormatProperty::BaselineOffsetPoints);
    else if (format.hasProperty(QTextFormat::TextBaselineOffset))
        a.baselineOffset = format.baselineOffset() / 100.0 * a.fontSize;
    if (format.hasProperty(TextFormatProperty::ForcedCaseValue)) {
        // Clamping keeps the cast inside the enumeration: a stored 9 becomes Capitalized and -1
        // becomes None.
        a.forcedCase = ForcedCase(std::clamp(format.intProperty(TextFormatProperty::ForcedCaseValue), 0,
                                             int(ForcedCase::Capitalized)));
    } else {
        switch (format.fontCapitalization()) {
        case QFont::MixedCase: break;
        case QFont::AllUppercase: a.forcedCase = ForcedCase::Uppercase; break;
        case QFont::AllLowercase: a.forcedCase = ForcedCase::Lowercase; break;
        case QFont::SmallCaps: a.forcedCase = ForcedCase::SmallCaps; break;
        case QFont::Capitalize: a.forcedCase = ForcedCase::Capitalized; break;
        }
    }
    // Without the property, a font with kerning switched off maps to 0, and a font that has it on
    // or says nothing leaves the value absent.
    if (format.hasProperty(TextFormatProperty::KerningPoints))
        a.kerning = format.doubleProperty(TextFormatProperty::KerningPoints);
    else if (format.hasProperty(QTextFormat::FontKerning) && !format.fontKerning())
        a.kerning = 0.0;
    if (format.isAnchor())
        a.link = format.anchorHref();
    return a;
}

// Writes the paragraph attributes as a block format that paragraphAttributes can read back. Values
// at their default are mostly left out, and the reader arrives at the same default without them.
QTextBlockFormat textBlockFormat(const ParagraphAttributes &p)
{
    QTextBlockFormat format;
    format.setAlignment(detail::qtAlignment(p.alignment));
    // The reader prefers this value to the Qt alignment, so whoever changes the alignment of a
    // block has to update both.
    format.setProperty(TextFormatProperty::AlignmentValue, int(p.alignment));
    format.setLeftMargin(p.headIndent);
    // Qt measures the first line from the left margin, not from the edge. A head indent of 36 with
    // a first line at 18 gives margin 36 and text indent -18; reading adds them up to 18 again.
    format.setTextIndent(p.firstLineHeadIndent - p.headIndent);
    format.setTopMargin(p.paragraphSpacingBefore);
    format.setBottomMargin(p.paragraphSpacingAfter);
    // A tail indent of -20 becomes a right margin of 20. A positive one, such as 300, gives margin
    // 0 and lives on in the property alone.
    if (p.tailIndent != 0) {
        // A document has no margin measured from the leading edge: the property keeps it.
        format.setRightMargin(std::max<qreal>(0, -p.tailIndent));
        format.setProperty(TextFormatProperty::TailIndentPoints, p.tailIndent);
    }
    // A block format holds a single line height, so a multiple other than 1 takes it, with 1.5
    // written as 150 percent. Extra spacing gets the native setting when the multiple is 1; in
    // both cases its property records it.
    if (p.lineSpacing != 1.0) {
        format.setLineHeight(p.lineSpacing * 100.0, QTextBlockFormat::ProportionalHeight);
        format.setProperty(TextFormatProperty::LineSpacingMultiple, p.lineSpacing);
    } else if (p.extraLineSpacing != 0) {
        format.setLineHeight(p.extraLineSpacing, QTextBlockFormat::LineDistanceHeight);
    }
    if (p.extraLineSpacing != 0)
        format.setProperty(TextFormatProperty::ExtraLineSpacingPoints, p.extraLineSpacing);
    if (!p.tabStops.isEmpty())
        format.setTabPositions(detail::qtTabs(p));
    if (p.defaultTabInterval > 0)
        format.setProperty(TextFormatProperty::DefaultTabIntervalPoints, p.defaultTabInterval);
    if (p.endsCellBeforeRowEnd)
        format.setProperty(TextFormatProperty::EndsCellBeforeRowEnd, true);
    return format;
}

// Inverse of textBlockFormat. For formats that lack the properties it derives the values from Qt's
// alignment, margins and line height.
ParagraphAttributes paragraphAttributes(const QTextBlockFormat &format)
{
    ParagraphAttributes p;
    if (format.hasProperty(TextFormatProperty::AlignmentValue))
        p.alignment = TextAlignment(std::clamp(format.intProperty(TextFormatProperty::AlignmentValue), 0,
                                               int(TextAlignment::Justified)));
    else
        p.alignment = detail::textAlignment(format.alignment());
    p.headIndent = format.leftMargin();
    p.firstLineHeadIndent = format.leftMargin() + format.textIndent();
    p.paragraphSpacingBefore = format.topMargin();
    p.paragraphSpacingAfter = format.bottomMargin();
    if (format.hasProperty(TextFormatProperty::LineSpacingMultiple))
        p.lineSpacing = format.doubleProperty(TextFormatProperty::LineSpacingMultiple);
    else if (format.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        p.lineSpacing = format.lineHeight() / 100.0;
    if (format.hasProperty(TextFormatProperty::TailIndentPoints))
        p.tailIndent = format.doubleProperty(TextFormatProperty::TailIndentPoints);
    else
        p.tailIndent = -format.rightMargin();
    if (format.hasProperty(TextFormatProperty::ExtraLineSpacingPoints))
        p.extraLineSpacing = format.doubleProperty(TextFormatProperty::ExtraLineSpacingPoints);
    else if (format.lineHeightType() == QTextBlockFormat::LineDistanceHeight)
        p.extraLineSpacing = format.lineHeight();
    // Stops are added one by one through appendTabStop, which keeps the type list in its shortest
    // form; otherwise equal paragraphs could compare unequal.
    for (const QTextOption::Tab &tab : format.tabPositions())
        p.appendTabStop(tab.position, detail::tabStopType(tab));
    if (format.hasProperty(TextFormatProperty::DefaultTabIntervalPoints))
        p.defaultTabInterval = format.doubleProperty(TextFormatProperty::DefaultTabIntervalPoints);
    p.endsCellBeforeRowEnd = format.boolProperty(TextFormatProperty::EndsCellBeforeRowEnd);
    return p;
}

// Replaces the whole content of the document, which must not be null. The outer loop goes through
// paragraphs, the inner one through the character runs inside each. For "ab\nc" it inserts "ab",
// opens a block with the format of the paragraph at 3, then inserts "c".
void setTextDocumentContents(QTextDocument *document, const AttributedString &text)
{
    document->clear();
    QTextCursor cursor(document);
    // Groups all insertions into one edit, so the document handles them as a single change; it
    // must be closed by endEditBlock.
    cursor.beginEditBlock();
    const int total = text.length();
    int start = 0;
    int length = 0;
    bool first = true;
    // The test of `first` lets empty text through once, so that its paragraph format still reaches
    // the document's one block.
    for (int position = 0; position < total || first; position = start + length) {
        text.paragraphRangeAt(position, &start, &length);
        const QTextBlockFormat blockFormat = textBlockFormat(text.paragraphAttributesAt(start));
        // Only the first block exists beforehand and needs its format set here. Later blocks get
        // theirs from insertBlock, when the newline before them is handled.
        if (first)
            cursor.setBlockFormat(blockFormat);
        first = false;
        const int end = start + length;
        for (int at = start; at < end;) {
            int runStart = 0;
            int runLength = 0;
            const QTextCharFormat format = textCharFormat(text.attributesAt(at, &runStart, &runLength).character);
            // A character run may extend over several paragraphs, so the piece is cut at the
            // paragraph end.
            const int pieceEnd = std::min(end, runStart + runLength);
            const bool endsParagraph = text.text().at(pieceEnd - 1) == QLatin1Char('\n');
            // The newline is left out because insertText would itself start a new block at it, and
            // insertBlock below would then add a second one.
            detail::appendFragment(&cursor, text.text().mid(at, pieceEnd - at - (endsParagraph ? 1 : 0)), format);
            if (endsParagraph) {
                // The block separator carries the character format of the '\n'; the next
                // paragraph's block format is set once its first character is known.
                const int next = pieceEnd;
                // When the text ends in a newline there is no next character to ask for
                // attributes, so the empty last block gets a default format.
                cursor.insertBlock(next < total ? textBlockFormat(text.paragraphAttributesAt(next)) : QTextBlockFormat(),
                                   format);
            }
            at = pieceEnd;
        }
        if (total == 0)
            break;
    }
    cursor.endEditBlock();
}

// Rebuilds the text with runs that cover it without gaps or overlaps, each starting at the text
// size reached so far. The blocks "ab" and "c" give "ab\nc", character runs at 0, 2 and 3, and
// paragraphs of length 3 and 1.
AttributedString attributedStringFromTextDocument(const QTextDocument &document)
{
    QString text;
    QList<CharacterRun> runs;
    QList<ParagraphRun> paragraphs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int paragraphStart = int(text.size());
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QString piece = fragment.text();
            runs.append({int(text.size()), int(piece.size()), characterAttributes(fragment.charFormat())});
            text += piece;
        }
        const QTextBlock next = block.next();
        if (next.isValid()) {
            // The format of the newline comes from the following block, where
            // setTextDocumentContents put it through insertBlock. The last block has no newline
            // after it, so none is added there.
            runs.append({int(text.size()), 1, characterAttributes(next.charFormat())});
            text += QLatin1Char('\n');
        }
        // A paragraph run includes its newline, so an empty block in the middle still has length
        // 1. An empty last block has no characters and gets no run, which lets "ab\n" come back
        // with length 3 and one paragraph.
        if (text.size() > paragraphStart)
            paragraphs.append({paragraphStart, int(text.size()) - paragraphStart, paragraphAttributes(block.blockFormat())});
    }
    return AttributedString::fromRuns(text, runs, paragraphs);
}
