// The curve rows of binary Visio drawings, from records laid out as the drawings store them:
// splines keep their values, and polylines and NURBS curves take their points from the row's
// formula or from the shape's data chunk the row names, in the formula form the drawing's XML
// has. Records that are cut short or name nothing become straight lines, never a crash.

#include <Formats/VSDCurveRows.h>

#include <QtCore/QByteArray>
#include <QtCore/QtEndian>

#include <gtest/gtest.h>

#include <cstring>

using namespace VSDRecords;

namespace {

/// A record being laid out byte by byte.
struct Record
{
    QByteArray bytes;
    Record &size(qsizetype n)
    {
        bytes.resize(n, '\0');
        return *this;
    }
    Record &u8(qsizetype at, quint8 value)
    {
        grow(at + 1);
        bytes[at] = char(value);
        return *this;
    }
    Record &u16(qsizetype at, quint16 value)
    {
        grow(at + 2);
        qToLittleEndian(value, bytes.data() + at);
        return *this;
    }
    Record &u32(qsizetype at, quint32 value)
    {
        grow(at + 4);
        qToLittleEndian(value, bytes.data() + at);
        return *this;
    }
    Record &real(qsizetype at, double value)
    {
        grow(at + 8);
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        qToLittleEndian(bits, bytes.data() + at);
        return *this;
    }
    /// A cell: its unit byte, then its value.
    Record &cell(qsizetype at, double value) { return u8(at, 0x20).real(at + 1, value); }
    void grow(qsizetype n)
    {
        if (bytes.size() < n)
            bytes.resize(n, '\0');
    }
    Bytes view() const { return Bytes {QByteArrayView(bytes)}; }
};

double cellOf(const GeometryRow &row, const char *name)
{
    for (const auto &[cell, value] : row.cells)
        if (std::strcmp(cell, name) == 0)
            return value;
    return -1;
}

QString formulaOf(const GeometryRow &row, const char *name)
{
    for (const auto &[cell, text] : row.formulas)
        if (std::strcmp(cell, name) == 0)
            return text;
    return QString();
}

} // namespace

TEST(VisioCurveRows, SplinesKeepTheirValues)
{
    Record start;
    start.cell(0, 1.5).cell(9, 2.5).real(18, 0.25).real(26, 0.5).real(34, 4).u8(42, 3);
    const GeometryRow row = CurveRows::row(ChunkTypes::SplineStartChunk, start.view());
    EXPECT_STREQ(row.name, "SplineStart");
    EXPECT_EQ(cellOf(row, "X"), 1.5);
    EXPECT_EQ(cellOf(row, "Y"), 2.5);
    EXPECT_EQ(cellOf(row, "A"), 0.25);
    EXPECT_EQ(cellOf(row, "B"), 0.5);
    EXPECT_EQ(cellOf(row, "C"), 4);
    EXPECT_EQ(cellOf(row, "D"), 3);

    Record knot;
    knot.cell(0, 3).cell(9, 4).real(18, 1.25);
    const GeometryRow knotRow = CurveRows::row(ChunkTypes::SplineKnotChunk, knot.view());
    EXPECT_STREQ(knotRow.name, "SplineKnot");
    EXPECT_EQ(cellOf(knotRow, "A"), 1.25);
}

TEST(VisioCurveRows, PolylinesTakeTheirPointsFromTheirFormulaOrTheShapesData)
{
    // The points in a formula block for cell A: x and y types, then marked doubles.
    Record inFormula;
    inFormula.cell(0, 1).cell(9, 1).u32(29, 31).u8(34, 2).u16(36, 1).u16(39, 0);
    inFormula.u8(41, 0x20).real(42, 0.5).u8(50, 0x20).real(51, 0.25).u8(59, 0x81);
    const GeometryRow formula = CurveRows::row(ChunkTypes::PolylineToChunk, inFormula.view());
    EXPECT_STREQ(formula.name, "PolylineTo");
    EXPECT_EQ(formulaOf(formula, "A"), QStringLiteral("POLYLINE(1, 0, 0.5, 0.25)"));

    // The points in a data chunk of the shape's, named by the row.
    Record naming;
    naming.cell(0, 1).cell(9, 1).u8(19, 0x8b).u32(23, 7);
    const GeometryRow named = CurveRows::row(ChunkTypes::PolylineToChunk, naming.view());
    ASSERT_TRUE(named.shapeData);
    EXPECT_EQ(*named.shapeData, 7u);
    Record data;
    data.u8(0, 0x80).u8(16, 0).u8(17, 0).u32(18, 2).real(22, 0.25).real(30, 0.5).real(38, 0.75).real(46, 1);
    const GeometryRow written = CurveRows::withShapeData(named, {{7, data.view()}});
    EXPECT_STREQ(written.name, "PolylineTo");
    EXPECT_EQ(formulaOf(written, "A"), QStringLiteral("POLYLINE(0, 0, 0.25, 0.5, 0.75, 1)"));

    // Named data that is not there, or holds a curve of the other kind: a line to the end.
    Record otherKind;
    otherKind.u8(0, 0x82).size(40);
    for (const auto &shapeData : {std::map<quint32, Bytes> {}, std::map<quint32, Bytes> {{7, otherKind.view()}}}) {
        const GeometryRow line = CurveRows::withShapeData(named, shapeData);
        EXPECT_STREQ(line.name, "LineTo");
        EXPECT_EQ(cellOf(line, "X"), 1);
        EXPECT_TRUE(line.formulas.empty());
    }
}

