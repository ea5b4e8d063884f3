#pragma once
// The style cells of a "StyleSheet" element or of a shape's own sections: fill and shadow,
// line, text block, layout, and the character, paragraph and tab rows. A section that is
// missing leaves its fields at zero and its flag off; cells missing from a present section
// take the defaults below.

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>

#include <libxml/tree.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct TPVisioXMLChar
{
    QString font;
    double size = 12.0;
    int64_t style = 0;
    int64_t pos = 0;
    int64_t charCase = 0;
    QString color;
    double colorTrans = 0.0;
};

struct TPVisioXMLPara
{
    double indLeft = 0.0;
    double indRight = 0.0;
    double indFirst = 0.0;
    double spBefore = 0.0;
    double spAfter = 0.0;
    /// As stored: a negative value is a proportion of the font's line (-1.2 = 120 %), a
    /// positive one an absolute line height.
    double spLine = 0.0;
    /// The absolute line height in points (meaningful when positive).
    double spLineScaled = 0.0;
    int64_t horzAlign = 1;
    int64_t bullet = 0;
};

struct TPVisioXMLTab
{
    int64_t alignment = 0;
    double position = 0.0;
};

/// The cells of the sections that inherit cell by cell, by "Section/Cell", with their texts,
/// in the order they were added. A shape sets a few cells, so a list searched from the front
/// costs far less than a hash table per shape.
class VisioCellMap
{
public:
    using Cell = std::pair<QString, QString>;
    template<typename Key>
    bool contains(const Key &key) const { return find(key) != m_cells.end(); }
    /// The cell's text; a null string when absent.
    template<typename Key>
    QString value(const Key &key) const
    {
        const auto found = find(key);
        return found == m_cells.end() ? QString() : found->second;
    }
    /// Adds a cell whose key is not present yet.
    void append(QString key, QString value) { m_cells.emplace_back(std::move(key), std::move(value)); }
    bool isEmpty() const { return m_cells.empty(); }
    qsizetype size() const { return qsizetype(m_cells.size()); }
    using Iterator = std::vector<Cell>::const_iterator;
    std::vector<Cell>::const_iterator begin() const { return m_cells.begin(); }
    std::vector<Cell>::const_iterator end() const { return m_cells.end(); }
    /// Cell by cell, in order (maps of equal cells compare equal).
    bool operator<(const VisioCellMap &other) const { return m_cells < other.m_cells; }

private:
    template<typename Key>
    std::vector<Cell>::const_iterator find(const Key &key) const
    {
        return std::find_if(m_cells.begin(), m_cells.end(), [&key](const Cell &cell) { return cell.first == key; });
    }
    std::vector<Cell> m_cells;
};

class TPVisioXMLStyleSheet
{
public:
    explicit TPVisioXMLStyleSheet(const xmlNode *element);
    /// A style sheet of the given cells alone (the result of resolving a chain).
    /// A style sheet of the given cells alone (the result of resolving a chain). The cells
    /// are read into the fields and not kept.
    explicit TPVisioXMLStyleSheet(const VisioCellMap &cells);

    /// The cells present in the element's Fill, Line, TextBlock, Layout and Misc sections;
    /// cells whose value the file leaves to a theme ("Themed") are left out.
    /// Empty for style sheets made from resolved cells.
    VisioCellMap cells;
    /// The sections that resolve cell by cell, in the importer's order (Fill, Line,
    /// TextBlock, Layout, TextXForm), and where each one's cells lie in `cells`: a section's
    /// cells are added together.
    static constexpr int ResolvedSections = 5;
    std::array<std::pair<qsizetype, qsizetype>, ResolvedSections> sectionRanges {};
    /// The cells of resolved section `section` (0 to ResolvedSections - 1), in order.
    std::pair<VisioCellMap::Iterator, VisioCellMap::Iterator> sectionCells(int section) const
    {
        const auto &[from, to] = sectionRanges[size_t(section)];
        return {cells.begin() + from, cells.begin() + to};
    }

    QString lineStyle, fillStyle, textStyle;
    bool setsFill = false, setsLine = false, setsTextBlock = false, lookForHops = false;

    // Fill and shadow
    QString fillForegnd, fillBkgnd, shdwForegnd, shdwBkgnd;
    double fillForegndTrans = 0, fillBkgndTrans = 0, shdwForegndTrans = 0, shdwBkgndTrans = 0;
    int64_t fillPattern = 0, shdwPattern = 0, shapeShdwType = 0;
    double shapeShdwOffsetX = 0, shapeShdwOffsetY = 0;

    // Line
    QString lineColor;
    double lineColorTrans = 0, rounding = 0, lineWeight = 0;
    int64_t lineCap = 0, linePattern = 0, beginArrow = 0, endArrow = 0;
    double beginArrowSize = 0, endArrowSize = 0;

    // Text block
    QString textBkgnd;
    double textBkgndTrans = 0;
    double leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0, defaultTabStops = 0;
    int64_t verticalAlign = 0;
    int64_t hideText = 0;
    /// What the shape is to Visio: 2 for a connector, 0 and 1 for other shapes.
    int64_t objType = 0;

    // Text transform: where the text block lies in the shape (points, y up)
    bool setsTextXForm = false;
    double txtPinX = 0, txtPinY = 0, txtWidth = 0, txtHeight = 0, txtLocPinX = 0, txtLocPinY = 0;
    double txtAngle = 0; // radians, counter-clockwise

    // Layout
    int64_t conLineJumpCode = 0, conLineJumpStyle = 0, shapeRouteStyle = 0, conLineRouteExt = 0;

    QHash<QString, TPVisioXMLChar> ixToChar;
    QHash<QString, TPVisioXMLPara> ixToPara;
    QHash<QString, QList<TPVisioXMLTab>> ixToTab;

private:
    void readCells(const VisioCellMap &cells);
};

using TPVisioXMLStyleSheetPtr = std::shared_ptr<const TPVisioXMLStyleSheet>;
