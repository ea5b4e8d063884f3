/*
 * Keeps the list of line ends (arrowheads, balls, bars and the like) and places them on lines.
 * Each is a path in small units with its tip at the origin and the line running off along -x;
 * pathAt() scales it by line width and arrow scale, turns it to the line's direction and moves it
 * to the tip. One registry, filled with the built-in ends on first use and extended by
 * registerLineEnd(), serves the lookups. The name identifies an end, and finding one by name or
 * type gives a copy the caller may adjust, while finding one by index gives the shared constant
 * entry.
 */
#include "LineEnd.h"

#include "SettledPath.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLineF>

#include <cmath>
#include <utility>

namespace {

using Filling = LineEnd::Filling;

// Building blocks, in unit-path coordinates (tip at the origin, the line along -x).
void addTriangle(QPainterPath &path, double tipX, double length, double halfWidth)
{
    path.moveTo(tipX, 0);
    path.lineTo(tipX - length, -halfWidth);
    path.lineTo(tipX - length, halfWidth);
    path.closeSubpath();
}

// Left open, unlike addTriangle(), so that only the two strokes show.
void addChevron(QPainterPath &path, double tipX, double length, double halfWidth)
{
    path.moveTo(tipX - length, -halfWidth);
    path.lineTo(tipX, 0);
    path.lineTo(tipX - length, halfWidth);
}

void addBar(QPainterPath &path, double x, double halfHeight)
{
    path.moveTo(x, -halfHeight);
    path.lineTo(x, halfHeight);
}

// frontX is the ball's foremost point, so the centre sits one radius behind it.
void addBall(QPainterPath &path, double frontX, double radius)
{
    path.addEllipse(QPointF(frontX - radius, 0), radius, radius);
}

// The strokes meet at backX and spread forward to x = 0, the reverse of a chevron. They are
// separate subpaths, both starting at the meeting point.
void addCrow(QPainterPath &path, double backX, double halfWidth)
{
    path.moveTo(backX, 0);
    path.lineTo(0, -halfWidth);
    path.moveTo(backX, 0);
    path.lineTo(0, halfWidth);
}

QPainterPath triangle(double length, double halfWidth)
{
    QPainterPath path;
    addTriangle(path, 0, length, halfWidth);
    return path;
}

// The back is notched: the barbs reach -10 but the middle only -7. The inset of 6 given below
// therefore still falls inside the filled head.
QPainterPath sharpArrow()
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(-10, -4);
    path.lineTo(-7, 0);
    path.lineTo(-10, 4);
    path.closeSubpath();
    return path;
}

// Each chevron is 8 long but they sit 5 apart, so two of them overlap and reach back to -13.
QPainterPath chevrons(int count)
{
    QPainterPath path;
    for (int i = 0; i < count; ++i)
        addChevron(path, -5.0 * i, 8, 3.5);
    return path;
}

QPainterPath halfChevron()
{
    QPainterPath path;
    path.moveTo(-8, -3.5);
    path.lineTo(0, 0);
    return path;
}

// A spacing of 8 puts the second tip exactly at the first one's back; 6 makes them overlap by 2.
QPainterPath triangles(double spacing)
{
    QPainterPath path;
    addTriangle(path, 0, 8, 3.5);
    addTriangle(path, -spacing, 8, 3.5);
    return path;
}

QPainterPath ball()
{
    QPainterPath path;
    addBall(path, 0, 4);
    return path;
}

QPainterPath box()
{
    QPainterPath path;
    path.addRect(-8, -4, 8, 8);
    return path;
}

QPainterPath diamond()
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(-6, -4);
    path.lineTo(-12, 0);
    path.lineTo(-6, 4);
    path.closeSubpath();
    return path;
}

// Bars stand at -1, -4 and so on, the first slightly behind the tip.
QPainterPath bars(int count)
{
    QPainterPath path;
    for (int i = 0; i < count; ++i)
        addBar(path, -1.0 - 3.0 * i, 5);
    return path;
}

// The ball spans 0 to -8, which leaves a gap of 3 before the bar.
QPainterPath barBall()
{
    QPainterPath path;
    addBall(path, 0, 4);
    addBar(path, -11, 5);
    return path;
}

QPainterPath crow()
{
    QPainterPath path;
    addCrow(path, -8, 5);
    return path;
}

QPainterPath crowBar()
{
    QPainterPath path = crow();
    addBar(path, -11, 5);
    return path;
}

// The ball begins 1 behind the point where the crow's strokes meet and reaches back to -17.
QPainterPath crowBall()
{
    QPainterPath path = crow();
    addBall(path, -9, 4);
    return path;
}

