/*
 * Answers the ordered case lists, translated names, painter composition modes, pen joins and caps
 * and dash patterns for the style enumerations. The data sits in function-local static tables,
 * built on first use and kept until the program ends, so a returned reference to a list stays
 * valid. Names are stored untranslated and pass through tr() on each call. The case lists also
 * decide which stored numbers enumFromRaw accepts, so a case left out of its list cannot be read
 * back. Blend modes take list, name and composition from one table, while the other named
 * enumerations keep list and names apart, and a new case has to be added to both.
 */
#include "StyleEnums.h"

#include "StylePainting.h"

#include <QtCore/QCoreApplication>

#include <array>

namespace {

// The context "StyleNames" must be the one used in the QT_TRANSLATE_NOOP marks; with a different
// one the lookup finds no translation and the English source text is shown.
QString tr(const char *text) { return QCoreApplication::translate("StyleNames", text); }

// Scans from the front, so the first of two rows with the same key wins. The result refers either
// into the table or to `fallback`; when the fallback is a temporary, the result has to be used or
// copied within the same full expression.
template<typename E, typename T, std::size_t N>
const T &entryFor(const std::array<std::pair<E, T>, N> &table, E key, const T &fallback)
{
    for (const auto &entry : table) {
        if (entry.first == key)
            return entry.second;
    }
    return fallback;
}

// One row of the blend table. Name and composition are present or absent together, so a mode with
// a name can also be painted.
struct BlendEntry
{
    VTBlendMode mode;
    const char *name; // nullptr: not offered
    // Empty where QPainter has no matching mode, which lets a caller tell such a mode apart from
    // Normal, whose composition is SourceOver.
    std::optional<QPainter::CompositionMode> composition;
};

const std::array<BlendEntry, 28> &blendTable()
{
    using CM = QPainter::CompositionMode;
    // Row order becomes the order of allCases<VTBlendMode>(). The array size must equal the number
    // of rows: one row too many does not compile, but one too few compiles and leaves a zeroed row
    // at the end, which reads as a second, nameless Normal.
    static const std::array<BlendEntry, 28> table{{
        {VTBlendMode::Normal, QT_TRANSLATE_NOOP("StyleNames", "Normal"), CM::CompositionMode_SourceOver},
        {VTBlendMode::Multiply, QT_TRANSLATE_NOOP("StyleNames", "Multiply"), CM::CompositionMode_Multiply},
        {VTBlendMode::Screen, QT_TRANSLATE_NOOP("StyleNames", "Screen"), CM::CompositionMode_Screen},
        {VTBlendMode::Overlay, QT_TRANSLATE_NOOP("StyleNames", "Overlay"), CM::CompositionMode_Overlay},
        {VTBlendMode::Darken, QT_TRANSLATE_NOOP("StyleNames", "Darken"), CM::CompositionMode_Darken},
        {VTBlendMode::Lighten, QT_TRANSLATE_NOOP("StyleNames", "Lighten"), CM::CompositionMode_Lighten},
        {VTBlendMode::ColorDodge, QT_TRANSLATE_NOOP("StyleNames", "Color Dodge"), CM::CompositionMode_ColorDodge},
        {VTBlendMode::ColorBurn, QT_TRANSLATE_NOOP("StyleNames", "Color Burn"), CM::CompositionMode_ColorBurn},
        {VTBlendMode::SoftLight, QT_TRANSLATE_NOOP("StyleNames", "Soft Light"), CM::CompositionMode_SoftLight},
        {VTBlendMode::HardLight, QT_TRANSLATE_NOOP("StyleNames", "Hard Light"), CM::CompositionMode_HardLight},
        {VTBlendMode::Difference, QT_TRANSLATE_NOOP("StyleNames", "Difference"), CM::CompositionMode_Difference},
        {VTBlendMode::Exclusion, QT_TRANSLATE_NOOP("StyleNames", "Exclusion"), CM::CompositionMode_Exclusion},
        {VTBlendMode::Hue, nullptr, std::nullopt},
        {VTBlendMode::Saturation, nullptr, std::nullopt},
        {VTBlendMode::Color, nullptr, std::nullopt},
        {VTBlendMode::Luminosity, nullptr, std::nullopt},
        {VTBlendMode::Clear, QT_TRANSLATE_NOOP("StyleNames", "Clear"), CM::CompositionMode_Clear},
        {VTBlendMode::Copy, QT_TRANSLATE_NOOP("StyleNames", "Copy"), CM::CompositionMode_Source},
        {VTBlendMode::SourceIn, QT_TRANSLATE_NOOP("StyleNames", "Source In"), CM::CompositionMode_SourceIn},
        {VTBlendMode::SourceOut, QT_TRANSLATE_NOOP("StyleNames", "Source Out"), CM::CompositionMode_SourceOut},
        {VTBlendMode::SourceAtop, QT_TRANSLATE_NOOP("StyleNames", "Source Atop"), CM::CompositionMode_SourceAtop},
        {VTBlendMode::DestinationOver, QT_TRANSLATE_NOOP("StyleNames", "Destination Over"),
         CM::CompositionMode_DestinationOver},
        {VTBlendMode::DestinationIn, QT_TRANSLATE_NOOP("StyleNames", "Destination In"),
         CM::CompositionMode_DestinationIn},
        {VTBlendMode::DestinationOut, QT_TRANSLATE_NOOP("StyleNames", "Destination Out"),
         CM::CompositionMode_DestinationOut},
        {VTBlendMode::DestinationAtop, QT_TRANSLATE_NOOP("StyleNames", "Destination Atop"),
         CM::CompositionMode_DestinationAtop},
        {VTBlendMode::XOR, QT_TRANSLATE_NOOP("StyleNames", "Exclusive Or"), CM::CompositionMode_Xor},
        {VTBlendMode::PlusDarker, nullptr, std::nullopt},
        {VTBlendMode::PlusLighter, QT_TRANSLATE_NOOP("StyleNames", "Plus Lighter"), CM::CompositionMode_Plus},
    }};
    return table;
}

// The pointer leads into the static table and stays valid. It is null for a value that has no row,
// such as one cast from a number outside 0 to 27, so callers test it before use.
const BlendEntry *blendEntry(VTBlendMode mode)
{
    for (const BlendEntry &entry : blendTable()) {
        if (entry.mode == mode)
            return &entry;
    }
    return nullptr;
}

} // namespace

