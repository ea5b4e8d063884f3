/*
 * Cuts DOT text into tokens for a parser that looks one token ahead. parseToken() skips blanks and
 * comments, picks the token from its first character and, for names and values, lets parseString()
 * choose the routine that consumes them; the text is kept beside the token until the next one is
 * scanned. These routines share one cursor that moves only forward, which lineNumber() relies on.
 * Unclosed quotes, comments and HTML strings run to the end of the text without an error here.
 */
#include "DotScanner.h"

#include <QtCore/QDebug>

#include <algorithm>

namespace {

bool isWhitespace(QChar c)
{
    return c.isSpace();
}

bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r';
}

bool isNumeralCharacter(QChar c)
{
    return c.isDigit() || c == u'.';
}

// The hyphen is not among these, so "a--b" splits into a, the edge operator and b.
bool isIdentifierCodePoint(char32_t c)
{
    switch (c) {
    case U'.':
    case U'_':
    case U'$':
    case U'(':
    case U'+':
    case U')':
        return true;
    default:
        break;
    }
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

} // namespace

DotScanner::DotScanner(QString text)
    : m_text(std::move(text))
{
}

// Past the end this gives NUL, which spares callers a bounds check. A NUL in the text looks the
// same, so isAtEnd() must tell them apart.
QChar DotScanner::peek(qsizetype ahead) const
{
    const qsizetype at = m_position + ahead;
    return at < m_text.size() ? m_text.at(at) : QChar(u'\0');
}

bool DotScanner::continuesWith(QStringView what) const
{
    return QStringView(m_text).mid(m_position).startsWith(what);
}

// Loops because blanks and comments can alternate. A "#" starts a comment wherever a token could
// begin, not just at the start of a line, so a value such as "#ff0000" needs its quotes.
void DotScanner::skipWhitespace()
{
    for (;;) {
        while (!isAtEnd() && isWhitespace(m_text.at(m_position)))
            ++m_position;
        if (continuesWith(u"/*")) {
            const qsizetype close = m_text.indexOf(u"*/", m_position + 2);
            m_position = close < 0 ? m_text.size() : close + 2;
        } else if (continuesWith(u"//") || continuesWith(u"#")) {
            while (!isAtEnd() && !isLineEnd(m_text.at(m_position)))
                ++m_position;
            if (peek() == u'\n')
                ++m_position;
            if (peek() == u'\r')
                ++m_position;
        } else {
            return;
        }
    }
}

// Sets units to the UTF-16 length of the character, 2 for a surrogate pair, so that callers step
// over it whole. Past the end units is left alone.
bool DotScanner::isIdentifierAt(qsizetype position, int *units) const
{
    if (position >= m_text.size())
        return false;
    const QChar c = m_text.at(position);
    if (c.isHighSurrogate() && position + 1 < m_text.size() && m_text.at(position + 1).isLowSurrogate()) {
        *units = 2;
        return isIdentifierCodePoint(QChar::surrogateToUcs4(c, m_text.at(position + 1)));
    }
    *units = 1;
    return isIdentifierCodePoint(c.unicode());
}

