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

/// A part holding one pointer. In version 5 the count stands where the part's type puts it
/// (`version5ListAt`); later versions give the list's place, no IDs and the count first.
QByteArray pointerPart(quint8 version, qsizetype version5ListAt, const QByteArray &child)
{
    QByteArray bytes;
    if (version == 5) {
        bytes.resize(version5ListAt, '\0');
        appendU16(bytes, 1);
        return bytes + child;
    }
    appendU32(bytes, 8);
    appendU32(bytes, 0);
    appendU32(bytes, 1);
    appendU32(bytes, 0);
    return bytes + child;
}

constexpr quint32 ShapeChunk = 0x48, XFormChunk = 0x9b, XForm1DChunk = 0x9d, GeometryChunk = 0x89, MoveToChunk = 0x8a,
                  LineToChunk = 0x8b, ConnectionPointChunk = 0x99, MiscChunk = 0xa4;

} // namespace

BinaryDrawing &BinaryDrawing::chunk(quint32 type, quint32 id, quint16 level, const QByteArray &data)
{
    if (m_version == 5) {
        // Version 5 headers are shorter: 16-bit type and ID, the level, the length.
        appendU16(m_page, quint16(type));
        appendU16(m_page, quint16(id));
        m_page.append(char(level));
        m_page.append(QByteArray(3, '\0'));
        appendU32(m_page, quint32(data.size()));
        m_page += data;
        return *this;
    }
    // Shapes at level 1, their sections at level 3; these flags give no chunk a trailer.
    appendU32(m_page, type);
    appendU32(m_page, id);
    appendU32(m_page, 0);
    appendU32(m_page, quint32(data.size()));
    appendU16(m_page, level);
    m_page.append(char(level == 3 ? 0x50 : 0x54));
    m_page += data;
    return *this;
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
    // The header, the trailer's pointer, then the page, the page list and the trailer.
    constexpr quint32 TrailerStream = 0x14, PagesStream = 0x27, PageStream = 0x15;
    QByteArray bytes("Visio (TM) Drawing\r\n");
    bytes.resize(0x40, '\0');
    bytes[0x1A] = char(m_version);
    const quint32 pageAt = quint32(bytes.size());
    bytes += m_page;
    const QByteArray pages = pointerPart(m_version, 0x0a, pointer(m_version, PageStream, pageAt, quint32(m_page.size()), 0xd0));
    const quint32 pagesAt = quint32(bytes.size());
    bytes += pages;
    const QByteArray trailer = pointerPart(m_version, 0x82, pointer(m_version, PagesStream, pagesAt, quint32(pages.size()), 0x50));
    const quint32 trailerAt = quint32(bytes.size());
    bytes += trailer;
    const QByteArray trailerPointer = pointer(m_version, TrailerStream, trailerAt, quint32(trailer.size()), 0x50);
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
