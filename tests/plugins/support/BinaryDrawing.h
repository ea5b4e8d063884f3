#pragma once
// Hand-built binary Visio drawings: a "VisioDocument" stream of one page (file version 11, 6
// or 5, nothing compressed) whose shapes are chunks with their sections, with masters whose
// shapes are parts of their own (versions 11 and 6), and the compound file that holds it.
// Lengths are in inches, as the drawing keeps them.

#include <QtCore/QByteArray>
#include <QtCore/QPointF>
#include <QtCore/QString>

#include <vector>

namespace VisioTest {

class BinaryDrawing
{
public:
    static constexpr quint32 None = 0xffffffff;
    /// A part of a master: its type (a page sheet 0x46, a shape 0x48, a group 0x47, or a part of
    /// another kind) and its chunks, made with chunkBytes(); a part without chunks is listed
    /// all the same and only takes its place in the master's list.
    struct Part
    {
        quint32 type;
        QByteArray chunks;
    };

    explicit BinaryDrawing(quint8 version = 11) : m_version(version) {}

    /// A rectangle centred on `pin`, with connection points (in its own coordinates, from its
    /// bottom left).
    BinaryDrawing &box(quint32 id, QPointF pin, QPointF size, const std::vector<QPointF> &connectionPoints = {});
    /// A straight connector from `begin` to `end`; `formulas` are the formula blocks of its
    /// miscellaneous section (glueTrigger() makes them).
    BinaryDrawing &connector(quint32 id, QPointF begin, QPointF end, const QByteArray &formulas = {});
    /// An instance of shape `masterShape` of master `master`, centred on `pin`, with no sections
    /// of its own but its transform.
    BinaryDrawing &instance(quint32 id, QPointF pin, QPointF size, quint32 master, quint32 masterShape);
    /// Raw chunk bytes appended to the page.
    BinaryDrawing &chunk(quint32 type, quint32 id, quint16 level, const QByteArray &data);
    /// A master (a stencil page) made of `parts`, in their order. The stencil lists no IDs: the
    /// masters are named by their place, 0 for the first.
    BinaryDrawing &master(const std::vector<Part> &parts);

    /// A chunk as the stream holds it: its header, `data`, and the trailer the reader expects
    /// after a list chunk.
    QByteArray chunkBytes(quint32 type, quint32 id, quint16 level, const QByteArray &data) const;

    /// The formula block "_XFTRIGGER(Sheet.N!EventXFMod)" of a miscellaneous cell (11 is the
    /// begin trigger, 12 the end trigger) naming `sheet`.
    static QByteArray glueTrigger(quint8 cell, quint32 sheet);
    /// The data of a shape chunk naming its master and the master's shape (None for none).
    static QByteArray shapeHeader(quint32 master = None, quint32 masterShape = None);
    /// The data of a text chunk (version 11): `text` in UTF-16, U+FFFC standing for each field.
    static QByteArray text(const QString &text);
    /// The data of a name chunk of a shape (version 11), which fields name their texts and
    /// pictures by.
    static QByteArray name(const QString &text);
    /// The data of a number field (version 11): `value` with its unit code, the name holding
    /// the picture its format cell shows (None for none, 0xfffffffe for its master's), and the
    /// format number its format formula names (none below 0).
    static QByteArray numberField(quint8 unitCode, double value, quint32 formatName, int formatNumber = -1);

    QByteArray stream() const;
    /// A compound file whose "VisioDocument" stream is stream().
    QByteArray file() const;

private:
    QByteArray m_page;
    std::vector<std::vector<Part>> m_masters;
    quint8 m_version;
};

}
