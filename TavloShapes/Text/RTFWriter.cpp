/*
 * Turns an AttributedString into RTF that stays within ASCII. Building the writer object walks the
 * character runs and numbers their fonts and colours; writing then puts out the header and the
 * font, colour and style tables, and after them the paragraphs, whose words refer to those
 * numbers. The numbering has to come first, because a font or colour met later could not enter a
 * table already written. All output goes through one buffer, which escapes text and remembers
 * whether the last control word still needs a space to end it.
 */
#include "RTFWriter.h"

#include "AttributedString.h"
#include "Codepage_p.h"

#include <charconv>
#include <cmath>

namespace detail {

// Both names must match for two runs to share a font table entry, so two faces of one family get
// separate numbers.
struct FontKey
{
    QString family;
    QString fontName;
    friend bool operator==(const FontKey &, const FontKey &) = default;
};

class RTFOutput
{
public:
    // Leaves the word open. The space that ends it is added only when literal text follows, since
    // a backslash, brace or semicolon ends it as well.
    void controlWord(const char *word)
    {
        m_out += '\\';
        m_out += word;
        m_needsDelimiter = true;
    }

    // The 24 characters hold the longest qint64, 20 with its sign, so to_chars cannot run out of
    // room. It writes no terminating zero, hence the append by length.
    void controlWord(const char *word, qint64 parameter)
    {
        controlWord(word);
        char digits[24];
        m_out.append(digits, std::to_chars(digits, digits + sizeof digits, parameter).ptr - digits);
    }

    void reserve(qsizetype size) { m_out.reserve(size); }

    // Appends RTF syntax unescaped and without a space. After a control word the string must not
    // begin with a letter, digit, minus or space, or it would be read as part of that word.
    void raw(const char *text)
    {
        m_out += text;
        m_needsDelimiter = false;
    }

    void openGroup() { raw("{"); }
    void closeGroup() { raw("}"); }

    /// Text in the current destination, escaped.
    void text(const QString &text)
    {
        for (QChar c : text)
            character(c);
    }

    /// A font name: like text, but ';' (which ends a font table entry) is escaped too.
    void fontName(const QString &name)
    {
        for (QChar c : name) {
            if (c == QLatin1Char(';'))
                raw("\\'3b");
            else
                character(c);
        }
    }

    QByteArray take() { return std::move(m_out); }

private:
    // A reader swallows one space after a control word, and this supplies it. Without it "x" after
    // \b would read as the word \bx; text that itself starts with a space goes out with two and
    // keeps its own.
    void literal(char c)
    {
        if (m_needsDelimiter)
            m_out += ' ';
        m_out += c;
        m_needsDelimiter = false;
    }

    void character(QChar c)
    {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\':
        case u'{':
        case u'}':
            m_out += '\\';
            m_out += char(u);
            m_needsDelimiter = false;
            return;
        case u'\n': controlWord("par"); return;
        case u'\t': controlWord("tab"); return;
        case 0x2028: controlWord("line"); return;
        case 0x00A0: raw("\\~"); return;
        case 0x00AD: raw("\\-"); return;
        case 0x2011: raw("\\_"); return;
        default: break;
        }
        if (u >= 0x20 && u < 0x7F) {
            literal(char(u));
            return;
        }
        const int byte = u >= 0x80 ? windows1252Byte(u) : -1;
        if (byte >= 0) {
            static const char hex[] = "0123456789abcdef";
            m_out += "\\'";
            m_out += hex[byte >> 4];
            m_out += hex[byte & 15];
            m_needsDelimiter = false;
            return;
        }
        // RTF writes the parameter of \u as a signed 16-bit number; '?' is the fallback for
        // readers that do not know \u.
        controlWord("u", qint16(u));
        m_out += '?';
        m_needsDelimiter = false;
    }

    QByteArray m_out;
    bool m_needsDelimiter = false;
};

