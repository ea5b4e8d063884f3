#pragma once
// The model's colour value: immutable, compared by value, and kept in the space it was made
// in (a CMYK colour stays CMYK in the file, a grey stays grey). Components and alpha are
// 0...1; constructors clamp them, and a NaN reads as 0.
//
// Conversions between the spaces: grey and RGB share the sRGB tone curve (grey w is sRGB
// (w, w, w); RGB to grey keeps the luminance). Generic CMYK has no calibrated profile, so it
// converts with the plain device formula (R = (1 - C)(1 - K), and back with the full black
// component K = 1 - max(R, G, B)), the same that QColor and most editors use for generic CMYK;
// converting never changes a stored colour. Device RGB is treated as sRGB. Colour differences
// are measured in CIELAB (D50) through Little CMS, as CIEDE2000.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <array>
#include <optional>

class Error;
class Plist;
class QColor;

namespace VTColorErrors {
inline constexpr const char *Domain = "com.vantaworks.tavloshapes.color";
enum Code {
    InvalidHexString = 1,
    InvalidPropertyList = 2,
    InvalidPatternIndex = 3,
};
}

class TAVLOSHAPES_EXPORT VTColor
{
public:
    enum class Space {
        SRGB,      ///< red, green, blue
        DeviceRGB, ///< red, green, blue as the device shows them
        CMYK,      ///< cyan, magenta, yellow, black (generic)
        Gray,      ///< white
        Pattern,   ///< one of the 23 two-colour tiles: foreground (sRGB, this colour's alpha) and background
        Catalog,   ///< a named colour of a colour catalogue, with the sRGB colour it looks like
    };

    /// The first and last index of the pattern tiles.
    static constexpr int FirstPatternIndex = 1;
    static constexpr int LastPatternIndex = 23;
    /// The CIEDE2000 difference below which two colours count as similar.
    static constexpr double SimilarDeltaE = 1.0;

    /// Opaque black (sRGB).
    VTColor();

    static VTColor srgb(double red, double green, double blue, double alpha = 1.0);
    static VTColor deviceRGB(double red, double green, double blue, double alpha = 1.0);
    static VTColor cmyk(double cyan, double magenta, double yellow, double black, double alpha = 1.0);
    static VTColor gray(double white, double alpha = 1.0);
    /// Hue, saturation and brightness 0...1 (hue 1 is red again), as an sRGB colour.
    static VTColor fromHSB(double hue, double saturation, double brightness, double alpha = 1.0);
    /// A pattern tile in two colours (each used as sRGB); nothing for an index outside 1...23.
    static std::optional<VTColor> pattern(int index, const VTColor &foreground, const VTColor &background,
                                          Error *error = nullptr);
    /// A catalogue colour; `fallback` (used as sRGB) is what it shows and converts as.
    static VTColor catalog(const QString &catalogName, const QString &colorName, const VTColor &fallback);

    /// "#RRGGBB" or "#RRGGBBAA" (the "#" may be left out; case and surrounding space ignored).
    static std::optional<VTColor> fromHexString(const QString &text, Error *error = nullptr);
    /// An invalid QColor gives nothing; CMYK stays CMYK, every other QColor becomes sRGB.
    static std::optional<VTColor> fromQColor(const QColor &color);

    // The common named colours (sRGB, or grey for the greys).
    static VTColor blackColor();
    static VTColor whiteColor();
    static VTColor clearColor();
    static VTColor grayColor();
    static VTColor darkGrayColor();
    static VTColor lightGrayColor();
    static VTColor redColor();
    static VTColor greenColor();
    static VTColor blueColor();
    static VTColor cyanColor();
    static VTColor yellowColor();
    static VTColor magentaColor();
    static VTColor orangeColor();
    static VTColor purpleColor();
    static VTColor brownColor();

    Space space() const { return m_space; }
    /// Components of the colour's own space, alpha not included (pattern and catalogue
    /// colours: the sRGB components of their foreground / fallback).
    int numberOfComponents() const;
    double component(int index) const;
    double alphaComponent() const { return m_alpha; }

