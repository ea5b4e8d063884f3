/*
 * Reads the small languages of SVG attributes into Qt geometry: path outlines, point and number
 * lists, transforms and lengths. The parsers share one scanner, a cursor over the attribute's text
 * that moves on as tokens are read and reports a failed read by returning false. What a failure
 * means differs by parser: a path or a number list keeps what was read before it, a transform list
 * gives up whatever it had, and a length falls back to the caller's value. Path data is tracked in
 * absolute coordinates, with arcs turned into cubics along the way.
 */
#include "SVGPathData.h"

#include <QtCore/QtMath>

#include <cmath>

namespace {

// Reads numbers, flags and command letters off an attribute value.
class Scanner
{
public:
    // Keeps a view, not a copy, so the text must outlive the scanner.
    explicit Scanner(QStringView text) : m_text(text) {}

    // A run of spaces and commas counts as one separator, so "1,,2" reads as 1 and 2.
    void skipSeparators()
    {
        while (m_pos < m_text.size() && (m_text[m_pos].isSpace() || m_text[m_pos] == u','))
            ++m_pos;
    }
    void skipSpaces()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    // Not const: it moves past separators first, so trailing blanks or commas do not count as
    // content.
    bool atEnd()
    {
        skipSeparators();
        return m_pos >= m_text.size();
    }
    // Answers a null character past the end, which is no digit, letter or bracket, so callers can
    // compare it without a bounds check.
    QChar peek() const { return m_pos < m_text.size() ? m_text[m_pos] : QChar(); }
    void advance() { ++m_pos; }
    // Looks at one character only: "-x" passes here and fails later in number().
    bool startsNumber()
    {
        skipSeparators();
        const QChar c = peek();
        return c.isDigit() || c == u'-' || c == u'+' || c == u'.';
    }

    // Takes the longest number at the cursor, so "10-5" gives 10 and -5, and "1.5.5" gives 1.5 and
    // .5. On failure `value` is untouched and the cursor has moved past separators at most.
    bool number(double *value)
    {
        skipSeparators();
        const qsizetype start = m_pos;
        qsizetype p = m_pos;
        auto digits = [&] {
            const qsizetype from = p;
            while (p < m_text.size() && m_text[p].isDigit())
                ++p;
            return p > from;
        };
        if (p < m_text.size() && (m_text[p] == u'-' || m_text[p] == u'+'))
            ++p;
        // One digit on either side of the point is enough: "5." and ".5" are numbers, "." and "-"
        // are not.
        bool any = digits();
        if (p < m_text.size() && m_text[p] == u'.') {
            ++p;
            any = digits() || any;
        }
        if (!any)
            return false;
        // The "e" belongs to the number only when digits follow it. In "1em" it stays unread,
        // which lets parseLength() find the unit "em".
        if (p < m_text.size() && (m_text[p] == u'e' || m_text[p] == u'E')) {
            qsizetype q = p + 1;
            if (q < m_text.size() && (m_text[q] == u'-' || m_text[q] == u'+'))
                ++q;
            if (q < m_text.size() && m_text[q].isDigit()) {
                p = q;
                digits();
            }
        }
        bool ok = false;
        const double parsed = m_text.sliced(start, p - start).toDouble(&ok);
        // An overflowing value such as 1e999 fails here, before the cursor moves, so no infinity
        // gets into the geometry from the text.
        if (!ok || !std::isfinite(parsed))
            return false;
        m_pos = p;
        *value = parsed;
        return true;
    }

    // Arc flags may stand without separators ("a1 1 0 104 4").
    bool flag(bool *value)
    {
        // Takes exactly one character, where number() would read the "104" of the example as a
        // single value.
        skipSeparators();
        const QChar c = peek();
        if (c != u'0' && c != u'1')
            return false;
        *value = c == u'1';
        ++m_pos;
        return true;
    }

    // Stops at the first failure with the earlier values already stored and consumed, so `values`
    // is of use only when this answers true.
    bool numbers(double *values, int count)
    {
        for (int i = 0; i < count; ++i)
            if (!number(&values[i]))
                return false;
        return true;
    }

