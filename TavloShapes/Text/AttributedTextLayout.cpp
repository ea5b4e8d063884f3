#include "AttributedTextLayout.h"

#include "AttributedString.h"
#include "FontSubstitution.h"
#include "TextDocumentConversion.h"
#include "TextFormats_p.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QTextLayout>

#include <cmath>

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

} // namespace detail

struct AttributedTextLayout::Paragraph
{
    ParagraphAttributes attributes;
    std::unique_ptr<QTextLayout> layout;
};

AttributedTextLayout::AttributedTextLayout(const AttributedString &text, qreal width)
{
    const QString &characters = text.text();
    const int total = text.length();
    // Every '\n' starts a paragraph, so a final '\n' (or an empty text) leaves an empty last one.
    QList<int> starts{0};
    for (int i = 0; i < total; ++i)
        if (characters.at(i) == QLatin1Char('\n'))
            starts.append(i + 1);
    for (qsizetype k = 0; k < starts.size(); ++k) {
        const int start = starts[k];
        const int end = k + 1 < starts.size() ? starts[k + 1] : total;
        const int contentEnd = end > start && characters.at(end - 1) == QLatin1Char('\n') ? end - 1 : end;
        // An empty paragraph takes its line height from the character before it.
        const TextAttributes style = text.attributesAt(end > start ? start : std::max(0, start - 1));
        auto paragraph = std::make_unique<Paragraph>();
        paragraph->attributes = style.paragraph;
        paragraph->layout = std::make_unique<QTextLayout>(characters.mid(start, contentEnd - start),
                                                          fontForAttributes(style.character), detail::pointDevice());
        QList<QTextLayout::FormatRange> formats;
        for (int at = start; at < contentEnd;) {
            int runStart = 0;
            int runLength = 0;
            const CharacterAttributes attributes = text.attributesAt(at, &runStart, &runLength).character;
            const int pieceEnd = std::min(contentEnd, runStart + runLength);
            formats.append({at - start, pieceEnd - at, textCharFormat(attributes)});
            at = pieceEnd;
        }
        paragraph->layout->setFormats(formats);
        m_paragraphs.push_back(std::move(paragraph));
    }
    const bool wrap = width > 0 && std::isfinite(width);
    if (wrap) {
        m_size = QSizeF(width, layOut(width, true));
    } else {
        constexpr qreal unbounded = 1e7;
        layOut(unbounded, false);
        qreal widest = 0;
        for (const auto &paragraph : m_paragraphs)
            for (int i = 0; i < paragraph->layout->lineCount(); ++i) {
                const QTextLine line = paragraph->layout->lineAt(i);
                widest = std::max(widest, line.x() + line.naturalTextWidth());
            }
        m_size = QSizeF(widest, layOut(widest, false));
    }
}

AttributedTextLayout::~AttributedTextLayout() = default;

qreal AttributedTextLayout::layOut(qreal width, bool wrap)
{
    qreal y = 0;
    for (const auto &paragraph : m_paragraphs) {
        const ParagraphAttributes &p = paragraph->attributes;
        QTextLayout &layout = *paragraph->layout;
        QTextOption option(detail::qtAlignment(p.alignment));
        option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
        option.setTabs(detail::qtTabs(p.tabStops));
        layout.setTextOption(option);
        y += p.paragraphSpacingBefore;
        layout.beginLayout();
        for (bool first = true;; first = false) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            const qreal indent = first ? p.firstLineHeadIndent : p.headIndent;
            line.setLineWidth(std::max<qreal>(0, width - indent));
            line.setPosition(QPointF(indent, y));
            y += line.height() * (p.lineSpacing > 0 ? p.lineSpacing : 1.0);
        }
        layout.endLayout();
        y += p.paragraphSpacingAfter;
    }
    return y;
}

int AttributedTextLayout::lineCount() const
{
    int count = 0;
    for (const auto &paragraph : m_paragraphs)
        count += paragraph->layout->lineCount();
    return count;
}

void AttributedTextLayout::draw(QPainter *painter, const QPointF &topLeft, const QRectF &clip) const
{
    painter->save();
    painter->setClipRect(clip, Qt::IntersectClip);
    for (const auto &paragraph : m_paragraphs)
        paragraph->layout->draw(painter, topLeft);
    painter->restore();
}
