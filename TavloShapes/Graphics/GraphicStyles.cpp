// Style accessors of Graphic. Elements are immutable values shared between graphics.
#include "Graphic.h"

#include <TavloShapes/UndoStrings.h>

namespace {
template<typename T>
void changeStyle(Graphic &graphic, std::shared_ptr<const T> &field, std::shared_ptr<const T> value,
                 void (Graphic::*setter)(std::shared_ptr<const T>))
{
    if (field == value)
        return;
    auto old = field;
    graphic.willChange();
    field = std::move(value);
    graphic.registerUndo([old, setter](Graphic &g) { (g.*setter)(old); }, UndoStrings::tr("Change Style"));
    graphic.didChange(GraphicChangeKind::Style);
}
} // namespace

std::shared_ptr<const FillStyleElement> Graphic::fillStyle() const { return m_fillStyle; }
std::shared_ptr<const StrokeStyleElement> Graphic::strokeStyle() const { return m_strokeStyle; }
std::shared_ptr<const ShadowStyleElement> Graphic::shadowStyle() const { return m_shadowStyle; }
std::shared_ptr<const LineStyleElement> Graphic::lineStyle() const { return m_lineStyle; }
std::shared_ptr<const TextPositionStyleElement> Graphic::textPositionStyle() const { return m_textPositionStyle; }

void Graphic::setFillStyle(std::shared_ptr<const FillStyleElement> style)
{
    changeStyle(*this, m_fillStyle, std::move(style), &Graphic::setFillStyle);
}

void Graphic::setStrokeStyle(std::shared_ptr<const StrokeStyleElement> style)
{
    changeStyle(*this, m_strokeStyle, std::move(style), &Graphic::setStrokeStyle);
}

void Graphic::setShadowStyle(std::shared_ptr<const ShadowStyleElement> style)
{
    changeStyle(*this, m_shadowStyle, std::move(style), &Graphic::setShadowStyle);
}

void Graphic::setLineStyle(std::shared_ptr<const LineStyleElement> style)
{
    changeStyle(*this, m_lineStyle, std::move(style), &Graphic::setLineStyle);
}

void Graphic::setTextPositionStyle(std::shared_ptr<const TextPositionStyleElement> style)
{
    changeStyle(*this, m_textPositionStyle, std::move(style), &Graphic::setTextPositionStyle);
}