// The order here fixes the numbers used by indexOfLineEnd() and lineEndAtIndex(), so inserting an
// entry renumbers those after it. The inset is a distance back from the tip in path units. For
// closed outlined heads it equals their depth (8 for the arrow, 16 for the double arrow); filled
// ones use less, so it falls inside the head (4 is the centre of the ball), and stroke-only ends
// use 0.
std::vector<std::shared_ptr<const LineEnd>> builtInLineEnds()
{
    auto end = [](const char *name, QPainterPath path, Filling filling, double inset, const char *display) {
        return std::make_shared<const LineEnd>(QString::fromLatin1(name), std::move(path), filling, inset, display);
    };
    return {
        end("FilledArrow", triangle(8, 3.5), Filling::Filled, 6, QT_TRANSLATE_NOOP("LineEndNames", "Filled Arrow")),
        end("Arrow", triangle(8, 3.5), Filling::Outlined, 8, QT_TRANSLATE_NOOP("LineEndNames", "Arrow")),
        end("StickArrow", chevrons(1), Filling::Outlined, 0, QT_TRANSLATE_NOOP("LineEndNames", "Stick Arrow")),
        end("HalfStickArrow", halfChevron(), Filling::Outlined, 0,
            QT_TRANSLATE_NOOP("LineEndNames", "Half Stick Arrow")),
        end("SharpArrow", sharpArrow(), Filling::Filled, 6, QT_TRANSLATE_NOOP("LineEndNames", "Sharp Arrow")),
        end("DoubleArrow", triangles(8), Filling::Outlined, 16, QT_TRANSLATE_NOOP("LineEndNames", "Double Arrow")),
        end("FilledDoubleArrow", triangles(6), Filling::Filled, 12,
            QT_TRANSLATE_NOOP("LineEndNames", "Filled Double Arrow")),
        end("DoubleStickArrow", chevrons(2), Filling::Outlined, 0,
            QT_TRANSLATE_NOOP("LineEndNames", "Double Stick Arrow")),
        end("UMLInheritance", triangle(12, 6), Filling::Outlined, 12,
            QT_TRANSLATE_NOOP("LineEndNames", "Inheritance")),
        end("Ball", ball(), Filling::Outlined, 8, QT_TRANSLATE_NOOP("LineEndNames", "Ball")),
        end("FilledBall", ball(), Filling::Filled, 4, QT_TRANSLATE_NOOP("LineEndNames", "Filled Ball")),
        end("Box", box(), Filling::Outlined, 8, QT_TRANSLATE_NOOP("LineEndNames", "Box")),
        end("FilledBox", box(), Filling::Filled, 4, QT_TRANSLATE_NOOP("LineEndNames", "Filled Box")),
        end("Diamond", diamond(), Filling::Outlined, 12, QT_TRANSLATE_NOOP("LineEndNames", "Diamond")),
        end("FilledDiamond", diamond(), Filling::Filled, 6, QT_TRANSLATE_NOOP("LineEndNames", "Filled Diamond")),
        end("Bar", bars(1), Filling::Outlined, 0, QT_TRANSLATE_NOOP("LineEndNames", "Bar")),
        end("DoubleBar", bars(2), Filling::Outlined, 0, QT_TRANSLATE_NOOP("LineEndNames", "Double Bar")),
        end("BarBall", barBall(), Filling::Outlined, 8, QT_TRANSLATE_NOOP("LineEndNames", "Bar and Ball")),
        end("CrowsFeet", crow(), Filling::Outlined, 0, QT_TRANSLATE_NOOP("LineEndNames", "Crow's Foot")),
        end("CrowBar", crowBar(), Filling::Outlined, 0, QT_TRANSLATE_NOOP("LineEndNames", "Crow's Foot and Bar")),
        end("CrowBall", crowBall(), Filling::Outlined, 0,
            QT_TRANSLATE_NOOP("LineEndNames", "Crow's Foot and Ball")),
    };
}

// A local static is built on the first call, so the list is ready even when another static object
// asks for it during start-up.
std::vector<std::shared_ptr<const LineEnd>> &registry()
{
    static std::vector<std::shared_ptr<const LineEnd>> ends = builtInLineEnds();
    return ends;
}

// The copy lets callers set widths and scale without changing the registered end that others
// share. Null stays null.
std::shared_ptr<LineEnd> copyOf(const std::shared_ptr<const LineEnd> &end)
{
    return end ? std::make_shared<LineEnd>(*end) : nullptr;
}

// The comparison is exact and case-sensitive.
std::shared_ptr<const LineEnd> registered(const QString &name)
{
    for (const auto &end : registry()) {
        if (end->lineEndName() == name)
            return end;
    }
    return nullptr;
}

// Negative, infinite and NaN values give the fallback, but zero passes: positiveOr(-2, 1) is 1,
// while positiveOr(0, 1) is 0.
double positiveOr(double value, double fallback)
{
    return std::isfinite(value) && value >= 0 ? value : fallback;
}

} // namespace

// displayName may be null, in which case the plain name is shown. An unusable inset becomes 0.
LineEnd::LineEnd(QString name, QPainterPath unitPath, Filling filling, double unitLineInset, const char *displayName)
    : m_name(std::move(name))
    , m_displayName(displayName)
    , m_unitPath(std::move(unitPath))
    , m_filling(filling)
    , m_unitInset(positiveOr(unitLineInset, 0))
{
    settlePathBounds(m_unitPath);
}

