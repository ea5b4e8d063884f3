#pragma once
// The style of a graphic's text as a whole (what inspectors read and write): it cascades on the
// named styles the text uses and belongs to its graphic, which follows its changes.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/TextStyles/VSStyle.h>

class Graphic;

class TAVLOSHAPES_EXPORT VSTextSelectionStyle : public VSStyle
{
public:
    static std::shared_ptr<VSTextSelectionStyle> create(Graphic *owner);

    /// The graphic whose text the style is (null once the graphic is gone).
    Graphic *owner() const { return m_owner; }
    void setOwner(Graphic *owner) { m_owner = owner; }

private:
    explicit VSTextSelectionStyle(Graphic *owner) : m_owner(owner) {}
    Graphic *m_owner;
};
