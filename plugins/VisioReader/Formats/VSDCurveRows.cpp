/*
 * Decodes the curve records of a binary drawing into geometry rows, with the points of polylines
 * and NURBS curves written out as formula text. row() reads the fixed cells, then either builds
 * the formula from blocks inside the record or notes the number of a data chunk. A row with such a
 * number is unfinished until withShapeData() looks it up among the shape's chunks. Both steps fall
 * back to a LineTo with the same X and Y. Reads go through Bytes, which answers 0 beyond the data,
 * so a truncated record gives zeros or fewer points instead of failing.
 */
#include "VSDCurveRows.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <string_view>

namespace VSDRecords {

// Fifteen significant digits without trailing zeros: 3.0 becomes "3" and 0.25 becomes "0.25".
QString number(double value) { return QString::number(value, 'g', 15); }

namespace CurveRows {

using namespace ChunkTypes;

namespace {


/// The most points one curve takes.
constexpr qsizetype MaximumPoints = 100000;
/// Where the formula blocks of a polyline and of a NURBS row begin, and the cell each wants.
constexpr qsizetype PolylineBlocks = 29, NurbsBlocks = 61;
constexpr quint8 PolylineCell = 2, NurbsCell = 6;
/// Markers of the formula encoding: a double follows, a 16-bit integer follows, the end.
constexpr quint8 DoubleValue = 0x20, IntegerValue = 0x62, EndOfValues = 0x81, FixedLayout = 0x8a;

QString formula(const char *function, const QStringList &arguments)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(function), arguments.join(QStringLiteral(", ")));
}

/// The block of the row's formula blocks (from `first`) that belongs to `cell`: its start and end.
std::optional<std::pair<qsizetype, qsizetype>> formulaBlock(const Bytes &chunk, qsizetype first, quint8 cell)
{
    // A block starts with a 32-bit length that counts its own 6-byte header, with the cell number
    // in the header's last byte. For a block at 29 with length 20, the contents run from 35 to 49.
    // Lengths below 6 are refused because a length of 0 would keep the loop in place forever.
    for (qsizetype at = first; chunk.has(at, 6);) {
        const quint32 length = chunk.u32(at);
        if (length < 6 || !chunk.has(at, length))
            return std::nullopt;
        if (chunk.u8(at + 5) == cell)
            return std::make_pair(at + 6, at + qsizetype(length));
        at += length;
    }
    return std::nullopt;
}

/// A value of the formula encoding at `at`, after its marker: a double, or a 16-bit integer.
/// Coordinates take any other marker for an integer too; knots and weights take it for no
/// value (0).
double value(const Bytes &chunk, quint8 marker, qsizetype &at, bool coordinate = true)
{
    // The position moves on before the read, so it advances even where the data ends and the value
    // reads as 0.
    if (marker == DoubleValue) {
        at += 8;
        return chunk.real(at - 8);
    }
    if (marker == IntegerValue || coordinate) {
        at += 2;
        return chunk.u16(at - 2);
    }
    // Here the marker has no value bytes after it, so the position stays where it is.
    return 0;
}

std::optional<QString> polylineFormula(const Bytes &chunk)
{
    const auto block = formulaBlock(chunk, PolylineBlocks, PolylineCell);
    if (!block)
        return std::nullopt;
    // The two coordinate types come first, each a marker byte and a 16-bit integer, hence the
    // reads at 1 and 4 and the step of 6.
    auto [at, end] = *block;
    QStringList arguments {number(chunk.u16(at + 1)), number(chunk.u16(at + 4))};
    at += 6;
    quint8 marker = chunk.u8(at++);
    // Beyond the data the marker reads as 0, not as the end marker, so the test against the
    // block's end is what stops a list that lacks one.
    while (marker != EndOfValues && at < end && arguments.size() < 2 * MaximumPoints) {
        arguments << number(value(chunk, marker, at));
        // The marker is read and stepped over before value() runs, and value() then moves the same
        // position past the number, as it takes it by reference.
        arguments << number(value(chunk, chunk.u8(at++), at));
        marker = chunk.u8(at++);
    }
    return formula("POLYLINE", arguments);
}

std::optional<QString> nurbsFormula(const Bytes &chunk)
{
    const auto block = formulaBlock(chunk, NurbsBlocks, NurbsCell);
    if (!block)
        return std::nullopt;
    auto [at, end] = *block;
    const quint8 layout = chunk.u8(at++);
    QStringList arguments;
    // The fixed layout has a 16-byte header (last knot, degree, two types, point count) and then
    // four doubles a point. A count of 3 needs 96 more bytes and gives 4 + 12 = 16 arguments. The
    // count is capped, and the loop also stops at the first point that doesn't fit in the data.
    if (layout == FixedLayout) {
        arguments << number(chunk.real(at)) << number(chunk.u16(at + 8)) << number(chunk.u8(at + 10))
                  << number(chunk.u8(at + 11));
        const qint64 count = std::min<qint64>(chunk.u32(at + 12), MaximumPoints);
        at += 16;
        for (qint64 point = 0; point < count && chunk.has(at, 32); ++point, at += 32)
            for (int part = 0; part < 4; ++part)
                arguments << number(chunk.real(at + 8 * part));
        return formula("NURBS", arguments);
    }
    // In the other layout the byte just read is already the marker of the last knot, so it is
    // handed to value() and not skipped.
    arguments << number(value(chunk, layout, at));
    for (int parameter = 0; parameter < 3; ++parameter) {
        arguments << number(chunk.u16(at + 1));
        at += 3;
    }
    quint8 marker = chunk.u8(at++);
    while (marker != EndOfValues && at < end && arguments.size() < 4 * MaximumPoints) {
        arguments << number(value(chunk, marker, at));
        arguments << number(value(chunk, chunk.u8(at++), at));
        for (int part = 0; part < 2; ++part)
            arguments << number(value(chunk, chunk.u8(at++), at, false));
        marker = chunk.u8(at++);
    }
    return formula("NURBS", arguments);
}

} // namespace

