#include "AttributedTextLayout.h"

#include "AttributedString.h"
#include "FontSubstitution.h"
#include "TextDocumentConversion.h"
#include "TextFormats_p.h"
#include "TextHyphenator.h"

#include <TavloShapes/Drawing/ShadowPainter.h>
#include <TavloShapes/Drawing/VTDrawingViewProperties.h>

#include <QtCore/QLineF>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGlyphRun>
#include <QtGui/QPaintEngine>
#include <QtGui/QImage>
#include <QtGui/QPainterPath>
#include <QtGui/QRawFont>
#include <QtGui/QPainter>
#include <QtGui/QPolygonF>
#include <QtGui/QTextCharFormat>
#include <QtGui/QTextLayout>
#include <QtGui/QTransform>

#include <QtCore/QCoreApplication>
#include <QtCore/QHashFunctions>
#include <QtCore/QThread>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <list>
#include <unordered_map>
#include <utility>

namespace detail {

/// A paint device whose logical resolution is 72 dpi, so that font points are layout units.
const QPaintDevice *pointDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        constexpr int dotsPerMeterAt72Dpi = 2835;
        image.setDotsPerMeterX(dotsPerMeterAt72Dpi);
        image.setDotsPerMeterY(dotsPerMeterAt72Dpi);
        return image;
    }();
    return &device;
}

/// Glyphs are smoothed in grey, never in the colour stripes of a screen's subpixels: the text
/// then looks the same on the canvas, in bitmap exports and in the pictures a canvas keeps
/// of unchanged graphics.
QFont greySmoothed(QFont font)
{
    font.setStyleStrategy(QFont::StyleStrategy(font.styleStrategy() | QFont::NoSubpixelAntialias));
    return font;
}

QTextCharFormat greySmoothed(QTextCharFormat format)
{
    format.setFont(greySmoothed(format.font()), QTextCharFormat::FontPropertiesSpecifiedOnly);
    return format;
}

/// `format` without its font, for a run in the font of its layout: the layout's own font then
/// draws it, where a font of the run's own would be looked up again for every layout.
QTextCharFormat inLayoutFont(QTextCharFormat format)
{
    for (int property = QTextFormat::FirstFontProperty; property <= QTextFormat::LastFontProperty; ++property)
        format.clearProperty(property);
    format.clearProperty(QTextFormat::TextUnderlineStyle);
    return format;
}

namespace {

Qt::PenStyle penStyle(int lineStyle)
{
    switch (TextLineStyle::pattern(lineStyle)) {
    case TextLineStyle::PatternDot: return Qt::DotLine;
    case TextLineStyle::PatternDash: return Qt::DashLine;
    case TextLineStyle::PatternDashDot: return Qt::DashDotLine;
    case TextLineStyle::PatternDashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

/// Draws a line of `style` from x1 to x2 at `y`, `width` being the font's line thickness;
/// a double line adds its second line `direction` (1: below, -1: above) of the first.
void drawTextLine(QPainter *painter, qreal x1, qreal x2, qreal y, int style, const QColor &color, qreal width,
                  int direction)
{
    const qreal thickness = style & TextLineStyle::Thick ? 2 * width : width;
    painter->setPen(QPen(color, thickness, penStyle(style), Qt::FlatCap));
    painter->drawLine(QPointF(x1, y), QPointF(x2, y));
    if (TextLineStyle::isDouble(style))
        painter->drawLine(QPointF(x1, y + direction * 2 * thickness), QPointF(x2, y + direction * 2 * thickness));
}

/// The stretches of [from, to) a line covers: all of it, or only its words.
QList<std::pair<int, int>> lineStretches(const QString &text, int from, int to, bool byWord)
{
    if (!byWord)
        return {{from, to}};
    QList<std::pair<int, int>> stretches;
    for (int i = from; i < to;) {
        while (i < to && text.at(i).isSpace())
            ++i;
        const int start = i;
        while (i < to && !text.at(i).isSpace())
            ++i;
        if (i > start)
            stretches.append({start, i});
    }
    return stretches;
}

bool drawsVectors(const QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    if (!engine)
        return false;
    switch (engine->type()) {
    case QPaintEngine::Raster:
    case QPaintEngine::OpenGL:
    case QPaintEngine::OpenGL2:
    case QPaintEngine::X11: return false;
    default: return true;
    }
}

} // namespace

} // namespace detail

/// The fonts and formats of the last runs laid out on a thread, by their attributes. Few
/// styles recur in a document; one seldom seen gives way to the next new one.
struct AttributedTextLayout::StyleReuse::Styles
{
    struct Style
    {
        CharacterAttributes attributes;
        QFont font; // at the layouts' resolution
        QTextCharFormat format;
        QTextCharFormat formatInLayoutFont;
    };
    static constexpr size_t Kept = 32;
    std::vector<Style> kept;
    size_t replacedNext = 0;

