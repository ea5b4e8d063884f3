#pragma once
// Hand-built binary Visio drawings: a "VisioDocument" stream of one page (file version 11, 6
// or 5, nothing compressed) whose shapes are chunks with their sections, and the compound file
// that holds it. Lengths are in inches, as the drawing keeps them.

#include <QtCore/QByteArray>
#include <QtCore/QPointF>

#include <vector>

namespace VisioTest {

class BinaryDrawing
{
public:
    explicit BinaryDrawing(quint8 version = 11) : m_version(version) {}

    /// A rectangle centred on `pin`, with connection points (in its own coordinates, from its
    /// bottom left).
    BinaryDrawing &box(quint32 id, QPointF pin, QPointF size, const std::vector<QPointF> &connectionPoints = {});
    /// A straight connector from `begin` to `end`; `formulas` are the formula blocks of its
    /// miscellaneous section (glueTrigger() makes them).
    BinaryDrawing &connector(quint32 id, QPointF begin, QPointF end, const QByteArray &formulas = {});
    /// Raw chunk bytes appended to the page.
    BinaryDrawing &chunk(quint32 type, quint32 id, quint16 level, const QByteArray &data);

    /// The formula block "_XFTRIGGER(Sheet.N!EventXFMod)" of a miscellaneous cell (11 is the
    /// begin trigger, 12 the end trigger) naming `sheet`.
    static QByteArray glueTrigger(quint8 cell, quint32 sheet);

    QByteArray stream() const;
    /// A compound file whose "VisioDocument" stream is stream().
    QByteArray file() const;

private:
    QByteArray m_page;
    quint8 m_version;
};

}
