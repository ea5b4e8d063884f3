#pragma once
// A private copy of a stencil canvas drawn with another document's theme (and, optionally, its
// canvas appearance), for the previews of stencil palettes. The copy sits alone in a stub
// portfolio of its own, is never shown in a window, and follows edits of the theme canvas by
// re-applying the theme to its graphics. Nothing here registers undo: the stub portfolio has
// no undo manager.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Model/VTModel.h>

#include <Vanta/NotificationToken.h>

#include <memory>

class CanvasAppearanceSettings;
class VTPortfolio;
struct Notification;

class TAVLOUI_EXPORT ThemedModel : public VTModel
{
public:
    /// A copy of `source` themed by `theme` (a canvas of a portfolio), with `settings` applied
    /// when given; null when `theme` belongs to no portfolio or the source cannot be copied.
    static std::shared_ptr<ThemedModel> make(const VTModelPtr &source, const VTModelPtr &theme,
                                             const std::shared_ptr<CanvasAppearanceSettings> &settings);
    ~ThemedModel() override;

    const VTModelPtr &sourceModel() const { return m_source; }
    /// The private portfolio holding the copy; null once invalidated.
    VTPortfolio *stubPortfolio() const { return m_stubPortfolio.get(); }

    /// The canvas appearance applied to the copy, or null.
    const std::shared_ptr<CanvasAppearanceSettings> &canvasAppearanceSettings() const { return m_settings; }
    void setCanvasAppearanceSettings(const std::shared_ptr<CanvasAppearanceSettings> &settings) { m_settings = settings; }
    /// Applies canvasAppearanceSettings() to the copy (nothing without settings).
    void applyCanvasAppearanceSettings();

    /// Themes the copy with `theme` (and takes the theme's canvas appearance).
    void setThemedBy(const VTModelPtr &theme);
    /// The theme the copy is drawn with.
    VTModelPtr canvasTheme() const;
    /// Applies the theme to every graphic of the copy again.
    void reapplyCanvasTheme();
    /// Ends the copy: it and its stub portfolio are invalidated and the portfolio dropped.
    void invalidateThemedModel();

    /// The source's answer.
    bool isReferenceModel() const override;

private:
    ThemedModel() = default;
    void graphicsDidChange(const Notification &notification);

    VTModelPtr m_source;
    std::unique_ptr<VTPortfolio> m_stubPortfolio;
    std::shared_ptr<CanvasAppearanceSettings> m_settings;
    NotificationToken m_themeToken;
};