    const Style &styleFor(const CharacterAttributes &attributes)
    {
        for (const Style &style : kept)
            if (style.attributes == attributes)
                return style;
        const QTextCharFormat format = detail::greySmoothed(textCharFormat(attributes));
        Style made {attributes, QFont(detail::greySmoothed(fontForAttributes(attributes)), detail::pointDevice()), format,
                    detail::inLayoutFont(format)};
        if (kept.size() < Kept) {
            kept.push_back(std::move(made));
            return kept.back();
        }
        Style &replaced = kept[replacedNext];
        replacedNext = (replacedNext + 1) % Kept;
        replaced = std::move(made);
        return replaced;
    }
};

namespace {

thread_local AttributedTextLayout::StyleReuse::Styles *reusedStyles = nullptr;

QFont paragraphFont(const CharacterAttributes &attributes)
{
    return reusedStyles ? reusedStyles->styleFor(attributes).font : detail::greySmoothed(fontForAttributes(attributes));
}

/// The format of a run; one in the font of its paragraph leaves the font to the paragraph's
/// layout. A run with lines or a shadow keeps its own font, which draws them.
QTextCharFormat runFormat(const CharacterAttributes &attributes, const CharacterAttributes &paragraph)
{
    const bool inParagraphFont = !attributes.underline && !attributes.strikethrough && !attributes.shadow
                                 && attributes == paragraph;
    if (reusedStyles) {
        const AttributedTextLayout::StyleReuse::Styles::Style &style = reusedStyles->styleFor(attributes);
        return inParagraphFont ? style.formatInLayoutFont : style.format;
    }
    const QTextCharFormat format = detail::greySmoothed(textCharFormat(attributes));
    return inParagraphFont ? detail::inLayoutFont(format) : format;
}

} // namespace

AttributedTextLayout::StyleReuse::StyleReuse()
    : m_styles(std::make_unique<Styles>())
    , m_outer(std::exchange(reusedStyles, m_styles.get()))
{
}

AttributedTextLayout::StyleReuse::~StyleReuse()
{
    reusedStyles = m_outer;
}

/// A paragraph shaped and broken into lines, its lines placed from its own top (its spacing
/// before included). Once made it never changes, so layouts of equal paragraphs share one.
struct AttributedTextLayout::Shaped
{
    ParagraphAttributes attributes;
    std::unique_ptr<QTextLayout> layout;
    /// A run whose lines and shadow the layout draws itself (Qt draws neither double nor
    /// thick lines, nor coloured strikethroughs, nor shadows); its start is in the paragraph.
    struct Decorated
    {
        int start = 0;
        int length = 0;
        CharacterAttributes attributes;
        QFont font;
    };
    std::vector<Decorated> decorated;
    /// The paragraph's characters without the '\n'.
    int length = 0;
    /// The offsets in the paragraph, ascending, before which the layout's copy of it has a soft
    /// hyphen: the layout's text is the paragraph's with those inserted.
    QList<int> softHyphens;
    /// From the top of the spacing before to the end of the spacing after.
    qreal height = 0;

    /// The layout's offset of the paragraph's `offset` (before a soft hyphen inserted there).
    int laidOut(int offset) const
    {
        return offset + int(std::lower_bound(softHyphens.begin(), softHyphens.end(), offset) - softHyphens.begin());
    }
    /// The paragraph's offset of the layout's `offset`; a soft hyphen's is the character after it.
    int stored(int offset) const
    {
        int inserted = 0;
        while (inserted < softHyphens.size() && softHyphens.at(inserted) + inserted < offset)
            ++inserted;
        return offset - inserted;
    }
};

/// A shaped paragraph where this layout has it.
struct AttributedTextLayout::Paragraph
{
    std::shared_ptr<const Shaped> shaped;
    /// Index of the paragraph's first character in the text.
    int start = 0;
    /// Where its top (its spacing before) lies in the layout.
    qreal top = 0;

