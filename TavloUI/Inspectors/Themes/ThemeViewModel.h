#pragma once
// The window's canvas styles ("theme") view model: which theme and which theme scope the
// selected canvases use, whether the canvas styles editor shows and which of its styles is
// selected, the editor's titles and preview images, and the operations on the canvas that the
// editor, the canvas appearance palette and the theme picker offer: replacing the theme,
// applying variants, resetting graphics to the canvas styles, reverting themes.
//
// Inspected objects are the window's selected canvases; `theme` and `canvasScope` write to
// them. The canvas operations write only to editable graphics (unlocked, on an unlocked layer,
// in a writable document), each user action one undo step; the model's setters register the
// undo. Preview images are cached until the next refresh or until their style graphic changes.
// Main thread only.

#include <TavloUI/Inspectors/Themes/ThemeBackgroundGraphicViewModel.h>
#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/ObservableValue.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloShapes/Themes/ThemeStyle.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtWidgets/QMessageBox>

#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>

class LineGraphic;
class ShapedGraphic;
class SolidGraphic;
struct Notification;

/// A canvas's theme scope: 0 follows the document's shared theme, other values its own.
using VTThemeScope = int;

/// What goes wrong in editing and saving themes, at debug level (warnings only show).
TAVLOUI_EXPORT const QLoggingCategory &themesLog();

class TAVLOUI_EXPORT ThemeViewModel : public ModelInspectorViewModel
{
public:
    using PreviewCache = std::unordered_map<ThemeStyle, QImage>;

    explicit ThemeViewModel(TavloViewModel *viewModel);
    ~ThemeViewModel() override;

    /// The canvas fill colour of the inspected themes' backgrounds.
    const std::shared_ptr<ThemeBackgroundGraphicViewModel> &backgroundGraphicViewModel() const { return m_backgroundGraphicViewModel; }

    // Options of the canvas reset, kept for the window's life ---------------------------------
    bool resetCanvasIncludesHiddenLayers = true;
    bool resetAppliesToUnthemedGraphics() const { return m_resetAppliesToUnthemedGraphics; }
    /// Retitles the first button of the held reset alert: "Reset All Graphics" when on,
    /// "Reset Themed Graphics" when off.
    void setResetAppliesToUnthemedGraphics(bool applies);
    /// The reset confirmation while it shows, or null. Storing one, or null, turns
    /// resetAppliesToUnthemedGraphics off.
    QMessageBox *resetGraphicsAlert() const { return m_resetGraphicsAlert; }
    void setResetGraphicsAlert(QMessageBox *alert);

    /// The themes of the inspected canvases (canvases without one skipped).
    ViewModelInspectedValue<VTModel, VTModelPtr> &theme() { return m_theme; }
    const MultipleValues<VTModelPtr> &themeValue() const { return m_theme.wrappedValue(); }
    /// The theme scopes of the inspected canvases.
    ViewModelInspectedValue<VTModel, VTThemeScope> &canvasScope() { return m_canvasScope; }

    /// The model's change notice (graphic changes of the inspected theme drop their previews).
    virtual void graphicsDidChange(const Notification &notification);

    /// The non-null themes of the inspected canvases, each once.
    std::unordered_set<VTModelPtr> inspectedThemes() const;
    /// The single theme's variants; none without a single theme.
    virtual std::optional<std::vector<std::shared_ptr<ShapedGraphic>>> themeVariants() const;
    /// The single theme of the inspected canvases, or null.
    VTModelPtr singleTheme() const;
    /// What Save Theme As writes: the theme that the selected canvases (the current canvas
    /// without a selection) all follow; null when they differ or one follows none.
    static VTModel *themeToSave(const TavloViewModel &window);

    /// Set by the canvas view controller as it shows or hides the canvas styles editor.
    bool isThemeEditorVisible() const { return m_isThemeEditorVisible.get(); }
    virtual void setIsThemeEditorVisible(bool visible) { m_isThemeEditorVisible.set(visible); }
    [[nodiscard]] NotificationToken observeIsThemeEditorVisible(std::function<void(bool)> observer)
    {
        return m_isThemeEditorVisible.observe(std::move(observer));
    }

    /// The style selected in the canvas styles editor.
    const std::optional<ThemeStyle> &themeStyleSelection() const { return m_themeStyleSelection.get(); }
    virtual void setThemeStyleSelection(const std::optional<ThemeStyle> &style) { m_themeStyleSelection.set(style); }
    [[nodiscard]] NotificationToken observeThemeStyleSelection(std::function<void(const std::optional<ThemeStyle> &)> observer)
    {
        return m_themeStyleSelection.observe(std::move(observer));
    }
    virtual void clearThemeStyleSelection();
    /// The theme graphic the selected style stands for (at most one); what the graphic
    /// inspectors edit while their source is the editor.
    virtual GraphicList selectedStyleGraphics() const;
    /// "Shape", "Variant 1"...; empty without a selection (or a variant past the end).
    virtual QString inspectedThemeGraphicTitle() const;
    virtual QString inspectedThemeGraphicDescription() const;

