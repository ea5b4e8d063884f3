#include "ThemeStyle.h"

namespace {
const char *const roleNames[ThemeStyle::roleCount] = {"shape", "connection", "line", "text", "label"};
} // namespace

std::optional<ThemeStyle> ThemeStyle::roleStyle(int number)
{
    if (number < 0 || number >= roleCount)
        return std::nullopt;
    return ThemeStyle(Role(number));
}

ThemeStyle ThemeStyle::forGraphicRole(GraphicRole role)
{
    switch (role) {
    case GraphicRole::Shape: return shape();
    case GraphicRole::Text: return text();
    case GraphicRole::Label: return label();
    case GraphicRole::Line: return line();
    case GraphicRole::Connection: return connection();
    }
    return shape();
}

std::optional<ThemeStyle> ThemeStyle::fromRoleName(const QString &roleName, int variantIndex)
{
    if (roleName == QLatin1String("variant")) {
        if (variantIndex < 0)
            return std::nullopt;
        return variant(variantIndex);
    }
    for (int i = 0; i < roleCount; ++i)
        if (roleName == QLatin1String(roleNames[i]))
            return ThemeStyle(Role(i));
    return std::nullopt;
}

QString ThemeStyle::roleName(Role role)
{
    const int number = int(role);
    return number >= 0 && number < roleCount ? QString::fromLatin1(roleNames[number]) : QString();
}

QString ThemeStyle::roleName() const
{
    return isVariant() ? QStringLiteral("variant") : roleName(m_role);
}