    const QTextLayout &layout() const { return *shaped->layout; }
    int length() const { return shaped->length; }
    int laidOut(int offset) const { return shaped->laidOut(offset); }
    int stored(int offset) const { return shaped->stored(offset); }
};

namespace {

/// All a paragraph's picture depends on: its characters and their attributes, the width and
/// the hyphenation points.
struct ParagraphKey
{
    QString characters;
    /// The character attributes of the runs, each with its length.
    std::vector<std::pair<int, CharacterAttributes>> runs;
    TextAttributes style;
    qreal width = 0;
    bool wrap = false;
    std::shared_ptr<const TextHyphenator> hyphenator;
    size_t hash = 0;

    bool operator==(const ParagraphKey &other) const
    {
        return hash == other.hash && width == other.width && wrap == other.wrap && hyphenator == other.hyphenator
               && characters == other.characters && style == other.style && runs == other.runs;
    }
};

/// The paragraphs laid out last on the main thread, so that a text laid out again after an
/// edit shapes and breaks only the paragraphs that changed. The least recently used give way
/// once they hold more characters than a few long texts in a few widths.
class ShapedParagraphs
{
public:
    static constexpr qsizetype KeptCharacters = 256 * 1024;

    /// The cache of the calling thread when it is the application's main one: layouts made on
    /// other threads share nothing.
    static ShapedParagraphs *forThisThread()
    {
        static ShapedParagraphs mainThreads;
        const QCoreApplication *application = QCoreApplication::instance();
        return application && QThread::currentThread() == application->thread() ? &mainThreads : nullptr;
    }

    std::shared_ptr<const AttributedTextLayout::Shaped> find(const ParagraphKey &key)
    {
        const auto [from, to] = m_byHash.equal_range(key.hash);
        for (auto it = from; it != to; ++it) {
            if (it->second->key == key) {
                m_entries.splice(m_entries.begin(), m_entries, it->second);
                return it->second->shaped;
            }
        }
        return nullptr;
    }