// RTF measures lengths in whole twentieths of a point: 12.5 points give 250.
qint64 twips(qreal points)
{
    return std::llround(points * 20.0);
}

/// The RTF word closest to an underline style, and the style that word reads back as.
std::pair<const char *, int> underlineWord(int style)
{
    using namespace TextLineStyle;
    const int pattern = TextLineStyle::pattern(style);
    // A double line loses its pattern here, and ByWord counts only for a line that is neither
    // double nor thick and matches no pattern. The second value lets writeLines() notice what was
    // lost.
    if (isDouble(style))
        return {"uldb", Double};
    if (style & Thick) {
        switch (pattern) {
        case PatternDot: return {"ulthd", Thick | PatternDot};
        case PatternDash: return {"ulthdash", Thick | PatternDash};
        case PatternDashDot: return {"ulthdashd", Thick | PatternDashDot};
        case PatternDashDotDot: return {"ulthdashdd", Thick | PatternDashDotDot};
        default: return {"ulth", Thick};
        }
    }
    switch (pattern) {
    case PatternDot: return {"uld", Single | PatternDot};
    case PatternDash: return {"uldash", Single | PatternDash};
    case PatternDashDot: return {"uldashd", Single | PatternDashDot};
    case PatternDashDotDot: return {"uldashdd", Single | PatternDashDotDot};
    default: return style & ByWord ? std::pair {"ulw", Single | ByWord} : std::pair {"ul", Single};
    }
}

// Holds the state of one conversion. The text is kept by reference and must outlive the object;
// write() moves the buffer out, so it is for a single call.
class RTFWriterImpl
{
public:
    RTFWriterImpl(const AttributedString &text, const QStringList &styleNames)
        : m_text(text), m_styleNames(styleNames)
    {
        m_colors.append(QColor()); // index 0: the reader's automatic colour
        for (const CharacterRun &run : text.characterRuns()) {
            fontIndex(run.value);
            // The same test as in writeCharacterAttributes(). The two must stay in step, or \cf
            // could name an entry that the written colour table lacks.
            if (run.value.foregroundColor != CharacterAttributes().foregroundColor)
                colorIndex(run.value.foregroundColor);
            for (const std::optional<QColor> &color :
                 {run.value.backgroundColor, run.value.underlineColor, run.value.strikethroughColor})
                if (color)
                    colorIndex(*color);
            if (run.value.shadow)
                colorIndex(run.value.shadow->color);
        }
    }

    QByteArray write()
    {
        // The tables and a run's words come to about a hundred bytes; most text is plain.
        m_out.reserve(160 + 2 * m_text.length());
        m_out.raw("{");
        m_out.controlWord("rtf", 1);
        m_out.controlWord("ansi");
        m_out.controlWord("ansicpg", 1252);
        m_out.controlWord("uc", 1);
        // Font 0 is that of the first character run, as the constructor numbers fonts in run
        // order.
        m_out.controlWord("deff", 0);
        // RTF has one tab interval for the document: the first paragraph's.
        if (!m_text.paragraphRuns().isEmpty()) {
            if (const qreal interval = m_text.paragraphRuns().front().value.defaultTabInterval; interval > 0)
                m_out.controlWord("deftab", twips(interval));
        }
        writeFontTable();
        writeColorTable();
        writeStyleSheet();
        m_out.raw("\n");
        writeParagraphs();
        m_out.raw("}");
        return m_out.take();
    }

private:
    // Finds the font or appends it; its position is the number after \f. Once writeFontTable() has
    // run, a call must find its font, as one appended then would be missing from the output.
    int fontIndex(const CharacterAttributes &attributes)
    {
        const FontKey key{attributes.fontFamily, attributes.fontName};
        const qsizetype index = m_fonts.indexOf(key);
        if (index >= 0)
            return int(index);
        m_fonts.append(key);
        return int(m_fonts.size() - 1);
    }