    QStringView rest() const { return m_text.sliced(m_pos); }
    qsizetype position() const { return m_pos; }
    void setPosition(qsizetype position) { m_pos = position; }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

bool isCommand(QChar c)
{
    return QStringView(u"MmZzLlHhVvCcSsQqTtAa").contains(c);
}

} // namespace

namespace SVGPathData {

// Starts from the path's current position, so the path must still stand at the arc's start when
// this is called. A zero radius gives a straight line, and equal end points draw nothing.
void appendArc(QPainterPath &path, double rx, double ry, double xAxisRotation, bool largeArc, bool sweep,
               const QPointF &end)
{
    const QPointF start = path.currentPosition();
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (start == end)
        return;
    if (rx == 0 || ry == 0) {
        path.lineTo(end);
        return;
    }
    // Endpoint to centre parameterisation, then at most a quarter turn per cubic.
    const double phi = qDegreesToRadians(std::fmod(xAxisRotation, 360.0));
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    const double dx = (start.x() - end.x()) / 2, dy = (start.y() - end.y()) / 2;
    // Half the chord, turned into the ellipse's own axes with the chord's midpoint as origin.
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // Above 1 the ellipse is too small to reach both ends, and both radii grow by the same factor
    // until it just does. From (0,0) to (10,0) with radii 2, lambda is 25 / 4 = 6.25, so the radii
    // become 2 * 2.5 = 5.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // After the scaling above the numerator is about zero and may round to just below it; the
    // max() keeps the root from becoming NaN.
    double factor = denominator > 0 ? std::sqrt(std::max(0.0, numerator / denominator)) : 0.0;
    // Two centres fit the same ends and radii, and the flags choose between them. From (10,0) to
    // (0,10) with radii 10, no large arc and a sweep, factor stays +1 and the centre comes out at
    // (0,0).
    if (largeArc == sweep)
        factor = -factor;
    const double cxp = factor * rx * y1 / ry;
    const double cyp = -factor * ry * x1 / rx;
    const double cx = cosPhi * cxp - sinPhi * cyp + (start.x() + end.x()) / 2;
    const double cy = sinPhi * cxp + cosPhi * cyp + (start.y() + end.y()) / 2;

    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double theta = angle(1, 0, (x1 - cxp) / rx, (y1 - cyp) / ry);
    // atan2 gives the shorter turn, which may run the wrong way; a full turn is added or taken off
    // to match `sweep`. So -90 degrees with a sweep becomes 270.
    double delta = angle((x1 - cxp) / rx, (y1 - cyp) / ry, (-x1 - cxp) / rx, (-y1 - cyp) / ry);
    if (!sweep && delta > 0)
        delta -= 2 * M_PI;
    else if (sweep && delta < 0)
        delta += 2 * M_PI;
    // Products of huge radii can overflow. A line still reaches `end`, and the conversion of the
    // segment count to int below does not see a NaN.
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(delta)) {
        path.lineTo(end);
        return;
    }

