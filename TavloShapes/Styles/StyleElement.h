#pragma once
// What every style element shares: whether it draws, its colour, and whether it follows the
// style it inherits from. Elements are immutable values compared by value; a change is made
// by asking an element for a copy that differs in one attribute (a styleWith... builder),
// which is never null, and storing the copy whole on the graphic.

#include "StyleEnums.h"

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>

#include <memory>

class LineEnd;

class TAVLOSHAPES_EXPORT StyleElement
{
public:
    bool draws() const { return m_draws; }
    const VTColor &color() const { return m_color; }
    bool inheritsStyle() const { return m_inheritsStyle; }

    bool operator==(const StyleElement &other) const = default;

protected:
    StyleElement(bool draws, const VTColor &color) : m_draws(draws), m_color(color) {}

    bool m_draws;
    VTColor m_color;
    bool m_inheritsStyle = false;
};

/// The builders every element offers, answering the element's own type.
template<typename Derived>
class StyleElementBuilders : public StyleElement
{
public:
    std::shared_ptr<const Derived> styleWithDraws(bool draws) const { return with(&Derived::m_draws, draws); }
    std::shared_ptr<const Derived> styleWithColor(const VTColor &color) const { return with(&Derived::m_color, color); }
    std::shared_ptr<const Derived> styleWithInherits(bool inherits) const
    {
        return with(&Derived::m_inheritsStyle, inherits);
    }

protected:
    using StyleElement::StyleElement;

    /// A copy of this element with one member replaced.
    template<typename Value, typename Owner>
    std::shared_ptr<const Derived> with(Value Owner::*member, Value value) const
    {
        auto copy = std::make_shared<Derived>(static_cast<const Derived &>(*this));
        static_cast<Owner &>(*copy).*member = std::move(value);
        return copy;
    }
    /// A copy of this element changed by `change`.
    template<typename Change>
    std::shared_ptr<const Derived> changed(Change &&change) const
    {
        auto copy = std::make_shared<Derived>(static_cast<const Derived &>(*this));
        change(*copy);
        return copy;
    }
};

/// A line end held by a style: equal when both are absent or both have the same name.
/// The end is a private copy, so nobody can change it through another pointer.
class TAVLOSHAPES_EXPORT StyleLineEnd
{
public:
    StyleLineEnd() = default;
    explicit StyleLineEnd(const std::shared_ptr<const LineEnd> &lineEnd);
    const std::shared_ptr<const LineEnd> &get() const { return m_lineEnd; }
    bool operator==(const StyleLineEnd &other) const;

private:
    std::shared_ptr<const LineEnd> m_lineEnd;
};

namespace StyleDescription {
/// "1.5" / "2": a number as descriptions show it.
TAVLOSHAPES_EXPORT QString number(double value);
/// Whether two numbers are equal within a small tolerance (similarity tests).
TAVLOSHAPES_EXPORT bool nearlyEqual(double a, double b);
} // namespace StyleDescription
