#pragma once
// The text of a solid graphic: its styled contents and the padding between text and frame.
// Owned by its graphic; changes that need undo go through the graphic's setters.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Text/AttributedString.h>

class SolidGraphic;

class TAVLOSHAPES_EXPORT TextArea
{
public:
    static constexpr double DefaultPadding = 5.0;

    explicit TextArea(SolidGraphic *graphic) : m_graphic(graphic) {}

    SolidGraphic *solidGraphic() const { return m_graphic; }
    const AttributedString &contents() const { return m_contents; }
    bool isEmpty() const { return m_contents.isEmpty(); }
    /// Space between the text and the graphic's frame, in canvas points.
    double paddingAroundTextInModelPoints() const { return m_padding; }

private:
    friend class SolidGraphic;
    SolidGraphic *m_graphic;
    AttributedString m_contents;
    double m_padding = DefaultPadding;
};
