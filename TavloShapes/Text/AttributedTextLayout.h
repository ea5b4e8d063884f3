#pragma once
// Lays styled text out in a width with QTextLayout and draws it; all in points.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <memory>
#include <utility>
#include <vector>

class AttributedString;
class QColor;
class QPainter;
class QPainterPath;
class QTextLayout;

/// One paragraph layout per paragraph, stacked from the top; indents, line spacing and
/// paragraph spacing as the paragraph attributes say. Glyph metrics are those of a 72 dpi
/// device, so one layout unit is one point at any zoom. Needs a QGuiApplication.
class TAVLOSHAPES_EXPORT AttributedTextLayout
{
public:
    /// A width that is not positive and finite lays every paragraph out on unwrapped lines.
    AttributedTextLayout(const AttributedString &text, qreal width);
    ~AttributedTextLayout();
    AttributedTextLayout(const AttributedTextLayout &) = delete;
    AttributedTextLayout &operator=(const AttributedTextLayout &) = delete;

    /// The width given (or the widest line when unwrapped) and the height of all lines.
    QSizeF size() const { return m_size; }
    int lineCount() const;

    /// Draws with the layout's top left at `topLeft`, clipped to `clip` (painter coordinates).
    void draw(QPainter *painter, const QPointF &topLeft, const QRectF &clip) const;
    /// Draws the lines one after the other along `path` (painter coordinates), each glyph on
    /// the path turned with it, the baseline on the path; placed along the path as the first
    /// paragraph is aligned. Glyphs past the path's end are left out.
    void drawAlongPath(QPainter *painter, const QPainterPath &path) const;

    // Positions, in layout coordinates (top left at 0, 0) ---------------------------------
    /// The index of the caret position nearest `point` (0 to the text's length).
    int characterIndexAt(const QPointF &point) const;
    /// Whether `point` lies on a line's glyphs (not in the space beside or between lines).
    bool isOnGlyphs(const QPointF &point) const;
    /// The caret at `index`: a zero-width rectangle as tall as its line.
    QRectF cursorRect(int index) const;
    /// The rectangles the characters [start, start + length) cover, one per line.
    QList<QRectF> rangeRects(int start, int length) const;
    /// The rectangle of each line's glyphs.
    QList<QRectF> lineRects() const;
    /// The outlines of every glyph where it is drawn, with the colour of its run, run by run.
    QList<std::pair<QPainterPath, QColor>> glyphOutlines() const;

private:
    qreal layOut(qreal width, bool wrap);

    struct Paragraph;
    std::vector<std::unique_ptr<Paragraph>> m_paragraphs;
    QSizeF m_size;
};