// Here, position and raw value agree, from None at 0 to SolidLike at 9. That does not hold for
// every enumeration below, so convert stored numbers with enumFromRaw instead of indexing the
// list.
template<>
const std::vector<VTFillType> &allCases<VTFillType>()
{
    using T = VTFillType;
    static const std::vector<T> cases{T::None,     T::Solid,   T::LinearGradient, T::RadialGradient, T::Stipple,
                                      T::Squiggle, T::Plastic, T::Marker,         T::Gradient,       T::SolidLike};
    return cases;
}

template<>
const std::vector<VTFillFilterType> &allCases<VTFillFilterType>()
{
    using T = VTFillFilterType;
    static const std::vector<T> cases{T::None, T::Blur, T::Pixelate, T::Magnify};
    return cases;
}

template<>
const std::vector<VTBlendMode> &allCases<VTBlendMode>()
{
    // Filled once from blendTable(), so list and table cannot drift apart. Modes without a name
    // are included: enumFromRaw accepts 12 (Hue) although blendName answers an empty text for it.
    static const std::vector<VTBlendMode> cases = [] {
        std::vector<VTBlendMode> modes;
        for (const BlendEntry &entry : blendTable())
            modes.push_back(entry.mode);
        return modes;
    }();
    return cases;
}

template<>
const std::vector<VTStrokeType> &allCases<VTStrokeType>()
{
    using T = VTStrokeType;
    static const std::vector<T> cases{T::None, T::Single, T::Double, T::Freehand, T::Plastic, T::Inside, T::Outside};
    return cases;
}

template<>
const std::vector<VTStrokeDashType> &allCases<VTStrokeDashType>()
{
    static const std::vector<VTStrokeDashType> cases = [] {
        std::vector<VTStrokeDashType> types;
        // Relies on the raw values running from 0 to 24 without gaps. A new pattern needs this
        // bound raised and a further row in dashPattern(), or enumFromRaw rejects it.
        for (int raw = 0; raw <= 24; ++raw)
            types.push_back(VTStrokeDashType(raw));
        return types;
    }();
    return cases;
}

template<>
const std::vector<VTLineJoinStyle> &allCases<VTLineJoinStyle>()
{
    static const std::vector<VTLineJoinStyle> cases{VTLineJoinStyle::Miter, VTLineJoinStyle::Round,
                                                    VTLineJoinStyle::Bevel};
    return cases;
}

template<>
const std::vector<VTLineCapStyle> &allCases<VTLineCapStyle>()
{
    static const std::vector<VTLineCapStyle> cases{VTLineCapStyle::Butt, VTLineCapStyle::Round, VTLineCapStyle::Square};
    return cases;
}