TEST(VisioCurveRows, NurbsCurvesTakeTheirPointsFromTheirFormulaOrTheShapesData)
{
    // A formula block for cell E in the fixed layout: last knot, degree, x and y types, then
    // the count of (x, y, knot, weight) points.
    Record inFormula;
    inFormula.cell(0, 2).cell(9, 3).real(18, 1).real(26, 1).real(34, 0).real(42, 1);
    inFormula.u32(61, 6 + 1 + 16 + 64).u8(66, 6).u8(67, 0x8a).real(68, 2).u16(76, 3).u8(78, 0).u8(79, 0).u32(80, 2);
    inFormula.real(84, 0.1).real(92, 0.2).real(100, 0.5).real(108, 1).real(116, 0.3).real(124, 0.4).real(132, 1).real(140, 1);
    const GeometryRow formula = CurveRows::row(ChunkTypes::NurbsToChunk, inFormula.view());
    EXPECT_STREQ(formula.name, "NURBSTo");
    EXPECT_EQ(cellOf(formula, "X"), 2);
    EXPECT_EQ(cellOf(formula, "D"), 1);
    EXPECT_EQ(formulaOf(formula, "E"), QStringLiteral("NURBS(2, 3, 0, 0, 0.1, 0.2, 0.5, 1, 0.3, 0.4, 1, 1)"));

    Record naming;
    naming.cell(0, 2).cell(9, 3).u8(51, 0x8a).u32(55, 9);
    Record data;
    data.u8(0, 0x82).real(16, 1).u16(24, 2).u8(26, 1).u8(27, 1).u32(28, 1).real(32, 5).real(40, 6).real(48, 0).real(56, 1);
    const GeometryRow written = CurveRows::withShapeData(CurveRows::row(ChunkTypes::NurbsToChunk, naming.view()), {{9, data.view()}});
    EXPECT_EQ(formulaOf(written, "E"), QStringLiteral("NURBS(1, 2, 1, 1, 5, 6, 0, 1)"));
}

TEST(VisioCurveRows, RecordsCutShortBecomeLines)
{
    // A count far beyond the data, a block longer than the record, and an empty record.
    Record data;
    data.u8(0, 0x80).u32(18, 0xffffffff).real(22, 1);
    Record naming;
    naming.cell(0, 1).cell(9, 2).u8(19, 0x8b).u32(23, 1);
    const GeometryRow fewer = CurveRows::withShapeData(CurveRows::row(ChunkTypes::PolylineToChunk, naming.view()), {{1, data.view()}});
    EXPECT_EQ(formulaOf(fewer, "A"), QStringLiteral("POLYLINE(0, 0)")) << "no point is read past the data";
    Record longBlock;
    longBlock.cell(0, 1).cell(9, 2).u32(29, 5000).u8(34, 2);
    EXPECT_STREQ(CurveRows::row(ChunkTypes::PolylineToChunk, longBlock.view()).name, "LineTo");
    for (quint32 type : {ChunkTypes::PolylineToChunk, ChunkTypes::NurbsToChunk}) {
        const GeometryRow empty = CurveRows::row(type, Bytes {});
        EXPECT_STREQ(empty.name, "LineTo");
        EXPECT_EQ(cellOf(empty, "X"), 0);
    }
}