    void keep(ParagraphKey key, std::shared_ptr<const AttributedTextLayout::Shaped> shaped)
    {
        m_characters += key.characters.size();
        const size_t hash = key.hash;
        m_entries.push_front({std::move(key), std::move(shaped)});
        m_byHash.emplace(hash, m_entries.begin());
        while (m_characters > KeptCharacters && m_entries.size() > 1) {
            const auto last = std::prev(m_entries.end());
            const auto [from, to] = m_byHash.equal_range(last->key.hash);
            for (auto it = from; it != to; ++it)
                if (it->second == last) {
                    m_byHash.erase(it);
                    break;
                }
            m_characters -= last->key.characters.size();
            m_entries.erase(last);
        }
    }

private:
    struct Entry
    {
        ParagraphKey key;
        std::shared_ptr<const AttributedTextLayout::Shaped> shaped;
    };
    std::list<Entry> m_entries; // most recently used first
    std::unordered_multimap<size_t, std::list<Entry>::iterator> m_byHash;
    qsizetype m_characters = 0;
};

} // namespace

std::shared_ptr<const AttributedTextLayout::Shaped>
AttributedTextLayout::shapedParagraph(const AttributedString &text, int start, int contentEnd, const TextAttributes &style,
                                      qreal width, bool wrap, const std::shared_ptr<const TextHyphenator> &hyphenator)
{
    ParagraphKey key {text.text().mid(start, contentEnd - start), {}, style, width, wrap, hyphenator, 0};
    for (int at = start; at < contentEnd;) {
        int runStart = 0;
        int runLength = 0;
        const CharacterAttributes attributes = text.attributesAt(at, &runStart, &runLength).character;
        const int pieceEnd = std::min(contentEnd, runStart + runLength);
        if (!key.runs.empty() && key.runs.back().second == attributes)
            key.runs.back().first += pieceEnd - at;
        else
            key.runs.emplace_back(pieceEnd - at, attributes);
        at = pieceEnd;
    }
    key.hash = qHashMulti(0, key.characters, width, wrap, key.runs.size());
    ShapedParagraphs *cache = ShapedParagraphs::forThisThread();
    if (cache)
        if (std::shared_ptr<const Shaped> kept = cache->find(key))
            return kept;

    auto paragraph = std::make_shared<Shaped>();
    paragraph->attributes = style.paragraph;
    paragraph->length = contentEnd - start;
    QString laidOut = key.characters;
    if (hyphenator) {
        paragraph->softHyphens = hyphenator->hyphenationPoints(laidOut);
        for (qsizetype k = paragraph->softHyphens.size() - 1; k >= 0; --k)
            laidOut.insert(paragraph->softHyphens.at(k), QChar(QChar::SoftHyphen));
    }
    paragraph->layout = std::make_unique<QTextLayout>(laidOut, paragraphFont(style.character), detail::pointDevice());
    QList<QTextLayout::FormatRange> formats;
    int at = 0;
    for (const auto &[length, attributes] : key.runs) {
        QTextCharFormat format = runFormat(attributes, style.character);
        const int from = paragraph->laidOut(at);
        const int laidOutLength = paragraph->laidOut(at + length) - from;
        if (attributes.underline || attributes.strikethrough || attributes.shadow) {
            format.setFontUnderline(false);
            format.setFontStrikeOut(false);
            paragraph->decorated.push_back({from, laidOutLength, attributes, format.font()});
        }
        formats.append({from, laidOutLength, format});
        at += length;
    }
    paragraph->layout->setFormats(formats);
    // Keep the shaped glyphs: otherwise every draw shapes the text again.
    paragraph->layout->setCacheEnabled(true);
    paragraph->height = layOut(*paragraph, width, wrap);
    if (cache)
        cache->keep(std::move(key), paragraph);
    return paragraph;
}

AttributedTextLayout::AttributedTextLayout(const AttributedString &text, qreal width, bool hyphenate)
    : m_hyphenates(hyphenate)
{
    const bool wrap = width > 0 && std::isfinite(width);
    // Unwrapped lines never break, so they need no hyphenation points.
    std::shared_ptr<const TextHyphenator> hyphenator;
    if (hyphenate && wrap) {
        // Counted first: a load that ends after this is seen by awaitsDictionary().
        const quint64 loads = TextHyphenator::finishedLoads();
        bool loading = false;
        hyphenator = TextHyphenator::loadedForCurrentLocale(&loading);
        if (loading)
            m_loadsBeforeDictionary = loads;
    }
    const QString &characters = text.text();
    const int total = text.length();
    // Every '\n' starts a paragraph, so a final '\n' (or an empty text) leaves an empty last one.
    QList<int> starts{0};
    for (int i = 0; i < total; ++i)
        if (characters.at(i) == QLatin1Char('\n'))
            starts.append(i + 1);
    struct Piece
    {
        int start;
        int contentEnd;
        TextAttributes style;
    };
    std::vector<Piece> pieces;
    pieces.reserve(size_t(starts.size()));
    for (qsizetype k = 0; k < starts.size(); ++k) {
        const int start = starts[k];
        const int end = k + 1 < starts.size() ? starts[k + 1] : total;
        const int contentEnd = end > start && characters.at(end - 1) == QLatin1Char('\n') ? end - 1 : end;
        // An empty paragraph takes its line height from the character before it.
        pieces.push_back({start, contentEnd, text.attributesAt(end > start ? start : std::max(0, start - 1))});
    }
    const auto stack = [&](qreal lineWidth) {
        m_paragraphs.clear();
        m_paragraphs.reserve(pieces.size());
        qreal y = 0;
        for (const Piece &piece : pieces) {
            m_paragraphs.push_back(
                {shapedParagraph(text, piece.start, piece.contentEnd, piece.style, lineWidth, wrap, hyphenator), piece.start, y});
            y += m_paragraphs.back().shaped->height;
        }
        return y;
    };
    if (wrap) {
        m_size = QSizeF(width, stack(width));
    } else {
        constexpr qreal unbounded = 1e7;
        stack(unbounded);
        qreal widest = 0;
        for (const Paragraph &paragraph : m_paragraphs)
            for (int i = 0; i < paragraph.layout().lineCount(); ++i) {
                const QTextLine line = paragraph.layout().lineAt(i);
                widest = std::max(widest, line.x() + line.naturalTextWidth());
            }
        m_size = QSizeF(widest, stack(widest));
    }
}

AttributedTextLayout::~AttributedTextLayout() = default;

void AttributedTextLayout::prepareFonts()
{
    const AttributedTextLayout sample(AttributedString(QStringLiteral("Aa"), defaultTextAttributes()), 0);
}

bool AttributedTextLayout::awaitsDictionary() const
{
    return m_loadsBeforeDictionary && *m_loadsBeforeDictionary != TextHyphenator::finishedLoads();
}

qreal AttributedTextLayout::layOut(Shaped &paragraph, qreal width, bool wrap)
{
    const ParagraphAttributes &p = paragraph.attributes;
    QTextLayout &layout = *paragraph.layout;
    QTextOption option(detail::qtAlignment(p.alignment));
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // Qt scales tab positions by the font's resolution over its standard 96 dpi: at the
    // layout's 72 dpi they are given in those units so that a stop lands on its point.
    const qreal tabScale = 96.0 / detail::pointDevice()->logicalDpiY();
    QList<QTextOption::Tab> tabs = detail::qtTabs(p);
    for (QTextOption::Tab &tab : tabs)
        tab.position *= tabScale;
    option.setTabs(tabs);
    if (p.defaultTabInterval > 0)
        option.setTabStopDistance(p.defaultTabInterval * tabScale);
    layout.setTextOption(option);
    qreal y = p.paragraphSpacingBefore;
    layout.beginLayout();
    for (bool first = true;; first = false) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        const qreal indent = first ? p.firstLineHeadIndent : p.headIndent;
        line.setLineWidth(detail::lineWidth(p, width, indent));
        line.setPosition(QPointF(indent, y));
        y += line.height() * (p.lineSpacing > 0 ? p.lineSpacing : 1.0) + p.extraLineSpacing;
    }
    layout.endLayout();
    return y + p.paragraphSpacingAfter;
}