template<>
const std::vector<VTShadowType> &allCases<VTShadowType>()
{
    using T = VTShadowType;
    static const std::vector<T> cases{T::None, T::BelowEverything, T::LowerLayers, T::Inner};
    return cases;
}

template<>
const std::vector<VTLineType> &allCases<VTLineType>()
{
    using T = VTLineType;
    static const std::vector<T> cases{T::Straight, T::Curved, T::Orthogonal, T::Bezier};
    return cases;
}

template<>
const std::vector<VTHopType> &allCases<VTHopType>()
{
    using T = VTHopType;
    // Display order, not raw order: NoneUnder (100) comes first, then None (0), then 1 to 4 and
    // 101 to 106. The position in this list must not be stored as the value.
    static const std::vector<T> cases{T::NoneUnder,   T::None,        T::RoundOver,    T::SquareOver,
                                      T::TwoHopOver,  T::ThreeHopOver, T::GapsUnder,   T::BridgesUnder,
                                      T::RoundUnder,  T::SquareUnder, T::TwoUnder,     T::ThreeUnder};
    return cases;
}

template<>
const std::vector<VTTextFlow> &allCases<VTTextFlow>()
{
    using T = VTTextFlow;
    // Also differs from the raw order: position 0 holds ClipOverflow, whose raw value is 1, and
    // FillShape (4) comes before FollowPath (3).
    static const std::vector<T> cases{T::ClipOverflow, T::ShowOverflow, T::ResizeToFit, T::FillShape, T::FollowPath};
    return cases;
}

// Solid and SolidLike both answer "Solid", so a name cannot be turned back into a type, and a menu
// built from the full case list would show that entry twice.
QString fillName(VTFillType type)
{
    using T = VTFillType;
    static const std::array<std::pair<T, const char *>, 10> names{{
        {T::None, QT_TRANSLATE_NOOP("StyleNames", "No Fill")},
        {T::Solid, QT_TRANSLATE_NOOP("StyleNames", "Solid")},
        {T::LinearGradient, QT_TRANSLATE_NOOP("StyleNames", "Linear Blend")},
        {T::RadialGradient, QT_TRANSLATE_NOOP("StyleNames", "Radial Blend")},
        {T::Stipple, QT_TRANSLATE_NOOP("StyleNames", "Stipple")},
        {T::Squiggle, QT_TRANSLATE_NOOP("StyleNames", "Squiggle")},
        {T::Plastic, QT_TRANSLATE_NOOP("StyleNames", "Plastic")},
        {T::Marker, QT_TRANSLATE_NOOP("StyleNames", "Marker")},
        {T::Gradient, QT_TRANSLATE_NOOP("StyleNames", "Gradient")},
        {T::SolidLike, QT_TRANSLATE_NOOP("StyleNames", "Solid")},
    }};
    // The cast lets both arguments deduce the value type as const char *; a bare literal would
    // deduce a char array and the call would not compile.
    return tr(entryFor(names, type, static_cast<const char *>("")));
}

QString filterName(VTFillFilterType type)
{
    using T = VTFillFilterType;
    static const std::array<std::pair<T, const char *>, 4> names{{
        {T::None, QT_TRANSLATE_NOOP("StyleNames", "None")},
        {T::Blur, QT_TRANSLATE_NOOP("StyleNames", "Blur")},
        {T::Pixelate, QT_TRANSLATE_NOOP("StyleNames", "Pixelate")},
        {T::Magnify, QT_TRANSLATE_NOOP("StyleNames", "Magnify")},
    }};
    return tr(entryFor(names, type, static_cast<const char *>("")));
}

QString blendName(VTBlendMode mode)
{
    // Two different cases end in an empty text: a value without a row, and a row whose name is
    // null, such as Luminosity. The null name is tested first, so it never reaches tr().
    const BlendEntry *entry = blendEntry(mode);
    return entry && entry->name ? tr(entry->name) : QString();
}

// Answers nothing both for unknown values and for modes QPainter lacks, such as PlusDarker.
// Choosing a substitute is left to the caller.
std::optional<QPainter::CompositionMode> compositionMode(VTBlendMode mode)
{
    const BlendEntry *entry = blendEntry(mode);
    return entry ? entry->composition : std::nullopt;
}

