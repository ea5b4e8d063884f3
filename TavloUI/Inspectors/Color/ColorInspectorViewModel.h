#pragma once
// The colour of the selection as the colour palette, the HUD's colour button and the colour
// picker edit it: the fill, the stroke or the text colour (displayMode), gathered from the
// editable graphics' fill and stroke elements. A picked colour is written to every editable
// graphic as one undo step, turning a fill or stroke that does not draw on.
//
// It also keeps the colour lists the colour controls offer: the favourites (one list for the
// process, in the user's colours folder) and a shipped list per purpose (fill, stroke, ...).
//
// Which colour the selection itself is about (colorDisplaySettingFromSelection): the text while
// a text editor is open on the canvas, the stroke when every graphic is a line (or none is
// selected), the fill otherwise.

#include <TavloUI/ColorPicker/ColorEnvironment.h>
#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/ObservableValue.h>
#include <TavloUI/ViewModel/VTColorHash.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Styles/StyleType.h>

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

class ColorList;
class Error;
class FillStyleElement;
class StrokeStyleElement;
class TextStyleViewModel;

/// Which colour of the selection a colour control shows and edits.
enum class ColorDisplaySetting { fill, stroke, text, custom };

/// The per-purpose swatch list of a setting: fill, stroke, font, or every kind.
TAVLOUI_EXPORT StyleTypeMask colorListPurpose(ColorDisplaySetting setting);

class TAVLOUI_EXPORT ColorInspectorViewModel : public GraphicInspectorViewModel
{
public:
    using Colors = MultipleValues<VTColor>;
    using FillElement = std::shared_ptr<const FillStyleElement>;
    using StrokeElement = std::shared_ptr<const StrokeStyleElement>;

    ColorInspectorViewModel(TavloViewModel *viewModel, std::shared_ptr<TextStyleViewModel> textStyleViewModel);

    const std::shared_ptr<TextStyleViewModel> &textStyleViewModel() const { return m_textStyleViewModel; }

    void updatePalette() override;
    /// Moves, resizes and turns change nothing it shows.
    bool showsChangesOf(GraphicChangeKind kinds) const override { return changesMoreThanGeometry(kinds); }

    ColorDisplaySetting displayMode() const { return m_displayMode.get(); }
    /// Stores the mode and refreshes, also when it stays the same.
    void setDisplayMode(ColorDisplaySetting mode);
    [[nodiscard]] NotificationToken observeDisplayMode(std::function<void(ColorDisplaySetting)> observer)
    {
        return m_displayMode.observe(std::move(observer));
    }
    ColorDisplaySetting colorDisplaySettingFromSelection() const { return current(m_settingFromSelection).get(); }
    /// The editable graphics of the last refresh without groups.
    const GraphicList &nonGroupGraphics() const { return current(m_nonGroupGraphics); }

    /// The fill elements of the editable solid graphics that are not on artboards. Writing one
    /// element writes its colour (the pattern colour of stipple, squiggle and marker fills).
    ViewModelInspectedValue<Graphic, FillElement> &fillColor() { return m_fillColor; }
    /// The stroke elements of the editable solid graphics and lines.
    ViewModelInspectedValue<Graphic, StrokeElement> &strokeColor() { return m_strokeColor; }

    /// One colour of the mode for controls that show a single colour (an arbitrary one of a
    /// mixed selection); none for a style that does not draw.
    Colors displayColor() const;
    /// The colour of the mode: one, several (with their set) or none.
    Colors color() const;
    /// Writes one colour for the mode to every editable graphic; several or none write nothing.
    void setColor(const Colors &color);
    /// Writes one colour for `setting`, whatever the mode (the HUD's colour button).
    void setColorFor(ColorDisplaySetting setting, const Colors &color);
    /// The text colour of the text style view model: one, several or none.
    Colors textColor() const;
    /// The colour of `setting`, whatever the mode.
    Colors colorFor(ColorDisplaySetting setting) const;

    /// Turns off the fill or stroke of the mode.
    void turnOffColor();
    /// Turns on the fill or stroke of the mode with `color`, artboards included.
    void forceDisplay(const VTColor &color);
    /// Turns off the fill or stroke the selection is about.
    void clearColor();

    // Swapping colours between the fill, the stroke and the text (the picker's options menu).
    // Each swap reads the single fill, stroke and text colour first and does nothing when one it
    // needs is mixed or missing; a side whose partner does not draw is turned off. One swap is
    // one undo step.
    void swapFillAndStroke();
    void swapFillAndFont();
    void swapStrokeAndFont();
    void swapFillWithStrokeAndFont();
    void swapFontWithFillAndStroke();

