/*
 * Implements the immutable element for text flow, offset, scale, wrapping and vertical placement.
 * The styleWith methods leave the element as it is and answer one with a single member changed, by
 * handing that member's pointer and the new value to with(). Comparison and description read the
 * same five members.
 */
#include "TextPositionStyleElement.h"

#include <QtCore/QCoreApplication>

using Self = TextPositionStyleElement;
using Ptr = std::shared_ptr<const TextPositionStyleElement>;

// The base class needs a draws flag and a colour; neither takes part in the comparison or the
// description below.
TextPositionStyleElement::TextPositionStyleElement() : StyleElementBuilders(true, VTColor::blackColor()) {}

const Ptr &TextPositionStyleElement::defaultElement()
{
    // Built once, on the first call. Callers can share it because the element is const.
    static const Ptr element = std::make_shared<const TextPositionStyleElement>();
    return element;
}

Ptr TextPositionStyleElement::styleWithTextFlow(VTTextFlow flow) const { return with(&Self::m_textFlow, flow); }
Ptr TextPositionStyleElement::styleWithDefaultTextOffset(const QPointF &offset) const
{
    return with(&Self::m_defaultTextOffset, offset);
}
Ptr TextPositionStyleElement::styleWithDefaultTextScale(const QSizeF &scale) const
{
    return with(&Self::m_defaultTextScale, scale);
}
Ptr TextPositionStyleElement::styleWithAutoWrap(bool wrap) const { return with(&Self::m_autoWrap, wrap); }
Ptr TextPositionStyleElement::styleWithTextPlacement(VTTextVerticalPlacement placement) const
{
    return with(&Self::m_textPlacement, placement);
}

// The flag is ignored, so filtering makes no difference here. Enums and wrapping must match
// exactly, while offsets and scales may differ within the tolerance of nearlyEqual().
bool TextPositionStyleElement::isSimilarToStyleElement(const TextPositionStyleElement &other, bool) const
{
    using StyleDescription::nearlyEqual;
    return m_textFlow == other.m_textFlow && m_autoWrap == other.m_autoWrap && m_textPlacement == other.m_textPlacement
        && nearlyEqual(m_defaultTextOffset.x(), other.m_defaultTextOffset.x())
        && nearlyEqual(m_defaultTextOffset.y(), other.m_defaultTextOffset.y())
        && nearlyEqual(m_defaultTextScale.width(), other.m_defaultTextScale.width())
        && nearlyEqual(m_defaultTextScale.height(), other.m_defaultTextScale.height());
}

QString TextPositionStyleElement::shortHumanReadableDescription() const
{
    // With wrapping on, the flow's title fills %1, as in "Show overflow, wrapped"; with it off,
    // the title stands alone.
    return m_autoWrap ? QCoreApplication::translate("StyleNames", "%1, wrapped").arg(title(m_textFlow))
                      : title(m_textFlow);
}
