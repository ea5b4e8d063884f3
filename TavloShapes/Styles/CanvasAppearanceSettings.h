#pragma once
// Settings of a canvas's look that new graphics, the canvas background and printing take: the
// magnet set new shapes get, the canvas fill, and whether the canvas prints on one page. Observable; every change registers its undo with
// the canvas, posts CanvasAppearanceSettingsDidChange (sender: the settings) and then runs
// the canvas's after-change operation, if one is set.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Model/ObservableCanvasSettings.h>

#include <functional>
#include <memory>

class FillStyleElement;
class VTMagneticGraphic;

class TAVLOSHAPES_EXPORT CanvasAppearanceSettings : public ObservableCanvasSettings
{
public:
    static std::shared_ptr<CanvasAppearanceSettings> make();

    /// The magnet set code (VTMagnetSet) new shapes of the canvas take; none by default.
    int defaultMagnetSet() const { return m_defaultMagnetSet; }
    void setDefaultMagnetSet(int code); // W
    /// The fill of the canvas background; never null.
    std::shared_ptr<const FillStyleElement> canvasFillStyle() const;
    void setCanvasFillStyle(std::shared_ptr<const FillStyleElement> fill); // W

    /// Whether printing shrinks the canvas onto one page.
    bool printCanvasOnOnePage() const { return m_printOnOnePage; }
    void setPrintCanvasOnOnePage(bool onePage); // W

    /// Gives `graphic` the magnets of the default set (none leaves its magnets alone).
    void updateMagneticGraphic(VTMagneticGraphic &graphic) const;

    /// Called with the canvas after each change of the settings.
    void setAfterChangeOperation(std::function<void(VTModel &)> operation) { m_afterChange = std::move(operation); }

    /// Takes the values of `other` (W, one undo entry per value that differs).
    void copyFrom(const CanvasAppearanceSettings &other);

private:
    CanvasAppearanceSettings() = default;
    void didChange(const char *key);

    int m_defaultMagnetSet = 0;
    bool m_printOnOnePage = false;
    std::shared_ptr<const FillStyleElement> m_canvasFill;
    std::function<void(VTModel &)> m_afterChange;
};