    // Read in a given model; the colour is converted when it is in another space.
    double redComponent() const;
    double greenComponent() const;
    double blueComponent() const;
    double hueComponent() const;
    double saturationComponent() const;
    double brightnessComponent() const;
    double whiteComponent() const;
    double cyanComponent() const;
    double magentaComponent() const;
    double yellowComponent() const;
    double blackComponent() const;

    /// The same colour in another space (pattern: its foreground; catalogue: its fallback).
    VTColor colorUsingSRGB() const;
    VTColor colorUsingCMYK() const;
    VTColor colorUsingGray() const;

    int patternIndex() const { return m_space == Space::Pattern ? m_patternIndex : 0; }
    /// The tile's colours; for other colours the colour itself (in sRGB) and opaque black.
    VTColor patternForeground() const;
    VTColor patternBackground() const;
    QString catalogName() const { return m_catalog; }
    QString colorName() const { return m_name; }

    /// The same colour with another alpha (clamped to 0...1).
    VTColor colorWithAlphaComponent(double alpha) const;
    /// (1 - fraction) of this colour and `fraction` of `other`, components and alpha.
    /// Colours of the same RGB, grey or CMYK space blend in it; others blend in sRGB.
    /// Nothing for pattern colours and for a fraction that is not a number.
    std::optional<VTColor> blendedColorWithFraction(double fraction, const VTColor &other) const;
    /// Whether the colours look the same: CIEDE2000 difference below SimilarDeltaE and alpha
    /// within 0.01; two fully transparent colours are always similar; pattern colours are
    /// similar only to patterns of the same index in similar colours.
    bool isSimilarToColor(const VTColor &other) const;
    /// CIEDE2000 difference of the colours' appearances, alpha ignored.
    double deltaE(const VTColor &other) const;

    /// "#RRGGBB" of the sRGB colour, or "#RRGGBBAA" when it is not opaque.
    QString hexString() const;
    QColor toQColor() const;

    /// Stored form: {"space": "srgb" | "rgb" | "cmyk" | "gray" | "pattern" | "catalog",
    /// "c": [components as strings], "a": alpha; patterns add "pattern" (index) and
    /// "background" (a stored sRGB colour); catalogue colours add "catalog" and "name"}.
    QVariantMap toVariantMap() const;
    /// The stored form as a property-list dictionary: the entries of toVariantMap, in its
    /// (sorted) order, alpha and components as reals and strings, the pattern index an integer.
    Plist toPlist() const;
    /// Reads the stored form; an unknown space, wrong component count, non-numeric or
    /// non-finite values, a bad pattern index or a missing name fail with an error.
    static std::optional<VTColor> fromVariantMap(const QVariantMap &map, Error *error = nullptr);
    /// The same from the stored form's property-list dictionary, as a document holds it.
    static std::optional<VTColor> fromPlist(const Plist &plist, Error *error = nullptr);

    bool operator==(const VTColor &other) const = default;

    /// For logs: "srgb(1 0 0 / 1)".
    QString description() const;

private:
    using Components = std::array<double, 4>;
    VTColor(Space space, Components components, double alpha);
    /// sRGB red, green, blue of what the colour shows.
    Components rgb() const;
    /// The rules of both readers, over the entries of a variant map or of a dictionary.
    template<typename Fields>
    static std::optional<VTColor> read(const Fields &fields, int depth, Error *error);

    Space m_space = Space::SRGB;
    Components m_components{0, 0, 0, 0};
    double m_alpha = 1.0;
    Components m_background{0, 0, 0, 1}; // pattern background: r, g, b, alpha
    int m_patternIndex = 0;
    QString m_catalog;
    QString m_name;
};

/// Holds a colour where the style code keeps colours by reference.
class VTColorStorage
{
public:
    VTColorStorage() = default;
    explicit VTColorStorage(const VTColor &color) : m_color(color) {}
    const VTColor &color() const { return m_color; }
    bool operator==(const VTColorStorage &other) const = default;

private:
    VTColor m_color;
};
