#pragma once
// One style of a theme: a base style for one of the five roles, or a numbered variant of the
// shape style. Role styles are numbered 0 to 4 in the order of `Role`; variants carry a
// zero-based index into the theme's variants.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Themes/GraphicRole.h>

#include <QtCore/QHashFunctions>
#include <QtCore/QString>

#include <functional>
#include <optional>

class TAVLOSHAPES_EXPORT ThemeStyle
{
public:
    enum class Role : int { Shape = 0, Connection = 1, Line = 2, Text = 3, Label = 4 };
    static constexpr int roleCount = 5;

    static ThemeStyle shape() { return ThemeStyle(Role::Shape); }
    static ThemeStyle connection() { return ThemeStyle(Role::Connection); }
    static ThemeStyle line() { return ThemeStyle(Role::Line); }
    static ThemeStyle text() { return ThemeStyle(Role::Text); }
    static ThemeStyle label() { return ThemeStyle(Role::Label); }
    static ThemeStyle variant(int index) { return ThemeStyle(index); }
    /// The role style of a number from 0 to 4, or none.
    static std::optional<ThemeStyle> roleStyle(int number);
    /// The style a graphic of `role` follows (its role's base style).
    static ThemeStyle forGraphicRole(GraphicRole role);
    /// A style from a role name ("shape", "connection", "line", "text", "label", or "variant"
    /// with a non-negative index), or none.
    static std::optional<ThemeStyle> fromRoleName(const QString &roleName, int variantIndex = -1);

    bool isVariant() const { return m_variant >= 0; }
    bool isRole() const { return m_variant < 0; }
    /// The role of a role style (Shape for variants, which vary the shape style).
    Role role() const { return m_role; }
    /// The variant's index, -1 for role styles.
    int variantIndex() const { return m_variant; }
    /// The role's name, "variant" for variants.
    QString roleName() const;
    static QString roleName(Role role);

    friend bool operator==(const ThemeStyle &a, const ThemeStyle &b) = default;

private:
    explicit ThemeStyle(Role role)
        : m_role(role)
    {
    }
    explicit ThemeStyle(int variant)
        : m_variant(variant < 0 ? 0 : variant)
    {
    }

    Role m_role = Role::Shape;
    int m_variant = -1;
};

inline size_t qHash(const ThemeStyle &style, size_t seed = 0)
{
    return qHashMulti(seed, int(style.role()), style.variantIndex());
}

template<>
struct std::hash<ThemeStyle>
{
    size_t operator()(const ThemeStyle &style) const noexcept { return qHash(style); }
};