    // Compares red, green and blue alone, since rgb() leaves out alpha. The search starts at 1
    // because entry 0 is an invalid QColor whose rgb() is black, so black would otherwise come
    // back as the automatic colour.
    int colorIndex(const QColor &color)
    {
        const QColor opaque = color.toRgb();
        for (qsizetype i = 1; i < m_colors.size(); ++i)
            if (m_colors[i].rgb() == opaque.rgb())
                return int(i);
        m_colors.append(opaque);
        return int(m_colors.size() - 1);
    }

    void writeFontTable()
    {
        m_out.openGroup();
        m_out.controlWord("fonttbl");
        for (qsizetype i = 0; i < m_fonts.size(); ++i) {
            m_out.openGroup();
            m_out.controlWord("f", i);
            m_out.controlWord("fnil");
            m_out.controlWord("fcharset", 0);
            m_out.fontName(m_fonts[i].family);
            // The face name is written only where it says more than the family. The \* lets
            // readers that do not know \fname skip the group.
            if (!m_fonts[i].fontName.isEmpty() && m_fonts[i].fontName != m_fonts[i].family) {
                m_out.openGroup();
                m_out.raw("\\*");
                m_out.controlWord("fname");
                m_out.fontName(m_fonts[i].fontName);
                m_out.raw(";");
                m_out.closeGroup();
            }
            m_out.raw(";");
            m_out.closeGroup();
        }
        m_out.closeGroup();
    }

    void writeColorTable()
    {
        if (m_colors.size() == 1)
            return;
        m_out.openGroup();
        m_out.controlWord("colortbl");
        // This semicolon ends an empty entry 0 and so keeps the numbers in the file equal to the
        // positions in m_colors.
        m_out.raw(";");
        for (qsizetype i = 1; i < m_colors.size(); ++i) {
            m_out.controlWord("red", m_colors[i].red());
            m_out.controlWord("green", m_colors[i].green());
            m_out.controlWord("blue", m_colors[i].blue());
            m_out.raw(";");
        }
        m_out.closeGroup();
    }

    // Chains the names, each style based on the next in the list. Heading and Body give
    // {\s1\sbasedon2 Heading;}{\s2 Body;}, the last one without a base.
    void writeStyleSheet()
    {
        if (m_styleNames.isEmpty())
            return;
        m_out.openGroup();
        m_out.controlWord("stylesheet");
        for (qsizetype i = 0; i < m_styleNames.size(); ++i) {
            m_out.openGroup();
            m_out.controlWord("s", i + 1);
            if (i + 1 < m_styleNames.size())
                m_out.controlWord("sbasedon", i + 2);
            // A semicolon ends a style entry too, so text() would not escape enough.
            m_out.fontName(m_styleNames.at(i));
            m_out.raw(";");
            m_out.closeGroup();
        }
        m_out.closeGroup();
    }

    // Splits the text by paragraph, then by character run. No \par is written here: the newlines
    // in the text become \par in RTFOutput. Empty text writes nothing.
    void writeParagraphs()
    {
        const int total = m_text.length();
        int start = 0;
        int length = 0;
        for (int position = 0; position < total; position = start + length) {
            m_text.paragraphRangeAt(position, &start, &length);
            writeParagraphAttributes(m_text.paragraphAttributesAt(start));
            const int end = start + length;
            for (int at = start; at < end;) {
                int runStart = 0;
                int runLength = 0;
                const CharacterAttributes attributes = m_text.attributesAt(at, &runStart, &runLength).character;
                // A character run may go on into the next paragraph. With a paragraph from 0 to 6
                // and a run from 0 to 10, this piece ends at 6 and the rest follows the next
                // \pard.
                const int pieceEnd = std::min(end, runStart + runLength);
                writeRun(attributes, m_text.text().mid(at, pieceEnd - at));
                at = pieceEnd;
            }
        }
    }

