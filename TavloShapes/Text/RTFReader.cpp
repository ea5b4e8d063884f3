/*
 * Reads RTF, or plain text when the RTF signature is missing, into an AttributedString. One pass
 * over the input keeps a stack of states: an opening brace copies the top state, control words
 * change the copy and the closing brace drops it, so formatting ends with its group. The top
 * state's destination decides whether text joins the document, fills a table entry or is dropped.
 * Code page bytes are gathered and decoded together, and must be flushed before other text or a
 * state change. Character and paragraph runs grow beside the text and are joined at the end, even
 * after a failure.
 */
#include "RTFReader.h"

#include "AttributedString.h"
#include "Codepage_p.h"
#include "TextErrors.h"

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QStringDecoder>

#include <algorithm>
#include <deque>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace detail {

/// `NestedRowProperties`: the properties of a row of a table inside a cell, which end the row.
enum class Destination {
    Text, Skip, FontTable, FontName, ColorTable, FieldInstruction, StyleSheet, StyleEntry, NestedRowProperties
};

// What a control word does. Several words can share a value: \par, \sect and \page all break the
// paragraph.
enum class Keyword {
    Unknown,
    SkipDestination,
    FontTable, ColorTable, FieldInstruction, FieldResult, FontName,
    Ansi, Mac, Pc, Pca, AnsiCodePage, DefaultFont, UnicodeSkip, Unicode, Binary,
    Font, FontCharset, FontCodePage, Red, Green, Blue,
    Plain, Bold, Italic, Underline, UnderlineNone, UnderlineColor, UnderlineExact, Strike, StrikeDouble, StrikeColor,
    StrikeExact,
    Shadow, ShadowX, ShadowY, ShadowBlur, ShadowColor, ShadowAlpha, Outline, FontSize, ForegroundColor, BackgroundColor,
    Up, Down, Super, Sub, NoSuperSub, Expand, ExpandTwips, Caps, SmallCaps,
    ParagraphDefault, AlignLeft, AlignRight, AlignCenter, AlignJustify, FirstIndent, LeftIndent,
    RightIndent, LineEnd, SpaceBefore, SpaceAfter, LineSpacing, LineMultiple, LineLeading, TabStop,
    TabCenter, TabRight, TabDecimal, DefaultTab, StyleSheet, Style, StyleBasedOn,
    Paragraph, Line, Tab, Cell, NestedCell, Row, NestedRow, NestedRowProperties, CellBeforeRowEnd, Character,
};

struct KeywordInfo
{
    Keyword keyword;
    char16_t character = 0; // for Keyword::Character
    int lineStyle = 0;      // for Keyword::Underline
};

const std::unordered_map<std::string_view, KeywordInfo> &keywords()
{
    // Built once, on the first call. The keys are views of string literals, which last as long as
    // the program; a key made from a temporary string would dangle.
    static const std::unordered_map<std::string_view, KeywordInfo> table = [] {
        std::unordered_map<std::string_view, KeywordInfo> t;
        // Destinations whose content is not text of the document.
        for (const char *word :
             {"info", "pict", "object", "header", "headerl", "headerr", "headerf", "footer",
              "footerl", "footerr", "footerf", "footnote", "annotation", "atnid", "atnauthor", "atrfstart",
              "atrfend", "xe", "tc", "txe", "rxe", "themedata", "colorschememapping", "latentstyles",
              "datastore", "listtable", "listoverridetable", "rsidtbl", "generator", "filetbl", "revtbl",
              "pgdsctbl", "pn", "shpinst", "nonshppict", "private", "userprops", "docvar", "xmlnstbl",
              "mmathPr", "fchars", "lchars", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn",
              "bkmkstart", "bkmkend", "template", "objdata", "result", "do", "buptim", "creatim", "printim",
              "revtim", "title", "subject", "author", "operator", "keywords", "comment", "doccomm",
              "company", "manager", "category", "hlinkbase", "falt", "panose", "fontemb", "fontfile",
              // The text of nested tables once more, for readers that do not know them.
              "nonesttables"})
            t.emplace(word, KeywordInfo{Keyword::SkipDestination});
        const std::pair<const char *, Keyword> plain[] = {
            {"fonttbl", Keyword::FontTable}, {"colortbl", Keyword::ColorTable},
            {"fldinst", Keyword::FieldInstruction}, {"fldrslt", Keyword::FieldResult},
            {"fname", Keyword::FontName}, {"ansi", Keyword::Ansi}, {"mac", Keyword::Mac}, {"pc", Keyword::Pc},
            {"pca", Keyword::Pca}, {"ansicpg", Keyword::AnsiCodePage}, {"deff", Keyword::DefaultFont},
            {"uc", Keyword::UnicodeSkip}, {"u", Keyword::Unicode}, {"bin", Keyword::Binary},
            {"f", Keyword::Font}, {"fcharset", Keyword::FontCharset}, {"cpg", Keyword::FontCodePage},
            {"red", Keyword::Red}, {"green", Keyword::Green}, {"blue", Keyword::Blue},
            {"plain", Keyword::Plain}, {"b", Keyword::Bold}, {"i", Keyword::Italic},
            {"ulnone", Keyword::UnderlineNone}, {"ulc", Keyword::UnderlineColor},
            {"strike", Keyword::Strike}, {"striked", Keyword::StrikeDouble}, {"strikec", Keyword::StrikeColor},
            {"vtul", Keyword::UnderlineExact}, {"vtstrike", Keyword::StrikeExact},
            {"shad", Keyword::Shadow}, {"shadx", Keyword::ShadowX}, {"shady", Keyword::ShadowY},
            {"shadr", Keyword::ShadowBlur}, {"shadc", Keyword::ShadowColor}, {"shada", Keyword::ShadowAlpha},
            {"outl", Keyword::Outline}, {"fs", Keyword::FontSize},
            {"cf", Keyword::ForegroundColor}, {"cb", Keyword::BackgroundColor},
            {"highlight", Keyword::BackgroundColor}, {"chcbpat", Keyword::BackgroundColor},
            {"up", Keyword::Up}, {"dn", Keyword::Down}, {"super", Keyword::Super}, {"sub", Keyword::Sub},
            {"nosupersub", Keyword::NoSuperSub}, {"expnd", Keyword::Expand}, {"expndtw", Keyword::ExpandTwips},
            {"caps", Keyword::Caps}, {"scaps", Keyword::SmallCaps}, {"pard", Keyword::ParagraphDefault},
            {"ql", Keyword::AlignLeft}, {"qr", Keyword::AlignRight}, {"qc", Keyword::AlignCenter},
            {"qj", Keyword::AlignJustify}, {"qd", Keyword::AlignJustify}, {"fi", Keyword::FirstIndent},
            {"li", Keyword::LeftIndent}, {"sb", Keyword::SpaceBefore}, {"sa", Keyword::SpaceAfter},
            {"sl", Keyword::LineSpacing}, {"slmult", Keyword::LineMultiple}, {"tx", Keyword::TabStop},
            {"ri", Keyword::RightIndent}, {"vtlineend", Keyword::LineEnd}, {"slleading", Keyword::LineLeading}, {"tqc", Keyword::TabCenter},
            {"tqr", Keyword::TabRight}, {"tqdec", Keyword::TabDecimal},
            {"deftab", Keyword::DefaultTab}, {"stylesheet", Keyword::StyleSheet}, {"s", Keyword::Style},
            {"sbasedon", Keyword::StyleBasedOn},
            {"par", Keyword::Paragraph}, {"sect", Keyword::Paragraph}, {"page", Keyword::Paragraph},
            {"line", Keyword::Line}, {"tab", Keyword::Tab}, {"cell", Keyword::Cell},
            {"nestcell", Keyword::NestedCell}, {"row", Keyword::Row}, {"nestrow", Keyword::NestedRow},
            {"nesttableprops", Keyword::NestedRowProperties}, {"vtcell", Keyword::CellBeforeRowEnd},
        };
        // emplace leaves an existing entry alone, so a word that is also in the skip list above
        // would stay a skipped destination.
        for (const auto &[word, keyword] : plain)
            t.emplace(word, KeywordInfo{keyword});
        // Waves have no style of their own: they keep their weight and count.
        using namespace TextLineStyle;
        const std::pair<const char *, int> underlines[] = {
            {"ul", Single}, {"uld", Single | PatternDot}, {"uldash", Single | PatternDash},
            {"uldashd", Single | PatternDashDot}, {"uldashdd", Single | PatternDashDotDot},
            {"ulldash", Single | PatternDash}, {"uldb", Double}, {"ulw", Single | ByWord}, {"ulwave", Single},
            {"ulth", Thick}, {"ulthd", Thick | PatternDot}, {"ulthdash", Thick | PatternDash},
            {"ulthdashd", Thick | PatternDashDot}, {"ulthdashdd", Thick | PatternDashDotDot},
            {"ulthldash", Thick | PatternDash}, {"ulhwave", Thick}, {"ululdbwave", Double},
        };
        for (const auto &[word, style] : underlines)
            t.emplace(word, KeywordInfo{Keyword::Underline, 0, style});
        const std::pair<const char *, char16_t> characters[] = {
            {"emdash", 0x2014}, {"endash", 0x2013}, {"lquote", 0x2018}, {"rquote", 0x2019},
            {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"bullet", 0x2022}, {"emspace", 0x2003},
            {"enspace", 0x2002}, {"qmspace", 0x2005}, {"zwj", 0x200D}, {"zwnj", 0x200C},
            {"zwbo", 0x200B}, {"ltrmark", 0x200E}, {"rtlmark", 0x200F},
        };
        for (const auto &[word, character] : characters)
            t.emplace(word, KeywordInfo{Keyword::Character, character});
        return t;
    }();
    return table;
}

