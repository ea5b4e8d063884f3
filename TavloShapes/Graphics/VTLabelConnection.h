#pragma once
// Places a label graphic on a line: at `position` (0 tail .. 1 head, a fraction of the line's
// length), `offset` points off the line (positive to the right of the line's direction), and
// turned as `rotationType` says. The label graphic owns its connection; the setters register
// their undo with the label and move it at once.

#include "LineGraphicTypes.h"

#include <TavloShapes/TavloShapesExport.h>

#include <memory>

class Graphic;
class LineGraphic;

class TAVLOSHAPES_EXPORT VTLabelConnection
{
public:
    VTLabelConnection(Graphic *label, const std::shared_ptr<LineGraphic> &line, double position, double offset,
                      VTRotationType rotationType = VTRotationType::Horizontal);

    /// The line, or null once it is gone.
    LineGraphic *line() const { return m_line.lock().get(); }
    std::shared_ptr<LineGraphic> target() const { return m_line.lock(); }
    Graphic *label() const { return m_label; }

    double position() const { return m_position; }
    void setPosition(double position); // W; clamped to 0..1
    double offset() const { return m_offset; }
    void setOffset(double offset); // W
    VTRotationType rotationType() const { return m_rotationType; }
    void setRotationType(VTRotationType type); // W

    /// Moves (and turns) the label to where the connection puts it on the line, without undo:
    /// the label follows the line, whose own changes carry the undo.
    void computeLabelLocation() const;

private:
    template<typename T>
    void change(T &field, const T &value, void (VTLabelConnection::*setter)(T));

    Graphic *m_label;
    std::weak_ptr<LineGraphic> m_line;
    double m_position;
    double m_offset;
    VTRotationType m_rotationType;
};
