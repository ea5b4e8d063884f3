/*
 * Compares, copies and stores guides. A guide without its own colour falls back to the default,
 * and that difference survives the property list but not copy().
 */
#include "VTManualGuide.h"

#include <TavloShapes/Color/VTColor.h>

#include <cmath>

VTManualGuidePtr VTManualGuide::make(bool vertical, double position)
{
    return std::make_shared<VTManualGuide>(vertical, position);
}

QColor VTManualGuide::defaultGuideColor()
{
    return QColor::fromRgbF(0.0f, 0.6f, 1.0f, 1.0f);
}

bool VTManualGuide::isSimilarToGuide(const VTManualGuide &other) const
{
    // Strictly less than the tolerance: vertical guides at 100 and 100.0005 are similar, those at
    // 100 and 100.002 are not.
    return m_vertical == other.m_vertical && std::abs(m_position - other.m_position) < SimilarityTolerance;
}

bool VTManualGuide::hasColorLikeGuide(const VTManualGuide &other) const
{
    const auto colorOf = [](const VTManualGuide &guide) {
        const QColor color = guide.guideColor();
        // A colour that doesn't convert directly is compared by its sRGB components instead.
        return VTColor::fromQColor(color).value_or(VTColor::srgb(color.redF(), color.greenF(), color.blueF(), color.alphaF()));
    };
    return colorOf(*this).isSimilarToColor(colorOf(other));
}

VTManualGuidePtr VTManualGuide::copy() const
{
    auto guide = make(m_vertical, m_position);
    // The effective colour becomes the copy's own, even where this guide only uses the default.
    guide->m_color = guideColor();
    return guide;
}

PlistDictionary VTManualGuide::propertyListRepresentation() const
{
    PlistDictionary plist{{QStringLiteral("Vertical"), m_vertical}, {QStringLiteral("Position"), m_position}};
    if (m_color)
        plist.insert(QStringLiteral("Color"), m_color->name(QColor::HexArgb));
    return plist;
}

VTManualGuidePtr VTManualGuide::fromPropertyList(const PlistDictionary &plist)
{
    const Plist &position = plist.value(u"Position");
    // Positions beyond a thousand million points either way are refused like missing ones.
    if (!position.isNumber() || !std::isfinite(position.toReal()) || std::abs(position.toReal()) > 1.0e9)
        return nullptr;
    auto guide = make(plist.boolValue(u"Vertical"), position.toReal());
    const QColor color = QColor::fromString(plist.stringValue(u"Color"));
    // An unreadable colour doesn't lose the guide; it takes the default.
    if (color.isValid())
        guide->m_color = color;
    return guide;
}
