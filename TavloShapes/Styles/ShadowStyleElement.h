#pragma once
// The shadow a graphic casts. Immutable; see StyleElement. A shadow shows when it draws and
// its type is not None.

#include "StyleElement.h"

#include <QtCore/QPointF>

class TAVLOSHAPES_EXPORT ShadowStyleElement : public StyleElementBuilders<ShadowStyleElement>
{
public:
    /// Off (does not draw); when turned on: half-transparent black, 3 points of blur, 2 points down.
    ShadowStyleElement();
    static const std::shared_ptr<const ShadowStyleElement> &defaultElement();

    VTShadowType shadowType() const { return m_shadowType; }
    /// Blur radius in points.
    double fuzziness() const { return m_fuzziness; }
    /// Offset of the shadow from the graphic in points (y down).
    QPointF shadowVector() const { return m_shadowVector; }
    bool drawsShadow() const { return m_draws && m_shadowType != VTShadowType::None; }

    std::shared_ptr<const ShadowStyleElement> styleWithShadowType(VTShadowType type) const;
    std::shared_ptr<const ShadowStyleElement> styleWithFuzziness(double fuzziness) const;
    std::shared_ptr<const ShadowStyleElement> styleWithShadowVector(const QPointF &vector) const;
    std::shared_ptr<const ShadowStyleElement> styleWithShadowVector(double x, double y) const
    {
        return styleWithShadowVector(QPointF(x, y));
    }

    bool operator==(const ShadowStyleElement &other) const = default;
    /// With `filterStyles`, shadows that do not show are all similar.
    bool isSimilarToStyleElement(const ShadowStyleElement &other, bool filterStyles = true) const;
    /// "Shadow 3 pt (0, 2) #000000", "No Shadow".
    QString shortHumanReadableDescription() const;

private:
    VTShadowType m_shadowType = VTShadowType::BelowEverything;
    double m_fuzziness = 3.0;
    QPointF m_shadowVector{0.0, 2.0};
};
