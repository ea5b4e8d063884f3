#pragma once
// The spacing scale and metrics every palette, sidebar row and HUD takes its sizes from, and the
// shared object whose control size follows the "PaletteControlSize" preference and whose
// stencil image size follows "StencilPaletteImageSize". Lengths are points.

#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>
#include <Vanta/Property.h>

#include <QtCore/QSizeF>

#include <optional>

struct SpacingConstants
{
    static constexpr double small = 3;
    static constexpr double normal = 8;
    static constexpr double medium = 13;
    static constexpr double large = 17;
    static constexpr double extraLarge = 21;
};

inline constexpr double PaletteVerticalSpacing = 13;
inline constexpr double TextFieldMaxWidth = 60;
inline constexpr double minimumConcentricCornerRadius = 8;

struct HUDConstants
{
    static constexpr double HUDSpacingSize = 12;
    static constexpr double HUDControlHeight = 30;
    static constexpr double HUDSmallControlHeight = 22;
};

/// The toolkit's control sizes; `extraLarge` is never chosen by the preference.
enum class PaletteControlSize { mini, small, regular, large, extraLarge };
/// The AppKit-style control size of hosted native controls.
enum class NativeControlSize { regular, small, mini, large };
enum class PaletteImageScale { small, medium, large };

class TAVLOUI_EXPORT PaletteConstants
{
public:
    static constexpr double gearButtonWidth = 25;
    static constexpr double menuButtonWidth = 48;
    static constexpr double GraphicCollectionGridRowViewItemSize = 70;
    static constexpr double GraphicCollectionGridRowViewItemGap = 3;
    static constexpr double GraphicCollectionGridRowDropViewSize = 3;
    static constexpr double LayerRowDropViewHeight = 3;
    static constexpr double paletteContentPadding = 13;
    static constexpr double paletteBottomPadding = 17;
    static constexpr double minWidth = 292;
    static constexpr double expandButtonSize = 16;
    static constexpr double rulerTextFieldWidth = 50;
    static constexpr double rulerControlHeight = 24;
    static constexpr double controlCornerRadius = 8;
    static constexpr std::optional<double> optionalControlHeight = std::nullopt;
    static constexpr bool textFieldStepperDefault = true;

    /// The one object of the process, made on first use (main thread); observes both size
    /// preferences of TavloViewModel.
    static PaletteConstants &shared();

    Property<PaletteControlSize> controlSize{PaletteControlSize::regular};
    Property<PaletteControlSize> stencilImageSizeFromPreferences{PaletteControlSize::regular};

    /// Re-read the preferences (their observers call these).
    void updateControlSize();
    void updateStencilImageSize();

    NativeControlSize nsControlSize() const;
    PaletteImageScale imageScale() const;
    QSizeF stencilImageSize() const;
    double iconFontSize() const;
    /// The font size of small palette controls; the same table as iconFontSize().
    double controlFontSize() const { return iconFontSize(); }
    double controlHeight() const;
    double colorWellSize() const;
    double colorSliderHeight() const;
    double groupButtonHeight() const;
    double groupButtonWidth() const;
    double colorStopSize() const;

    /// The metrics of a given size (the accessors above apply them to `controlSize`).
    static double iconFontSize(PaletteControlSize size);
    static double controlHeight(PaletteControlSize size);
    static double colorWellSize(PaletteControlSize size);
    static double colorSliderHeight(PaletteControlSize size);
    static double groupButtonHeight(PaletteControlSize size);
    static double groupButtonWidth(PaletteControlSize size);
    static double colorStopSize(PaletteControlSize size);
    static NativeControlSize nsControlSize(PaletteControlSize size);
    static PaletteImageScale imageScale(PaletteControlSize size);
    static QSizeF stencilImageSize(PaletteControlSize size);

private:
    PaletteConstants();
    NotificationToken m_controlSizeToken;
    NotificationToken m_imageSizeToken;
};

/// Shared lengths of the palette chrome.
inline constexpr double paletteStripHeight = 32;
inline constexpr double palettePadding = 4;
inline constexpr double paletteGroupMinHeightExtra = 10;
