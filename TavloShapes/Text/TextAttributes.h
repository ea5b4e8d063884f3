#pragma once
// Character and paragraph attributes of styled text: plain values with equality, in points.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QList>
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
    bool underline = false;
    bool strikethrough = false;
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
