#pragma once
// The colour of a style that can be switched off (stroke, shadow) as one inspected value. A
// style that does not draw shows the clear colour; picking a colour for it first turns it on
// (as `turnOn` makes it draw), and a fully clear colour picked then is made opaque, so that
// the pick shows.

#include <TavloUI/ViewModel/VTColorHash.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <functional>
#include <memory>

template<typename Element>
ViewModelInspectedValue<Graphic, VTColor> styleColorCell(std::shared_ptr<const Element> (Graphic::*read)() const,
                                                         void (Graphic::*write)(std::shared_ptr<const Element>),
                                                         std::shared_ptr<const Element> (*turnOn)(const Element &))
{
    return ViewModelInspectedValue<Graphic, VTColor>::withValueGetter(
        [read](Graphic &g) {
            const std::shared_ptr<const Element> style = (g.*read)();
            return style->draws() ? style->color() : VTColor::clearColor();
        },
        [read, write, turnOn](Graphic &g, const VTColor &color) {
            VTColor chosen = color;
            if (!(g.*read)()->draws()) {
                (g.*write)(turnOn(*(g.*read)()));
                if (chosen.alphaComponent() == 0)
                    chosen = chosen.colorWithAlphaComponent(1.0);
            }
            (g.*write)((g.*read)()->styleWithColor(chosen));
        });
}