// Matches whole words only: "strict" is not taken from "strictly". The cursor stays put on
// failure.
bool DotScanner::skipWord(QStringView word)
{
    if (QStringView(m_text).mid(m_position, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    int units = 0;
    if (isIdentifierAt(m_position + word.size(), &units))
        return false;
    m_position += word.size();
    return true;
}

QString DotScanner::takeRun(bool (*accepts)(QChar))
{
    const qsizetype start = m_position;
    while (!isAtEnd() && accepts(m_text.at(m_position)))
        ++m_position;
    return m_text.mid(start, m_position - start);
}

QString DotScanner::takeIdentifierRun()
{
    const qsizetype start = m_position;
    int units = 0;
    while (isIdentifierAt(m_position, &units))
        m_position += units;
    return m_text.mid(start, m_position - start);
}

QString DotScanner::takeQuoted()
{
    // A backslash escapes the double quote after it only when it is not itself escaped, so
    // "a\\" ends after the two backslashes, which stay for the label's own escapes.
    ++m_position; // the opening quote
    QString raw;
    for (;;) {
        const qsizetype close = m_text.indexOf(u'"', m_position);
        if (close < 0) {
            raw += QStringView(m_text).mid(m_position);
            m_position = m_text.size();
            break;
        }
        const QStringView piece = QStringView(m_text).mid(m_position, close - m_position);
        m_position = close + 1;
        qsizetype backslashes = 0;
        // An odd count means the quote is escaped. For "a\"b" the first piece ends in one
        // backslash, which is dropped and the quote kept; the next piece adds b, giving a"b.
        while (backslashes < piece.size() && piece.at(piece.size() - 1 - backslashes) == u'\\')
            ++backslashes;
        if (backslashes % 2 == 1) {
            raw += piece.chopped(1);
            raw += u'"';
            continue;
        }
        raw += piece;
        break;
    }
    // No other escape is read here: the label's own escapes (\n, \l, \r) are fixLineFeeds()'s.
    return raw;
}

// Counts angle brackets so that nested tags stay in the text while the outer pair is dropped:
// "<<b>x</b>>" gives "<b>x</b>".
QString DotScanner::takeHtml()
{
    ++m_position; // the opening "<"
    QString text;
    int depth = 1;
    while (!isAtEnd()) {
        const QChar c = m_text.at(m_position++);
        if (c == u'<') {
            ++depth;
        } else if (c == u'>' && --depth == 0) {
            return text;
        }
        text += c;
    }
    qWarning("Dot import: EOF during HTML string literal.");
    return text;
}

// Reads one string at the cursor, which must already be past any blanks. At a character that
// starts no string it returns nullopt without moving. A number ends at the first other character,
// so "12ab" yields "12" and leaves "ab", while "a12" is one name.
std::optional<DotValue> DotScanner::parseString()
{
    const QChar first = peek();
    if (isAtEnd())
        return std::nullopt;
    if (first == u'<')
        return DotValue::fromHtml(fixLineFeeds(takeHtml()));
    if (first == u'-') {
        ++m_position;
        return DotValue::fromText(fixLineFeeds(u'-' + takeRun(isNumeralCharacter)));
    }
    if (first == u'"') // one quoted string: "+" does not join strings in this dialect
        return DotValue::fromText(fixLineFeeds(takeQuoted()));
    if (isNumeralCharacter(first))
        return DotValue::fromText(fixLineFeeds(takeRun(isNumeralCharacter)));
    QString run = takeIdentifierRun();
    if (run.isEmpty())
        return std::nullopt;
    return DotValue::fromText(fixLineFeeds(run));
}

// A pushed-back token is returned with its string untouched. There is room for one only, the last
// token read.
DotToken DotScanner::parseToken()
{
    if (m_pushbackLastToken) {
        m_pushbackLastToken = false;
        return m_lastToken;
    }
    skipWhitespace();
    m_lastTokenString.reset();
    m_lastToken = [this] {
        if (isAtEnd())
            return DotToken::End;
        const QChar c = m_text.at(m_position);
        switch (c.unicode()) {
        case u'\0':
            ++m_position; // a NUL in the text counts as its end
            return DotToken::End;
        case u',':
            ++m_position;
            return DotToken::Comma;
        case u';':
            ++m_position;
            return DotToken::Semicolon;
        case u':':
            ++m_position;
            return DotToken::Colon;
        case u'=':
            ++m_position;
            return DotToken::Equals;
        case u'[':
            ++m_position;
            return DotToken::LeftBracket;
        case u']':
            ++m_position;
            return DotToken::RightBracket;
        case u'{':
            ++m_position;
            return DotToken::LeftBrace;
        case u'}':
            ++m_position;
            return DotToken::RightBrace;
        case u'-':
            if (peek(1) == u'-') {
                m_position += 2;
                return DotToken::UndirectedEdge;
            }
            if (peek(1) == u'>') {
                m_position += 2;
                return DotToken::DirectedEdge;
            }
            // Any other minus starts a value: "-1.5" is read whole, and a lone "-" is the text
            // "-".
            m_lastTokenString = parseString();
            return DotToken::Identifier;
        case u'"':
        case u'<':
            m_lastTokenString = parseString();
            return DotToken::Identifier;
        default:
            break;
        }
        // Only bare words can be keywords. Quoted strings returned earlier, so "node" in quotes is
        // an ordinary name.
        const bool isRun = !isNumeralCharacter(c);
        m_lastTokenString = parseString();
        // The cursor has not moved, so calling again would give the same result; the caller has to
        // stop.
        if (!m_lastTokenString)
            return DotToken::Nothing;
        if (isRun) {
            static constexpr std::pair<QStringView, DotToken> keywords[] = {
                {u"graph", DotToken::KeywordGraph},
                {u"node", DotToken::KeywordNode},
                {u"edge", DotToken::KeywordEdge},
                {u"subgraph", DotToken::KeywordSubgraph},
            };
            for (const auto &[word, token] : keywords) {
                if (m_lastTokenString->text.compare(word, Qt::CaseInsensitive) == 0)
                    return token;
            }
        }
        return DotToken::Identifier;
    }();
    return m_lastToken;
}

// Counts on from where the last call stopped, so many calls over one parse scan the text once in
// total.
int DotScanner::lineNumber()
{
    const qsizetype end = std::min(m_position, m_text.size());
    for (; m_lineCursor < end; ++m_lineCursor) {
        const QChar c = m_text.at(m_lineCursor);
        // "\r\n" counts once, at its line feed.
        if (c == u'\n' || (c == u'\r' && (m_lineCursor + 1 >= m_text.size() || m_text.at(m_lineCursor + 1) != u'\n')))
            ++m_lineCount;
    }
    return m_lineCount;
}

// The three escapes \n, \l and \r all become a plain line feed; a backslash before another
// character, or at the end, is copied.
QString DotScanner::fixLineFeeds(const QString &text)
{
    if (!text.contains(u'\\'))
        return text;
    QString fixed;
    fixed.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            if (next == u'n' || next == u'r' || next == u'l') {
                fixed += u'\n';
                ++i;
                continue;
            }
        }
        fixed += c;
    }
    return fixed;
}

std::pair<qsizetype, QString> DotScanner::lineAt(const QString &text, qsizetype position)
{
    if (position <= 0)
        return {0, {}};
    qsizetype number = 0;
    qsizetype start = 0;
    QString line;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !isLineEnd(text.at(end)))
            ++end;
        line = text.mid(start, end - start);
        ++number;
        if (end >= position)
            break;
        if (end < text.size() && text.at(end) == u'\r')
            ++end;
        if (end < text.size() && text.at(end) == u'\n')
            ++end;
        start = end;
    }
    return {number, line};
}