    // \pard restores the defaults, so only what differs from them is written below. Without it the
    // settings of the paragraph before would carry over.
    void writeParagraphAttributes(const ParagraphAttributes &p)
    {
        m_out.controlWord("pard");
        if (!m_styleNames.isEmpty())
            m_out.controlWord("s", 1);
        switch (p.alignment) {
        case TextAlignment::Natural: break;
        case TextAlignment::Left: m_out.controlWord("ql"); break;
        case TextAlignment::Right: m_out.controlWord("qr"); break;
        case TextAlignment::Centered: m_out.controlWord("qc"); break;
        case TextAlignment::Justified: m_out.controlWord("qj"); break;
        }
        if (p.headIndent != 0)
            m_out.controlWord("li", twips(p.headIndent));
        // \fi counts from \li, not from the margin: a head indent of 36 with the first line at 18
        // gives \li720\fi-360.
        if (p.firstLineHeadIndent != p.headIndent)
            m_out.controlWord("fi", twips(p.firstLineHeadIndent - p.headIndent));
        // An indent from the trailing edge has a standard control word; a line end measured
        // from the leading edge has one of ours, which other readers skip.
        if (p.tailIndent < 0)
            m_out.controlWord("ri", twips(-p.tailIndent));
        else if (p.tailIndent > 0)
            m_out.controlWord("vtlineend", twips(p.tailIndent));
        if (p.paragraphSpacingBefore != 0)
            m_out.controlWord("sb", twips(p.paragraphSpacingBefore));
        if (p.paragraphSpacingAfter != 0)
            m_out.controlWord("sa", twips(p.paragraphSpacingAfter));
        // With \slmult1 the value is a multiple of single spacing, which is 240, so 1.5 becomes
        // \sl360.
        if (p.lineSpacing != 1.0) {
            m_out.controlWord("sl", std::llround(p.lineSpacing * 240.0));
            m_out.controlWord("slmult", 1);
        }
        if (p.extraLineSpacing != 0)
            m_out.controlWord("slleading", twips(p.extraLineSpacing));
        for (qsizetype i = 0; i < p.tabStops.size(); ++i) {
            // The kind applies to the \tx after it, so it has to come first; \tx alone means a
            // left stop.
            switch (p.tabStopType(i)) {
            case TabStopType::Left: break;
            case TabStopType::Center: m_out.controlWord("tqc"); break;
            case TabStopType::Right: m_out.controlWord("tqr"); break;
            case TabStopType::Decimal: m_out.controlWord("tqdec"); break;
            }
            m_out.controlWord("tx", twips(p.tabStops.at(i)));
        }
        // The text keeps no table, only where a row goes on after a cell: a word of ours.
        if (p.endsCellBeforeRowEnd)
            m_out.controlWord("vtcell");
    }

    // The group around the piece ends its attributes, so the next piece starts from the defaults
    // again. A link wraps that group in a field, and a link that spans several pieces becomes
    // several fields.
    void writeRun(const CharacterAttributes &a, const QString &text)
    {
        const bool linked = !a.link.isEmpty();
        if (linked) {
            m_out.openGroup();
            m_out.controlWord("field");
            m_out.raw("{\\*");
            m_out.controlWord("fldinst");
            m_out.openGroup();
            m_out.raw("HYPERLINK \"");
            // Inside a field argument a backslash and a quote are escaped with a backslash.
            QString argument = a.link;
            // Backslashes go first, or those added for quotes would be doubled as well. text()
            // then escapes once more for RTF: one backslash in the link is two here and four in
            // the output.
            argument.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
            argument.replace(QLatin1Char('"'), QLatin1String("\\\""));
            m_out.text(argument);
            m_out.raw("\"");
            m_out.closeGroup();
            m_out.closeGroup();
            m_out.openGroup();
            m_out.controlWord("fldrslt");
        }
        m_out.openGroup();
        writeCharacterAttributes(a);
        m_out.text(text);
        m_out.closeGroup();
        if (linked) {
            m_out.closeGroup();
            m_out.closeGroup();
        }
    }