    // The small subtraction keeps a quarter turn that was rounded slightly upwards in one segment
    // instead of two.
    const int segments = std::max(1, int(std::ceil(std::abs(delta) / (M_PI / 2) - 1e-9)));
    const double step = delta / segments;
    // Length of the control handles relative to the derivative, about 0.5523 for a quarter turn.
    // It is negative for a negative step, so the handles still point along the direction of
    // travel.
    const double k = 4.0 / 3.0 * std::tan(step / 4);
    auto pointAt = [&](double t) {
        return QPointF(cx + rx * std::cos(t) * cosPhi - ry * std::sin(t) * sinPhi,
                       cy + rx * std::cos(t) * sinPhi + ry * std::sin(t) * cosPhi);
    };
    auto derivativeAt = [&](double t) {
        return QPointF(-rx * std::sin(t) * cosPhi - ry * std::cos(t) * sinPhi,
                       -rx * std::sin(t) * sinPhi + ry * std::cos(t) * cosPhi);
    };
    double t = theta;
    for (int i = 0; i < segments; ++i) {
        const double next = t + step;
        const QPointF p1 = pointAt(t) + k * derivativeAt(t);
        const QPointF p2 = pointAt(next) - k * derivativeAt(next);
        // The last cubic ends at the exact `end` rather than the computed point, so rounding
        // cannot part the path from the position the caller tracks.
        path.cubicTo(p1, p2, i + 1 == segments ? end : pointAt(next));
        t = next;
    }
}

// Each round of the loop handles one command with one set of arguments. `command` survives between
// rounds, so further numbers without a letter repeat it. A round that cannot read all its
// arguments draws nothing and ends the parse.
QPainterPath parsePath(QStringView d)
{
    QPainterPath path;
    Scanner scanner(d);
    QChar command;
    // All three are absolute. `lastControl` means something only while `lastCommand` is a curve of
    // the matching kind.
    QPointF current, subpathStart, lastControl;
    QChar lastCommand;
    int commands = 0;
    bool hasCurrent = false;

    while (!scanner.atEnd() && commands < MaximumCommands) {
        const QChar c = scanner.peek();
        if (isCommand(c)) {
            command = c;
            scanner.advance();
        } else if (command.isNull() || !scanner.startsNumber()) {
            break; // garbage: what was read so far stands
        } else if (command == u'M') {
            command = u'L'; // coordinates after a moveto are lines
        } else if (command == u'm') {
            command = u'l';
        } else if (command == u'Z' || command == u'z') {
            // Closing takes no arguments, so repeating it on a number would consume nothing and
            // the loop would go round in place until the command limit.
            break;
        }
        ++commands;
        const bool relative = command.isLower();
        // With a zero origin the same sums serve absolute commands. A relative moveto at the very
        // start counts from (0,0).
        const QPointF origin = relative ? current : QPointF();
        const QChar upper = command.toUpper();
        if (upper != u'M' && upper != u'Z' && !hasCurrent) {
            // A path must start with a moveto.
            break;
        }
        double v[7];
        bool ok = true;
        switch (upper.unicode()) {
        case u'M':
            if ((ok = scanner.numbers(v, 2))) {
                current = origin + QPointF(v[0], v[1]);
                path.moveTo(current);
                subpathStart = current;
                hasCurrent = true;
            }
            break;
        case u'Z':
            if (hasCurrent) {
                path.closeSubpath();
                // Relative commands after a close count from the subpath's start: "M 10 10 h 5 z m
                // 1 1" moves to (11,11).
                current = subpathStart;
            }
            break;
        case u'L':
            if ((ok = scanner.numbers(v, 2))) {
                current = origin + QPointF(v[0], v[1]);
                path.lineTo(current);
            }
            break;
        case u'H':
            if ((ok = scanner.number(v))) {
                current.setX(relative ? current.x() + v[0] : v[0]);
                path.lineTo(current);
            }
            break;
        case u'V':
            if ((ok = scanner.number(v))) {
                current.setY(relative ? current.y() + v[0] : v[0]);
                path.lineTo(current);
            }
            break;
        case u'C':
            if ((ok = scanner.numbers(v, 6))) {
                const QPointF c1 = origin + QPointF(v[0], v[1]);
                lastControl = origin + QPointF(v[2], v[3]);
                current = origin + QPointF(v[4], v[5]);
                path.cubicTo(c1, lastControl, current);
            }
            break;
        case u'S':
            if ((ok = scanner.numbers(v, 4))) {
                // The first control point mirrors the previous one about the current point, but
                // only after another cubic. With the current point at (10,0) and the last control
                // at (8,4), it is (12,-4). It must be worked out before both are overwritten
                // below.
                const bool follows = lastCommand == u'C' || lastCommand == u'S';
                const QPointF c1 = follows ? 2 * current - lastControl : current;
                lastControl = origin + QPointF(v[0], v[1]);
                current = origin + QPointF(v[2], v[3]);
                path.cubicTo(c1, lastControl, current);
            }
            break;
        case u'Q':
            if ((ok = scanner.numbers(v, 4))) {
                lastControl = origin + QPointF(v[0], v[1]);
                current = origin + QPointF(v[2], v[3]);
                path.quadTo(lastControl, current);
            }
            break;
        case u'T':
            if ((ok = scanner.numbers(v, 2))) {
                const bool follows = lastCommand == u'Q' || lastCommand == u'T';
                // The implied control point is stored as well, so a run of T commands keeps
                // mirroring. Without a quadratic before it, the control falls on the current point
                // and the segment is straight.
                lastControl = follows ? 2 * current - lastControl : current;
                current = origin + QPointF(v[0], v[1]);
                path.quadTo(lastControl, current);
            }
            break;
        case u'A': {
            bool largeArc = false, sweep = false;
            ok = scanner.numbers(v, 3) && scanner.flag(&largeArc) && scanner.flag(&sweep) && scanner.numbers(v + 3, 2);
            if (ok) {
                current = origin + QPointF(v[3], v[4]);
                // `current` has already moved on, but the path itself still stands at the arc's
                // start, which is where appendArc() begins.
                appendArc(path, v[0], v[1], v[2], largeArc, sweep, current);
            }
            break;
        }
        default:
            ok = false;
        }
        if (!ok)
            break;
        // Stored in upper case, so a relative curve can be followed by an absolute smooth one and
        // the other way round.
        lastCommand = upper;
    }
    return path;
}

std::vector<QPointF> parsePoints(QStringView points)
{
    std::vector<QPointF> result;
    const std::vector<double> numbers = parseNumberList(points);
    result.reserve(numbers.size() / 2);
    for (size_t i = 0; i + 1 < numbers.size(); i += 2)
        result.emplace_back(numbers[i], numbers[i + 1]);
    return result;
}

// Ends at the first thing that is no number and keeps those before it. The limit of twice
// MaximumCommands leaves parsePoints() at most 200000 points.
std::vector<double> parseNumberList(QStringView list)
{
    std::vector<double> numbers;
    Scanner scanner(list);
    double value = 0;
    while (numbers.size() < size_t(MaximumCommands) * 2 && scanner.number(&value))
        numbers.push_back(value);
    return numbers;
}

// All or nothing: one bad entry discards the entries before it too. An empty list is well formed
// and gives the identity.
QTransform parseTransform(QStringView list, bool *ok)
{
    QTransform result;
    Scanner scanner(list);
    if (ok)
        *ok = true;
    auto fail = [&] {
        if (ok)
            *ok = false;
        return QTransform();
    };
    while (!scanner.atEnd()) {
        const qsizetype nameStart = scanner.position();
        while (scanner.peek().isLetter())
            scanner.advance();
        const QString name = list.sliced(nameStart, scanner.position() - nameStart).toString();
        scanner.skipSpaces();
        if (name.isEmpty() || scanner.peek() != u'(')
            return fail();
        scanner.advance();
        std::vector<double> v;
        double value = 0;
        // A seventh number stays unread, so the check for the closing parenthesis rejects the
        // list.
        while (v.size() < 6 && scanner.number(&value))
            v.push_back(value);
        scanner.skipSeparators();
        if (scanner.peek() != u')')
            return fail();
        scanner.advance();
        QTransform t;
        if (name == u"matrix" && v.size() == 6) {
            t = QTransform(v[0], v[1], v[2], v[3], v[4], v[5]);
        } else if (name == u"translate" && (v.size() == 1 || v.size() == 2)) {
            t.translate(v[0], v.size() == 2 ? v[1] : 0.0);
        } else if (name == u"scale" && (v.size() == 1 || v.size() == 2)) {
            t.scale(v[0], v.size() == 2 ? v[1] : v[0]);
        } else if (name == u"rotate" && (v.size() == 1 || v.size() == 3)) {
            // Each call on a QTransform takes effect before those made earlier, so points are
            // first moved to the origin, then turned, then moved back. rotate(90 10 10) takes
            // (20,10) to (10,20).
            if (v.size() == 3)
                t.translate(v[1], v[2]);
            t.rotate(v[0]);
            if (v.size() == 3)
                t.translate(-v[1], -v[2]);
        } else if (name == u"skewX" && v.size() == 1) {
            t.shear(std::tan(qDegreesToRadians(v[0])), 0);
        } else if (name == u"skewY" && v.size() == 1) {
            t.shear(0, std::tan(qDegreesToRadians(v[0])));
        } else {
            return fail();
        }
        // The list reads left to right as outer to inner: the rightmost applies first.
        result = t * result;
    }
    return result;
}

// Converts at 96 units to the inch, so "72pt" and "2.54cm" both give 96. "em" and "ex" are fixed
// at 16 and 8 whatever the font. Units must be in lower case; an unknown one gives the fallback.
double parseLength(QStringView value, double fallback, double percentOf)
{
    Scanner scanner(value.trimmed());
    double number = 0;
    if (!scanner.number(&number))
        return fallback;
    const QStringView unit = scanner.rest().trimmed();
    if (unit.isEmpty() || unit == u"px")
        return number;
    if (unit == u"%")
        return number * percentOf / 100.0;
    if (unit == u"pt")
        return number * 96.0 / 72.0;
    if (unit == u"pc")
        return number * 16.0;
    if (unit == u"in")
        return number * 96.0;
    if (unit == u"cm")
        return number * 96.0 / 2.54;
    if (unit == u"mm")
        return number * 96.0 / 25.4;
    if (unit == u"em")
        return number * 16.0;
    if (unit == u"ex")
        return number * 8.0;
    return fallback;
}

} // namespace SVGPathData
