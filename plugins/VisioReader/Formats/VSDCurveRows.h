#pragma once
// The records of binary Visio drawings that their geometry rows are read from, and the curve
// rows: splines, whose values stand in the row, and polylines and NURBS curves, whose points
// are a formula of the row's or a data chunk of the shape's. Used by the binary converter.

#include <QtCore/QByteArrayView>
#include <QtCore/QString>
#include <QtCore/QtEndian>

#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace VSDRecords {

namespace ChunkTypes {
enum : quint32 { SplineStartChunk = 0xa5, SplineKnotChunk = 0xa6, PolylineToChunk = 0xc1, NurbsToChunk = 0xc3, ShapeDataChunk = 0xd1 };
} // namespace ChunkTypes

/// Little-endian reads that answer nothing beyond the data.
struct Bytes
{
    QByteArrayView data;
    bool has(qsizetype at, qsizetype n) const { return at >= 0 && n >= 0 && at <= data.size() - n; }
    quint8 u8(qsizetype at) const { return has(at, 1) ? quint8(data[at]) : 0; }
    quint16 u16(qsizetype at) const { return has(at, 2) ? qFromLittleEndian<quint16>(data.data() + at) : 0; }
    quint32 u32(qsizetype at) const { return has(at, 4) ? qFromLittleEndian<quint32>(data.data() + at) : 0; }
    /// A double; non-finite values read as 0.
    double real(qsizetype at) const
    {
        if (!has(at, 8))
            return 0;
        double value = 0;
        const quint64 bits = qFromLittleEndian<quint64>(data.data() + at);
        std::memcpy(&value, &bits, sizeof value);
        return std::isfinite(value) ? value : 0;
    }
    /// A cell value: a one-byte unit followed by a double.
    double cell(qsizetype at) const { return real(at + 1); }
    QString colour(qsizetype at) const
    {
        return QStringLiteral("#%1%2%3").arg(u8(at), 2, 16, QLatin1Char('0')).arg(u8(at + 1), 2, 16, QLatin1Char('0')).arg(u8(at + 2), 2, 16, QLatin1Char('0'));
    }
    /// A colour stored as a palette index at `indexAt` and red, green, blue and alpha bytes at
    /// `rgbAt`: drawings of the older version leave the bytes 0 where the index is meant, and
    /// the index then goes into the cell for the reader's colour table.
    QString colour(qsizetype indexAt, qsizetype rgbAt, bool indexed) const
    {
        if (indexed && u32(rgbAt) == 0)
            return QString::number(u8(indexAt));
        return colour(rgbAt);
    }
};

/// A row of a geometry section as the drawing's XML form names it, with its cells.
struct GeometryRow
{
    const char *name;
    std::vector<std::pair<const char *, double>> cells;
    /// Cells holding a formula (the points of a polyline or a NURBS curve).
    std::vector<std::pair<const char *, QString>> formulas = {};
    /// The shape's data chunk that holds those points, when the row names one.
    std::optional<quint32> shapeData = std::nullopt;
};

/// A number as the XML form writes it.
QString number(double value);

/// The curve rows of a geometry: splines, whose values stand in the row, and polylines and
/// NURBS curves, whose points are a formula of the row's (written among the row's formula
/// blocks) or a data chunk of the shape's that the row names. Either becomes the formula text
/// the drawing's XML form has: "POLYLINE(xType, yType, x, y, ...)" in cell A and
/// "NURBS(lastKnot, degree, xType, yType, x, y, knot, weight, ...)" in cell E. A curve whose
/// points are found nowhere is a straight line to its end.
namespace CurveRows {

/// The row of a curve chunk (one of the four types above).
GeometryRow row(quint32 type, const Bytes &chunk);
/// The row as written: a curve that names a data chunk of the shape's takes its points from
/// it, or becomes a straight line when the chunk is missing or holds no points of its kind.
GeometryRow withShapeData(const GeometryRow &row, const std::map<quint32, Bytes> &shapeData);

} // namespace CurveRows

} // namespace VSDRecords
