#pragma once
// Lays styled text out in a width with QTextLayout and draws it; all in points.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <QtGui/QColor>
#include <QtGui/QRawFont>
#include <QtGui/QTransform>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AttributedString;
class TextHyphenator;
struct TextAttributes;
class QPainter;
class QPainterPath;
class QTextLayout;

/// One paragraph layout per paragraph, stacked from the top; indents, line spacing and
/// paragraph spacing as the paragraph attributes say. Glyph metrics are those of a 72 dpi
/// device, so one layout unit is one point at any zoom. Needs a QGuiApplication.
/// On the application's main thread a paragraph laid out lately with the same characters,
/// attributes, width and hyphenation is taken as it was: a text laid out again after an edit
/// lays out only the paragraphs the edit changed.
class TAVLOSHAPES_EXPORT AttributedTextLayout
{
public:
    /// A width that is not positive and finite lays every paragraph out on unwrapped lines.
    /// With `hyphenate`, wrapped words may break at the hyphenation points of the language the
    /// application runs in, a hyphen drawn where they do; every position the layout takes or
    /// gives is still one of `text`. While the language's dictionary is still loading the words
    /// stay whole (awaitsDictionary()).
    AttributedTextLayout(const AttributedString &text, qreal width, bool hyphenate = false);
    ~AttributedTextLayout();
    AttributedTextLayout(const AttributedTextLayout &) = delete;
    AttributedTextLayout &operator=(const AttributedTextLayout &) = delete;

    /// Readies the font system on the calling thread, any thread: the list of installed fonts
    /// and the face of the default text, which the first text laid out would otherwise wait
    /// for. A start that lays out much text soon after runs it aside while it reads.
    static void prepareFonts();

    /// While one lives on a thread, the layouts made on that thread take the font and the
    /// character format of a run from an earlier run with equal attributes: thousands of texts
    /// in one style are then laid out with one font, whose glyph engine is looked up once.
    /// The layouts come out as they would without it. Scopes on one thread may nest.
    class TAVLOSHAPES_EXPORT StyleReuse
    {
    public:
        StyleReuse();
        ~StyleReuse();
        StyleReuse(const StyleReuse &) = delete;
        StyleReuse &operator=(const StyleReuse &) = delete;

        struct Styles;

    private:
        std::unique_ptr<Styles> m_styles;
        Styles *m_outer;
    };

    /// The width given (or the widest line when unwrapped) and the height of all lines.
    QSizeF size() const { return m_size; }
    int lineCount() const;
    /// Whether it was made to hyphenate (whether or not a word broke).
    bool hyphenates() const { return m_hyphenates; }
    /// Whether it was laid out unhyphenated for want of a dictionary that has loaded since: laid
    /// out again, it would hyphenate.
    bool awaitsDictionary() const;

    /// Draws with the layout's top left at `topLeft`, clipped to `clip` (painter coordinates)
    /// when one is given. Only the lines that meet the painter's clip are drawn. The painter's
    /// pen may be left changed.
    void draw(QPainter *painter, const QPointF &topLeft, const std::optional<QRectF> &clip = std::nullopt) const;
    /// Draws the lines one after the other along `path` (painter coordinates), each glyph on
    /// the path turned with it, the baseline on the path. The first paragraph's alignment
    /// places the text: its start, middle or end at `anchor` (a length along the path), or
    /// without one at the start, middle or end of the path. On a closed path the text goes
    /// round past the end; on an open one glyphs past either end are left out.
    void drawAlongPath(QPainter *painter, const QPainterPath &path, std::optional<qreal> anchor = std::nullopt) const;
    /// Whether `point` (path coordinates) lies in the box of a glyph drawn along `path`.
    bool isOnGlyphsAlongPath(const QPointF &point, const QPainterPath &path, std::optional<qreal> anchor) const;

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

    /// A paragraph laid out; layouts of equal paragraphs share one.
    struct Shaped;

    /// Where a paragraph draws, in layout coordinates: `picture` stands for everything its
    /// drawing depends on but its place (equal paragraphs laid out alike share one), `area`
    /// covers its lines and their shadows. A paragraph equal in two layouts draws alike in both.
    struct ParagraphArea
    {
        std::shared_ptr<const Shaped> picture;
        QRectF area;
        friend bool operator==(const ParagraphArea &, const ParagraphArea &) = default;
    };
    std::vector<ParagraphArea> paragraphAreas() const;

private:
    struct Paragraph;
    /// The paragraph [start, contentEnd) of `text` laid out, or an equal one laid out before.
    static std::shared_ptr<const Shaped> shapedParagraph(const AttributedString &text, int start, int contentEnd,
                                                         const TextAttributes &style, qreal width, bool wrap,
                                                         const std::shared_ptr<const TextHyphenator> &hyphenator);
    /// Breaks the paragraph into lines and places them from its top; returns its height.
    static qreal layOut(Shaped &paragraph, qreal width, bool wrap);
    /// Where `paragraph` draws: its lines, with room for leaning glyphs, and their shadows.
    static QRectF areaOf(const Paragraph &paragraph);
    void drawShadows(QPainter *painter, const Paragraph &paragraph, const QPointF &topLeft) const;
    void drawLines(QPainter *painter, const Paragraph &paragraph, const QPointF &topLeft) const;

    /// A glyph placed on a path: drawn at `position` through `transform`, covering `box`.
    struct GlyphOnPath
    {
        QRawFont font;
        quint32 index;
        QPointF position;
        QTransform transform;
        QRectF box;
        QColor colour;
    };
    std::vector<GlyphOnPath> glyphsAlongPath(const QPainterPath &path, std::optional<qreal> anchor) const;

    std::vector<Paragraph> m_paragraphs;
    QSizeF m_size;
    bool m_hyphenates = false;
    /// TextHyphenator::finishedLoads() when laid out while the dictionary was loading.
    std::optional<quint64> m_loadsBeforeDictionary;
};