int AttributedTextLayout::lineCount() const
{
    int count = 0;
    for (const auto &paragraph : m_paragraphs)
        count += paragraph.layout().lineCount();
    return count;
}

void AttributedTextLayout::draw(QPainter *painter, const QPointF &topLeft, const std::optional<QRectF> &clip) const
{
    if (clip) {
        painter->save();
        painter->setClipRect(*clip, Qt::IntersectClip);
    }
    // A repaint of a few lines of a long text draws those lines, not the whole text.
    const std::optional<QRectF> shown =
        painter->hasClipping() ? std::optional<QRectF>(painter->clipBoundingRect().translated(-topLeft)) : std::nullopt;
    for (const auto &paragraph : m_paragraphs) {
        if (shown && !areaOf(paragraph).intersects(*shown))
            continue;
        const QPointF paragraphTopLeft = topLeft + QPointF(0, paragraph.top);
        drawShadows(painter, paragraph, paragraphTopLeft);
        paragraph.layout().draw(painter, paragraphTopLeft, {}, shown ? shown->translated(topLeft) : QRectF());
        drawLines(painter, paragraph, paragraphTopLeft);
    }
    if (clip)
        painter->restore();
}

QRectF AttributedTextLayout::areaOf(const Paragraph &paragraph)
{
    const QTextLayout &layout = paragraph.layout();
    // The lines' full height, the paragraph's spacing left out; glyphs may lean past their
    // advance by a little.
    QRectF area;
    qreal tallest = 0;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        const QRectF box = line.naturalTextRect();
        area = area.united(QRectF(box.left(), line.y(), std::max<qreal>(box.width(), 0.0), line.height()));
        tallest = std::max(tallest, line.height());
    }
    area = area.translated(0, paragraph.top);
    area.adjust(-0.3 * tallest, -0.15 * tallest, 0.3 * tallest, 0.15 * tallest);
    QRectF shadows;
    for (const Shaped::Decorated &run : paragraph.shaped->decorated) {
        if (!run.attributes.shadow)
            continue;
        const TextShadow &shadow = *run.attributes.shadow;
        const qreal blur = 3 * std::max<qreal>(shadow.blurRadius, 0.0) + 1;
        shadows = shadows.united(area.translated(shadow.offset).adjusted(-blur, -blur, blur, blur));
    }
    return area.united(shadows);
}

