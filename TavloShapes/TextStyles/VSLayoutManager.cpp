#include "VSLayoutManager.h"

#include <cmath>

VSLayoutManager::VSLayoutManager(const AttributedString &text, qreal containerWidth, bool hyphenate)
    : m_text(text), m_width(containerWidth),
      m_layout(std::make_unique<AttributedTextLayout>(text, containerWidth, hyphenate))
{
}

QSizeF VSLayoutManager::sizeRequiredToFit(const AttributedString &text, qreal maxWidth)
{
    const QSizeF natural = AttributedTextLayout(text, 0).size();
    if (!(maxWidth > 0) || !std::isfinite(maxWidth) || natural.width() <= maxWidth)
        return natural;
    return AttributedTextLayout(text, maxWidth).size();
}

QPainterPath VSLayoutManager::boundingPath() const
{
    QPainterPath path;
    for (const QRectF &rect : m_layout->lineRects())
        path.addRect(rect);
    return path.simplified();
}
