#pragma once
// Character and paragraph attributes of styled text: plain values with equality, in points.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtGui/QColor>

#include <optional>

/// Forced capitalisation of a run (the text keeps its own case; drawing changes it).
enum class ForcedCase { None = 0, Uppercase, Lowercase, SmallCaps, Capitalized };

/// Horizontal alignment of a paragraph. `Natural` follows the writing direction.
enum class TextAlignment { Natural = 0, Left, Right, Centered, Justified };

/// How text lines up at a tab stop: its start, its centre, its end, or its decimal point.
enum class TabStopType { Left = 0, Center, Right, Decimal };

/// Weights on the 100..900 scale of Qt 6 (`QFont::Weight`).
namespace FontWeight {
inline constexpr int Normal = 400;
inline constexpr int Bold = 700;
/// The weight from which a run counts as bold.
inline constexpr int BoldThreshold = 600;
}

/// How a line under or through a run is drawn: a style, optionally a pattern, optionally under
/// (or through) the words only. The values combine as bits; 0 draws no line.
namespace TextLineStyle {
inline constexpr int None = 0;
inline constexpr int Single = 0x01;
inline constexpr int Thick = 0x02;
/// Two thin lines (both bits of `DoubleBits`).
inline constexpr int Double = 0x09;
inline constexpr int DoubleBits = 0x08;
inline constexpr int StyleMask = 0x0f;
inline constexpr int PatternDot = 0x0100;
inline constexpr int PatternDash = 0x0200;
inline constexpr int PatternDashDot = 0x0300;
inline constexpr int PatternDashDotDot = 0x0400;
inline constexpr int PatternMask = 0x0700;
inline constexpr int ByWord = 0x8000;

inline constexpr bool isDouble(int style) { return (style & Double) == Double; }
inline constexpr int pattern(int style) { return style & PatternMask; }
/// A line turned on or off: a line that is on keeps its style, one turned on is single.
inline constexpr int turned(int style, bool on) { return !on ? None : style ? style : Single; }
/// `style` without bits that mean nothing here.
inline constexpr int valid(int style) { return style & (StyleMask | PatternMask | ByWord); }
}

/// A soft shadow behind a run's glyphs. The offset is in points, x to the right and y
/// downwards; the blur radius is in points too (0: a sharp shadow).
struct TAVLOSHAPES_EXPORT TextShadow
{
    QColor color = QColor(0, 0, 0, 85);
    QPointF offset;
    qreal blurRadius = 0.0;

    friend bool operator==(const TextShadow &, const TextShadow &) = default;
};

/// Attributes of a run of characters. Sizes and offsets are in points.
struct TAVLOSHAPES_EXPORT CharacterAttributes
{
    /// Family name exactly as stored in the document (never replaced by a substitute).
    QString fontFamily;
    /// Specific font name as stored (e.g. a PostScript name); empty when the family says it all.
    QString fontName;
    qreal fontSize = 12.0;
    int fontWeight = FontWeight::Normal;
    bool italic = false;
    /// `TextLineStyle` values; 0 = no line.
    int underline = TextLineStyle::None;
    int strikethrough = TextLineStyle::None;
    /// The colour of the lines; absent = the foreground colour.
    std::optional<QColor> underlineColor;
    std::optional<QColor> strikethroughColor;
    /// Drawn as outlined glyphs (a stroke in the foreground colour, no fill).
    bool outline = false;
    QColor foregroundColor = QColor(0, 0, 0);
    std::optional<QColor> backgroundColor;
    /// Raise (positive) or lower (negative) the baseline, in points.
    qreal baselineOffset = 0.0;
    /// 1 = superscript, -1 = subscript, 0 = neither.
    int superscript = 0;
    /// Extra spacing between characters in points; absent = the font's standard kerning,
    /// 0 = kerning turned off.
    std::optional<qreal> kerning;
    ForcedCase forcedCase = ForcedCase::None;
    /// Target of a link (a URL as text); empty = no link.
    QString link;
    std::optional<TextShadow> shadow;

    bool isBold() const { return fontWeight >= FontWeight::BoldThreshold; }
    void setBold(bool bold) { fontWeight = bold ? FontWeight::Bold : FontWeight::Normal; }

    friend bool operator==(const CharacterAttributes &, const CharacterAttributes &) = default;
};

/// Attributes of a paragraph. Indents and spacings are in points.
struct TAVLOSHAPES_EXPORT ParagraphAttributes
{
    TextAlignment alignment = TextAlignment::Natural;
    /// Indent of the first line from the leading edge.
    qreal firstLineHeadIndent = 0.0;
    /// Indent of the other lines from the leading edge.
    qreal headIndent = 0.0;
    /// Where lines end: a positive value is measured from the leading edge, zero or a negative
    /// value from the trailing edge (0 = the full width).
    qreal tailIndent = 0.0;
    /// Line height as a multiple of the font's natural line height.
    qreal lineSpacing = 1.0;
    /// Points added below every line, beyond the line height.
    qreal extraLineSpacing = 0.0;
    qreal paragraphSpacingBefore = 0.0;
    qreal paragraphSpacingAfter = 0.0;
    /// Positions of left tab stops from the leading edge; empty = default stops.
    QList<qreal> tabStops;
    /// The type of each stop of `tabStops`, by index; stops past its end are left stops.
    QList<TabStopType> tabStopTypes;
    /// The distance between the stops that follow the last of `tabStops`; 0 = the standard one.
    qreal defaultTabInterval = 0.0;
    /// The paragraph ends a cell of a table row that is not the row's last (text read from a
    /// table keeps its cells as paragraphs and knows where a row goes on).
    bool endsCellBeforeRowEnd = false;

    TabStopType tabStopType(qsizetype index) const
    {
        return index < tabStopTypes.size() ? tabStopTypes.at(index) : TabStopType::Left;
    }
    /// Appends a stop; the type list grows only as far as its last stop that is not a left one,
    /// so equal stops compare equal however they were made.
    void appendTabStop(qreal position, TabStopType type = TabStopType::Left)
    {
        if (type != TabStopType::Left) {
            while (tabStopTypes.size() < tabStops.size())
                tabStopTypes.append(TabStopType::Left);
            tabStopTypes.append(type);
        }
        tabStops.append(position);
    }

    friend bool operator==(const ParagraphAttributes &, const ParagraphAttributes &) = default;
};

/// The attributes in effect at one character: its run's and its paragraph's.
struct TAVLOSHAPES_EXPORT TextAttributes
{
    CharacterAttributes character;
    ParagraphAttributes paragraph;

    friend bool operator==(const TextAttributes &, const TextAttributes &) = default;
};

/// The text style the application starts with: centred, family "Helvetica Neue",
/// font "HelveticaNeue", size 16.
TAVLOSHAPES_EXPORT TextAttributes defaultTextAttributes();
