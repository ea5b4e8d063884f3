/*
 * Turns style cells into typed fields by way of a flat list of "Section/Cell" texts. The element
 * constructor first collects that list, noting where each resolvable section starts and ends, then
 * has readCells fill the fields from it, and last reads the character, paragraph and tab rows
 * straight from the element. The cell map constructor runs only readCells, so sheets from either
 * source get the same defaults. A section's flag depends on whether the list holds a cell of it,
 * not on whether the element exists.
 */
#include "TPVisioXMLStyleSheet.h"

#include "VisioCells.h"

#include <cmath>

using namespace VisioCells;

namespace {

// A row without an IX shares the key "0" with a row that states it, so the two are treated as the
// same row.
QString rowKey(const xmlNode *row)
{
    const QString ix = attribute(row, "IX");
    return ix.isEmpty() ? QStringLiteral("0") : ix;
}

// With `onlyPresent` off, missing cells are set to the fallbacks given here; with it on, they keep
// what an earlier row put in `c`.
void readChar(const xmlNode *row, TPVisioXMLChar &c, bool onlyPresent)
{
    auto present = [&](const char *cell) { return !onlyPresent || child(row, cell); };
    if (present("Font"))
        c.font = stringCell(row, "Font");
    if (present("Size"))
        c.size = lengthCell(row, "Size", 12.0);
    if (present("Style"))
        c.style = integerCell(row, "Style", 0);
    if (present("Pos"))
        c.pos = integerCell(row, "Pos", 0);
    if (present("Case"))
        c.charCase = integerCell(row, "Case", 0);
    if (present("Color"))
        c.color = stringCell(row, "Color");
    if (present("ColorTrans"))
        c.colorTrans = numberCell(row, "ColorTrans", 0);
}

TPVisioXMLPara readPara(const xmlNode *row)
{
    TPVisioXMLPara p;
    p.indLeft = numberCell(row, "IndLeft", 0);
    p.indRight = numberCell(row, "IndRight", 0);
    p.indFirst = numberCell(row, "IndFirst", 0);
    p.spBefore = lengthCell(row, "SpBefore", 0);
    p.spAfter = lengthCell(row, "SpAfter", 0);
    // The same cell is read twice, as a plain number and as a length, because its sign decides
    // which reading applies.
    p.spLine = numberCell(row, "SpLine", 0);
    p.spLineScaled = lengthCell(row, "SpLine", 0);
    p.horzAlign = integerCell(row, "HorzAlign", 1);
    p.bullet = integerCell(row, "Bullet", 0);
    return p;
}

} // namespace

namespace {

/// Typed readings of a cell map, with the rules of the cell readers.
class CellReader
{
public:
    // Keeps a reference, not a copy, so the map must outlive the reader.
    explicit CellReader(const VisioCellMap &cells)
        : m_cells(cells)
    {
    }
    bool hasSection(const char *section) const
    {
        const QLatin1String name(section);
        for (const VisioCellMap::Cell &cell : m_cells) {
            // The slash must directly follow the name, so "Text" would not match
            // "TextBlock/LeftMargin". The size test comes first to keep at() within the key.
            if (cell.first.size() > name.size() && cell.first.at(name.size()) == QLatin1Char('/') && cell.first.startsWith(name))
                return true;
        }
        return false;
    }
    QString string(const char *key) const { return m_cells.value(QLatin1String(key)); }
    // Stored lengths are inches and are converted to points; the fallback is returned unconverted,
    // so callers give it in points.
    double length(const char *key, double fallback) const
    {
        bool ok = false;
        const double inches = finiteNumber(string(key), &ok);
        return ok ? pointsFromInches(inches, 1) : fallback;
    }
    // Values are narrowed to float precision. One that is finite as a double but too large for a
    // float, such as 1e300, gives the fallback.
    double number(const char *key, double fallback) const
    {
        bool ok = false;
        const double value = finiteNumber(string(key), &ok);
        return ok && std::isfinite(float(value)) ? double(float(value)) : fallback;
    }
    int64_t integer(const char *key, int64_t fallback) const
    {
        const QString text = string(key).trimmed();
        // Text that does not begin with a digit or a sign, such as a word or ".5", gives the
        // fallback instead of being parsed.
        if (text.isEmpty() || !(text.at(0).isDigit() || text.at(0) == QLatin1Char('-') || text.at(0) == QLatin1Char('+')))
            return fallback;
        return leadingInteger(text);
    }

private:
    const VisioCellMap &m_cells;
};

// Entry i here pairs with entry i of ResolvedIndex, so the two arrays must change together. Misc
// takes no resolved place, which is why TextXForm is entry 5 here but resolved section 4.
const char *const InheritedSections[] = {"Fill", "Line", "TextBlock", "Layout", "Misc", "TextXForm"};
/// The place of each inherited section among the resolved ones; -1 for one read directly.
constexpr int ResolvedIndex[] = {0, 1, 2, 3, -1, 4};

} // namespace

