#pragma once
// The model of one previewed stencil canvas: the graphics to show, an optional copy of the
// canvas drawn with another document's theme, the cache of rendered previews and the colour to
// draw them on. The graphics shown follow the preference of showing graphics of non-printing
// layers ("VTStencilListViewShowNonPrintingPreference"), shared by every collection.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/ObservableValue.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/CallbackList.h>
#include <Vanta/NotificationToken.h>
#include <Vanta/ObservablePreference.h>

#include <QtGui/QColor>
#include <QtGui/QImage>

#include <map>
#include <memory>
#include <vector>

class CanvasAppearanceSettings;
class ThemedModel;
struct Notification;

/// The canvas's graphics on visible layers (and only printable ones, unless asked), in order.
TAVLOUI_EXPORT GraphicList visibleGraphics(const VTModel &model, bool showGraphicsOnNonPrintingLayers);

/// Rendered previews of a collection's graphics. A preview is kept for the graphic it was made
/// of, as that graphic and its members were then: once any of them changes (or what their looks
/// depend on, such as a symbol they follow), or the graphic goes, it is made again. The
/// collection empties the whole cache when all previews are to look otherwise (another theme).
class TAVLOUI_EXPORT StencilGraphicPreviewCache
{
public:
    /// The preview kept for `graphic` as it is now; null when there is none.
    QImage object(const Graphic &graphic) const;
    /// Keeps `image` as the preview of `graphic` as it is now (previews of graphics gone are let go).
    void setObject(const Graphic &graphic, const QImage &image);
    void removeAllObjects() { m_images.clear(); }
    std::size_t count() const { return m_images.size(); }

private:
    /// Tells the states of a graphic and its members apart.
    struct Stamp
    {
        quint64 shared = 0;
        std::vector<quint64> own;
        friend bool operator==(const Stamp &, const Stamp &) = default;
    };
    static Stamp stampOf(const Graphic &graphic);
    struct Entry
    {
        std::weak_ptr<const Graphic> owner;
        Stamp stamp;
        QImage image;
    };
    std::map<const Graphic *, Entry> m_images;
};

class TAVLOUI_EXPORT GraphicCollectionViewModel
{
public:
    static inline const QString ShowNonPrintingPreferenceKey = QStringLiteral("VTStencilListViewShowNonPrintingPreference");
    /// The preference shared by every collection and the stencil palette's controls.
    static const std::shared_ptr<ObservablePreference<bool>> &showNonPrintingGraphicsObservablePreference();

    explicit GraphicCollectionViewModel(const VTModelPtr &model);
    /// Draws `model` with the theme `renderWith` (when it belongs to a document) and `settings`.
    GraphicCollectionViewModel(const VTModelPtr &model, const VTModelPtr &renderWith,
                               const std::shared_ptr<CanvasAppearanceSettings> &settings);
    ~GraphicCollectionViewModel();
    GraphicCollectionViewModel(const GraphicCollectionViewModel &) = delete;
    GraphicCollectionViewModel &operator=(const GraphicCollectionViewModel &) = delete;

    const VTModelPtr &model() const { return m_model; }
    const std::shared_ptr<ThemedModel> &themedModel() const { return m_themedModel; }
    /// Replaces the themed copy; a copy with canvas appearance settings has them applied and
    /// empties the preview cache.
    void setThemedModel(const std::shared_ptr<ThemedModel> &themedModel);
    /// The graphics to show; follows the non-printing preference.
    ObservableValue<GraphicList> visibleGraphics;
    StencilGraphicPreviewCache &previewCache() { return m_previewCache; }

    /// Null: previews with the canvas's own styles (the cached images stay).
    void setTheme(const VTModelPtr &theme);
    void setAppearanceSettings(const std::shared_ptr<CanvasAppearanceSettings> &settings);
    /// The colour behind the previews: the canvas background's, or the themed copy's when the
    /// fill of the source's background inherits (the stencil matches the canvas it is shown over).
    QColor stencilBackgroundColor() const;
    /// Whether the canvas is its document's reference-graphics canvas.
    bool isReferenceModel() const;
    /// The themed copy's twin of `graphic`, or `graphic` itself.
    GraphicPtr themedGraphic(const GraphicPtr &graphic) const;

    /// Called before every change previews must be drawn again for.
    [[nodiscard]] NotificationToken observeWillChange(std::function<void()> observer)
    {
        return m_willChange.add(std::move(observer));
    }

private:
    void observeAppearanceSettings();
    /// The views draw again when the themed copy's graphics change (its theme was edited).
    void observeThemedCopy();
    void observeShowNonPrintingPreference();
    void appearanceChanged();
    void graphicsDidChange(const Notification &notification);
    /// Reads the graphics to show again (graphics added, taken out, layers shown or hidden).
    void refreshVisibleGraphics();

    VTModelPtr m_model;
    std::shared_ptr<ThemedModel> m_themedModel;
    StencilGraphicPreviewCache m_previewCache;
    std::shared_ptr<ObservablePreference<bool>> m_showNonPrinting;
    NotificationToken m_appearanceSettingsChanged;
    NotificationToken m_themedCopyChanged;
    /// While the collection itself re-themes the copy.
    bool m_changingCopy = false;
    NotificationToken m_showNonPrintingGraphicsChanged;
    NotificationToken m_graphicsToken;
    std::vector<NotificationToken> m_structureTokens;
    CallbackList<> m_willChange;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

/// The colour one background graphic paints, for the previews behind it: its fill colour, or
/// for fills no stored colour sums up, the centre pixel of a rendering no larger than `previewSize`.
TAVLOUI_EXPORT QColor previewColorOfBackgroundGraphic(const GraphicPtr &background, const QSizeF &previewSize);
