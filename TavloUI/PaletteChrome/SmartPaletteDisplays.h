#pragma once
// What the context palette shows for: the current tool when nothing is selected, else the kinds
// of thing being worked on (shapes, lines, line labels, text being edited, points, graphics on an
// artboard, guides). The classification reads the window's state and changes nothing.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QMetaType>

#include <vector>

class Graphic;
class TavloViewModel;

struct TAVLOUI_EXPORT SmartPaletteDisplay
{
    enum class Kind { tool, shape, line, label, text, point, artboard, guide };
    Kind kind = Kind::tool;
    /// The tool's type, for `tool` only.
    int toolType = 0;

    static SmartPaletteDisplay tool(int type) { return {Kind::tool, type}; }
    bool operator==(const SmartPaletteDisplay &other) const
    {
        return kind == other.kind && (kind != Kind::tool || toolType == other.toolType);
    }
};

using SmartPaletteDisplays = std::vector<SmartPaletteDisplay>;

/// What the classification needs to know of one graphic.
struct TAVLOUI_EXPORT SmartPaletteGraphic
{
    bool onArtboardLayer = false;
    bool isLineLabel = false;
    bool isLine = false;
    bool isShaped = false;

    static SmartPaletteGraphic of(const Graphic &graphic);
};

/// The window's state as the classification reads it.
struct TAVLOUI_EXPORT SmartPaletteState
{
    /// The style graphics selected in the theme editor, while the inspectors show them.
    std::vector<SmartPaletteGraphic> themeStyleGraphics;
    bool hasSelection = false;
    std::vector<SmartPaletteGraphic> selectedGraphics;
    bool hasSelectedKnobs = false;
    bool hasSelectedGuides = false;
    bool editingText = false;
    int currentToolType = 0;
};

namespace SmartPalettes {
TAVLOUI_EXPORT bool contains(const SmartPaletteDisplays &displays, const SmartPaletteDisplay &display);
/// Never empty: theme style, then points, text, selected graphics, guides, and last the tool.
TAVLOUI_EXPORT SmartPaletteDisplays displays(const SmartPaletteState &state);
TAVLOUI_EXPORT SmartPaletteState stateOf(const TavloViewModel &viewModel);
} // namespace SmartPalettes

TAVLOUI_EXPORT SmartPaletteDisplays smartPaletteDisplays(const TavloViewModel &viewModel);
