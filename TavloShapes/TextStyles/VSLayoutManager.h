#pragma once
// Lays out a graphic's text in its container the way the graphic draws it, for editors, hit
// tests and sizing: the same QTextLayout engine, with or without text tags resolved.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/AttributedTextLayout.h>

#include <QtGui/QPainterPath>

#include <memory>

class TAVLOSHAPES_EXPORT VSLayoutManager
{
public:
    /// A width that is not positive lays each paragraph out on unwrapped lines; `hyphenate`
    /// lets wrapped words break with a hyphen, as a graphic that allows hyphenation draws them.
    VSLayoutManager(const AttributedString &text, qreal containerWidth, bool hyphenate = false);

    const AttributedString &text() const { return m_text; }
    qreal containerWidth() const { return m_width; }
    /// The size the lines take (the container's width when wrapping).
    QSizeF usedSize() const { return m_layout->size(); }
    /// The text laid out unwrapped, or in `maxWidth` when its widest line is wider: the
    /// smallest size that holds it.
    static QSizeF sizeRequiredToFit(const AttributedString &text, qreal maxWidth);
    const AttributedTextLayout &layout() const { return *m_layout; }
    /// The outline of every line's glyphs, in layout coordinates.
    QPainterPath boundingPath() const;

private:
    AttributedString m_text;
    qreal m_width;
    std::unique_ptr<AttributedTextLayout> m_layout;
};