QString strokeName(VTStrokeType type)
{
    using T = VTStrokeType;
    static const std::array<std::pair<T, const char *>, 7> names{{
        {T::None, QT_TRANSLATE_NOOP("StyleNames", "No Stroke")},
        {T::Single, QT_TRANSLATE_NOOP("StyleNames", "Single")},
        {T::Double, QT_TRANSLATE_NOOP("StyleNames", "Double")},
        {T::Freehand, QT_TRANSLATE_NOOP("StyleNames", "Freehand")},
        {T::Plastic, QT_TRANSLATE_NOOP("StyleNames", "Plastic")},
        {T::Inside, QT_TRANSLATE_NOOP("StyleNames", "Inside")},
        {T::Outside, QT_TRANSLATE_NOOP("StyleNames", "Outside")},
    }};
    return tr(entryFor(names, type, static_cast<const char *>("")));
}

QString name(VTLineType type)
{
    using T = VTLineType;
    // One source text holds a non-ASCII letter. QCoreApplication::translate reads source texts as
    // UTF-8, so this file has to stay in that encoding.
    static const std::array<std::pair<T, const char *>, 4> names{{
        {T::Straight, QT_TRANSLATE_NOOP("StyleNames", "Straight")},
        {T::Curved, QT_TRANSLATE_NOOP("StyleNames", "Curved")},
        {T::Orthogonal, QT_TRANSLATE_NOOP("StyleNames", "Orthogonal")},
        {T::Bezier, QT_TRANSLATE_NOOP("StyleNames", "Bézier")},
    }};
    return tr(entryFor(names, type, static_cast<const char *>("")));
}

QString label(VTShadowType type)
{
    using T = VTShadowType;
    static const std::array<std::pair<T, const char *>, 4> names{{
        {T::None, QT_TRANSLATE_NOOP("StyleNames", "No Shadow")},
        {T::BelowEverything, QT_TRANSLATE_NOOP("StyleNames", "Shadow on everything below")},
        {T::LowerLayers, QT_TRANSLATE_NOOP("StyleNames", "Shadow on lower layers only")},
        {T::Inner, QT_TRANSLATE_NOOP("StyleNames", "Inner shadow")},
    }};
    return tr(entryFor(names, type, static_cast<const char *>("")));
}

namespace {
// Both pointers refer to string literals, so the struct owns nothing and can be copied freely.
struct HopNames
{
    // Not null in any row nor in the fallback of hopNames(), so label() can pass it on unchecked.
    const char *label;
    const char *shortLabel; // nullptr: none
};
} // namespace

// Returns by value because the fallback given to entryFor is a temporary; a returned reference to
// it would dangle as soon as the function ends.
static HopNames hopNames(VTHopType type)
{
    using T = VTHopType;
    static const std::array<std::pair<T, HopNames>, 12> names{{
        {T::NoneUnder, {QT_TRANSLATE_NOOP("StyleNames", "Never hop"), QT_TRANSLATE_NOOP("StyleNames", "Never")}},
        {T::None, {QT_TRANSLATE_NOOP("StyleNames", "No hops"), QT_TRANSLATE_NOOP("StyleNames", "None")}},
        {T::RoundOver, {QT_TRANSLATE_NOOP("StyleNames", "Round hop"), nullptr}},
        {T::SquareOver, {QT_TRANSLATE_NOOP("StyleNames", "Square hop"), nullptr}},
        {T::TwoHopOver, {QT_TRANSLATE_NOOP("StyleNames", "Two-line hop"), nullptr}},
        {T::ThreeHopOver, {QT_TRANSLATE_NOOP("StyleNames", "Three-line hop"), nullptr}},
        {T::GapsUnder, {QT_TRANSLATE_NOOP("StyleNames", "Gap"), nullptr}},
        {T::BridgesUnder, {QT_TRANSLATE_NOOP("StyleNames", "Bridge"), nullptr}},
        {T::RoundUnder, {QT_TRANSLATE_NOOP("StyleNames", "Round gap"), nullptr}},
        {T::SquareUnder, {QT_TRANSLATE_NOOP("StyleNames", "Square gap"), nullptr}},
        {T::TwoUnder, {QT_TRANSLATE_NOOP("StyleNames", "Two-line gap"), nullptr}},
        {T::ThreeUnder, {QT_TRANSLATE_NOOP("StyleNames", "Three-line gap"), nullptr}},
    }};
    return entryFor(names, type, HopNames{"", nullptr});
}

QString label(VTHopType type) { return tr(hopNames(type).label); }

// Only NoneUnder ("Never") and None ("None") have a short form. The others answer nothing rather
// than an empty text, so a caller can tell that there is no short title.
std::optional<QString> shortLabel(VTHopType type)
{
    const HopNames names = hopNames(type);
    if (!names.shortLabel)
        return std::nullopt;
    return tr(names.shortLabel);
}