std::vector<AttributedTextLayout::ParagraphArea> AttributedTextLayout::paragraphAreas() const
{
    std::vector<ParagraphArea> areas;
    areas.reserve(m_paragraphs.size());
    for (const Paragraph &paragraph : m_paragraphs)
        areas.push_back({paragraph.shaped, areaOf(paragraph)});
    return areas;
}

void AttributedTextLayout::drawShadows(QPainter *painter, const Paragraph &paragraph, const QPointF &topLeft) const
{
    VTDrawingViewProperties properties;
    properties.vector = detail::drawsVectors(*painter);
    for (const Shaped::Decorated &run : paragraph.shaped->decorated) {
        if (!run.attributes.shadow)
            continue;
        QPainterPath glyphs;
        for (const QGlyphRun &glyphRun : paragraph.layout().glyphRuns(run.start, run.length)) {
            const QRawFont font = glyphRun.rawFont();
            const QList<quint32> indexes = glyphRun.glyphIndexes();
            const QList<QPointF> positions = glyphRun.positions();
            for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i)
                glyphs.addPath(font.pathForGlyph(indexes.at(i)).translated(positions.at(i) + topLeft));
        }
        const TextShadow &shadow = *run.attributes.shadow;
        ShadowPainter::drawShadow(*painter, glyphs, shadow.color, shadow.offset, shadow.blurRadius, properties);
    }
}

void AttributedTextLayout::drawLines(QPainter *painter, const Paragraph &paragraph, const QPointF &topLeft) const
{
    const QTextLayout &layout = paragraph.layout();
    const QString &text = layout.text();
    for (const Shaped::Decorated &run : paragraph.shaped->decorated) {
        const CharacterAttributes &a = run.attributes;
        if (!a.underline && !a.strikethrough)
            continue;
        const QFontMetricsF metrics(run.font, detail::pointDevice());
        const qreal width = std::max<qreal>(metrics.lineWidth(), 0.5);
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            int from = std::max(run.start, line.textStart());
            int to = std::min(run.start + run.length, line.textStart() + line.textLength());
            // Spaces that end a wrapped line are not underlined.
            while (to > from && text.at(to - 1).isSpace() && to == line.textStart() + line.textLength())
                --to;
            if (from >= to)
                continue;
            const qreal baseline = topLeft.y() + line.y() + line.ascent() - a.baselineOffset;
            const auto drawOne = [&](int style, const std::optional<QColor> &color, qreal y, int direction) {
                for (const auto &[start, end] : detail::lineStretches(text, from, to, style & TextLineStyle::ByWord)) {
                    const qreal x1 = topLeft.x() + line.cursorToX(start);
                    const qreal x2 = topLeft.x() + line.cursorToX(end);
                    detail::drawTextLine(painter, std::min(x1, x2), std::max(x1, x2), y, style,
                                         color.value_or(a.foregroundColor), width, direction);
                }
            };
            if (a.underline)
                drawOne(a.underline, a.underlineColor, baseline + metrics.underlinePos(), 1);
            if (a.strikethrough)
                drawOne(a.strikethrough, a.strikethroughColor, baseline - metrics.strikeOutPos(), -1);
        }
    }
}

int AttributedTextLayout::characterIndexAt(const QPointF &point) const
{
    const Paragraph *nearest = nullptr;
    QTextLine nearestLine;
    for (const Paragraph &paragraph : m_paragraphs) {
        for (int i = 0; i < paragraph.layout().lineCount(); ++i) {
            const QTextLine line = paragraph.layout().lineAt(i);
            const qreal top = paragraph.top + line.y();
            // Lines run top to bottom: the first one reaching below the point holds it.
            if (!nearest || point.y() >= top) {
                nearest = &paragraph;
                nearestLine = line;
            }
            if (point.y() < top + line.height())
                return nearest->start + nearest->stored(nearestLine.xToCursor(point.x()));
        }
    }
    return nearest ? nearest->start + nearest->stored(nearestLine.xToCursor(point.x())) : 0;
}