    void writeCharacterAttributes(const CharacterAttributes &a)
    {
        const CharacterAttributes plain;
        m_out.controlWord("f", fontIndex(a));
        m_out.controlWord("fs", std::llround(a.fontSize * 2.0));
        if (a.isBold())
            m_out.controlWord("b");
        if (a.italic)
            m_out.controlWord("i");
        writeLines(a);
        if (a.outline)
            m_out.controlWord("outl");
        if (a.foregroundColor != plain.foregroundColor)
            m_out.controlWord("cf", colorIndex(a.foregroundColor));
        if (a.backgroundColor)
            m_out.controlWord("cb", colorIndex(*a.backgroundColor));
        if (a.superscript > 0)
            m_out.controlWord("super");
        else if (a.superscript < 0)
            m_out.controlWord("sub");
        // Rounding comes before the sign test, so an offset under a quarter point writes nothing.
        // \dn takes a positive number: -3 points give \dn6.
        const qint64 halfPoints = std::llround(a.baselineOffset * 2.0);
        if (halfPoints > 0)
            m_out.controlWord("up", halfPoints);
        else if (halfPoints < 0)
            m_out.controlWord("dn", -halfPoints);
        // Kerning set to 0 is written too, unlike kerning that is not set. \expnd counts quarter
        // points and \expndtw twips: 1.5 points give \expnd6\expndtw30.
        if (a.kerning) {
            m_out.controlWord("expnd", std::llround(*a.kerning * 4.0));
            m_out.controlWord("expndtw", twips(*a.kerning));
        }
        if (a.forcedCase == ForcedCase::Uppercase)
            m_out.controlWord("caps");
        else if (a.forcedCase == ForcedCase::SmallCaps)
            m_out.controlWord("scaps");
    }

    /// Underline and strikethrough, with their colours, and the shadow. A style RTF has no word
    /// for is written as the nearest one, then exactly in a word of ours.
    void writeLines(const CharacterAttributes &a)
    {
        if (a.underline) {
            const auto [word, written] = underlineWord(a.underline);
            m_out.controlWord(word);
            if (written != a.underline)
                m_out.controlWord("vtul", a.underline);
            if (a.underlineColor)
                m_out.controlWord("ulc", colorIndex(*a.underlineColor));
        }
        if (a.strikethrough) {
            const bool isDouble = TextLineStyle::isDouble(a.strikethrough);
            m_out.controlWord(isDouble ? "striked" : "strike", 1);
            if (a.strikethrough != (isDouble ? TextLineStyle::Double : TextLineStyle::Single))
                m_out.controlWord("vtstrike", a.strikethrough);
            if (a.strikethroughColor)
                m_out.controlWord("strikec", colorIndex(*a.strikethroughColor));
        }
        if (const std::optional<TextShadow> &shadow = a.shadow) {
            m_out.controlWord("shad");
            m_out.controlWord("shadx", twips(shadow->offset.x()));
            m_out.controlWord("shady", twips(shadow->offset.y()));
            m_out.controlWord("shadr", twips(shadow->blurRadius));
            m_out.controlWord("shadc", colorIndex(shadow->color));
            // Alpha needs its own word because the colour table holds only red, green and blue.
            m_out.controlWord("shada", shadow->color.alpha());
        }
    }

    const AttributedString &m_text;
    const QStringList m_styleNames;
    RTFOutput m_out;
    QList<FontKey> m_fonts;
    QList<QColor> m_colors;
};

} // namespace detail

QByteArray RTFWriter::write(const AttributedString &text, const QStringList &styleNames)
{
    return detail::RTFWriterImpl(text, styleNames).write();
}

// Latin-1 maps each byte to one character without loss, as RTFOutput has escaped everything
// outside ASCII.
QString RTFWriter::writeString(const AttributedString &text, const QStringList &styleNames)
{
    return QString::fromLatin1(write(text, styleNames));
}