// The member `cells` stays empty and every section range stays {0, 0}, so sectionCells yields
// nothing for such a sheet. Style names and rows are not set either.
TPVisioXMLStyleSheet::TPVisioXMLStyleSheet(const VisioCellMap &cellMap)
{
    readCells(cellMap);
}

TPVisioXMLStyleSheet::TPVisioXMLStyleSheet(const xmlNode *element)
{
    lineStyle = attribute(element, "LineStyle");
    fillStyle = attribute(element, "FillStyle");
    textStyle = attribute(element, "TextStyle");
    for (size_t i = 0; i < std::size(InheritedSections); ++i) {
        const char *section = InheritedSections[i];
        // Marks where this section's cells begin. The range noted below is valid only because the
        // loop finishes one section before starting the next.
        const qsizetype first = cells.size();
        const xmlNode *sectionElement = child(element, section);
        for (const xmlNode *c = sectionElement ? sectionElement->children : nullptr; c; c = c->next) {
            if (c->type != XML_ELEMENT_NODE)
                continue;
            const QString value = text(c);
            // A skipped cell counts as absent, so a section holding only empty or themed cells
            // leaves its flag off.
            if (value.isEmpty() || value == QLatin1String("Themed"))
                continue;
            const QString key = QLatin1String(section) + QLatin1Char('/') + name(c);
            // The first of several equal keys wins, and append relies on this test because it does
            // not check for duplicates itself.
            if (!cells.contains(key))
                cells.append(key, value);
        }
        // Half-open range: three cells added to a list of seven give {7, 10}, and a section
        // without cells gives an empty range.
        if (ResolvedIndex[i] >= 0)
            sectionRanges[size_t(ResolvedIndex[i])] = {first, cells.size()};
    }
    readCells(cells);
    for (const xmlNode *c = element ? element->children : nullptr; c; c = c->next) {
        if (isElement(c, "Char")) {
            const QString key = rowKey(c);
            auto it = ixToChar.find(key);
            // A repeated Char row refines the earlier one: if the first sets Size and Style and
            // the second only Style, the Size survives. Only the first row fills in defaults.
            if (it == ixToChar.end())
                readChar(c, ixToChar[key], false);
            else
                readChar(c, *it, true);
        } else if (isElement(c, "Para")) {
            // Unlike Char rows, a repeated Para row replaces the earlier one whole, so cells it
            // lacks go back to their defaults. Tabs rows do the same.
            ixToPara.insert(rowKey(c), readPara(c));
        } else if (isElement(c, "Tabs")) {
            QList<TPVisioXMLTab> tabs;
            // Each child element makes one tab whatever its name, and file order is kept.
            for (const xmlNode *t = c->children; t; t = t->next) {
                if (t->type != XML_ELEMENT_NODE)
                    continue;
                tabs.append({integerCell(t, "Alignment", 0), lengthCell(t, "Position", 0)});
            }
            ixToTab.insert(rowKey(c), tabs);
        }
    }
}