    /// The preview image of one style of the single theme (cached); a placeholder symbol
    /// without a theme, for a variant past the end, or for a variant equal to the base style.
    virtual QImage stylePreview(const ThemeStyle &style);
    /// The style `graphic` is in the single theme, or none.
    virtual std::optional<ThemeStyle> themeStyle(const Graphic &graphic) const;
    /// The preview images made since the last refresh.
    const PreviewCache &cachedThemePreviews() const { return m_cachedThemePreviews.get(); }
    [[nodiscard]] NotificationToken observeCachedThemePreviews(std::function<void(const PreviewCache &)> observer)
    {
        return m_cachedThemePreviews.observe(std::move(observer));
    }

    /// The strip preview, `width` points wide and 56 high: two shapes joined by a labelled
    /// line in the first canvas's theme; null when it cannot be drawn.
    virtual QImage themePreview(double width);
    virtual void invalidateThemePreview() { m_cachedThemePreview = QImage(); }
    virtual void configurePreviewModel();
    const VTModelPtr &previewModel() const { return m_previewModel; }
    bool previewModelConfigured() const { return m_previewModelConfigured; }
    const std::shared_ptr<ShapedGraphic> &startGraphic() const { return m_startGraphic; }
    const std::shared_ptr<ShapedGraphic> &endGraphic() const { return m_endGraphic; }
    const std::shared_ptr<LineGraphic> &lineGraphic() const { return m_lineGraphic; }
    const GraphicPtr &lineLabel() const { return m_lineLabel; }
    /// How many strip previews were drawn (each drawing costs a full render).
    int themePreviewRenderCount() const { return m_themePreviewRenders; }

    /// `graphic` drawn at its own size, its drawing bounds rounded outwards.
    static QImage generatePreview(const Graphic &graphic);
    /// A two-point copy of `line` with its stroke and line styles, drawn into an image.
    static QImage generatePreview(const LineGraphic &line, const VTModel &model);
    /// The preview of a style graphic: lines in their look on a diagonal of their own, other
    /// graphics at their own size.
    static QImage generateStylePreview(const Graphic &style);

    // Variants and resets on the canvas ---------------------------------------------------------
    /// Selects on the current canvas every graphic that uses the style's theme graphic.
    virtual void selectCanvasGraphics(const ThemeStyle &style);
    /// Makes the editable selected graphics use a variant (role styles do nothing).
    virtual void applyToCanvasSelection(const ThemeStyle &variant);
    /// Makes the editable selected magnetic graphics use the variant of that unique ID.
    void setSelectedCanvasGraphics(int variantUniqueID);
    /// The selected graphics that use a variant.
    virtual GraphicList canvasSelectedVariantThemedGraphics() const;
    /// Takes the editable ones of those back to the base shape style.
    void resetSelectedVariantThemedGraphicsToBase();
    /// Check box actions: the flag follows the box's state.
    void toggleResetCanvasIncludesHiddenLayers(bool checked) { resetCanvasIncludesHiddenLayers = checked; }
    void toggleResetAppliesToUnthemedGraphics(bool checked) { setResetAppliesToUnthemedGraphics(checked); }
    /// Drops the overrides of the current canvas's editable graphics (graphics of hidden
    /// layers only with the option) and applies the theme again.
    void resetGraphicsOnCanvas();
    QString revertThemeTitle() const;
    QString revertThemeMessage() const;
    /// Whether some inspected canvas's theme has an original state to go back to, in a
    /// writable document.
    bool canRevertTheme() const;
    /// Gives each inspected canvas a copy of its theme's original state, one undo step.
    void revertTheme();

    /// Sets `newTheme` on every inspected canvas (a theme the document does not use yet as one
    /// copy whose original state is `newTheme`); with mixed or no scopes changes nothing and
    /// answers false, for the caller to say why.
    bool replace(const VTModelPtr &newTheme);

    void updatePalette() override;
    void invalidate() override;

protected:
    /// The selected graphics of the window's canvas that may be written.
    GraphicList editableSelectedGraphics() const;

private:
    GraphicPtr styleGraphic(const VTModel &theme, const ThemeStyle &style) const;
    /// The editable selected graphics (the magnetic ones only, or all) use the variant at
    /// `index`: its graphic as their reference, the index on magnetic ones.
    void giveSelectionVariant(int index, bool magneticOnly);
    void removeCachedPreview(const ThemeStyle &style);

    std::shared_ptr<ThemeBackgroundGraphicViewModel> m_backgroundGraphicViewModel;
    bool m_resetAppliesToUnthemedGraphics = false;
    QPointer<QMessageBox> m_resetGraphicsAlert;
    ViewModelInspectedValue<VTModel, VTModelPtr> m_theme;
    ViewModelInspectedValue<VTModel, VTThemeScope> m_canvasScope;
    ObservableValue<PreviewCache> m_cachedThemePreviews;
    ObservableValue<bool> m_isThemeEditorVisible {false};
    ObservableValue<std::optional<ThemeStyle>> m_themeStyleSelection;
    VTModelPtr m_previewModel;
    bool m_previewModelConfigured = false;
    std::shared_ptr<ShapedGraphic> m_startGraphic;
    std::shared_ptr<ShapedGraphic> m_endGraphic;
    std::shared_ptr<LineGraphic> m_lineGraphic;
    GraphicPtr m_lineLabel;
    QImage m_cachedThemePreview;
    int m_themePreviewRenders = 0;
    NotificationToken m_graphicsToken;
};