// One entry of the font table. The family comes from the entry's own text, the font name from its
// \fname group.
struct FontEntry
{
    QString family;
    QString fontName;
    int codePage = -1; // -1: the document's
};

// Everything that a group inherits and that ends with it. It is copied at each opening brace, so
// what must outlive a group belongs in the parser's members instead.
struct ParserState
{
    CharacterAttributes character;
    ParagraphAttributes paragraph;
    Destination destination = Destination::Text;
    // -1 until a font is selected; the end of the font table uses this to tell whether the default
    // font still has to be applied.
    int font = -1;
    int unicodeSkip = 1;
    // The indents and the line spacing are kept as read, because the paragraph's values depend on
    // two words each, which may come in either order.
    qint64 leftIndentTwips = 0;
    qint64 firstIndentTwips = 0;
    qint64 lineSpacingTwips = 0;
    bool lineSpacingMultiple = false;
    /// The type the next tab position takes (a type word comes before its position).
    TabStopType nextTabType = TabStopType::Left;
    /// Target of the field whose instruction this group has read.
    QString fieldLink;
    /// The style sheet's number of the paragraph style (-1: none named).
    int paragraphStyle = -1;
};

/// A paragraph style of the style sheet: its name and the style it is based on (-1: none).
struct StyleEntry
{
    QString name;
    int basedOn = -1;
};

/// The most style sheet entries kept, and the longest name.
constexpr qsizetype MaximumStyleEntries = 10000;
// Checked while a name is gathered, and the name is cut to it when the entry ends.
constexpr qsizetype MaximumStyleNameLength = 256;

/// The largest offset of a run (its baseline, its spacing, its shadow) in points; larger values
/// are taken as this.
constexpr int LargestOffsetPoints = 1000;

/// `parameter` in points (`perPoint` units to the point), within the largest offset.
qreal offsetPoints(int parameter, int perPoint)
{
    // Clamped before the division: with 2 units to the point, 12 gives 6 points and 5000 is cut to
    // 2000, which gives 1000 points.
    return std::clamp(parameter, -LargestOffsetPoints * perPoint, LargestOffsetPoints * perPoint) / qreal(perPoint);
}

/// The most tab stops a paragraph keeps.
constexpr qsizetype MaximumTabStops = 256;
constexpr int MaximumUnicodeSkip = 16;

/// Reads one argument of a field instruction from `*pos`: quoted or up to white space, with
/// "\\" and "\"" standing for a backslash and a quote.
QString fieldArgument(const QString &instruction, qsizetype *pos)
{
    // From the instruction text "a\"b" x, quotes included, this returns a"b and leaves `*pos` just
    // behind the closing quote.
    QString argument;
    const bool quoted = *pos < instruction.size() && instruction[*pos] == QLatin1Char('"');
    if (quoted)
        ++*pos;
    while (*pos < instruction.size()) {
        const QChar c = instruction[*pos];
        if (quoted ? c == QLatin1Char('"') : c.isSpace())
            break;
        // Only a backslash before another backslash or a quote is an escape. Elsewhere it is kept,
        // so an unquoted C:\temp comes through whole.
        if (c == QLatin1Char('\\') && *pos + 1 < instruction.size()
            && (instruction[*pos + 1] == QLatin1Char('\\') || instruction[*pos + 1] == QLatin1Char('"')))
            ++*pos;
        argument += instruction[*pos];
        ++*pos;
    }
    // Steps over the closing quote. An argument whose quote is not closed simply runs to the end
    // of the instruction.
    if (quoted && *pos < instruction.size())
        ++*pos;
    return argument;
}