GeometryRow row(quint32 type, const Bytes &chunk)
{
    // A cell takes 9 bytes, a unit and a double, so Y starts at 9 and the plain doubles that
    // follow start at 18.
    const double x = chunk.cell(0), y = chunk.cell(9);
    switch (type) {
    case SplineStartChunk:
        return {"SplineStart", {{"X", x}, {"Y", y}, {"A", chunk.real(18)}, {"B", chunk.real(26)}, {"C", chunk.real(34)},
                                {"D", double(chunk.u8(42))}}};
    case SplineKnotChunk:
        return {"SplineKnot", {{"X", x}, {"Y", y}, {"A", chunk.real(18)}}};
    case PolylineToChunk: {
        GeometryRow polyline {"PolylineTo", {{"X", x}, {"Y", y}}};
        if (chunk.u8(19) == 0x8b)
            polyline.shapeData = chunk.u32(23);
        else if (std::optional<QString> points = polylineFormula(chunk))
            polyline.formulas = {{"A", *points}};
        else
            polyline.name = "LineTo";
        return polyline;
    }
    // Any type not listed above is read as a NURBS record, so callers must pass curve types alone.
    default: {
        GeometryRow nurbs {"NURBSTo", {{"X", x}, {"Y", y}, {"A", chunk.real(18)}, {"B", chunk.real(26)},
                                       {"C", chunk.real(34)}, {"D", chunk.real(42)}}};
        if (chunk.u8(51) == FixedLayout)
            nurbs.shapeData = chunk.u32(55);
        else if (std::optional<QString> points = nurbsFormula(chunk))
            nurbs.formulas = {{"E", *points}};
        else
            nurbs = {"LineTo", {{"X", x}, {"Y", y}}};
        return nurbs;
    }
    }
}

namespace {

/// The points of a data chunk: a polyline's (type 0x80) or a NURBS curve's (0x82).
std::optional<QString> shapeDataFormula(const Bytes &data)
{
    // Points start at 22 in a polyline chunk, 16 bytes each, and at 32 in a NURBS chunk, 32 bytes
    // each. A polyline chunk of 50 bytes that claims two points yields one, since the second would
    // need 54. A count of 0 still gives a formula, with the header arguments alone.
    const quint8 kind = data.u8(0);
    if (kind == 0x80) {
        QStringList arguments {number(data.u8(16)), number(data.u8(17))};
        const qint64 count = std::min<qint64>(data.u32(18), MaximumPoints);
        for (qint64 point = 0; point < count && data.has(22 + 16 * point, 16); ++point)
            arguments << number(data.real(22 + 16 * point)) << number(data.real(30 + 16 * point));
        return formula("POLYLINE", arguments);
    }
    if (kind == 0x82) {
        QStringList arguments {number(data.real(16)), number(data.u16(24)), number(data.u8(26)), number(data.u8(27))};
        const qint64 count = std::min<qint64>(data.u32(28), MaximumPoints);
        for (qint64 point = 0; point < count && data.has(32 + 32 * point, 32); ++point)
            for (int part = 0; part < 4; ++part)
                arguments << number(data.real(32 + 32 * point + 8 * part));
        return formula("NURBS", arguments);
    }
    return std::nullopt;
}

} // namespace

GeometryRow withShapeData(const GeometryRow &row, const std::map<quint32, Bytes> &shapeData)
{
    if (!row.shapeData)
        return row;
    GeometryRow resolved = row;
    resolved.shapeData.reset();
    const auto found = shapeData.find(*row.shapeData);
    const std::optional<QString> points = found != shapeData.end() ? shapeDataFormula(found->second) : std::nullopt;
    // The name is a C string, so it is compared by content; == on the pointers would compare
    // addresses.
    const bool polyline = std::string_view(row.name) == "PolylineTo";
    // The chunk must be of the row's own kind: a NURBSTo row that names a polyline chunk becomes a
    // line. That fallback takes the first two cells, which row() fills with X and Y, and drops the
    // NURBS cells A to D.
    if (points && points->startsWith(QLatin1String(polyline ? "POLYLINE" : "NURBS")))
        resolved.formulas = {{polyline ? "A" : "E", *points}};
    else
        resolved = {"LineTo", {row.cells[0], row.cells[1]}};
    return resolved;
}

} // namespace CurveRows

} // namespace VSDRecords
