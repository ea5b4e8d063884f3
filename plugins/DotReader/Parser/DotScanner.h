#pragma once
// The DOT tokenizer: a read position over UTF-16 text, white space and comment skipping,
// strings of every kind and tokens, with a push-back of one token.

#include "DotAttributes.h"

#include <QtCore/QString>

#include <optional>

/// Token kinds, with the codes the reader has always used.
enum class DotToken : int {
    End = 0,        ///< end of input
    Nothing = 1,    ///< nothing readable at the read position
    LeftBrace = 2,
    RightBrace = 3,
    LeftBracket = 4,
    RightBracket = 5,
    UndirectedEdge = 6, ///< "--"
    DirectedEdge = 7,   ///< "->"
    Equals = 8,
    Comma = 9,
    Colon = 10,
    Semicolon = 11,
    KeywordGraph = 12,
    KeywordNode = 13,
    KeywordEdge = 14,
    KeywordSubgraph = 15,
    Identifier = 16, ///< identifier, numeral, quoted or HTML-like string
};

class DotScanner
{
public:
    explicit DotScanner(QString text);

    const QString &text() const { return m_text; }
    qsizetype position() const { return m_position; }
    bool isAtEnd() const { return m_position >= m_text.size(); }
    /// Whether no text is left to read and no token is pushed back.
    bool isExhausted() const { return !m_pushbackLastToken && isAtEnd(); }

    /// Moves past white space and "/* */", "//" and "#" comments.
    void skipWhitespace();
    /// Takes `word` when the text continues with it in any mix of case and no identifier
    /// character follows; tells whether it did.
    bool skipWord(QStringView word);

    /// Reads one identifier, numeral, quoted or HTML-like string at the read position.
    /// Nothing when no text results from an identifier run; an empty quoted string is an
    /// empty text. Line-feed escapes are already replaced (fixLineFeeds()).
    std::optional<DotValue> parseString();
    /// Reads the next token, or returns the pushed-back one.
    DotToken parseToken();
    /// Makes the next parseToken() return the last token again.
    void pushBack() { m_pushbackLastToken = true; }

    DotToken lastToken() const { return m_lastToken; }
    /// The text of the last token; nothing for punctuation and unreadable input.
    const std::optional<DotValue> &lastTokenString() const { return m_lastTokenString; }

    /// The 1-based number of the line holding the read position (counting forward from the
    /// last call, so repeated calls cost only the text read since).
    int lineNumber();

    /// Replaces each backslash-n, backslash-r and backslash-l by a line feed.
    static QString fixLineFeeds(const QString &text);

    /// The 1-based number and the text of the line holding `position`, counting lines read
    /// from the start until the position is reached; 0 and empty at the very start.
    static std::pair<qsizetype, QString> lineAt(const QString &text, qsizetype position);

private:
    QChar peek(qsizetype ahead = 0) const;
    bool continuesWith(QStringView what) const;
    bool isIdentifierAt(qsizetype position, int *units) const;
    QString takeRun(bool (*accepts)(QChar));
    QString takeIdentifierRun();
    QString takeQuoted();
    QString takeHtml();

    QString m_text;
    qsizetype m_position = 0;
    DotToken m_lastToken = DotToken::End;
    std::optional<DotValue> m_lastTokenString;
    bool m_pushbackLastToken = false;
    qsizetype m_lineCursor = 0;
    int m_lineCount = 1;
};