// The parameter hides the member `cells`, so only the map passed in is read. Each section's flag
// is set in the condition that guards its fields.
void TPVisioXMLStyleSheet::readCells(const VisioCellMap &cells)
{
    const CellReader r(cells);
    // The two Misc cells have no flag, so 0 can mean either stored or missing.
    hideText = r.integer("Misc/HideText", 0);
    objType = r.integer("Misc/ObjType", 0);
    if ((setsTextBlock = r.hasSection("TextBlock"))) {
        textBkgnd = r.string("TextBlock/TextBkgnd");
        textBkgndTrans = r.number("TextBlock/TextBkgndTrans", 0);
        leftMargin = r.length("TextBlock/LeftMargin", 0);
        rightMargin = r.length("TextBlock/RightMargin", 0);
        topMargin = r.length("TextBlock/TopMargin", 0);
        bottomMargin = r.length("TextBlock/BottomMargin", 0);
        defaultTabStops = r.length("TextBlock/DefaultTabStop", 36);
        // The fallback applies only within a present section: a TextBlock without this cell gives
        // 1, while no TextBlock at all leaves the field at 0.
        verticalAlign = r.integer("TextBlock/VerticalAlign", 1);
    }
    if ((setsFill = r.hasSection("Fill"))) {
        // Colours stay as the stored text; a missing one is a null string, which differs from a
        // stored colour.
        fillForegnd = r.string("Fill/FillForegnd");
        fillForegndTrans = r.number("Fill/FillForegndTrans", 0);
        fillBkgnd = r.string("Fill/FillBkgnd");
        fillBkgndTrans = r.number("Fill/FillBkgndTrans", 0);
        fillPattern = r.integer("Fill/FillPattern", 1);
        shdwForegnd = r.string("Fill/ShdwForegnd");
        shdwForegndTrans = r.number("Fill/ShdwForegndTrans", 0);
        shdwBkgnd = r.string("Fill/ShdwBkgnd");
        shdwBkgndTrans = r.number("Fill/ShdwBkgndTrans", 0);
        shdwPattern = r.integer("Fill/ShdwPattern", 0);
        shapeShdwType = r.integer("Fill/ShapeShdwType", 0);
        shapeShdwOffsetX = r.length("Fill/ShapeShdwOffsetX", 0);
        // The sign is turned over for Y only: a positive stored offset becomes negative here,
        // while X keeps its sign.
        shapeShdwOffsetY = -r.length("Fill/ShapeShdwOffsetY", 0);
    }
    if ((setsLine = r.hasSection("Line"))) {
        lineCap = r.integer("Line/LineCap", 0);
        rounding = r.length("Line/Rounding", 0);
        lineColor = r.string("Line/LineColor");
        lineColorTrans = r.number("Line/LineColorTrans", 0);
        linePattern = r.integer("Line/LinePattern", 1);
        // The fallback of 0.72 points equals 0.01 inch.
        lineWeight = r.length("Line/LineWeight", 0.72);
        beginArrow = r.integer("Line/BeginArrow", 0);
        beginArrowSize = r.number("Line/BeginArrowSize", 2);
        endArrow = r.integer("Line/EndArrow", 0);
        endArrowSize = r.number("Line/EndArrowSize", 2);
    }
    if ((setsTextXForm = r.hasSection("TextXForm"))) {
        txtPinX = r.length("TextXForm/TxtPinX", 0);
        txtPinY = r.length("TextXForm/TxtPinY", 0);
        txtWidth = r.length("TextXForm/TxtWidth", 0);
        txtHeight = r.length("TextXForm/TxtHeight", 0);
        txtLocPinX = r.length("TextXForm/TxtLocPinX", 0);
        txtLocPinY = r.length("TextXForm/TxtLocPinY", 0);
        txtAngle = r.number("TextXForm/TxtAngle", 0);
    }
    // Any Layout cell turns this on, so it says that the section is present, not that a jump style
    // was chosen.
    if ((lookForHops = r.hasSection("Layout"))) {
        conLineJumpCode = r.integer("Layout/ConLineJumpCode", 0);
        conLineJumpStyle = r.integer("Layout/ConLineJumpStyle", 0);
        shapeRouteStyle = r.integer("Layout/ShapeRouteStyle", 0);
        conLineRouteExt = r.integer("Layout/ConLineRouteExt", 0);
    }
}
