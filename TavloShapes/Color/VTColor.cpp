/*
 * Represents colours in several spaces, converts and compares them, and reads and writes their
 * stored form. Most operations go through rgb(), which reduces a space to three sRGB-like
 * channels; colour difference then goes on to CIELAB by way of Little CMS. A VTColorLabCache on
 * the stack makes the Lab results of its thread reusable while it lives. Storage has two writers,
 * for variant maps and property lists, and a single reader template fed by two small adapters, so
 * a change to the format touches both writers, both adapters and read().
 */
#include "VTColor.h"
#include "VTColorLabCache.h"

#include <TavloShapes/FileFormat/GeometryCoding.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QStringList>
#include <QtGui/QColor>

#include <lcms2.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <unordered_map>

namespace {

// Half of one 8-bit step, about 0.00196: an alpha below it rounds to 0 of 255.
constexpr double TransparentAlpha = 0.5 / 255;
// About two and a half 8-bit steps of opacity.
constexpr double SimilarAlpha = 0.01;

// The NaN test comes first because std::clamp returns NaN unchanged, and a NaN component would
// make a colour unequal to itself.
double unit(double value)
{
    if (std::isnan(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

// Undoes the sRGB transfer curve so that light can be added up: 0.5 becomes about 0.214. The
// straight piece near black is part of the curve, and sRGBFromLinear switches at the matching
// point, 0.0031308 * 12.92 = 0.04045.
double linearFromSRGB(double v)
{
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

double sRGBFromLinear(double v)
{
    return v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
}

// Uses the same translation context as ColorStop.cpp, so both files share one set of translations.
QString tr(const char *text)
{
    return QCoreApplication::translate("TavloColor", text);
}

Error colorError(int code, const QString &description, const QString &reason)
{
    return Error(QString::fromLatin1(VTColorErrors::Domain), code, description, reason);
}

/// sRGB to CIELAB (D50), created once; Little CMS transforms without a cache may be shared.
class LabConverter
{
public:
    // Input is three doubles from 0 to 1, output a cmsCIELab; the null white point selects D50.
    // The transform keeps what it needs, so both profiles can be closed as soon as it exists.
    LabConverter()
    {
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
        if (srgb && lab)
            m_transform = cmsCreateTransform(srgb, TYPE_RGB_DBL, lab, TYPE_Lab_DBL, INTENT_RELATIVE_COLORIMETRIC,
                                             cmsFLAGS_NOCACHE);
        if (srgb)
            cmsCloseProfile(srgb);
        if (lab)
            cmsCloseProfile(lab);
    }
    ~LabConverter()
    {
        if (m_transform)
            cmsDeleteTransform(m_transform);
    }
    // The object owns its transform, and a copy would delete it a second time.
    LabConverter(const LabConverter &) = delete;
    LabConverter &operator=(const LabConverter &) = delete;

    cmsCIELab lab(double red, double green, double blue) const
    {
        const double rgb[3] = {red, green, blue};
        cmsCIELab result{0, 0, 0};
        if (m_transform)
            cmsDoTransform(m_transform, rgb, &result, 1);
        return result;
    }

    static const LabConverter &shared()
    {
        // Built on first use; C++ guarantees that threads arriving together get one finished
        // object.
        static const LabConverter converter;
        return converter;
    }

private:
    cmsHTRANSFORM m_transform = nullptr;
};

using RGB = std::array<double, 3>;

// Lets three channels serve as a key of an unordered map.
struct RGBHash
{
    std::size_t operator()(const RGB &rgb) const
    {
        std::size_t seed = 0;
        // Multiplying before each XOR makes the order count; with XOR alone {1, 0, 0} and {0, 0,
        // 1} would collide.
        for (double v : rgb)
            seed = seed * 1000003u ^ std::hash<std::uint64_t>()(std::bit_cast<std::uint64_t>(v));
        return seed;
    }
};

} // namespace

// Remembers the Lab value of each RGB triple it is asked for. Nothing is evicted, so the map grows
// until the owning VTColorLabCache goes away, which suits a cache held for one bounded piece of
// work.
class VTColorLabCache::Entries
{
public:
    cmsCIELab lab(const RGB &rgb)
    {
        // One lookup serves both cases: try_emplace adds an empty entry or finds the old one, and
        // the costly transform runs only for an added one.
        const auto [entry, added] = m_labs.try_emplace(rgb);
        if (added)
            entry->second = LabConverter::shared().lab(rgb[0], rgb[1], rgb[2]);
        return entry->second;
    }

private:
    std::unordered_map<RGB, cmsCIELab, RGBHash> m_labs;
};

namespace {

// Points into the VTColorLabCache that installed it and owns nothing. Being per thread, it needs
// no lock, and other threads do not see the cache.
thread_local VTColorLabCache::Entries *activeLabCache = nullptr;

// The one way from deltaE to Lab values; without an active cache each call runs the transform.
cmsCIELab labOf(const RGB &rgb)
{
    if (activeLabCache)
        return activeLabCache->lab(rgb);
    return LabConverter::shared().lab(rgb[0], rgb[1], rgb[2]);
}

// Ties a colour space to its stored name and to the number of components that are written and
// required on reading.
struct SpaceName
{
    VTColor::Space space;
    const char *name;
    int components;
};

// The names are part of the stored format, so renaming one makes existing documents unreadable.
// Patterns and catalogue colours have 3 components because they keep an RGB colour: the foreground
// or the fallback. The first entry also serves as the answer of spaceName() for a space without an
// entry.
constexpr SpaceName SpaceNames[] = {
    {VTColor::Space::SRGB, "srgb", 3},      {VTColor::Space::DeviceRGB, "rgb", 3},
    {VTColor::Space::CMYK, "cmyk", 4},      {VTColor::Space::Gray, "gray", 1},
    {VTColor::Space::Pattern, "pattern", 3}, {VTColor::Space::Catalog, "catalog", 3},
};

// Returns a reference into the table, never to a copy; spaceText() relies on that to work out the
// index.
const SpaceName &spaceName(VTColor::Space space)
{
    for (const SpaceName &entry : SpaceNames) {
        if (entry.space == space)
            return entry;
    }
    return SpaceNames[0];
}

/// The space's name as text, made once (colours are written by the thousand).
QString spaceText(VTColor::Space space)
{
    static const auto texts = [] {
        std::array<QString, std::size(SpaceNames)> made;
        for (size_t i = 0; i < made.size(); ++i)
            made[i] = QString::fromLatin1(SpaceNames[i].name);
        return made;
    }();
    // The distance from the start of the table is the index: CMYK is the third entry, so it gives
    // 2.
    return texts[size_t(&spaceName(space) - SpaceNames)];
}

// The shortest text that reads back as the value, as QString::number(value, 'g',
// QLocale::FloatingPointShortest) writes it, made without Qt's locale machinery: colours are
// written by the thousand when a document is saved.
QString componentText(double value)
{
    return GeometryCoding::stringFromNumber(value);
}

/// A component stored as text: as it is written, read directly (colours are read by the
/// thousand when a document opens); other forms as the C locale reads them.
std::optional<double> numberFromText(QStringView text)
{
    text = text.trimmed();
    bool ok = false;
    double number = 0;
    // The quick reader gets the first try, and the locale reader runs only for forms it does not
    // take. Both results pass the finite test below.
    if (const std::optional<double> written = GeometryCoding::numberFromString(text)) {
        number = *written;
        ok = true;
    } else {
        number = QLocale::c().toDouble(text, &ok);
    }
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

/// A stored number: a real, an integer or a numeric string.
std::optional<double> storedNumber(const QVariant &value)
{
    // Stays false for types not listed, so a boolean, a list or a missing value is no number
    // rather than 0 or 1.
    bool ok = false;
    double number = 0;
    switch (value.typeId()) {
    case QMetaType::QString:
        return numberFromText(value.toString());
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        number = value.toDouble(&ok);
        break;
    default:
        break;
    }
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace

VTColor::VTColor() = default;

// Clamps each number, so the factories and the reader can pass raw input: 1.5 becomes 1 and NaN
// becomes 0. Code that writes members directly has to keep this range itself.
VTColor::VTColor(Space space, Components components, double alpha)
    : m_space(space), m_alpha(unit(alpha))
{
    for (size_t i = 0; i < components.size(); ++i)
        m_components[i] = unit(components[i]);
}

VTColor VTColor::srgb(double red, double green, double blue, double alpha)
{
    return VTColor(Space::SRGB, {red, green, blue, 0}, alpha);
}

VTColor VTColor::deviceRGB(double red, double green, double blue, double alpha)
{
    return VTColor(Space::DeviceRGB, {red, green, blue, 0}, alpha);
}

VTColor VTColor::cmyk(double cyan, double magenta, double yellow, double black, double alpha)
{
    return VTColor(Space::CMYK, {cyan, magenta, yellow, black}, alpha);
}

VTColor VTColor::gray(double white, double alpha)
{
    return VTColor(Space::Gray, {white, 0, 0, 0}, alpha);
}

// Hue is a fraction of a full turn and wraps, while saturation and brightness clamp. Hue 0.25 at
// full saturation and brightness gives h = 1.5, sector 1 and f = 0.5, hence q = 0.5 and p = 0: the
// colour (0.5, 1, 0).
VTColor VTColor::fromHSB(double hue, double saturation, double brightness, double alpha)
{
    // Subtracting the floor wraps both ways: 1.25 gives 0.25 and -0.25 gives 0.75. An infinite or
    // NaN hue has no position on the circle and reads as red.
    double h = std::isfinite(hue) ? hue - std::floor(hue) : 0;
    const double s = unit(saturation), v = unit(brightness);
    h *= 6;
    // A tiny negative hue can round to exactly 1 above, making h 6; the remainder brings it back
    // to sector 0, where f is 0 and the result is red.
    const int sector = int(h) % 6;
    const double f = h - std::floor(h);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (sector) {
    case 0:
        return srgb(v, t, p, alpha);
    case 1:
        return srgb(q, v, p, alpha);
    case 2:
        return srgb(p, v, t, alpha);
    case 3:
        return srgb(p, q, v, alpha);
    case 4:
        return srgb(t, p, v, alpha);
    default:
        return srgb(v, p, q, alpha);
    }
}

// Keeps both colours as RGB, so their own spaces and names are lost. The foreground fills the
// normal components and alpha, which makes a pattern act as its foreground wherever rgb() is used;
// the background has separate fields with its own alpha in the fourth slot.
std::optional<VTColor> VTColor::pattern(int index, const VTColor &foreground, const VTColor &background, Error *error)
{
    if (index < FirstPatternIndex || index > LastPatternIndex) {
        setError(error, colorError(VTColorErrors::InvalidPatternIndex, tr("The pattern does not exist."),
                                   tr("Pattern %1 is not between %2 and %3.")
                                       .arg(index)
                                       .arg(FirstPatternIndex)
                                       .arg(LastPatternIndex)));
        return std::nullopt;
    }
    const Components fg = foreground.rgb(), bg = background.rgb();
    VTColor color(Space::Pattern, {fg[0], fg[1], fg[2], 0}, foreground.alphaComponent());
    color.m_background = {bg[0], bg[1], bg[2], background.alphaComponent()};
    color.m_patternIndex = index;
    return color;
}

// No catalogue is consulted: the names are only carried along, and conversions and drawing use the
// RGB values of the fallback.
VTColor VTColor::catalog(const QString &catalogName, const QString &colorName, const VTColor &fallback)
{
    const Components rgb = fallback.rgb();
    VTColor color(Space::Catalog, {rgb[0], rgb[1], rgb[2], 0}, fallback.alphaComponent());
    color.m_catalog = catalogName;
    color.m_name = colorName;
    return color;
}

std::optional<VTColor> VTColor::fromHexString(const QString &text, Error *error)
{
    QStringView digits = QStringView(text).trimmed();
    if (digits.startsWith(u'#'))
        digits = digits.sliced(1);
    // Settles the length first, since channel() below slices pairs at fixed places. Short forms
    // such as "#F80" and empty text are refused.
    bool ok = digits.size() == 6 || digits.size() == 8;
    for (QChar c : digits)
        ok = ok && ((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'));
    if (!ok) {
        setError(error, colorError(VTColorErrors::InvalidHexString, tr("The text is not a colour value."),
                                   tr("Write a colour as #RRGGBB or #RRGGBBAA with hexadecimal digits.")));
        return std::nullopt;
    }
    // Two digits make one channel: "#FF8000" gives 255, 128 and 0, or 1, about 0.502 and 0.
    // Without a fourth pair the colour is opaque.
    auto channel = [&](int index) { return digits.sliced(index * 2, 2).toUInt(nullptr, 16) / 255.0; };
    return srgb(channel(0), channel(1), channel(2), digits.size() == 8 ? channel(3) : 1.0);
}

std::optional<VTColor> VTColor::fromQColor(const QColor &color)
{
    if (!color.isValid())
        return std::nullopt;
    // A CMYK colour keeps its four inks, because the way through RGB would not give the same split
    // between black and the others back. Other kinds, such as HSV, are converted to RGB.
    if (color.spec() == QColor::Cmyk) {
        float c = 0, m = 0, y = 0, k = 0, a = 1;
        color.getCmykF(&c, &m, &y, &k, &a);
        return cmyk(c, m, y, k, a);
    }
    const QColor rgbColor = color.toRgb();
    return srgb(rgbColor.redF(), rgbColor.greenF(), rgbColor.blueF(), rgbColor.alphaF());
}

// Black, white and the greys live in the gray space with one component, the colours from red on in
// sRGB with three. Code that looks at the space or the component count sees that difference.
VTColor VTColor::blackColor() { return gray(0); }
VTColor VTColor::whiteColor() { return gray(1); }
// Black at alpha 0, so raising its alpha yields black.
VTColor VTColor::clearColor() { return gray(0, 0); }
VTColor VTColor::grayColor() { return gray(0.5); }
VTColor VTColor::darkGrayColor() { return gray(1.0 / 3); }
VTColor VTColor::lightGrayColor() { return gray(2.0 / 3); }
VTColor VTColor::redColor() { return srgb(1, 0, 0); }
VTColor VTColor::greenColor() { return srgb(0, 1, 0); }
VTColor VTColor::blueColor() { return srgb(0, 0, 1); }
VTColor VTColor::cyanColor() { return srgb(0, 1, 1); }
VTColor VTColor::yellowColor() { return srgb(1, 1, 0); }
VTColor VTColor::magentaColor() { return srgb(1, 0, 1); }
VTColor VTColor::orangeColor() { return srgb(1, 0.5, 0); }
VTColor VTColor::purpleColor() { return srgb(0.5, 0, 0.5); }
VTColor VTColor::brownColor() { return srgb(0.6, 0.4, 0.2); }

int VTColor::numberOfComponents() const
{
    return spaceName(m_space).components;
}

// Slots that the space does not use read as 0, as do indexes out of range: component(1) of a gray
// is 0.
double VTColor::component(int index) const
{
    return index >= 0 && index < numberOfComponents() ? m_components[size_t(index)] : 0.0;
}

// The common ground of conversions and comparisons; the fourth slot is always 0 and alpha is left
// out. CMYK is plain arithmetic without a profile: (0, 0.5, 1, 0.2) gives (0.8, 0.4, 0). Device
// RGB counts as sRGB, a pattern gives its foreground and a catalogue colour its fallback.
VTColor::Components VTColor::rgb() const
{
    const Components &c = m_components;
    switch (m_space) {
    case Space::Gray:
        return {c[0], c[0], c[0], 0};
    case Space::CMYK:
        return {(1 - c[0]) * (1 - c[3]), (1 - c[1]) * (1 - c[3]), (1 - c[2]) * (1 - c[3]), 0};
    default:
        return {c[0], c[1], c[2], 0};
    }
}

double VTColor::redComponent() const { return rgb()[0]; }
double VTColor::greenComponent() const { return rgb()[1]; }
double VTColor::blueComponent() const { return rgb()[2]; }

double VTColor::hueComponent() const
{
    const Components c = rgb();
    const double maximum = std::max({c[0], c[1], c[2]}), minimum = std::min({c[0], c[1], c[2]});
    const double delta = maximum - minimum;
    // Greys have no hue; returning 0 also avoids dividing by zero.
    if (delta <= 0)
        return 0;
    double hue = 0;
    // The largest channel picks the third of the circle, and the other two shift the result within
    // it. For (1, 0.5, 0) this is 0.5, divided by 6 about 0.083.
    if (maximum == c[0])
        hue = (c[1] - c[2]) / delta;
    else if (maximum == c[1])
        hue = 2 + (c[2] - c[0]) / delta;
    else
        hue = 4 + (c[0] - c[1]) / delta;
    hue /= 6;
    // Reds that lean to blue come out negative: (1, 0, 0.5) gives about -0.083, which wraps to
    // 0.917.
    return hue < 0 ? hue + 1 : hue;
}

double VTColor::saturationComponent() const
{
    const Components c = rgb();
    const double maximum = std::max({c[0], c[1], c[2]}), minimum = std::min({c[0], c[1], c[2]});
    // Black would divide by zero, so it counts as unsaturated.
    return maximum <= 0 ? 0 : (maximum - minimum) / maximum;
}

double VTColor::brightnessComponent() const
{
    const Components c = rgb();
    return std::max({c[0], c[1], c[2]});
}

// The gray with the same luminance. The weights apply to linear light, so the channels are
// linearised first and the sum is encoded again: pure green gives 0.7152, which encodes to about
// 0.86. A gray answers with its own value and avoids rounding on the round trip.
double VTColor::whiteComponent() const
{
    if (m_space == Space::Gray)
        return m_components[0];
    const Components c = rgb();
    const double luminance =
        0.2126 * linearFromSRGB(c[0]) + 0.7152 * linearFromSRGB(c[1]) + 0.0722 * linearFromSRGB(c[2]);
    return unit(sRGBFromLinear(luminance));
}

// Each of these four converts the whole colour, so code that needs several inks does better with
// one colorUsingCMYK() call.
double VTColor::cyanComponent() const { return colorUsingCMYK().m_components[0]; }
double VTColor::magentaComponent() const { return colorUsingCMYK().m_components[1]; }
double VTColor::yellowComponent() const { return colorUsingCMYK().m_components[2]; }
double VTColor::blackComponent() const { return colorUsingCMYK().m_components[3]; }

// A pattern loses its background and a catalogue colour its names here; alpha stays.
VTColor VTColor::colorUsingSRGB() const
{
    if (m_space == Space::SRGB)
        return *this;
    const Components c = rgb();
    return srgb(c[0], c[1], c[2], m_alpha);
}

VTColor VTColor::colorUsingCMYK() const
{
    if (m_space == Space::CMYK)
        return *this;
    const Components c = rgb();
    // Takes out as much black as the brightest channel allows. For (0.4, 0.2, 0) black is 0.6 and
    // the inks are 0, 0.5 and 1, which rgb() turns back into the same values.
    const double black = 1 - std::max({c[0], c[1], c[2]});
    // Pure black would divide by zero below, so it becomes black ink alone.
    if (black >= 1)
        return cmyk(0, 0, 0, 1, m_alpha);
    return cmyk((1 - c[0] - black) / (1 - black), (1 - c[1] - black) / (1 - black), (1 - c[2] - black) / (1 - black),
                black, m_alpha);
}

VTColor VTColor::colorUsingGray() const
{
    return m_space == Space::Gray ? *this : gray(whiteComponent(), m_alpha);
}

VTColor VTColor::patternForeground() const
{
    return colorUsingSRGB();
}

// A colour that is no pattern answers with opaque black, so callers that care should look at the
// space first.
VTColor VTColor::patternBackground() const
{
    if (m_space != Space::Pattern)
        return srgb(0, 0, 0, 1);
    return srgb(m_background[0], m_background[1], m_background[2], m_background[3]);
}

// Works on a full copy, so space, pattern and names survive, and the background of a pattern keeps
// its own alpha.
VTColor VTColor::colorWithAlphaComponent(double alpha) const
{
    VTColor color = *this;
    color.m_alpha = unit(alpha);
    return color;
}

// Fraction 0 gives this colour and 1 the other, with alpha mixed separately by the same fraction.
// There is no result for NaN or when either side is a pattern, as patterns cannot be mixed by
// component.
std::optional<VTColor> VTColor::blendedColorWithFraction(double fraction, const VTColor &other) const
{
    if (std::isnan(fraction) || m_space == Space::Pattern || other.m_space == Space::Pattern)
        return std::nullopt;
    const double f = std::clamp(fraction, 0.0, 1.0);
    // Two colours of one space mix in it, so two CMYK colours stay CMYK. Otherwise both go to sRGB
    // first, even at fraction 0. Catalogue colours always do, because a mixture no longer matches
    // either name.
    const bool sameSpace = m_space == other.m_space && m_space != Space::Catalog;
    const VTColor a = sameSpace ? *this : colorUsingSRGB();
    const VTColor b = sameSpace ? other : other.colorUsingSRGB();
    Components mixed{};
    for (size_t i = 0; i < mixed.size(); ++i)
        mixed[i] = a.m_components[i] * (1 - f) + b.m_components[i] * f;
    return VTColor(a.m_space, mixed, a.m_alpha * (1 - f) + b.m_alpha * f);
}

// The CIEDE2000 difference with unit weights. Alpha and a pattern's background play no part;
// isSimilarToColor() compares those itself.
double VTColor::deltaE(const VTColor &other) const
{
    const Components a = rgb(), b = other.rgb();
    const cmsCIELab labA = labOf({a[0], a[1], a[2]});
    const cmsCIELab labB = labOf({b[0], b[1], b[2]});
    return cmsCIE2000DeltaE(&labA, &labB, 1, 1, 1);
}

// Only the outermost cache of a thread makes entries. One created inside it keeps m_entries empty
// and shares the outer cache, so functions may each create one without discarding results already
// found.
VTColorLabCache::VTColorLabCache()
{
    if (!activeLabCache) {
        m_entries = std::make_unique<Entries>();
        activeLabCache = m_entries.get();
    }
}

// Only the cache that installed the pointer clears it, and does so before its entries are freed.
// Creation and destruction have to happen on the same thread, since another thread sees a
// different pointer.
VTColorLabCache::~VTColorLabCache()
{
    if (m_entries && activeLabCache == m_entries.get())
        activeLabCache = nullptr;
}

bool VTColor::isSimilarToColor(const VTColor &other) const
{
    // The same colour needs no measuring (the most common case: graphics of one style).
    if (*this == other)
        return true;
    // Two colours that cannot be seen are alike whatever their hue, and this comes before the
    // pattern test, so an invisible pattern also matches an invisible plain colour.
    if (m_alpha < TransparentAlpha && other.m_alpha < TransparentAlpha)
        return true;
    if (std::fabs(m_alpha - other.m_alpha) > SimilarAlpha)
        return false;
    const bool patternA = m_space == Space::Pattern, patternB = other.m_space == Space::Pattern;
    if (patternA != patternB)
        return false;
    // The foregrounds are left to deltaE below. The recursion is one level deep, because
    // patternBackground() returns an sRGB colour.
    if (patternA && (m_patternIndex != other.m_patternIndex
                     || !patternBackground().isSimilarToColor(other.patternBackground())))
        return false;
    return deltaE(other) < SimilarDeltaE;
}

QString VTColor::hexString() const
{
    const Components c = rgb();
    // Rounds to the nearest byte and pads to two digits: 0.5 gives 127.5, then 128, written "80".
    auto byte = [](double v) { return QStringLiteral("%1").arg(int(std::lround(unit(v) * 255)), 2, 16, QChar(u'0')); };
    QString text = u'#' + byte(c[0]) + byte(c[1]) + byte(c[2]);
    // Alpha appears only if it rounds below 255: half transparent orange is "#FF800080", while
    // alpha 0.999 gives the six-digit form.
    if (std::lround(m_alpha * 255) < 255)
        text += byte(m_alpha);
    return text.toUpper();
}

// CMYK is handed over as such, so fromQColor() gets the inks back; the other spaces go through
// rgb() and lose their space.
QColor VTColor::toQColor() const
{
    if (m_space == Space::CMYK)
        return QColor::fromCmykF(float(m_components[0]), float(m_components[1]), float(m_components[2]),
                                 float(m_components[3]), float(m_alpha));
    const Components c = rgb();
    return QColor::fromRgbF(float(c[0]), float(c[1]), float(c[2]), float(m_alpha));
}

QVariantMap VTColor::toVariantMap() const
{
    QStringList components;
    // Writes just the components that the space uses, since read() refuses any other count. They
    // are stored as text, whereas alpha stays a number.
    for (int i = 0; i < numberOfComponents(); ++i)
        components.append(componentText(m_components[size_t(i)]));
    QVariantMap map{
        {QStringLiteral("space"), QString::fromLatin1(spaceName(m_space).name)},
        {QStringLiteral("c"), components},
        {QStringLiteral("a"), m_alpha},
    };
    if (m_space == Space::Pattern) {
        map.insert(QStringLiteral("pattern"), m_patternIndex);
        // The background is a complete colour map of its own, in sRGB, so it cannot nest further.
        map.insert(QStringLiteral("background"), patternBackground().toVariantMap());
    } else if (m_space == Space::Catalog) {
        map.insert(QStringLiteral("catalog"), m_catalog);
        map.insert(QStringLiteral("name"), m_name);
    }
    return map;
}

Plist VTColor::toPlist() const
{
    // Built directly (colours are written by the thousand in a document), in the key order a
    // variant map of toVariantMap() would give.
    PlistArray components;
    components.reserve(size_t(numberOfComponents()));
    for (int i = 0; i < numberOfComponents(); ++i)
        components.emplace_back(componentText(m_components[size_t(i)]));
    PlistDictionary plist;
    // The counts match the entries below: "a", "c" and "space", plus two more for a pattern or a
    // catalogue colour. A new key has to go to its alphabetical place, which is the order of a
    // QVariantMap.
    plist.reserve(m_space == Space::Pattern || m_space == Space::Catalog ? 5 : 3);
    plist.append(QStringLiteral("a"), m_alpha);
    if (m_space == Space::Pattern)
        plist.append(QStringLiteral("background"), patternBackground().toPlist());
    plist.append(QStringLiteral("c"), std::move(components));
    if (m_space == Space::Catalog) {
        plist.append(QStringLiteral("catalog"), m_catalog);
        plist.append(QStringLiteral("name"), m_name);
    }
    if (m_space == Space::Pattern)
        plist.append(QStringLiteral("pattern"), qint64(m_patternIndex));
    plist.append(QStringLiteral("space"), spaceText(m_space));
    return plist;
}

namespace {

// The stored form of a colour, as a variant map (pasted, scripted, older files) or as a
// document's own property list (read by the thousand): both are read by one set of rules.
class VariantFields
{
public:
    explicit VariantFields(QVariantMap map) : m_map(std::move(map)) {}
    // True for a key whose value is empty too, unlike present(). read() uses this for alpha, so an
    // unreadable "a" is an error and not taken as absent.
    bool has(const QString &key) const { return m_map.contains(key); }
    bool present(const QString &key) const { return m_map.value(key).isValid(); }
    std::optional<QString> text(const QString &key) const
    {
        // The type is checked because QVariant would turn a number into text.
        const QVariant value = m_map.value(key);
        return value.typeId() == QMetaType::QString ? std::optional<QString>(value.toString()) : std::nullopt;
    }
    std::optional<double> number(const QString &key) const { return storedNumber(m_map.value(key)); }
    /// The numbers of a list, each unset where it is not a number; nothing when it is no list.
    std::optional<std::vector<std::optional<double>>> numbers(const QString &key) const
    {
        const QVariant value = m_map.value(key);
        // Takes the QStringList that toVariantMap() writes as well as a QVariantList. A lone
        // string is refused, so "0.5" does not pass as a list.
        if (!value.canConvert<QVariantList>() || value.typeId() == QMetaType::QString)
            return std::nullopt;
        std::vector<std::optional<double>> numbers;
        for (const QVariant &element : value.toList())
            numbers.push_back(storedNumber(element));
        return numbers;
    }
    /// Unset when the entry is absent; a set but empty optional inside when it is no map.
    std::optional<std::optional<VariantFields>> nested(const QString &key) const
    {
        const QVariant value = m_map.value(key);
        if (!value.isValid())
            return std::nullopt;
        if (value.typeId() != QMetaType::QVariantMap)
            return std::optional<VariantFields>();
        return std::optional<VariantFields>(VariantFields(value.toMap()));
    }

private:
    QVariantMap m_map;
};

// The property list counterpart of the QVariant overload: numeric text and finite numbers count,
// the rest is unset.
std::optional<double> storedNumber(const Plist &value)
{
    if (value.isString())
        return numberFromText(value.toString());
    if (!value.isNumber() || !std::isfinite(value.toReal()))
        return std::nullopt;
    return value.toReal();
}

// Offers the same functions as VariantFields, which is all that ties the two together: read() is a
// template and calls them by name.
class PlistFields
{
public:
    explicit PlistFields(const PlistDictionary &dictionary) : m_dictionary(dictionary) {}
    bool has(const QString &key) const { return m_dictionary.contains(key); }
    bool present(const QString &key) const { return !m_dictionary.value(key).isNull(); }
    std::optional<QString> text(const QString &key) const
    {
        const Plist &value = m_dictionary.value(key);
        return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
    }
    std::optional<double> number(const QString &key) const { return storedNumber(m_dictionary.value(key)); }
    std::optional<std::vector<std::optional<double>>> numbers(const QString &key) const
    {
        const Plist &value = m_dictionary.value(key);
        if (!value.isArray())
            return std::nullopt;
        std::vector<std::optional<double>> numbers;
        numbers.reserve(size_t(value.count()));
        for (const Plist &element : value.toArray())
            numbers.push_back(storedNumber(element));
        return numbers;
    }
    std::optional<std::optional<PlistFields>> nested(const QString &key) const
    {
        const Plist &value = m_dictionary.value(key);
        if (value.isNull())
            return std::nullopt;
        if (!value.isDictionary())
            return std::optional<PlistFields>();
        return std::optional<PlistFields>(PlistFields(value.toDictionary()));
    }

private:
    // A reference, to avoid copying while a document loads; the dictionary has to outlive this
    // object.
    const PlistDictionary &m_dictionary;
};

} // namespace

std::optional<VTColor> VTColor::fromVariantMap(const QVariantMap &map, Error *error)
{
    return read(VariantFields(map), 0, error);
}

std::optional<VTColor> VTColor::fromPlist(const Plist &plist, Error *error)
{
    // Reports the same reason as a dictionary without "space", so callers need not tell the two
    // cases apart.
    if (!plist.isDictionary()) {
        setError(error, colorError(VTColorErrors::InvalidPropertyList, tr("The stored colour cannot be read."),
                                   tr("The colour has no colour space.")));
        return std::nullopt;
    }
    return read(PlistFields(plist.toDictionary()), 0, error);
}

// Reads and checks a colour in one pass and gives nothing at the first entry that does not fit.
// Wrong types, counts, spaces and pattern numbers are errors, while components and alpha out of
// range are clamped by the constructor. `depth` is 0 for the colour itself and 1 for the
// background of a pattern.
template<typename Fields>
std::optional<VTColor> VTColor::read(const Fields &fields, int depth, Error *error)
{
    auto fail = [&](const QString &reason) -> std::optional<VTColor> {
        setError(error, colorError(VTColorErrors::InvalidPropertyList, tr("The stored colour cannot be read."), reason));
        return std::nullopt;
    };
    const std::optional<QString> spaceText = fields.text(QStringLiteral("space"));
    if (!spaceText)
        return fail(tr("The colour has no colour space."));
    const SpaceName *entry = nullptr;
    for (const SpaceName &candidate : SpaceNames) {
        // The match is exact, capitals included: "srgb" is known, "sRGB" is not.
        if (*spaceText == QLatin1String(candidate.name))
            entry = &candidate;
    }
    if (!entry)
        return fail(tr("The colour space \"%1\" is not known.").arg(spaceText->left(40)));
    // Bounds the recursion: a background can hold no further background, so nested input cannot
    // drive read() deeper than one level.
    if (depth > 0 && (entry->space == Space::Pattern || entry->space == Space::Catalog))
        return fail(tr("A pattern's background must be a plain colour."));

    const std::optional<std::vector<std::optional<double>>> list = fields.numbers(QStringLiteral("c"));
    if (!list)
        return fail(tr("The colour has no components."));
    if (qsizetype(list->size()) != entry->components)
        return fail(tr("The colour has %1 components instead of %2.").arg(list->size()).arg(entry->components));
    Components components{0, 0, 0, 0};
    for (int i = 0; i < entry->components; ++i) {
        const std::optional<double> &number = (*list)[size_t(i)];
        if (!number)
            return fail(tr("A component of the colour is not a number."));
        components[size_t(i)] = *number;
    }
    // A colour stored without "a" is opaque.
    double alpha = 1.0;
    if (fields.has(QStringLiteral("a"))) {
        const std::optional<double> number = fields.number(QStringLiteral("a"));
        if (!number)
            return fail(tr("The colour's opacity is not a number."));
        alpha = *number;
    }
    VTColor color(entry->space, components, alpha);

    if (entry->space == Space::Pattern) {
        const std::optional<double> index = fields.number(QStringLiteral("pattern"));
        // Fractions such as 2.5 are refused, and the range is tested on the double, before the
        // conversion to int that a huge value would overflow.
        if (!index || *index != std::floor(*index) || *index < FirstPatternIndex || *index > LastPatternIndex)
            return fail(tr("The colour's pattern is not between %1 and %2.").arg(FirstPatternIndex).arg(LastPatternIndex));
        color.m_patternIndex = int(*index);
        // The outer optional tells whether the entry exists, the inner one whether it is a map. A
        // missing background is accepted and leaves the default in place; an entry of another kind
        // is an error.
        if (const auto background = fields.nested(QStringLiteral("background"))) {
            if (!*background)
                return fail(tr("The pattern's background is not a colour."));
            const std::optional<VTColor> backgroundColor = read(**background, depth + 1, error);
            // The inner read() has set the error already, with the exact reason.
            if (!backgroundColor)
                return std::nullopt;
            const Components rgb = backgroundColor->rgb();
            color.m_background = {rgb[0], rgb[1], rgb[2], backgroundColor->alphaComponent()};
        }
    } else if (entry->space == Space::Catalog) {
        const std::optional<QString> name = fields.text(QStringLiteral("name"));
        if (!name || name->isEmpty())
            return fail(tr("The catalogue colour has no name."));
        std::optional<QString> catalog;
        // The assignment inside the condition is intended: it runs only when the entry is present,
        // and fails the colour if that entry is no text. Without a catalogue the name alone is
        // enough.
        if (fields.present(QStringLiteral("catalog")) && !(catalog = fields.text(QStringLiteral("catalog"))))
            return fail(tr("The colour's catalogue name is not text."));
        color.m_name = *name;
        color.m_catalog = catalog.value_or(QString());
    }
    return color;
}

// A readable form such as "srgb(1 0.5 0 / 1)", with alpha behind the slash. A pattern appends its
// number and the description of its background, which is sRGB and so ends the recursion; a
// catalogue colour appends its two names.
QString VTColor::description() const
{
    QStringList parts;
    for (int i = 0; i < numberOfComponents(); ++i)
        parts.append(componentText(m_components[size_t(i)]));
    QString text = QString::fromLatin1(spaceName(m_space).name) + u'(' + parts.join(u' ') + QStringLiteral(" / ")
                   + componentText(m_alpha) + u')';
    if (m_space == Space::Pattern)
        text += QStringLiteral(" pattern %1 on %2").arg(m_patternIndex).arg(patternBackground().description());
    else if (m_space == Space::Catalog)
        text += QStringLiteral(" %1/%2").arg(m_catalog, m_name);
    return text;
}