// Hands out the live list, so a later registerLineEnd() shows up in it and may invalidate
// iterators into it.
const std::vector<std::shared_ptr<const LineEnd>> &LineEnd::allLineEnds() { return registry(); }

std::shared_ptr<LineEnd> LineEnd::lineEndWithName(const QString &name) { return copyOf(registered(name)); }

// Maps numeric type codes to registered names. Codes 5 and 11 both give the crow's foot, and a
// code not in the table, such as 6, gives null.
std::shared_ptr<LineEnd> LineEnd::lineEndForType(int type)
{
    static const std::vector<std::pair<int, const char *>> types{
        {1, "FilledArrow"}, {2, "Arrow"},    {3, "FilledBall"},    {4, "Ball"},    {5, "CrowsFeet"}, {7, "FilledBox"},
        {8, "Box"},         {9, "FilledDiamond"}, {10, "Diamond"}, {11, "CrowsFeet"}, {16, "Bar"},
    };
    for (const auto &[code, name] : types) {
        if (code == type)
            return lineEndWithName(QString::fromLatin1(name));
    }
    return nullptr;
}

// Positions count from 1, and 0 stands for no line end, which is also the answer for an
// unregistered one. Comparing names instead of pointers lets an adjusted copy find the entry it
// came from.
int LineEnd::indexOfLineEnd(const LineEnd *lineEnd)
{
    if (!lineEnd)
        return 0;
    const auto &ends = registry();
    for (std::size_t i = 0; i < ends.size(); ++i) {
        if (ends[i]->lineEndName() == lineEnd->lineEndName())
            return int(i) + 1;
    }
    return 0;
}

// The inverse of indexOfLineEnd(): 1 is the first entry, and 0 or anything past the end gives
// null.
std::shared_ptr<const LineEnd> LineEnd::lineEndAtIndex(int index)
{
    const auto &ends = registry();
    if (index < 1 || index > int(ends.size()))
        return nullptr;
    return ends[std::size_t(index - 1)];
}

// Refuses null, unnamed and already registered ends, since lookups by name could never reach a
// second entry. New ends go last, which leaves existing indexes unchanged.
bool LineEnd::registerLineEnd(std::shared_ptr<const LineEnd> lineEnd)
{
    if (!lineEnd || lineEnd->lineEndName().isEmpty() || registered(lineEnd->lineEndName()))
        return false;
    registry().push_back(std::move(lineEnd));
    return true;
}

QString LineEnd::defaultLocalizedLineEndName() { return QCoreApplication::translate("LineEndNames", "None"); }

QString LineEnd::localizedLineEndName() const
{
    // Translated at each call, so the text follows the current language; ends without a display
    // name show their own name untranslated.
    if (m_displayName)
        return QCoreApplication::translate("LineEndNames", m_displayName);
    return m_name;
}

// Unusable values fall back to a width of 1 and no gap; zero is kept.
void LineEnd::setLineWidth(double lineWidth, double gapWidth)
{
    m_lineWidth = positiveOr(lineWidth, 1.0);
    m_gapWidth = positiveOr(gapWidth, 0.0);
}

void LineEnd::setArrowScale(double arrowScale) { m_arrowScale = positiveOr(arrowScale, 1.0); }

double LineEnd::scaleFor(double lineWidth, double gapWidth, double arrowScale)
{
    const double width = positiveOr(lineWidth, 1.0) + positiveOr(gapWidth, 0.0);
    return positiveOr(arrowScale, 1.0) * std::max(1.0, width);
}

// Maps unit-path coordinates to the canvas so that the head points from `from` to `tip`. When the
// two coincide there is no direction, and the head points right.
QTransform LineEnd::placement(const QPointF &tip, const QPointF &from, double pointsPerUnit) const
{
    const QLineF direction(from, tip);
    // QLineF angles run counter-clockwise in a y-up sense; the canvas is y-down.
    const double degrees = direction.length() > 0 ? -direction.angle() : 0.0;
    QTransform transform;
    // QTransform applies the last call first: the path is scaled and turned about its tip at the
    // origin, and only then moved. For a line going straight down, QLineF gives 270 degrees;
    // rotating by -270 turns the -x side upwards, back along the line.
    transform.translate(tip.x(), tip.y());
    transform.rotate(degrees);
    transform.scale(pointsPerUnit, pointsPerUnit);
    return transform;
}

// Uses only the widths and scale passed in, not those stored by setLineWidth() and
// setArrowScale(), so a shared registry entry can be drawn at any size without copying it.
QPainterPath LineEnd::pathAt(const QPointF &tip, const QPointF &from, double lineWidth, double gapWidth,
                             double arrowScale) const
{
    return placement(tip, from, scaleFor(lineWidth, gapWidth, arrowScale)).map(m_unitPath);
}
