#pragma once
// The property-list form of style elements and colours, and of a graphic's styles.
//
// Every element is a dictionary of its attributes. Readers start from a base element and
// replace what the dictionary holds: a missing key, a value of the wrong type, a number that is
// not finite or out of range, or an unknown enumeration value keeps the base's value. A
// graphic's styles live under its "Style" key: {"fill", "stroke", "shadow", "line",
// "text-position"}; style property lists (addStyle) use the same keys at their top level.

#include <TavloShapes/Styles/StyleType.h>
#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/Plist.h>

#include <memory>
#include <optional>

class ColorStop;
class FillStyleElement;
class Graphic;
class LineStyleElement;
class PropertyListImportContext;
class ShadowStyleElement;
class StrokeStyleElement;
class TextPositionStyleElement;
class VTColor;

namespace StyleKeys {
inline constexpr const char *Style = "Style";
inline constexpr const char *Fill = "fill";
inline constexpr const char *Stroke = "stroke";
inline constexpr const char *Shadow = "shadow";
inline constexpr const char *Line = "line";
inline constexpr const char *TextPosition = "text-position";
inline constexpr const char *GraphicType = "GraphicType";
inline constexpr const char *StyleType = "StyleType";
} // namespace StyleKeys

/// While a scope of it is open on a thread, the element readers and writers below remember
/// what they made on that thread: a style dictionary read again over an equal base answers the
/// element made before, and an element written again answers the dictionary written before. The
/// graphics of a document that share a style (the property-list reader shares equal
/// dictionaries) then share one element in memory and one dictionary when written. One read or
/// one write of a document opens a scope; elements are immutable, so sharing is safe.
class TAVLOSHAPES_EXPORT StyleCodingMemo
{
public:
    StyleCodingMemo();
    ~StyleCodingMemo();
    StyleCodingMemo(const StyleCodingMemo &) = delete;
    StyleCodingMemo &operator=(const StyleCodingMemo &) = delete;

    /// Whether this thread reads or writes within a memo's scope. The memo is the thread's own:
    /// other threads building for the same read open scopes of their own.
    static bool isOpen();

    class TAVLOSHAPES_EXPORT Scope
    {
    public:
        explicit Scope(StyleCodingMemo *memo);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        StyleCodingMemo *m_previous;
    };

    struct Entries;
    std::unique_ptr<Entries> entries;
};

namespace StyleCoding {

/// A key of the style dictionaries as text, from its name: a string literal (StyleKeys or the
/// element writers' own), made into text once per thread.
TAVLOSHAPES_EXPORT QString key(const char *name);

/// Gradients read from files keep at most this many stops.
inline constexpr int MaximumColorStops = 256;

TAVLOSHAPES_EXPORT Plist toPlist(const VTColor &color);
/// Nothing when the value is not a readable colour.
TAVLOSHAPES_EXPORT std::optional<VTColor> colorFromPlist(const Plist &plist);
/// {"color", "location", "midpoint"}.
TAVLOSHAPES_EXPORT Plist toPlist(const ColorStop &stop);
TAVLOSHAPES_EXPORT std::shared_ptr<ColorStop> colorStopFromPlist(const Plist &plist);

TAVLOSHAPES_EXPORT Plist toPlist(const FillStyleElement &style);
TAVLOSHAPES_EXPORT Plist toPlist(const StrokeStyleElement &style);
TAVLOSHAPES_EXPORT Plist toPlist(const ShadowStyleElement &style);
/// `parts`: StyleType::LineType (type, corners, hops, routing) and/or StyleType::LineEnds
/// (ends, scales, linked scales).
TAVLOSHAPES_EXPORT Plist toPlist(const LineStyleElement &style,
                                 StyleTypeMask parts = StyleType::LineType | StyleType::LineEnds);
TAVLOSHAPES_EXPORT Plist toPlist(const TextPositionStyleElement &style);

TAVLOSHAPES_EXPORT std::shared_ptr<const FillStyleElement> fromPlist(const Plist &plist, const FillStyleElement &base);
TAVLOSHAPES_EXPORT std::shared_ptr<const StrokeStyleElement> fromPlist(const Plist &plist, const StrokeStyleElement &base);
TAVLOSHAPES_EXPORT std::shared_ptr<const ShadowStyleElement> fromPlist(const Plist &plist, const ShadowStyleElement &base);
/// Reads only the attributes of `parts` (see toPlist), keeping the base's others.
TAVLOSHAPES_EXPORT std::shared_ptr<const LineStyleElement> fromPlist(const Plist &plist, const LineStyleElement &base,
                                                                     StyleTypeMask parts = StyleType::LineType
                                                                         | StyleType::LineEnds);
TAVLOSHAPES_EXPORT std::shared_ptr<const TextPositionStyleElement> fromPlist(const Plist &plist,
                                                                             const TextPositionStyleElement &base);

/// Writes the graphic's styles of the kinds it carries under "Style", leaving out kinds that
/// show the default element (and "Style" itself when every kind does).
TAVLOSHAPES_EXPORT void encodeStyles(const Graphic &graphic, PlistDictionary &plist);
/// Reads "Style" into the graphic (no notices; undo as the caller has it, normally off).
/// Missing kinds, and a "Style" value that is not a dictionary, leave the graphic's styles alone.
TAVLOSHAPES_EXPORT void decodeStyles(Graphic &graphic, const PlistDictionary &plist, PropertyListImportContext &context);

} // namespace StyleCoding