bool AttributedTextLayout::isOnGlyphs(const QPointF &point) const
{
    for (const QRectF &rect : lineRects()) {
        if (rect.contains(point))
            return true;
    }
    return false;
}

QRectF AttributedTextLayout::cursorRect(int index) const
{
    for (const Paragraph &paragraph : m_paragraphs) {
        if (index > paragraph.start + paragraph.length() && &paragraph != &m_paragraphs.back())
            continue;
        const int position = paragraph.laidOut(std::clamp(index - paragraph.start, 0, paragraph.length()));
        const QTextLine line = paragraph.layout().lineForTextPosition(position);
        if (!line.isValid())
            return {};
        return QRectF(line.cursorToX(position), paragraph.top + line.y(), 0, line.height());
    }
    return {};
}

QList<QRectF> AttributedTextLayout::rangeRects(int start, int length) const
{
    QList<QRectF> rects;
    const int end = start + std::max(0, length);
    for (const Paragraph &paragraph : m_paragraphs) {
        for (int i = 0; i < paragraph.layout().lineCount(); ++i) {
            const QTextLine line = paragraph.layout().lineAt(i);
            const int lineStart = paragraph.start + paragraph.stored(line.textStart());
            const int contentEnd = paragraph.start + paragraph.stored(line.textStart() + line.textLength());
            // The '\n' ending a paragraph belongs to its last line.
            const bool last = i + 1 == paragraph.layout().lineCount();
            const int lineEnd = contentEnd + (last ? 1 : 0);
            const int from = std::max(start, lineStart), to = std::min(end, lineEnd);
            if (from >= to)
                continue;
            const qreal x1 = line.cursorToX(paragraph.laidOut(from - paragraph.start));
            const qreal x2 = to > contentEnd ? line.x() + line.naturalTextWidth() + 4
                                             : line.cursorToX(paragraph.laidOut(to - paragraph.start));
            const qreal top = paragraph.top + line.y();
            rects.append(QRectF(QPointF(std::min(x1, x2), top), QPointF(std::max(x1, x2), top + line.height())));
        }
    }
    return rects;
}

QList<QRectF> AttributedTextLayout::lineRects() const
{
    QList<QRectF> rects;
    for (const Paragraph &paragraph : m_paragraphs) {
        for (int i = 0; i < paragraph.layout().lineCount(); ++i)
            rects.append(paragraph.layout().lineAt(i).naturalTextRect().translated(0, paragraph.top));
    }
    return rects;
}

QList<std::pair<QPainterPath, QColor>> AttributedTextLayout::glyphOutlines() const
{
    QList<std::pair<QPainterPath, QColor>> outlines;
    for (const Paragraph &paragraph : m_paragraphs) {
        const QTextLayout &layout = paragraph.layout();
        const QPointF offset(0, paragraph.top);
        const QList<QTextLayout::FormatRange> formats = layout.formats();
        for (const QTextLayout::FormatRange &range : formats) {
            QPainterPath path;
            for (const QGlyphRun &run : layout.glyphRuns(range.start, range.length)) {
                const QRawFont font = run.rawFont();
                const QList<quint32> glyphs = run.glyphIndexes();
                const QList<QPointF> positions = run.positions();
                for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i)
                    path.addPath(font.pathForGlyph(glyphs.at(i)).translated(positions.at(i) + offset));
            }
            if (!path.isEmpty())
                outlines.append({path, range.format.foreground().color()});
        }
    }
    return outlines;
}