QString title(VTTextFlow flow)
{
    using T = VTTextFlow;
    static const std::array<std::pair<T, const char *>, 5> names{{
        {T::ShowOverflow, QT_TRANSLATE_NOOP("StyleNames", "Show overflow")},
        {T::ClipOverflow, QT_TRANSLATE_NOOP("StyleNames", "Hide overflow")},
        {T::ResizeToFit, QT_TRANSLATE_NOOP("StyleNames", "Resize to fit text")},
        {T::FollowPath, QT_TRANSLATE_NOOP("StyleNames", "Follow the path")},
        {T::FillShape, QT_TRANSLATE_NOOP("StyleNames", "Fill the shape")},
    }};
    return tr(entryFor(names, flow, static_cast<const char *>("")));
}

// Single stands for the centred position. Double, Freehand, Plastic and None are not in the list,
// so a search for a stroke's current type can come up empty.
const std::vector<VTStrokeType> &positionTypes()
{
    static const std::vector<VTStrokeType> types{VTStrokeType::Inside, VTStrokeType::Single, VTStrokeType::Outside};
    return types;
}

// Together with hopUnders() this covers ten of the twelve hop types; None and NoneUnder, which
// draw no hops, are in neither list.
const std::vector<VTHopType> &hopOvers()
{
    using T = VTHopType;
    static const std::vector<T> types{T::RoundOver, T::SquareOver, T::TwoHopOver, T::ThreeHopOver};
    return types;
}

const std::vector<VTHopType> &hopUnders()
{
    using T = VTHopType;
    static const std::vector<T> types{T::GapsUnder,   T::BridgesUnder, T::RoundUnder,
                                      T::SquareUnder, T::TwoUnder,     T::ThreeUnder};
    return types;
}

QString overHopLabel() { return tr("Hop over crossed lines"); }
QString underHopLabel() { return tr("Pass under crossed lines"); }

const std::vector<double> &dashPattern(VTStrokeDashType type)
{
    // Dashes and gaps in line widths: full size (1-10), short (11-13), fine gaps (14-15),
    // half size (16-22) and sparse (23-24).
    static const std::array<std::vector<double>, 25> patterns{{
        {},
        {6, 3},
        {1, 2},
        {6, 2, 1, 2, 1, 2},
        {4, 2},
        {1, 1},
        {4, 2, 1, 2},
        {4, 2, 1, 2, 1, 2},
        {4, 2, 4, 2, 1, 2},
        {8, 2, 3, 2},
        {8, 2, 3, 2, 3, 2},
        {2, 1, 1, 1},
        {2, 1, 1, 1, 1, 1},
        {2, 1, 2, 1, 1, 1},
        {6, 1, 2, 1},
        {6, 1, 2, 1, 2, 1},
        {2, 1},
        {0.5, 1},
        {2, 1, 0.5, 1},
        {2, 1, 0.5, 1, 0.5, 1},
        {2, 1, 2, 1, 0.5, 1},
        {4, 1, 1.5, 1},
        {4, 1, 1.5, 1, 1.5, 1},
        {1, 4},
        {4, 6},
    }};
    const int raw = int(type);
    // An enumeration variable can hold a number that is not one of its cases. Values such as -1 or
    // 25 get the empty row 0 and so draw a solid line instead of reading outside the array.
    if (raw < 0 || raw >= int(patterns.size()))
        return patterns[0];
    return patterns[std::size_t(raw)];
}

// The switch has no default, so a compiler can warn when a new case is not handled. Miter leaves
// the switch and shares the final return with values outside the enumeration.
Qt::PenJoinStyle penJoinStyle(VTLineJoinStyle join)
{
    switch (join) {
    case VTLineJoinStyle::Round:
        return Qt::RoundJoin;
    case VTLineJoinStyle::Bevel:
        return Qt::BevelJoin;
    case VTLineJoinStyle::Miter:
        break;
    }
    return Qt::MiterJoin;
}

// Built like penJoinStyle(): Butt and unknown values both end as FlatCap, which stops the line
// exactly at its end point, while the round and square caps extend it by half the width.
Qt::PenCapStyle penCapStyle(VTLineCapStyle cap)
{
    switch (cap) {
    case VTLineCapStyle::Round:
        return Qt::RoundCap;
    case VTLineCapStyle::Square:
        return Qt::SquareCap;
    case VTLineCapStyle::Butt:
        break;
    }
    return Qt::FlatCap;
}
