#include "BinaryDrawing.h"

#include <Formats/SSLWriter.h>

#include <QtCore/QtEndian>

#include <cmath>
#include <cstring>
#include <utility>

namespace VisioTest {

namespace {

void appendU16(QByteArray &bytes, quint16 value)
{
    char raw[2];
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}

void appendU32(QByteArray &bytes, quint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

/// Cells: a unit byte and a double each.
QByteArray cells(const std::vector<double> &values)
{
    QByteArray bytes;
    for (double value : values) {
        bytes.append('\0');
        char raw[8];
        quint64 bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        qToLittleEndian(bits, raw);
        bytes.append(raw, 8);
    }
    return bytes;
}

/// A pointer to a part; version 5 has shorter ones, its type and format in 16 bits each.
QByteArray pointer(quint8 version, quint32 type, quint32 offset, quint32 length, quint16 format)
{
    QByteArray bytes;
    if (version == 5) {
        appendU16(bytes, quint16(type));
        appendU16(bytes, format);
        appendU32(bytes, 0);
    } else {
        appendU32(bytes, type);
        appendU32(bytes, 0);
    }
    appendU32(bytes, offset);
    appendU32(bytes, length);
    if (version != 5)
        appendU16(bytes, format);
    return bytes;
}

/// A part holding pointers. In version 5 the count stands where the part's type puts it
/// (`version5ListAt`); later versions give the list's place, no IDs and the count first.
QByteArray pointerPart(quint8 version, qsizetype version5ListAt, const std::vector<QByteArray> &children)
{
    QByteArray bytes;
    if (version == 5) {
        bytes.resize(version5ListAt, '\0');
        appendU16(bytes, quint16(children.size()));
    } else {
        appendU32(bytes, 8);
        appendU32(bytes, 0);
        appendU32(bytes, quint32(children.size()));
        appendU32(bytes, 0);
    }
    for (const QByteArray &child : children)
        bytes += child;
    return bytes;
}

QByteArray utf16(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

constexpr quint32 ShapeChunk = 0x48, XFormChunk = 0x9b, XForm1DChunk = 0x9d, GeometryChunk = 0x89, MoveToChunk = 0x8a,
                  LineToChunk = 0x8b, ConnectionPointChunk = 0x99, MiscChunk = 0xa4;
/// Pointer formats: a part of chunks, a part of pointers.
constexpr quint16 ChunksFormat = 0xd0, PointersFormat = 0x50;

} // namespace

QByteArray BinaryDrawing::chunkBytes(quint32 type, quint32 id, quint16 level, const QByteArray &data) const
{
    QByteArray bytes;
    if (m_version == 5) {
        // Version 5 headers are shorter: 16-bit type and ID, the level, the length.
        appendU16(bytes, quint16(type));
        appendU16(bytes, quint16(id));
        bytes.append(char(level));
        bytes.append(QByteArray(3, '\0'));
        appendU32(bytes, quint32(data.size()));
        return bytes + data;
    }
    // Shapes at level 1, their sections at level 3; these flags give no chunk a trailer of
    // its own, but lists (of shapes, fields, characters...) have one.
    appendU32(bytes, type);
    appendU32(bytes, id);
    appendU32(bytes, 0);
    appendU32(bytes, quint32(data.size()));
    appendU16(bytes, level);
    bytes.append(char(level == 3 ? 0x50 : 0x54));
    bytes += data;
    const bool list = m_version == 11 ? type == 0x65 || type == 0x66 || type == 0x69 || type == 0x6a || type == 0x6b || type == 0x70
                                            || type == 0x71 || type == 0x2c
                                      : (type >= 0x64 && type <= 0x73) || type == 0x76 || type == 0x2c;
    if (list)
        bytes += QByteArray(8, '\0');
    return bytes;
}

BinaryDrawing &BinaryDrawing::chunk(quint32 type, quint32 id, quint16 level, const QByteArray &data)
{
    m_page += chunkBytes(type, id, level, data);
    return *this;
}

BinaryDrawing &BinaryDrawing::master(const std::vector<Part> &parts)
{
    m_masters.push_back(parts);
    return *this;
}

BinaryDrawing &BinaryDrawing::instance(quint32 id, QPointF pin, QPointF size, quint32 master, quint32 masterShape)
{
    const double w = size.x(), h = size.y();
    chunk(ShapeChunk, id, 1, shapeHeader(master, masterShape));
    chunk(XFormChunk, 0, 3, cells({pin.x(), pin.y(), w, h, w / 2, h / 2, 0}) + QByteArray(2, '\0'));
    return *this;
}

QByteArray BinaryDrawing::shapeHeader(quint32 master, quint32 masterShape)
{
    // The master at 18, its shape at 26, the line, fill and text style sheets at 34, 42 and 50.
    QByteArray header(54, '\0');
    for (const auto &[at, value] : {std::pair {18, master}, {26, masterShape}, {34, None}, {42, None}, {50, None}})
        qToLittleEndian(value, header.data() + at);
    return header;
}

QByteArray BinaryDrawing::text(const QString &text)
{
    return QByteArray(8, '\0') + utf16(text);
}

QByteArray BinaryDrawing::name(const QString &text)
{
    return utf16(text) + QByteArray(2, '\0');
}

QByteArray BinaryDrawing::numberField(quint8 unitCode, double value, quint32 formatName, int formatNumber)
{
    // The value (a unit byte and a double at 7), the format cell (a text cell naming a name,
    // at 17), the other cells up to the formula blocks at 0x36, then the blocks: the format
    // formula "FIELDPICTURE(n)" where one is given, and an empty block ending them.
    QByteArray field(7, '\0');
    field += cells({value});
    field[7] = char(unitCode);
    field.append('\0');
    field.append(char(0xe8));
    appendU32(field, formatName);
    field.resize(0x36, '\0');
    if (formatNumber >= 0) {
        appendU32(field, 15);
        field.append(char(2));
        field.append(char(2));
        field.append(char(0x62));
        appendU16(field, quint16(formatNumber));
        field.append(char(0x80));
        field.append(char(0xc2));
        field.append(QByteArray("\0\0\x40\xfe", 4));
    }
    appendU32(field, 0);
    return field;
}

BinaryDrawing &BinaryDrawing::box(quint32 id, QPointF pin, QPointF size, const std::vector<QPointF> &connectionPoints)
{
    const double w = size.x(), h = size.y();
    chunk(ShapeChunk, id, 1, QByteArray(4, '\0'));
    chunk(XFormChunk, 0, 3, cells({pin.x(), pin.y(), w, h, w / 2, h / 2, 0}) + QByteArray(2, '\0'));
    chunk(GeometryChunk, 1, 3, QByteArray(1, '\0'));
    chunk(MoveToChunk, 2, 3, cells({0, 0}));
    for (const auto &[x, y] : {std::pair {w, 0.0}, {w, h}, {0.0, h}, {0.0, 0.0}})
        chunk(LineToChunk, 3, 3, cells({x, y}));
    for (const QPointF &point : connectionPoints)
        chunk(ConnectionPointChunk, 4, 3, cells({point.x(), point.y()}));
    return *this;
}

BinaryDrawing &BinaryDrawing::connector(quint32 id, QPointF begin, QPointF end, const QByteArray &formulas)
{
    const QPointF d = end - begin;
    const double length = std::hypot(d.x(), d.y());
    chunk(ShapeChunk, id, 1, QByteArray(4, '\0'));
    chunk(XFormChunk, 0, 3, cells({(begin.x() + end.x()) / 2, (begin.y() + end.y()) / 2, length, 0, length / 2, 0,
                                   std::atan2(d.y(), d.x())})
                                + QByteArray(2, '\0'));
    chunk(XForm1DChunk, 1, 3, cells({begin.x(), begin.y(), end.x(), end.y()}));
    // The section's fixed cells, then its formulas.
    chunk(MiscChunk, 2, 3, QByteArray(m_version == 11 ? 45 : 23, '\0') + formulas);
    chunk(GeometryChunk, 3, 3, QByteArray(1, '\0'));
    chunk(MoveToChunk, 4, 3, cells({0, 0}));
    chunk(LineToChunk, 5, 3, cells({length, 0}));
    return *this;
}

QByteArray BinaryDrawing::glueTrigger(quint8 cell, quint32 sheet)
{
    QByteArray block;
    appendU32(block, 21);
    block.append(char(2));
    block.append(char(cell));
    block.append(char(0x74));
    appendU32(block, 0x6000004e);
    appendU32(block, sheet);
    block.append(char(0x7a));
    appendU32(block, 0x40000073);
    block.append(char(0xfe));
    return block;
}

QByteArray BinaryDrawing::stream() const
{
    // The header, the trailer's pointer, then the page, the page list, the masters' parts,
    // their stencil pages and the stencil, and the trailer.
    constexpr quint32 TrailerStream = 0x14, PagesStream = 0x27, PageStream = 0x15, StencilsStream = 0x1d, StencilPageStream = 0x1e;
    QByteArray bytes("Visio (TM) Drawing\r\n");
    bytes.resize(0x40, '\0');
    bytes[0x1A] = char(m_version);
    // Appends a part, answering the pointer to it.
    const auto append = [&](quint32 type, const QByteArray &part, quint16 format) {
        const quint32 at = quint32(bytes.size());
        bytes += part;
        return pointer(m_version, type, part.isEmpty() ? 0 : at, quint32(part.size()), part.isEmpty() ? 0 : format);
    };
    const QByteArray page = append(PageStream, m_page, ChunksFormat);
    std::vector<QByteArray> trailerChildren {append(PagesStream, pointerPart(m_version, 0x0a, {page}), PointersFormat)};
    if (!m_masters.empty()) {
        std::vector<QByteArray> stencilPages;
        for (const std::vector<Part> &parts : m_masters) {
            std::vector<QByteArray> pointers;
            for (const Part &part : parts)
                pointers.push_back(append(part.type, part.chunks, ChunksFormat));
            stencilPages.push_back(append(StencilPageStream, pointerPart(m_version, 0x36, pointers), PointersFormat));
        }
        trailerChildren.push_back(append(StencilsStream, pointerPart(m_version, 0x1e, stencilPages), PointersFormat));
    }
    const QByteArray trailerPointer = append(TrailerStream, pointerPart(m_version, 0x82, trailerChildren), PointersFormat);
    bytes.replace(0x24, trailerPointer.size(), trailerPointer);
    return bytes;
}

QByteArray BinaryDrawing::file() const
{
    SSLWriter writer;
    writer.streamWrite(*writer.createStream(SSLWriter::rootStorage(), QStringLiteral("VisioDocument"), nullptr), stream(), nullptr);
    return writer.closeCompoundFile();
}

}
