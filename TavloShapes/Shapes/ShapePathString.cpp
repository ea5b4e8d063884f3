/*
 * Converts painter paths to the compact text form and back. write() walks the path's elements and
 * puts "Z" in place of a line that closes a subpath. read() takes the text apart with a Tokenizer
 * and replays each command on a new path, which reaches the caller only when the whole text has
 * been accepted. The number format of the writer and the number scan of the reader have to agree,
 * so change them together.
 */
#include "ShapePathString.h"

#include "ShapeErrors.h"

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>

#include <cmath>

namespace {

QString number(double v)
{
    // Negative zero compares equal to zero, so it enters here and loses its sign.
    if (v == 0.0)
        v = 0.0; // no "-0"
    // Gives the shortest text that reads back as the same double. It can have an exponent, such as
    // "1e-05", which is why the Tokenizer takes e and E as parts of numbers and not as commands.
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

bool fail(Error *error, int code, const QString &reason)
{
    return setError(error, Error(QString::fromLatin1(ShapeErrors::Domain), code,
                                 QCoreApplication::translate("ShapePathString", "The shape's path cannot be read."),
                                 reason));
}

class Tokenizer
{
public:
    explicit Tokenizer(const QString &text) : m_text(text) {}

    void skipSeparators()
    {
        while (m_pos < m_text.size() && (m_text[m_pos].isSpace() || m_text[m_pos] == u','))
            ++m_pos;
    }
    bool atEnd()
    {
        skipSeparators();
        return m_pos >= m_text.size();
    }
    /// The next command letter, or 0 when a number (or the end) comes next.
    QChar peekCommand()
    {
        skipSeparators();
        if (m_pos < m_text.size() && m_text[m_pos].isLetter() && m_text[m_pos] != u'e' && m_text[m_pos] != u'E')
            return m_text[m_pos];
        return QChar();
    }
    void advance() { ++m_pos; }
    bool number(double *value)
    {
        skipSeparators();
        qsizetype start = m_pos;
        while (m_pos < m_text.size()) {
            const QChar c = m_text[m_pos];
            // A sign belongs to the number only at its start or right after the exponent letter.
            // So "1-2" gives 1 and then -2, while "1e-5" is one number.
            const bool exponentSign = (c == u'-' || c == u'+') && m_pos > start
                                      && (m_text[m_pos - 1] == u'e' || m_text[m_pos - 1] == u'E');
            if (c.isDigit() || c == u'.' || c == u'e' || c == u'E' || ((c == u'-' || c == u'+') && (m_pos == start || exponentSign)))
                ++m_pos;
            else
                break;
        }
        if (m_pos == start)
            return false;
        bool ok = false;
        *value = QStringView(m_text).mid(start, m_pos - start).toDouble(&ok);
        // The scan above takes in text such as "1.2.3" whole, and the failed conversion refuses it
        // here.
        return ok && std::isfinite(*value) && std::fabs(*value) <= ShapePathString::MaximumCoordinate;
    }
    qsizetype position() const { return m_pos; }

private:
    // Held by reference, so the text must outlive the tokenizer.
    const QString &m_text;
    qsizetype m_pos = 0;
};

} // namespace

QString ShapePathString::write(const QPainterPath &path)
{
    QStringList parts;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            parts << QStringLiteral("M") << number(e.x) << number(e.y);
            break;
        case QPainterPath::LineToElement:
            parts << QStringLiteral("L") << number(e.x) << number(e.y);
            break;
        case QPainterPath::CurveToElement: {
            // A curve takes three elements in a row. If they are cut short, the text ends with the
            // element before the curve.
            if (i + 2 >= path.elementCount())
                return parts.join(u' ');
            const QPainterPath::Element c2 = path.elementAt(i + 1);
            const QPainterPath::Element end = path.elementAt(i + 2);
            parts << QStringLiteral("C") << number(e.x) << number(e.y) << number(c2.x) << number(c2.y) << number(end.x)
                  << number(end.y);
            // Skips the two data elements. From here on `i` is the curve's end point, while `e` is
            // still its first control point.
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
        // A subpath that returns to its start is closed ("Z"), as QPainterPath::closeSubpath() makes it.
        const bool lastOfSubpath = i + 1 >= path.elementCount() || path.elementAt(i + 1).type == QPainterPath::MoveToElement;
        if (lastOfSubpath && e.type != QPainterPath::MoveToElement) {
            int start = i;
            while (start > 0 && path.elementAt(start).type != QPainterPath::MoveToElement)
                --start;
            const QPainterPath::Element first = path.elementAt(start);
            const QPainterPath::Element last = path.elementAt(i);
            // For "M 0 0 L 1 0 L 1 1 L 0 0", `i` is 3 and `start` is 0. The ends match, so the
            // last three parts ("L", "0", "0") go and "Z" takes their place; closeSubpath() draws
            // that line again on reading. A subpath that ends in a curve has no line to drop and
            // keeps its text.
            if (i > start + 1 && first.x == last.x && first.y == last.y && path.elementAt(i).type == QPainterPath::LineToElement) {
                parts.removeLast();
                parts.removeLast();
                parts.removeLast();
                parts << QStringLiteral("Z");
            }
        }
    }
    return parts.join(u' ');
}

bool ShapePathString::read(const QString &text, QPainterPath *path, Error *error)
{
    *path = QPainterPath();
    if (text.size() > MaximumLength)
        return fail(error, ShapeErrors::PathTooLarge,
                    QCoreApplication::translate("ShapePathString", "The path data is longer than %1 characters.").arg(MaximumLength));
    Tokenizer tokens(text);
    QPainterPath result;
    // The command in force, kept for repeated arguments. It is null until the first letter, so
    // text that starts with a number is refused.
    QChar command;
    int elements = 0;
    while (!tokens.atEnd()) {
        const QChar next = tokens.peekCommand();
        if (!next.isNull()) {
            command = next;
            tokens.advance();
        } else if (command.isNull() || command == u'Z') {
            return fail(error, ShapeErrors::InvalidPathString,
                        QCoreApplication::translate("ShapePathString", "A number stands where a command is expected (at %1).")
                            .arg(tokens.position()));
        }
        if (++elements > MaximumElements)
            return fail(error, ShapeErrors::PathTooLarge,
                        QCoreApplication::translate("ShapePathString", "The path has more than %1 elements.").arg(MaximumElements));
        int count = 0;
        switch (command.unicode()) {
        case 'M': case 'L': count = 2; break;
        case 'Q': count = 4; break;
        case 'C': count = 6; break;
        case 'Z': count = 0; break;
        default:
            return fail(error, ShapeErrors::InvalidPathString,
                        QCoreApplication::translate("ShapePathString", "Unknown path command \"%1\".").arg(command));
        }
        double v[6] = {};
        for (int k = 0; k < count; ++k)
            if (!tokens.number(&v[k]))
                return fail(error, ShapeErrors::InvalidPathString,
                            QCoreApplication::translate("ShapePathString", "Command \"%1\" lacks a valid number (at %2).")
                                .arg(command)
                                .arg(tokens.position()));
        // QPainterPath would start such a path at (0, 0) by itself. A lone "Z" gets through and
        // leaves the path empty, as empty text does, and both answer true.
        if (command != u'M' && command != u'Z' && result.elementCount() == 0)
            return fail(error, ShapeErrors::InvalidPathString,
                        QCoreApplication::translate("ShapePathString", "The path does not start with a move."));
        // "M 0 0 1 0 1 1 Z" runs as a move, lines to (1, 0) and (1, 1), and a close. QPainterPath
        // stores a quadratic curve as a cubic one, so write() gives a "Q" back as "C".
        switch (command.unicode()) {
        case 'M': result.moveTo(v[0], v[1]); command = u'L'; break; // further pairs are lines, as in SVG
        case 'L': result.lineTo(v[0], v[1]); break;
        case 'Q': result.quadTo(v[0], v[1], v[2], v[3]); break;
        case 'C': result.cubicTo(v[0], v[1], v[2], v[3], v[4], v[5]); break;
        case 'Z': result.closeSubpath(); break;
        }
    }
    *path = result;
    return true;
}
