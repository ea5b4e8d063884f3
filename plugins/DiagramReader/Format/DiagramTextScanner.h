#pragma once
// A read position in the text of a Diagram2 drawing, with the few scanning steps its
// line-oriented form needs. Lines end in carriage return, line feed or both.

#include <QtCore/QString>

#include <algorithm>

class DiagramTextScanner
{
public:
    explicit DiagramTextScanner(QString text = {}) : m_text(std::move(text)) {}

    bool atEnd() const { return m_position >= m_text.size(); }
    /// The next character, or NUL at the end.
    QChar peek(qsizetype ahead = 0) const
    {
        return m_position + ahead < m_text.size() ? m_text.at(m_position + ahead) : QChar();
    }
    QChar take() { return atEnd() ? QChar() : m_text.at(m_position++); }
    qsizetype position() const { return m_position; }
    void setPosition(qsizetype position) { m_position = std::clamp<qsizetype>(position, 0, m_text.size()); }

    static bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }
    static bool isWhiteSpace(QChar c) { return c.isSpace() || isLineEnd(c); }

    /// Skips one line end (carriage return, line feed, or both), so that an empty line after
    /// an object's last attribute stays to end the object.
    void skipLineEnds()
    {
        if (peek() == u'\r')
            ++m_position;
        if (peek() == u'\n')
            ++m_position;
    }
    /// Skips a run of spaces.
    void skipSpaces()
    {
        while (!atEnd() && peek() == u' ')
            ++m_position;
    }
    /// The rest of the line, without its line end.
    QString scanToLineEnd()
    {
        const qsizetype start = m_position;
        while (!atEnd() && !isLineEnd(peek()))
            ++m_position;
        return m_text.mid(start, m_position - start);
    }
    /// The rest of the line, its line end skipped.
    QString takeRestOfLine()
    {
        QString rest = scanToLineEnd();
        skipLineEnds();
        return rest;
    }
    /// A run of characters that are not white space.
    QString scanWord()
    {
        const qsizetype start = m_position;
        while (!atEnd() && !isWhiteSpace(peek()))
            ++m_position;
        return m_text.mid(start, m_position - start);
    }
    /// Characters up to (not including) the next space or line end.
    QString scanToSpaceOrLineEnd()
    {
        const qsizetype start = m_position;
        while (!atEnd() && peek() != u' ' && !isLineEnd(peek()))
            ++m_position;
        return m_text.mid(start, m_position - start);
    }
    /// At most `most` decimal digits.
    QString scanDigits(int most)
    {
        const qsizetype start = m_position;
        while (!atEnd() && m_position - start < most && peek().isDigit() && peek().unicode() < 0x80)
            ++m_position;
        return m_text.mid(start, m_position - start);
    }
    /// Whether the text at the read position starts with `word` (and moves past it if so).
    bool takeIfNext(QLatin1StringView word)
    {
        if (QStringView(m_text).mid(m_position).startsWith(word)) {
            m_position += word.size();
            return true;
        }
        return false;
    }

private:
    QString m_text;
    qsizetype m_position = 0;
};
