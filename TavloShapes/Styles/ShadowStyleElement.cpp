/*
 * Builds, compares and describes immutable shadow styles. The styleWith methods return changed
 * elements, while drawsShadow() decides in both the comparison and the description whether the
 * remaining values matter.
 */
#include "ShadowStyleElement.h"

#include <QtCore/QCoreApplication>

using Self = ShadowStyleElement;
using Ptr = std::shared_ptr<const ShadowStyleElement>;

ShadowStyleElement::ShadowStyleElement() : StyleElementBuilders(false, VTColor::blackColor().colorWithAlphaComponent(0.5))
{
}

const Ptr &ShadowStyleElement::defaultElement()
{
    static const Ptr element = std::make_shared<const ShadowStyleElement>();
    return element;
}

Ptr ShadowStyleElement::styleWithShadowType(VTShadowType type) const { return with(&Self::m_shadowType, type); }
Ptr ShadowStyleElement::styleWithFuzziness(double fuzziness) const { return with(&Self::m_fuzziness, fuzziness); }
Ptr ShadowStyleElement::styleWithShadowVector(const QPointF &vector) const
{
    return with(&Self::m_shadowVector, vector);
}

bool ShadowStyleElement::isSimilarToStyleElement(const ShadowStyleElement &other, bool filterStyles) const
{
    using StyleDescription::nearlyEqual;
    if (drawsShadow() != other.drawsShadow())
        return false;
    // Both are hidden here, so colour, blur and offset make no visible difference.
    if (!drawsShadow() && filterStyles)
        return true;
    // m_draws counts again for hidden shadows compared without filterStyles: two of type None
    // differ if only one has it set.
    return m_draws == other.m_draws && m_shadowType == other.m_shadowType && m_color.isSimilarToColor(other.m_color)
        && nearlyEqual(m_fuzziness, other.m_fuzziness) && nearlyEqual(m_shadowVector.x(), other.m_shadowVector.x())
        && nearlyEqual(m_shadowVector.y(), other.m_shadowVector.y());
}

QString ShadowStyleElement::shortHumanReadableDescription() const
{
    if (!drawsShadow())
        return label(VTShadowType::None);
    // One arg() call fills all four places in a single pass, so inserted text is not searched for
    // placeholders.
    return QCoreApplication::translate("StyleNames", "Shadow %1 pt (%2, %3) %4")
        .arg(StyleDescription::number(m_fuzziness), StyleDescription::number(m_shadowVector.x()),
             StyleDescription::number(m_shadowVector.y()), m_color.hexString());
}