std::vector<AttributedTextLayout::GlyphOnPath> AttributedTextLayout::glyphsAlongPath(const QPainterPath &path,
                                                                                      std::optional<qreal> anchor) const
{
    std::vector<GlyphOnPath> placed;
    const qreal pathLength = path.length();
    if (m_paragraphs.empty() || !(pathLength > 0))
        return placed;
    // The glyphs of all lines, as one line: their distance along the path and their colour.
    struct LaidGlyph
    {
        QRawFont font;
        quint32 index;
        qreal along;
        qreal baselineOffset;
        QColor colour;
    };
    std::vector<LaidGlyph> glyphs;
    qreal lineStart = 0;
    for (const Paragraph &paragraph : m_paragraphs) {
        const QTextLayout &layout = paragraph.layout();
        for (int l = 0; l < layout.lineCount(); ++l) {
            const QTextLine line = layout.lineAt(l);
            const qreal baseline = line.y() + line.ascent();
            for (const QTextLayout::FormatRange &range : layout.formats()) {
                const int from = std::max(range.start, line.textStart());
                const int to = std::min(range.start + range.length, line.textStart() + line.textLength());
                if (from >= to)
                    continue;
                for (const QGlyphRun &run : line.glyphRuns(from, to - from)) {
                    const QList<quint32> indexes = run.glyphIndexes();
                    const QList<QPointF> positions = run.positions();
                    for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i)
                        glyphs.push_back({run.rawFont(), indexes.at(i), lineStart + positions.at(i).x() - line.x(),
                                          positions.at(i).y() - baseline, range.format.foreground().color()});
                }
            }
            lineStart += line.naturalTextWidth();
        }
    }
    // The aligned point of the text (its start, middle or end) sits at the anchor, or else the
    // text is aligned on the whole path.
    qreal share = 0;
    switch (m_paragraphs.front().shaped->attributes.alignment) {
    case TextAlignment::Centered: share = 0.5; break;
    case TextAlignment::Right: share = 1.0; break;
    case TextAlignment::Natural:
    case TextAlignment::Left:
    case TextAlignment::Justified: break;
    }
    const bool closed = path.elementCount() > 1 && QLineF(path.currentPosition(), path.elementAt(0)).length() < 1e-6;
    qreal start = anchor ? *anchor - share * lineStart : share * (pathLength - lineStart);
    if (!closed)
        start = std::max<qreal>(0, start);
    placed.reserve(glyphs.size());
    for (const LaidGlyph &glyph : glyphs) {
        qreal along = start + glyph.along;
        if (closed)
            along = std::fmod(std::fmod(along, pathLength) + pathLength, pathLength); // round a closed path
        if (along < 0 || along > pathLength)
            continue;
        const qreal percent = path.percentAtLength(along);
        const QPointF on = path.pointAtPercent(percent);
        QTransform transform;
        transform.translate(on.x(), on.y());
        transform.rotate(-path.angleAtPercent(percent));
        const QList<QPointF> advances = glyph.font.advancesForGlyphIndexes(QList<quint32>{glyph.index});
        const qreal advance = advances.isEmpty() ? 0 : advances.front().x();
        const QRectF box(0, glyph.baselineOffset - glyph.font.ascent(), advance, glyph.font.ascent() + glyph.font.descent());
        placed.push_back({glyph.font, glyph.index, QPointF(0, glyph.baselineOffset), transform, box, glyph.colour});
    }
    return placed;
}

void AttributedTextLayout::drawAlongPath(QPainter *painter, const QPainterPath &path, std::optional<qreal> anchor) const
{
    const std::vector<GlyphOnPath> glyphs = glyphsAlongPath(path, anchor);
    painter->save();
    const QTransform base = painter->transform();
    for (const GlyphOnPath &glyph : glyphs) {
        QGlyphRun single;
        single.setRawFont(glyph.font);
        single.setGlyphIndexes({glyph.index});
        single.setPositions({glyph.position});
        painter->setTransform(glyph.transform * base);
        painter->setPen(glyph.colour);
        painter->drawGlyphRun(QPointF(), single);
    }
    painter->restore();
}

bool AttributedTextLayout::isOnGlyphsAlongPath(const QPointF &point, const QPainterPath &path,
                                               std::optional<qreal> anchor) const
{
    const std::vector<GlyphOnPath> glyphs = glyphsAlongPath(path, anchor);
    return std::any_of(glyphs.begin(), glyphs.end(), [&](const GlyphOnPath &glyph) {
        return glyph.transform.map(QPolygonF(glyph.box)).containsPoint(point, Qt::OddEvenFill);
    });
}