/// The target of a HYPERLINK field: its first argument, or "#" + the bookmark of its \l switch.
QString hyperlinkTarget(const QString &instruction)
{
    // For example, HYPERLINK "page" \l "top" gives page#top, and HYPERLINK \l "top" gives #top.
    // Other kinds of field give an empty target.
    const QString trimmed = instruction.trimmed();
    if (!trimmed.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return {};
    QString target;
    QString bookmark;
    // The length of "HYPERLINK", which the test above has matched.
    qsizetype pos = 9;
    while (pos < trimmed.size()) {
        if (trimmed[pos].isSpace()) {
            ++pos;
            continue;
        }
        if (trimmed[pos] == QLatin1Char('\\') && pos + 1 < trimmed.size() && trimmed[pos + 1].isLetter()) {
            const QChar option = trimmed[pos + 1].toLower();
            pos += 2;
            // These three switches take an argument. It is read for \o and \t as well, though not
            // used, or it would be taken for the target.
            if (option == QLatin1Char('l') || option == QLatin1Char('o') || option == QLatin1Char('t')) {
                while (pos < trimmed.size() && trimmed[pos].isSpace())
                    ++pos;
                const QString value = fieldArgument(trimmed, &pos);
                if (option == QLatin1Char('l'))
                    bookmark = value;
            }
            continue;
        }
        // Only the first argument is kept, but later ones are still read to move on. The character
        // here is not white space, so `pos` advances by at least one and the loop ends.
        const QString argument = fieldArgument(trimmed, &pos);
        if (target.isEmpty())
            target = argument;
    }
    if (!bookmark.isEmpty())
        return target + QLatin1Char('#') + bookmark;
    return target;
}

// ASCII only, so an accented letter ends a control word and the narrowing to char in
// controlSequence loses nothing.
bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

Error readError(int code, const QString &reason)
{
    return Error(QString::fromLatin1(TextErrors::Domain), code,
                 QCoreApplication::translate("RTFReader", "The text could not be read."), reason);
}

// Parses one input once: parse() fills the members, and firstParagraphStyleNames() has an answer
// only afterwards. `rawBytes` says that each character of the input stands for one byte.
class RTFParser
{
public:
    RTFParser(const QString &input, bool rawBytes)
        : m_in(input)
        , m_rawBytes(rawBytes)
    {
        // A base state lies below the outermost group, so state() has an element even before the
        // first brace, and a stack of size 1 means that no group is open.
        m_stack.emplace_back();
    }

    /// The names of the style sheet's paragraph style that the first paragraph uses and of the
    /// styles it is based on, in that order (nothing without a style sheet or a named style).
    QStringList firstParagraphStyleNames() const
    {
        // With style 2 "Heading" based on style 0 "Normal", a first paragraph in style 2 gives
        // both names in that order. A nameless style is left out but its base is still followed.
        // `seen` ends the walk when styles are based on each other in a circle.
        QStringList names;
        QSet<int> seen;
        for (int number = m_firstParagraphStyle; number >= 0 && !seen.contains(number);) {
            seen.insert(number);
            const auto entry = m_styles.constFind(number);
            if (entry == m_styles.constEnd())
                break;
            if (!entry->name.isEmpty())
                names.append(entry->name);
            number = entry->basedOn;
        }
        return names;
    }

    // Returns true only when the outermost group was closed. On failure `result`, if given, still
    // receives the text read up to that point.
    bool parse(AttributedString *result, Error *error)
    {
        // Skips white space before the document. The callers test for the RTF signature first, so
        // there is a brace to find.
        m_pos = m_in.indexOf(QLatin1Char('{'));
        bool closed = false;
        Error failure;
        while (m_pos < m_in.size() && failure.isNull()) {
            const char16_t c = m_in[m_pos].unicode();
            if (c == u'{') {
                flushBytes();
                ++m_pos;
                // The stack holds the base state plus one state per open group, so this refuses
                // the group that would exceed MaximumGroupDepth.
                if (int(m_stack.size()) > RTFReader::MaximumGroupDepth) {
                    failure = readError(TextErrors::RTFTooDeep,
                                        QCoreApplication::translate("RTFReader", "Groups are nested too deeply."));
                    break;
                }
                // The destination is copied too, which is why groups inside a skipped group are
                // skipped without further tests.
                m_stack.push_back(m_stack.back());
                // Each group directly in the style sheet is one entry; without \s it is style 0.
                if (state().destination == Destination::StyleSheet && int(m_stack.size()) == m_styleSheetDepth + 1) {
                    state().destination = Destination::StyleEntry;
                    m_entryNumber = 0;
                    m_entry = StyleEntry();
                }
                m_ignorable = false;
                m_skipFallback = 0;
            } else if (c == u'}') {
                flushBytes();
                ++m_pos;
                endGroup();
                // Back at the base state: the document is complete, and whatever follows the last
                // brace is not read.
                if (m_stack.size() == 1) {
                    closed = true;
                    break;
                }
            } else if (c == u'\\') {
                if (!controlSequence())
                    failure = truncated();
            } else if (c == u'\r' || c == u'\n' || c == 0) {
                // Line breaks in the source are not text. Pending bytes are not flushed here, so a
                // multi-byte character split over two source lines is still decoded as one.
                ++m_pos;
            } else if (m_skipFallback == 0 && state().destination == Destination::Text && !isRawByte(c)) {
                // A run of plain characters of the text is taken whole.
                qsizetype end = m_pos + 1;
                while (end < m_in.size() && isPlainText(m_in[end].unicode()))
                    ++end;
                // The pending bytes stand before this run in the document, so they have to be
                // added first.
                flushBytes();
                text(QStringView(m_in).mid(m_pos, end - m_pos));
                m_pos = end;
            } else {
                ++m_pos;
                literal(c);
            }
        }
        // Needed when the input ends without a closing brace; the bytes gathered last would
        // otherwise be lost.
        flushBytes();
        if (!closed && failure.isNull())
            failure = truncated();
        finish(result);
        if (!failure.isNull())
            return setError(error, failure);
        return true;
    }

private:
    ParserState &state() { return m_stack.back(); }

    /// A character of bytes input that stands for a byte of the current code page.
    bool isRawByte(char16_t c) const { return m_rawBytes && c >= 0x80 && c <= 0xFF; }
    /// A character that is text wherever it stands: no markup, no line break, no raw byte.
    bool isPlainText(char16_t c) const
    {
        return c != u'\\' && c != u'{' && c != u'}' && c != u'\r' && c != u'\n' && c != 0 && !isRawByte(c);
    }
    /// The document's default tab interval, 0 until its header names one.
    qreal m_defaultTabInterval = 0;

    static Error truncated()
    {
        return readError(TextErrors::RTFTruncated, QCoreApplication::translate("RTFReader", "The text ends early."));
    }

    // ---- tokens

    /// Reads a control word, control symbol or hex escape; false when the input ends inside it.
    bool controlSequence()
    {
        // `m_pos` is on the backslash when this is called, and behind the whole sequence when it
        // returns true.
        ++m_pos;
        if (m_pos >= m_in.size())
            return false;
        const char16_t c = m_in[m_pos].unicode();
        if (isAsciiLetter(c)) {
            // At most 32 letters are kept, and the view passed on carries its length, so no
            // terminator is needed. Further letters are consumed but dropped, which keeps them out
            // of the text.
            char word[33];
            int length = 0;
            while (m_pos < m_in.size() && isAsciiLetter(m_in[m_pos].unicode())) {
                if (length < 32)
                    word[length++] = char(m_in[m_pos].unicode());
                ++m_pos;
            }
            bool hasParameter = false;
            bool negative = false;
            qint64 parameter = 0;
            // A minus sign belongs to the word only when a digit follows; in \b-x the dash stays
            // text.
            if (m_pos + 1 < m_in.size() && m_in[m_pos] == QLatin1Char('-') && isAsciiDigit(m_in[m_pos + 1].unicode())) {
                negative = true;
                ++m_pos;
            }
            while (m_pos < m_in.size() && isAsciiDigit(m_in[m_pos].unicode())) {
                hasParameter = true;
                // The cap keeps long digit strings from overflowing, and the value still fits an
                // int when negated.
                parameter = std::min<qint64>(parameter * 10 + (m_in[m_pos].unicode() - u'0'), 1'000'000'000);
                ++m_pos;
            }
            // A word cut off by the end of the input may have lost digits: not executed.
            if (m_pos >= m_in.size() || (m_pos + 1 == m_in.size() && m_in[m_pos] == QLatin1Char('-')))
                return false;
            // One space after a control word is its delimiter and not text. A second one is text:
            // "\b  x" gives a space and x.
            if (m_in[m_pos] == QLatin1Char(' '))
                ++m_pos;
            // A missing parameter arrives as 0, so words for which that matters have to look at
            // `hasParameter`.
            controlWord(std::string_view(word, length), hasParameter, int(negative ? -parameter : parameter));
            return true;
        }
        ++m_pos;
        if (c == u'\'') {
            if (m_pos + 2 > m_in.size())
                return false;
            bool ok = false;
            // For example, \'e9 is byte 0xE9. The two characters are consumed even if they are not
            // hexadecimal, and nothing is added then.
            const int byte = m_in.mid(m_pos, 2).toInt(&ok, 16);
            m_pos += 2;
            // A valid escape counts as one fallback item. Otherwise the byte is only gathered,
            // because a character of a multi-byte page arrives as several escapes.
            if (ok && !skippingFallback())
                rawByte(uchar(byte));
            return true;
        }
        controlSymbol(c);
        return true;
    }

    /// After \u the reader skips the fallback the writer put there for other readers.
    bool skippingFallback()
    {
        if (m_skipFallback <= 0)
            return false;
        --m_skipFallback;
        return true;
    }

    void controlSymbol(char16_t c)
    {
        // Only leaves a note for the control word that follows; it neither counts as fallback nor
        // flushes bytes.
        if (c == u'*') {
            m_ignorable = true;
            return;
        }
        flushBytes();
        if (skippingFallback())
            return;
        // The escaped markup characters stand for themselves; the next three are the no-break
        // space, the soft hyphen and the no-break hyphen. A backslash before a line break means
        // \par: with "\r\n" the "\r" makes the break and the main loop then drops the "\n", so
        // only one results.
        switch (c) {
        case u'\\':
        case u'{':
        case u'}': text(QString(QChar(c))); break;
        case u'~': text(QString(QChar(0x00A0))); break;
        case u'-': text(QString(QChar(0x00AD))); break;
        case u'_': text(QString(QChar(0x2011))); break;
        case u'\n':
        case u'\r': paragraphBreak(); break;
        default: break;
        }
    }

    void controlWord(std::string_view word, bool hasParameter, int parameter)
    {
        // Must come first: the word may change the font or the destination, and the bytes gathered
        // belong to the old ones.
        flushBytes();
        // Read and cleared in one step, so \* applies to the next control word alone.
        const bool ignorable = std::exchange(m_ignorable, false);
        const auto found = keywords().find(word);
        const KeywordInfo info = found == keywords().end() ? KeywordInfo{Keyword::Unknown} : found->second;
        ParserState &s = state();
        if (info.keyword == Keyword::Binary) {
            // Binary data is skipped wherever it appears; it may hold braces and backslashes.
            const qsizetype count = hasParameter ? std::max(0, parameter) : 0;
            // `m_pos` is already behind the word and its delimiter. The jump stops at the end of
            // the input if the count promises more, and a missing or negative count skips nothing.
            m_pos = std::min<qsizetype>(m_in.size(), m_pos + count);
            return;
        }
        // A whole control word counts as one fallback item, whatever its length.
        if (skippingFallback())
            return;
        // Words have no effect in a skipped group; only its closing brace, which restores the
        // outer state, ends the skipping.
        if (s.destination == Destination::Skip)
            return;
        if (s.destination == Destination::NestedRowProperties && info.keyword != Keyword::NestedRow)
            return;
        // \b and \b1 switch on, \b0 switches off.
        const bool on = !hasParameter || parameter != 0;
        // Done ahead of the main switch so that its cases can use the value directly: \li50000
        // arrives there as 20000, which is 1000 points.
        switch (info.keyword) {
        case Keyword::FirstIndent:
        case Keyword::LeftIndent:
        case Keyword::RightIndent:
        case Keyword::LineEnd:
        case Keyword::LineLeading:
        case Keyword::SpaceBefore:
        case Keyword::SpaceAfter:
        case Keyword::LineSpacing:
        case Keyword::TabStop:
            // Lengths of a paragraph, in twips, are bounded as a run's offsets are.
            parameter = std::clamp(parameter, -LargestOffsetPoints * 20, LargestOffsetPoints * 20);
            break;
        default: break;
        }
        switch (info.keyword) {
        case Keyword::Unknown:
            // An unknown word after \* hides its whole group. Without \* only the word is ignored
            // and the group's text is kept.
            if (ignorable)
                s.destination = Destination::Skip;
            break;
        case Keyword::SkipDestination: s.destination = Destination::Skip; break;
        case Keyword::FontTable: s.destination = Destination::FontTable; break;
        case Keyword::ColorTable:
            s.destination = Destination::ColorTable;
            m_colors.clear();
            m_colorHasComponents = false;
            break;
        case Keyword::FieldInstruction:
            s.destination = Destination::FieldInstruction;
            m_fieldInstruction.clear();
            break;
        // endGroup() has stored the target in the enclosing field's state, from which this group
        // was copied. This works because the instruction group comes before the result group.
        case Keyword::FieldResult: s.character.link = s.fieldLink; break;
        case Keyword::FontName:
            if (s.destination == Destination::FontTable) {
                s.destination = Destination::FontName;
                m_fontAltName.clear();
            } else {
                // An \fname outside the font table has no entry to belong to, so its text is
                // dropped.
                s.destination = Destination::Skip;
            }
            break;
        case Keyword::Ansi: m_documentCodePage = Windows1252; break;
        case Keyword::Mac: m_documentCodePage = 10000; break;
        case Keyword::Pc: m_documentCodePage = 437; break;
        case Keyword::Pca: m_documentCodePage = 850; break;
        case Keyword::AnsiCodePage:
            if (hasParameter && parameter > 0)
                m_documentCodePage = parameter;
            break;
        // Only noted, as the font table usually follows later. It is applied when that table ends
        // and at each \plain.
        case Keyword::DefaultFont: m_defaultFont = parameter; break;
        case Keyword::UnicodeSkip: s.unicodeSkip = std::clamp(parameter, 0, MaximumUnicodeSkip); break;
        case Keyword::Unicode:
            if (!hasParameter)
                break;
            text(QString(QChar(char16_t(parameter < 0 ? parameter + 65536 : parameter))));
            m_skipFallback = s.unicodeSkip;
            break;
        case Keyword::Font:
            if (s.destination == Destination::FontTable) {
                // A new \f also ends the entry before it, in case that had no semicolon.
                finishFontEntry();
                m_fontTableIndex = parameter;
                // try_emplace keeps what is known if the same number is defined again.
                m_fonts.try_emplace(parameter);
            } else {
                selectFont(&s, parameter);
            }
            break;
        case Keyword::FontCharset:
            // With -1 for the default and unknown character sets, the entry goes on following the
            // document's code page, even if that is named later.
            if (s.destination == Destination::FontTable && m_fonts.contains(m_fontTableIndex))
                m_fonts[m_fontTableIndex].codePage = codePageForCharset(parameter, -1);
            break;
        case Keyword::FontCodePage:
            if (s.destination == Destination::FontTable && m_fonts.contains(m_fontTableIndex) && parameter > 0)
                m_fonts[m_fontTableIndex].codePage = parameter;
            break;
        case Keyword::Red:
        case Keyword::Green:
        case Keyword::Blue:
            if (s.destination == Destination::ColorTable) {
                const int value = std::clamp(parameter, 0, 255);
                (info.keyword == Keyword::Red ? m_red : info.keyword == Keyword::Green ? m_green : m_blue) = value;
                // Separates black, whose components are all 0, from an entry without components.
                m_colorHasComponents = true;
            }
            break;
        case Keyword::Plain: {
            // \plain resets the formatting only. The link comes from the surrounding field, so it
            // has to survive the reset.
            const QString link = s.character.link;
            s.character = CharacterAttributes();
            s.character.link = link;
            selectFont(&s, m_defaultFont);
            break;
        }
        case Keyword::Bold: s.character.setBold(on); break;
        case Keyword::Italic: s.character.italic = on; break;
        case Keyword::Underline: s.character.underline = on ? info.lineStyle : TextLineStyle::None; break;
        case Keyword::UnderlineNone: s.character.underline = TextLineStyle::None; break;
        case Keyword::UnderlineColor: s.character.underlineColor = optionalColorAt(parameter); break;
        case Keyword::Strike: s.character.strikethrough = on ? TextLineStyle::Single : TextLineStyle::None; break;
        case Keyword::StrikeDouble: s.character.strikethrough = on ? TextLineStyle::Double : TextLineStyle::None; break;
        case Keyword::StrikeColor: s.character.strikethroughColor = optionalColorAt(parameter); break;
        case Keyword::UnderlineExact:
        case Keyword::StrikeExact: {
            // Exactly the style the standard word before it came close to.
            int &style = info.keyword == Keyword::UnderlineExact ? s.character.underline : s.character.strikethrough;
            // Refines a line that is already on. Alone, or after the line was switched off, the
            // word does nothing.
            if (style != TextLineStyle::None && hasParameter)
                style = TextLineStyle::valid(parameter);
            break;
        }
        case Keyword::Shadow:
            if (!on)
                s.character.shadow.reset();
            else if (!s.character.shadow)
                s.character.shadow = TextShadow();
            break;
        case Keyword::ShadowX:
        case Keyword::ShadowY:
        case Keyword::ShadowBlur:
        case Keyword::ShadowColor:
        case Keyword::ShadowAlpha:
            // The shadow's values follow the word that turns it on.
            if (s.character.shadow)
                setShadowValue(&*s.character.shadow, info.keyword, parameter);
            break;
        case Keyword::Outline: s.character.outline = on; break;
        case Keyword::FontSize:
            // The size is in half points, so \fs24 gives 12 points. Zero, negative and missing
            // sizes leave the old one in place.
            if (hasParameter && parameter > 0)
                s.character.fontSize = std::min(parameter, 32767) / 2.0;
            break;
        case Keyword::ForegroundColor: {
            const QColor color = colorAt(parameter);
            // An entry without components, often number 0, or an index outside the table means the
            // default text color.
            s.character.foregroundColor = color.isValid() ? color : CharacterAttributes().foregroundColor;
            break;
        }
        case Keyword::BackgroundColor: {
            const QColor color = colorAt(parameter);
            s.character.backgroundColor = color.isValid() ? std::optional<QColor>(color) : std::nullopt;
            break;
        }
        // Given in half points; without a parameter 6 is used, which raises the text by 3 points.
        // \dn below mirrors this.
        case Keyword::Up: s.character.baselineOffset = offsetPoints(hasParameter ? parameter : 6, 2); break;
        case Keyword::Down: s.character.baselineOffset = -offsetPoints(hasParameter ? parameter : 6, 2); break;
        case Keyword::Super: s.character.superscript = 1; break;
        case Keyword::Sub: s.character.superscript = -1; break;
        case Keyword::NoSuperSub: s.character.superscript = 0; break;
        // \expnd counts quarter points and \expndtw twips, so \expnd8 and \expndtw40 both give 2
        // points. They write the same value, and the later one wins.
        case Keyword::Expand: s.character.kerning = offsetPoints(parameter, 4); break;
        case Keyword::ExpandTwips: s.character.kerning = offsetPoints(parameter, 20); break;
        case Keyword::Caps: s.character.forcedCase = on ? ForcedCase::Uppercase : ForcedCase::None; break;
        case Keyword::SmallCaps: s.character.forcedCase = on ? ForcedCase::SmallCaps : ForcedCase::None; break;
        case Keyword::ParagraphDefault:
            s.paragraph = ParagraphAttributes();
            s.paragraph.defaultTabInterval = m_defaultTabInterval;
            // The raw values must be reset with the paragraph, or an earlier \li would come back
            // as soon as the next \fi recomputes the indents.
            s.leftIndentTwips = s.firstIndentTwips = s.lineSpacingTwips = 0;
            s.lineSpacingMultiple = false;
            s.nextTabType = TabStopType::Left;
            s.paragraphStyle = -1;
            break;
        case Keyword::AlignLeft: s.paragraph.alignment = TextAlignment::Left; break;
        case Keyword::AlignRight: s.paragraph.alignment = TextAlignment::Right; break;
        case Keyword::AlignCenter: s.paragraph.alignment = TextAlignment::Centered; break;
        case Keyword::AlignJustify: s.paragraph.alignment = TextAlignment::Justified; break;
        case Keyword::FirstIndent:
        case Keyword::LeftIndent:
            (info.keyword == Keyword::FirstIndent ? s.firstIndentTwips : s.leftIndentTwips) = parameter;
            // \fi is relative to \li, so both results are recomputed whichever word came:
            // \li720\fi-360 gives a head indent of 36 points and a first line at 18.
            s.paragraph.headIndent = s.leftIndentTwips / 20.0;
            s.paragraph.firstLineHeadIndent = (s.leftIndentTwips + s.firstIndentTwips) / 20.0;
            break;
        // Stored negated, so \ri720 gives -36, while \vtlineend720 gives 36. Both set the same
        // field and the later one wins.
        case Keyword::RightIndent: s.paragraph.tailIndent = -parameter / 20.0; break;
        case Keyword::LineEnd: s.paragraph.tailIndent = parameter / 20.0; break;
        case Keyword::LineLeading: s.paragraph.extraLineSpacing = parameter / 20.0; break;
        case Keyword::DefaultTab:
            // The document's interval: every paragraph from here on takes it.
            if (parameter > 0 && parameter <= 20 * 10000) {
                m_defaultTabInterval = parameter / 20.0;
                // Set in all open states and not just the top one, or the old interval would
                // return when the current group closes.
                for (ParserState &open : m_stack)
                    open.paragraph.defaultTabInterval = m_defaultTabInterval;
            }
            break;
        case Keyword::StyleSheet:
            s.destination = Destination::StyleSheet;
            // parse() compares the stack with this depth to recognize the groups directly inside
            // the style sheet.
            m_styleSheetDepth = int(m_stack.size());
            break;
        case Keyword::Style:
            // In a style sheet entry \s gives the number being defined; in the text it names the
            // style in use. Elsewhere it has no effect.
            if (s.destination == Destination::StyleEntry)
                m_entryNumber = std::max(0, parameter);
            else if (s.destination == Destination::Text)
                s.paragraphStyle = std::max(0, parameter);
            break;
        case Keyword::StyleBasedOn:
            if (s.destination == Destination::StyleEntry && hasParameter && parameter != 222) // 222: based on none
                m_entry.basedOn = parameter;
            break;
        case Keyword::TabCenter: s.nextTabType = TabStopType::Center; break;
        case Keyword::TabRight: s.nextTabType = TabStopType::Right; break;
        case Keyword::TabDecimal: s.nextTabType = TabStopType::Decimal; break;
        case Keyword::SpaceBefore: s.paragraph.paragraphSpacingBefore = parameter / 20.0; break;
        case Keyword::SpaceAfter: s.paragraph.paragraphSpacingAfter = parameter / 20.0; break;
        case Keyword::LineSpacing:
        case Keyword::LineMultiple:
            // \sl and \slmult may come in either order, so the result is worked out from both each
            // time. 240 is single spacing: \sl360\slmult1 gives 1.5, and without a positive \sl
            // the factor stays 1.
            if (info.keyword == Keyword::LineSpacing)
                s.lineSpacingTwips = parameter;
            else
                s.lineSpacingMultiple = on;
            // Exact and minimum line heights (\slmult0) have no counterpart in a multiple.
            s.paragraph.lineSpacing = s.lineSpacingMultiple && s.lineSpacingTwips > 0 ? s.lineSpacingTwips / 240.0 : 1.0;
            break;
        case Keyword::TabStop:
            if (s.paragraph.tabStops.size() < MaximumTabStops)
                s.paragraph.appendTabStop(parameter / 20.0, s.nextTabType);
            // The type holds for one position only: \tqc\tx1440\tx2880 sets a centered stop at 72
            // points and a left one at 144.
            s.nextTabType = TabStopType::Left;
            break;
        case Keyword::Paragraph: paragraphBreak(); break;
        case Keyword::Line: text(QString(QChar::LineSeparator)); break;
        case Keyword::Tab: text(QStringLiteral("\t")); break;
        case Keyword::Cell:
        case Keyword::NestedCell: cellBreak(info.keyword == Keyword::NestedCell); break;
        // Normally \cell came just before, no text is open, and rowEnd() takes the mark off that
        // cell. With an open cell, clearing `m_lastCell` makes rowEnd() leave the paragraphs as
        // they are.
        case Keyword::Row:
            if (m_text.size() > m_paragraphStart || m_text.isEmpty()) {
                // The row's last cell was left open: it ends here, and the cell before it
                // keeps its mark.
                paragraphBreak();
                m_lastCell = -1;
            }
            rowEnd(false);
            break;
        case Keyword::NestedRow: rowEnd(true); break;
        case Keyword::NestedRowProperties:
            // Ignorable for readers without nested tables; here it ends the nested row.
            if (s.destination == Destination::Text)
                s.destination = Destination::NestedRowProperties;
            break;
        case Keyword::CellBeforeRowEnd: s.paragraph.endsCellBeforeRowEnd = on; break;
        case Keyword::Character: text(QString(QChar(info.character))); break;
        // Already dealt with before the switch.
        case Keyword::Binary: break;
        }
    }

    // Drops the state of the closed group and completes what it was collecting. Those pieces lie
    // in parser members, so they outlive the state. A case acts only if the outer group has
    // another destination, since otherwise just an inner group has ended.
    void endGroup()
    {
        if (m_stack.size() <= 1)
            return;
        const ParserState popped = m_stack.back();
        m_stack.pop_back();
        ParserState &top = state();
        m_ignorable = false;
        m_skipFallback = 0;
        switch (popped.destination) {
        case Destination::FontTable:
            finishFontEntry();
            // \deff came before the fonts were known, so the default is applied to the surrounding
            // text now, unless a font has been selected there.
            if (top.destination != Destination::FontTable && top.font < 0)
                selectFont(&top, m_defaultFont);
            break;
        case Destination::FontName:
            if (top.destination != Destination::FontName && m_fonts.contains(m_fontTableIndex)) {
                QString name = m_fontAltName.trimmed();
                // The semicolon that ends the entry may have been gathered with the name, so it is
                // removed here.
                if (name.endsWith(QLatin1Char(';')))
                    name.chop(1);
                m_fonts[m_fontTableIndex].fontName = name.trimmed();
            }
            break;
        case Destination::FieldInstruction:
            if (top.destination != Destination::FieldInstruction)
                top.fieldLink = hyperlinkTarget(m_fieldInstruction);
            break;
        case Destination::StyleEntry:
            if (top.destination == Destination::StyleSheet) {
                QString name = m_entry.name.trimmed();
                if (name.endsWith(QLatin1Char(';')))
                    name.chop(1);
                m_entry.name = name.trimmed().left(MaximumStyleNameLength);
                // Once the table is full, new numbers are dropped, but a number already present
                // can still be redefined.
                if (m_styles.size() < MaximumStyleEntries || m_styles.contains(m_entryNumber))
                    m_styles.insert(m_entryNumber, m_entry);
            }
            break;
        default: break;
        }
    }

    // ---- text

    int currentCodePage() const
    {
        // Inside the font table the bytes belong to the name of the entry being defined, so that
        // entry's page applies and not the one of the text's font. An entry without a page falls
        // back to the document's.
        const ParserState &s = m_stack.back();
        const int font = s.destination == Destination::FontTable || s.destination == Destination::FontName
            ? m_fontTableIndex
            : s.font;
        const auto it = m_fonts.find(font);
        return it != m_fonts.end() && it->second.codePage > 0 ? it->second.codePage : m_documentCodePage;
    }

    /// A character of the input that is not markup.
    void literal(char16_t c)
    {
        // Comes before the raw byte test, so that a raw byte can be fallback too.
        if (skippingFallback())
            return;
        if (isRawByte(c)) {
            rawByte(uchar(c));
            return;
        }
        flushBytes();
        switch (state().destination) {
        case Destination::FontTable:
            if (c == u';')
                finishFontEntry();
            else
                m_fontName += QChar(c);
            break;
        case Destination::ColorTable:
            if (c == u';') {
                // {\colortbl;\red255\green0\blue0;} gives an invalid color at index 0 and red at
                // index 1. The empty entry has to be stored, or all later indexes would shift.
                m_colors.append(m_colorHasComponents ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colorHasComponents = false;
            }
            break;
        default: text(QString(QChar(c))); break;
        }
    }

    void rawByte(uchar byte)
    {
        const int codePage = currentCodePage();
        // Bytes of different pages cannot be decoded in one go, so a change of page closes the
        // batch.
        if (!m_pendingBytes.isEmpty() && codePage != m_pendingCodePage)
            flushBytes();
        m_pendingCodePage = codePage;
        m_pendingBytes.append(char(byte));
    }

    // Decodes the gathered bytes into the destination of the current state. Callers therefore
    // flush before they push or pop a state or change its font or destination. With nothing
    // pending it does nothing.
    void flushBytes()
    {
        if (m_pendingBytes.isEmpty())
            return;
        const QString decoded = m_decoder.decode(m_pendingBytes, m_pendingCodePage);
        m_pendingBytes.clear();
        text(decoded);
    }

    /// Text for the current destination (never a separator of a table).
    void text(QStringView text)
    {
        ParserState &s = state();
        // Only document text gets past this switch; the other destinations gather their piece or
        // drop it and return.
        switch (s.destination) {
        case Destination::Text: break;
        case Destination::FontTable: m_fontName += text; return;
        case Destination::FontName: m_fontAltName += text; return;
        case Destination::FieldInstruction: m_fieldInstruction += text; return;
        case Destination::StyleEntry:
            // Tested before appending, so one long piece can exceed the limit; endGroup() cuts the
            // name to length.
            if (m_entry.name.size() <= MaximumStyleNameLength)
                m_entry.name += text;
            return;
        case Destination::Skip:
        case Destination::StyleSheet:
        case Destination::ColorTable:
        case Destination::NestedRowProperties: return;
        }
        // Taken once, from the first text of the document. -1 is stored if no style was named,
        // which differs from -2, so later paragraphs do not replace it.
        if (m_firstParagraphStyle == -2)
            m_firstParagraphStyle = s.paragraphStyle;
        const int start = int(m_text.size());
        // Text with the same attributes extends the last run. The runs thus cover the text without
        // gaps, and a new one starts only where the attributes change.
        if (!m_runs.isEmpty() && m_runs.last().end() == start && m_runs.last().value == s.character)
            m_runs.last().length += int(text.size());
        else
            m_runs.append({start, int(text.size()), s.character});
        m_text += text;
        // Remembered for a last paragraph without a break: by the time finish() runs, its group
        // has been closed and its state is gone.
        m_lastParagraph = s.paragraph;
    }

    void paragraphBreak() { paragraphBreak(state().paragraph); }

    void paragraphBreak(const ParagraphAttributes &attributes)
    {
        // Needed because text() drops the break in other destinations, and a paragraph without it
        // would be recorded all the same.
        if (state().destination != Destination::Text)
            return;
        text(QStringLiteral("\n"));
        // The break belongs to the paragraph it ends: "ab" and \par give start 0 and length 3, and
        // the next paragraph starts at 3.
        m_paragraphs.append({m_paragraphStart, int(m_text.size()) - m_paragraphStart, attributes});
        m_paragraphStart = int(m_text.size());
    }

    /// A cell ends its paragraph. Until its row ends it counts as one the row goes on after.
    void cellBreak(bool nested)
    {
        if (state().destination != Destination::Text)
            return;
        // A copy, so that the mark does not stay in the state and pass to the paragraphs after
        // this cell.
        ParagraphAttributes cell = state().paragraph;
        cell.endsCellBeforeRowEnd = true;
        paragraphBreak(cell);
        (nested ? m_lastNestedCell : m_lastCell) = m_paragraphs.size() - 1;
    }

    /// The cell that ended last is the row's last.
    void rowEnd(bool nested)
    {
        // Nested and outer cells are tracked apart, because the rows of a nested table end while
        // the outer cell is still open.
        qsizetype &cell = nested ? m_lastNestedCell : m_lastCell;
        if (cell >= 0 && cell < m_paragraphs.size())
            m_paragraphs[cell].value.endsCellBeforeRowEnd = false;
        // Forgets the cell, so a second row end without a new cell changes nothing.
        cell = -1;
    }

    void finish(AttributedString *result)
    {
        // Text after the last break becomes a final paragraph without one. If the text ends with a
        // break, no empty paragraph is added.
        if (m_text.size() > m_paragraphStart)
            m_paragraphs.append({m_paragraphStart, int(m_text.size()) - m_paragraphStart, m_lastParagraph});
        if (result) {
            // The text was built by appending: it keeps only what it holds.
            m_text.squeeze();
            *result = AttributedString::fromRuns(m_text, m_runs, m_paragraphs);
        }
    }

    // ---- tables

    void finishFontEntry()
    {
        // Called at a semicolon, at the next \f and at the end of the table. A repeated call finds
        // the name empty and leaves the stored family alone.
        if (m_fonts.contains(m_fontTableIndex) && !m_fontName.isEmpty())
            m_fonts[m_fontTableIndex].family = m_fontName.trimmed();
        m_fontName.clear();
    }

    void selectFont(ParserState *s, int index)
    {
        // The index is kept even if the table has no such font. The family then stays as it was,
        // and currentCodePage() uses the document's page.
        s->font = index;
        const auto it = m_fonts.find(index);
        if (it == m_fonts.end())
            return;
        s->character.fontFamily = it->second.family;
        s->character.fontName = it->second.fontName;
    }

    std::optional<QColor> optionalColorAt(int index) const
    {
        const QColor color = colorAt(index);
        return color.isValid() ? std::optional<QColor>(color) : std::nullopt;
    }

    void setShadowValue(TextShadow *shadow, Keyword keyword, int parameter) const
    {
        // Offsets and blur are in twips, so \shadx40 gives 2 points. The color and alpha cases use
        // the parameter itself.
        const qreal points = offsetPoints(parameter, 20);
        switch (keyword) {
        case Keyword::ShadowX: shadow->offset.setX(points); break;
        case Keyword::ShadowY: shadow->offset.setY(points); break;
        case Keyword::ShadowBlur: shadow->blurRadius = std::max<qreal>(0, points); break;
        // Only the color is replaced and the alpha kept, so \shadc and \shada may come in either
        // order.
        case Keyword::ShadowColor: {
            const QColor color = colorAt(parameter);
            if (color.isValid())
                shadow->color = QColor(color.red(), color.green(), color.blue(), shadow->color.alpha());
            break;
        }
        case Keyword::ShadowAlpha: shadow->color.setAlpha(std::clamp(parameter, 0, 255)); break;
        default: break;
        }
    }

    // Gives an invalid color both for an index outside the table and for an entry without
    // components; callers test isValid() and fall back to their default.
    QColor colorAt(int index) const
    {
        return index >= 0 && index < m_colors.size() ? m_colors[index] : QColor();
    }

    // A reference: the input has to outlive the parser.
    const QString &m_in;
    const bool m_rawBytes;
    qsizetype m_pos = 0;
    // A deque: its states are allocated one by one, each small enough for the allocator's
    // quick lists, where a vector's growing block would not be (a text opens a few groups).
    std::deque<ParserState> m_stack;

    int m_documentCodePage = Windows1252;
    int m_defaultFont = 0;
    // A text names a font or two: a tree costs less to make than a hash table.
    std::map<int, FontEntry> m_fonts;
    // The entry being defined; -1 until the table's first \f, so that text before it is stored
    // nowhere.
    int m_fontTableIndex = -1;
    QString m_fontName;
    QString m_fontAltName;
    QList<QColor> m_colors;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_colorHasComponents = false;
    QString m_fieldInstruction;
    bool m_ignorable = false;
    int m_skipFallback = 0;
    QByteArray m_pendingBytes;
    // The page of all bytes in `m_pendingBytes`.
    int m_pendingCodePage = Windows1252;
    CodePageDecoder m_decoder;

    int m_styleSheetDepth = -1;
    QHash<int, StyleEntry> m_styles;
    int m_entryNumber = 0;
    StyleEntry m_entry;
    /// The paragraph style of the first text (-2 until text comes).
    int m_firstParagraphStyle = -2;

    QString m_text;
    QList<CharacterRun> m_runs;
    QList<ParagraphRun> m_paragraphs;
    // Where the open paragraph starts in `m_text`; text beyond it has no paragraph run yet.
    int m_paragraphStart = 0;
    ParagraphAttributes m_lastParagraph;
    /// The paragraphs (indexes of `m_paragraphs`) of the cells that ended last, -1: none open.
    qsizetype m_lastCell = -1;
    qsizetype m_lastNestedCell = -1;
};

// Works on bytes and on strings alike. White space may come first; the version number after the
// signature is not looked at, and input shorter than the signature gives false.
template<typename Text>
bool startsWithRTF(const Text &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n'))
        ++i;
    static constexpr char magic[] = "{\\rtf";
    for (int k = 0; k < 5; ++k, ++i)
        if (i >= text.size() || text[i] != magic[k])
            return false;
    return true;
}

AttributedString plainTextString(QString text)
{
    // The pairs must go first; otherwise the lone "\r" rule would turn each "\r\n" into two line
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return AttributedString(text);
}

Error tooLarge()
{
    return readError(TextErrors::RTFTooLarge, QCoreApplication::translate("RTFReader", "The text is too large."));
}

} // namespace detail

bool RTFReader::isRTF(const QByteArray &data)
{
    return detail::startsWithRTF(data);
}

bool RTFReader::isRTF(const QString &text)
{
    return detail::startsWithRTF(text);
}

// Reads bytes of unknown encoding. The outputs are optional and are emptied first, so a refusal
// for size leaves nothing old in them.
bool RTFReader::read(const QByteArray &data, AttributedString *result, Error *error, QStringList *styleNames)
{
    if (result)
        *result = AttributedString();
    if (styleNames)
        styleNames->clear();
    if (data.size() > MaximumInputSize)
        return setError(error, detail::tooLarge());
    if (!isRTF(data)) {
        // Text that is not valid UTF-8 is read as Windows-1252 instead. Stateless makes a sequence
        // cut off at the end count as an error; it would otherwise be held back for more input.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(data);
        if (utf8.hasError()) {
            detail::CodePageDecoder decoder;
            text = decoder.decode(data, detail::Windows1252);
        }
        if (result)
            *result = detail::plainTextString(std::move(text));
        return true;
    }
    // Latin-1 maps each byte to the character of the same number, so no byte is lost and the
    // parser can decode 0x80 to 0xFF in the code page of the current font.
    const QString input = QString::fromLatin1(data);
    detail::RTFParser parser(input, true);
    const bool read = parser.parse(result, error);
    // Asked even if parsing failed, since the first paragraph may have been read by then.
    if (styleNames)
        *styleNames = parser.firstParagraphStyleNames();
    return read;
}

// Here the characters are already Unicode, so those above 0x7F are taken as text and only \'
// escapes go through a code page.
bool RTFReader::read(const QString &text, AttributedString *result, Error *error, QStringList *styleNames)
{
    if (result)
        *result = AttributedString();
    if (styleNames)
        styleNames->clear();
    if (text.size() > MaximumInputSize)
        return setError(error, detail::tooLarge());
    if (!isRTF(text)) {
        if (result)
            *result = detail::plainTextString(text);
        return true;
    }
    detail::RTFParser parser(text, false);
    const bool read = parser.parse(result, error);
    if (styleNames)
        *styleNames = parser.firstParagraphStyleNames();
    return read;
}