    // Colour lists: the user's favourites, one shipped list per purpose, and the lists every
    // colour control offers (ColorList). Each change through these is saved at once; a save
    // that fails says why through `error` and answers false (or null).
    using List = std::shared_ptr<ColorList>;
    static constexpr const char *colorListFavoritesName = "Favorites";
    static constexpr const char *fillColorListName = "Fill";
    static constexpr const char *strokeColorListName = "Stroke";
    static constexpr const char *fontColorListName = "Font";
    static constexpr const char *shadowColorListName = "Shadow";
    static constexpr const char *canvasColorListName = "Canvas";
    static constexpr const char *gridColorListName = "Grid";
    static constexpr StyleTypeMask canvasBackgroundStyle = ColorEnvironment::CanvasBackgroundPurpose;
    static constexpr StyleTypeMask gridStyle = ColorEnvironment::GridPurpose;

    /// The favourites, one list for the process, read from their file on first use (a new
    /// empty file is made only when there is none; an unreadable one is kept, reported, and
    /// leaves the process without favourites).
    List favoritesColorList() const;
    bool writeFavoritesColorList(Error *error = nullptr) const;
    List fillColorList() const { return builtInList(m_fillList, fillColorListName); }
    List strokeColorList() const { return builtInList(m_strokeList, strokeColorListName); }
    List fontColorList() const { return builtInList(m_fontList, fontColorListName); }
    List shadowColorList() const { return builtInList(m_shadowList, shadowColorListName); }
    List canvasColorList() const { return builtInList(m_canvasList, canvasColorListName); }
    List gridColorList() const { return builtInList(m_gridList, gridColorListName); }
    /// The list of a purpose (exactly fill, stroke, shadow, font, canvas background or grid).
    List list(StyleTypeMask purpose) const;
    static QString selectedColorListPreferenceSuffix(StyleTypeMask purpose);
    /// A shipped list of that name; null (logged) when the application has none.
    static List loadColorList(const QString &name);

    /// Saves a list where it belongs: the favourites to their file, others among the user's.
    bool write(const List &list, Error *error = nullptr) const;
    /// Whether the list (or the favourites) holds a colour like `color`.
    static bool contains(const List &list, const VTColor &color);
    bool favoritesContain(const VTColor &color) const;
    /// Adds the colour at the end under a new name, and saves.
    bool add(const VTColor &color, const List &list, Error *error = nullptr) const;
    bool addToFavorites(const VTColor &color, Error *error = nullptr) const;
    /// Inserts under a new name before the colour of `key` (at the end when there is none).
    bool insert(const VTColor &color, const QString &beforeKey, const List &list, Error *error = nullptr) const;
    /// Inserts under `name` (a new name when empty) at `index`: past the end appends, a
    /// negative index sets the colour of that name at the end or in place.
    bool insert(const VTColor &color, const QString &name, int index, const List &list, Error *error = nullptr) const;
    /// Removes the favourite like `color` and saves; nothing when there is none.
    bool removeFromFavorites(const VTColor &color, Error *error = nullptr) const;
    /// The name a colour takes in a list: its name among the lists, else "Color", numbered
    /// when the list has it already.
    static QString uniqueColorName(const VTColor &color, const ColorList &list);
    /// Tests: forget the process's favourites, so the next use reads them again.
    static void forgetFavoritesForTesting();

private:
    std::shared_ptr<TextStyleViewModel> m_textStyleViewModel;
    ObservableValue<ColorDisplaySetting> m_displayMode {ColorDisplaySetting::fill};
    ObservableValue<ColorDisplaySetting> m_settingFromSelection {ColorDisplaySetting::fill};
    GraphicList m_nonGroupGraphics;
    ViewModelInspectedValue<Graphic, FillElement> m_fillColor;
    ViewModelInspectedValue<Graphic, StrokeElement> m_strokeColor;

    /// The single fill, stroke and text colour a swap starts from; null or none when mixed.
    struct SwapSides
    {
        FillElement fill;
        StrokeElement stroke;
        std::optional<VTColor> font;
    };
    SwapSides swapSides() const;
    /// Writes the fill or stroke of every editable graphic: drawn in `element`'s colour, or
    /// turned off.
    void writeFill(const FillElement &element, bool draws);
    void writeStroke(const StrokeElement &element, bool draws);
    void writeFont(const VTColor &color);
    /// Runs `swap` as one undo step.
    void performSwap(const std::function<void()> &swap);

    /// A shipped list, cached once found; one not found is looked for at every use.
    static List builtInList(List &cache, const char *name);
    mutable List m_fillList, m_strokeList, m_fontList, m_shadowList, m_canvasList, m_gridList;
};
