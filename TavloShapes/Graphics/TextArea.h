#pragma once
// The text of a solid graphic: its styled contents and the padding between text and frame.
// Owned by its graphic; its setters are the graphic's (with undo and notices).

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
    /// Space between the text and the left and right of its container, in canvas points.
    double paddingAroundTextInModelPoints() const { return m_horizontalPadding; }
    /// Space above and below the text at a view scale (the padding is in canvas points).
    double verticalPaddingWithScale(double scale) const { return m_verticalPadding * scale; }
    /// Whether the vertical padding follows the horizontal one.
    bool linkVerticalToHorizontalPadding() const { return m_linkedPadding; }

    void setContents(const AttributedString &contents); // W, through the graphic
    void setPaddingAroundTextInPixels(double padding); // W; canvas points, the linked vertical one too
    void setVerticalPadding(double padding); // W
    void setLinkVerticalToHorizontalPadding(bool linked); // W

private:
    friend class SolidGraphic;
    SolidGraphic *m_graphic;
    AttributedString m_contents;
    double m_horizontalPadding = DefaultPadding;
    double m_verticalPadding = DefaultPadding;
    bool m_linkedPadding = true;
};
