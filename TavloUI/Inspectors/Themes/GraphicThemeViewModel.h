#pragma once
// How the inspected graphics follow their canvas's theme: which theme style each uses (one of
// the theme's variants, the base style of its role, or none when it ignores the theme), the
// role's base style graphic, and the role; applying a theme style, following the theme again,
// ignoring it, clearing overrides; the menu states of the theme commands; which kind of saved
// styles the styles palette shows; and cached preview pictures of theme styles.
//
// Theme styles are graphics compared by identity. Two process-wide placeholders stand for
// "ignores the theme" and "the base style of the role"; a variant is the theme's own graphic.
// Writes go to editable graphics only (unlocked, on an unlocked layer, in a writable document,
// never on a master canvas), each user action one undo step; the model's setters and the
// theme's applyToGraphic() register the undo. Main thread only.

#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloShapes/Themes/GraphicRole.h>

#include <QtGui/QImage>

#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>

class Graphic;

/// Which saved styles the styles palette shows.
enum class StylesPaletteMode { shape, line, text };

/// The state of a menu item that can stand for a mixed selection.
enum class ThemeMenuState { off, on, mixed };

class TAVLOUI_EXPORT GraphicThemeViewModel : public GraphicInspectorViewModel
{
public:
    using StyleSet = MultipleValues<GraphicPtr>::Set;

    explicit GraphicThemeViewModel(TavloViewModel *viewModel);

    /// The theme style of graphics that ignore the theme.
    static const GraphicPtr &ignoreThemePlaceholder();
    /// The theme style of graphics that follow the base style of their role (unique ID -1).
    static const GraphicPtr &baseStylePlaceholder();

    void updatePalette() override;
    /// Moves, resizes and turns change nothing it shows.
    bool showsChangesOf(GraphicChangeKind kinds) const override { return changesMoreThanGeometry(kinds); }
    /// The base's inspected graphics without groups.
    GraphicList inspectedGraphics() const override;
    /// The base's editable graphics without those of master canvases.
    GraphicList editableGraphics() const override;
    /// The base's editable graphics, master canvases included (saved styles reach them).
    GraphicList editableGraphicsIncludingMasterCanvases() const;

    /// The theme the window shows, else the current canvas's; null without either.
    VTModelPtr theme() const;
    /// Whether `graphic` is a style graphic of a theme (a base style or a variant).
    bool isThemeStyleGraphic(const Graphic &graphic) const;

    /// The theme style of each inspected graphic, every value kept.
    ViewModelInspectedValue<Graphic, GraphicPtr> &style() { return m_style; }
    /// The theme's base style graphic of each inspected graphic's role; not written.
    ViewModelInspectedValue<Graphic, GraphicPtr> &baseStyle() { return m_baseStyle; }
    /// None while a tool's prototype is among the inspected graphics.
    ViewModelInspectedValue<Graphic, GraphicRole> &role() { return m_role; }
    /// Every value of style(); absent when none.
    const std::optional<StyleSet> &selectedThemeStyles() const { return current(m_selectedThemeStyles); }
    bool styleIsDisabled() const { return current(m_styleIsDisabled); }
    bool themeCheckboxIsDisabled() const { return current(m_themeCheckboxIsDisabled); }
    /// Whether saved styles of the kind shown cannot be applied to the selection.
    bool favoriteStylesDisabled() const { return current(m_favoriteStylesDisabled); }
    bool isInspectingToolGraphics() const { return current(m_inspectingToolGraphics); }

    StylesPaletteMode stylesPaletteMode() const { return m_stylesPaletteMode.get(); }
    void setStylesPaletteMode(StylesPaletteMode mode);
    [[nodiscard]] NotificationToken observeStylesPaletteMode(std::function<void(StylesPaletteMode)> observer)
    {
        return m_stylesPaletteMode.observe(std::move(observer));
    }

    /// Makes the editable graphics (locked ones left alone) follow `style`, one of the
    /// placeholders or a variant of the theme, with their overrides dropped.
    void applyThemeStyle(const GraphicPtr &style);
    /// The editable graphics follow the base style of their role again.
    void resetTheme();
    /// The editable graphics ignore the theme (also without one).
    void clearTheme();
    /// Whether a selected graphic follows its theme and overrides its style.
    bool canvasSelectionHasThemeStyleOverrides() const;
    /// Whether any of `graphics` follows its theme and overrides its style: what Clear Local
    /// Changes has to drop.
    static bool hasThemeStyleOverrides(const GraphicList &graphics);
    /// A magnetic graphic uses no variant of its theme any more; other graphics have none.
    static void clearVariantOfMagnetic(Graphic &graphic);
    /// The editable selected graphics that follow their theme drop their overrides.
    void clearCanvasSelectionThemeStyleOverrides();
    /// Whether `style` is among the selection's theme styles (to mark it).
    bool selectionHasThemeStyle(const MultipleValues<GraphicPtr> &style) const;
    /// Gives the editable graphics (master canvases included) the look of the saved `style`;
    /// graphics referring to a theme style graphic are detached from it first.
    void applySavedStyle(const Graphic &style);

    /// The cached preview of a theme style; the base style's is drawn for the selection's
    /// single base style graphic, else it is the half-filled circle (not cached).
    QImage themePreview(const GraphicPtr &style);
    virtual void clearCachedPreviews();
    /// The half-filled circle standing for several base styles.
    static QImage circleImage();

    ThemeMenuState baseStyleMenuState() const;
    ThemeMenuState variantMenuState(int index) const;
    ThemeMenuState ignoresThemeMenuState() const;
    void baseStyleMenuAction() { applyThemeStyle(baseStylePlaceholder()); }
    /// Applies variant `index` of the current canvas's theme; other indexes do nothing.
    void variantMenuAction(int index);

private:
    /// Nothing without a theme; the ignore placeholder for a graphic that ignores it; else
    /// what `following` reads in the theme.
    std::optional<GraphicPtr> readStyle(const Graphic &graphic,
                                        const std::function<std::optional<GraphicPtr>(const VTModel &)> &following) const;
    void writeThemeStyle(Graphic &graphic, const GraphicPtr &style);
    void updateSelectedThemeStyles();
    void updateFavoriteStylesDisabled();
    /// The position of `style` among the theme's variants, or Graphic::noThemeVariant.
    static int variantIndex(const VTModel &theme, const GraphicPtr &style);

    ViewModelInspectedValue<Graphic, GraphicPtr> m_style;
    ViewModelInspectedValue<Graphic, GraphicPtr> m_baseStyle;
    ViewModelInspectedValue<Graphic, GraphicRole> m_role;
    std::optional<StyleSet> m_selectedThemeStyles;
    bool m_styleIsDisabled = false;
    bool m_themeCheckboxIsDisabled = false;
    bool m_favoriteStylesDisabled = false;
    bool m_inspectingToolGraphics = false;
    std::unordered_map<GraphicPtr, QImage> m_cachedThemePreviews;
    ObservableValue<StylesPaletteMode> m_stylesPaletteMode {StylesPaletteMode::shape};
};
