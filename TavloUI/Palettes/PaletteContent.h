#pragma once
// The inspector view each palette kind shows. Inspectors register a maker for their kind as they
// are built; a kind whose inspector is not there yet shows a placeholder that says so.

#include "Palette.h"
#include "PaletteEnvironment.h"

#include <TavloUI/TavloUIExport.h>

#include <functional>

class QWidget;

class TAVLOUI_EXPORT PaletteContentRegistry
{
public:
    /// Makes the inspector view of a palette (its display mode is the palette's) for a window.
    using Maker = std::function<QWidget *(const Palette &palette, const PaletteEnvironment &environment)>;

    static void registerMaker(PaletteType type, Maker maker);
    static Maker maker(PaletteType type);
};

/// The localised texts the content shows in place of an inspector.
namespace PaletteContentTexts {
TAVLOUI_EXPORT QString emptyPalette();
TAVLOUI_EXPORT QString stencilURLProblem();
/// "<title> coming soon!"
TAVLOUI_EXPORT QString comingSoon(PaletteType type);
} // namespace PaletteContentTexts
