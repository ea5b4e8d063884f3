// Style sections resolved through the shape, its style sheets and its master, and turned
// into the fill, shadow and stroke styles of the imported graphics.

#include "TPVisioXMLImporter.h"

#include "VisioCells.h"

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Shapes/LineEnd.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/LineStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>


#include <algorithm>

#include <array>
#include <cmath>

namespace {

// Visio line patterns to the stroke dash types; 0 switches the stroke off.
constexpr std::array<int, 26> LinePatterns = {0, 0, 4, 5, 6, 7, 8, 9, 10, 1, 11, 12, 13,
                                              14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 0, 0};

// Visio arrowheads to line-end names; null for none.
constexpr std::array<const char *, 46> ArrowNames = {
    nullptr,         "StickArrow",  "FilledArrow", "StickArrow",     "FilledArrow",       "SharpArrow",
    "FilledArrow",   "StickArrow",  "SharpArrow",  "HalfStickArrow", "FilledBall",        "FilledBox",
    "StickArrow",    "FilledArrow", "UMLInheritance", "Arrow",       "Arrow",             "Arrow",
    "Arrow",         "Arrow",       "Ball",        "Box",            "Diamond",           nullptr,
    "Bar",           "DoubleBar",   nullptr,       "CrowsFeet",      "CrowBar",           "CrowBall",
    "BarBall",       nullptr,       nullptr,       nullptr,          nullptr,             nullptr,
    nullptr,         nullptr,       nullptr,       "FilledDoubleArrow", "DoubleArrow",    "Ball",
    "FilledBall",    "DoubleStickArrow", nullptr,  nullptr};

// Indexed by the arrow size cell, 0 to 6, in `arrowScale`; the range check there must stay in step
// with the length of this table.
constexpr std::array<double, 7> ArrowBaseSizes = {1.0, 2.0, 2.5, 3.5, 4.5, 11.0, 23.0};

// The alpha that `colorFromVisio` derives from a transparency cell travels along here, so the
// model's colour needs no separate opacity.
VTColor toVTColor(const QColor &color)
{
    return VTColor::srgb(color.redF(), color.greenF(), color.blueF(), color.alphaF());
}

// The numbers are the `Section` values cast to int: 0 takes the fill parent, 2 and 4 the text
// parent, and 1 and 3 the line parent. Reordering the enum would send sections to the wrong parent
// chain.
const QString &parentOf(const TPVisioXMLStyleSheet &sheet, int section)
{
    return section == 0 ? sheet.fillStyle : section == 2 || section == 4 ? sheet.textStyle : sheet.lineStyle;
}

// Whether the sheet's own cells set any of the section's: the flags its cells were read into.
bool setsSection(const TPVisioXMLStyleSheet &sheet, int section)
{
    // The default case stands for section 4. These numbers have to agree with those in `parentOf`
    // and with what `sectionCells` expects.
    switch (section) {
    case 0: return sheet.setsFill;
    case 1: return sheet.setsLine;
    case 2: return sheet.setsTextBlock;
    case 3: return sheet.lookForHops;
    default: return sheet.setsTextXForm;
    }
}

// The first sheet to set a cell wins, because a cell already in `into` is skipped. Callers must
// therefore pass sheets from the nearest to the most general, or inherited values would hide the
// shape's own.
void mergeSection(VisioCellMap &into, const TPVisioXMLStyleSheet &sheet, int section)
{
    const auto [from, to] = sheet.sectionCells(section);
    for (auto cell = from; cell != to; ++cell) {
        if (!into.contains(cell->first))
            into.append(cell->first, cell->second);
    }
}

/// The fill (or shadow) style for a Visio pattern in two colours.
template<typename Style>
std::shared_ptr<const Style> patterned(std::shared_ptr<const Style> style, int64_t pattern,
                                       const std::optional<QColor> &fg, const std::optional<QColor> &bg)
{
    // Pattern 0 switches drawing off but still records the foreground, so the style carries the
    // right colour if it is switched on later.
    if (pattern == 0) {
        style = style->styleWithDraws(false);
        return fg ? style->styleWithColor(toVTColor(*fg)) : style;
    }
    // From here the style draws, even if the one passed in did not. Without a foreground its
    // present colour stays.
    style = style->styleWithDraws(true);
    if (pattern == 1 || !fg)
        return fg ? style->styleWithColor(toVTColor(*fg)) : style;
    // Tiles are numbered one below the Visio pattern: pattern 2 asks for tile 1 and pattern 24 for
    // tile 23. A missing background counts as white, and where no tile comes back the plain
    // foreground is used.
    if (pattern >= 2 && pattern <= 24) {
        const std::optional<VTColor> tile =
            VTColor::pattern(int(pattern - 1), toVTColor(*fg), toVTColor(bg.value_or(QColor(Qt::white))));
        return style->styleWithColor(tile.value_or(toVTColor(*fg)));
    }
    // Patterns from 25 up, and negative ones, end as the plain foreground. For fills `gradient`
    // then works on this result; shadows keep the flat colour.
    return style->styleWithColor(toVTColor(*fg));
}

// Expects the style `patterned` returned, with drawing and the plain colour already settled, and
// adds only the gradient's type, stops and direction.
std::shared_ptr<const FillStyleElement> gradient(std::shared_ptr<const FillStyleElement> style, int64_t pattern,
                                                 const std::optional<QColor> &fg, const std::optional<QColor> &bg)
{
    if (pattern < 25)
        return style;
    const auto stop = [](const QColor &color, double location) {
        return ColorStop::create(VTColorStorage(toVTColor(color)), location);
    };
    std::vector<std::shared_ptr<ColorStop>> stops;
    if (fg && bg) {
        // Patterns 26 and 29 run from the background to the foreground and back.
        if (pattern == 26 || pattern == 29)
            stops = {stop(*bg, 0.0), stop(*fg, 0.5), stop(*bg, 1.0)};
        else
            stops = {stop(*fg, 0.0), stop(*bg, 1.0)};
    }
    style = style->styleWithFillType(VTFillType::Gradient)->styleWithGradientColorStops(stops);
    // Patterns above 40 have no entry in the tables below, so they get the gradient type and stops
    // but keep the style's own direction settings.
    if (pattern > 40)
        return style;
    // One angle for each pattern from 25 to 30, indexed by pattern - 25: pattern 27 reads entry 2,
    // 180 degrees, and pattern 30 reads entry 5, 270 degrees.
    static const double angles[] = {0, 0, 180, 90, 90, 270};
    if (pattern <= 30)
        return style->styleWithLinearGradientType(true)->styleWithGradientAngle(angles[pattern - 25]);
    // Centres are offsets from the middle of the shape, with {0, 0} the middle itself. Patterns 31
    // to 35 take them in turn and 36 to 40 repeat them: 33 and 38 both give index 2, (-0.5, 0.5).
    static const QPointF centres[] = {{-0.5, -0.5}, {0.5, -0.5}, {-0.5, 0.5}, {0.5, 0.5}, {0, 0}};
    return style->styleWithLinearGradientType(false)->styleWithGradientCenter(centres[(pattern - 31) % 5]);
}

} // namespace

// Tries the cheapest answer first: the result kept on the shape, then the section's last result,
// then the shared maps. Only when all of these miss are the cells merged into a new sheet.
TPVisioXMLStyleSheetPtr TPVisioXMLImporter::resolvedStyleSheet(const TPVisioXMLShape &shape, Section which) const
{
    const int section = int(which);
    TPVisioXMLShape::ResolvedSection &cached = shape.resolvedSections[size_t(section)];
    // A kept result counts only for the generation it was made in, so raising `m_styleGeneration`
    // outdates the results of all shapes at once without visiting them.
    if (cached.generation == m_styleGeneration && cached.sheet)
        return cached.sheet;

    // Cell by cell: the shape's own cells, then those of the master shapes it derives from,
    // then the style sheets they name, then style sheet "0". Every chain is bounded and
    // passes each master shape and style sheet once.
    std::vector<const TPVisioXMLShape *> shapes;
    // Index 0 is the shape itself and each later entry is the master of the one before, so the
    // order of this list is the order of precedence.
    for (const TPVisioXMLShape *s = &shape; s && int(shapes.size()) < MaximumChainLength; s = masterShapeFor(*s)) {
        if (std::find(shapes.begin(), shapes.end(), s) != shapes.end())
            break;
        shapes.push_back(s);
    }
    // The sheets that set cells of the section, in the order they count. Shapes whose own
    // sheets set none of them and that name the same style sheets share one result.
    std::vector<const TPVisioXMLStyleSheet *> sources {reinterpret_cast<const TPVisioXMLStyleSheet *>(quintptr(section))};
    // Slot 0 of `sources` holds the section number in the form of a pointer and must never be
    // dereferenced. It keeps the keys of `m_sharedStyles` apart when two sections have the same
    // sheets; real sheets start at slot 1.
    for (const TPVisioXMLShape *s : shapes)
        if (setsSection(*s->styleSheet, section))
            sources.push_back(s->styleSheet.get());
    // The section number always fills one slot, so a size above 1 means that the shape or one of
    // its masters sets cells of this section itself.
    const bool ownCells = sources.size() > 1;
    const size_t firstStyleSheet = sources.size();
    // The style sheets come after all own cells of the shape and its masters. A style sheet the
    // shape names therefore gives way to a cell set directly in a master shape.
    for (const TPVisioXMLShape *s : shapes) {
        QString parent = parentOf(*s->styleSheet, section);
        for (int step = 0; !parent.isEmpty() && step < MaximumChainLength; ++step) {
            const auto found = m_styleSheets.constFind(parent);
            const TPVisioXMLStyleSheet *sheet = found == m_styleSheets.cend() ? nullptr : found->get();
            // Chains are short: a search of the sheets passed so far stops cycles.
            if (!sheet || std::find(sources.begin() + qsizetype(firstStyleSheet), sources.end(), sheet) != sources.end())
                break;
            sources.push_back(sheet);
            parent = parentOf(*sheet, section);
        }
    }
    static const QString baseSheet = QStringLiteral("0");
    // Style sheet "0" goes last, as the fallback for cells nobody else sets. If a chain has
    // already passed it, the second entry adds nothing, since its cells are present by then.
    if (const auto base = m_styleSheets.constFind(baseSheet); base != m_styleSheets.cend() && *base)
        sources.push_back(base->get());
    // Neighbouring shapes mostly repeat their own cells over the same style sheets: the last
    // such result of the section serves again without a merge.
    LastOwnResolution &last = m_lastOwnResolutions[size_t(section)];
    // Walks the own cells of the current sources and the remembered list side by side. A differing
    // cell, a missing one or one left over at the end makes the comparison fail.
    const auto ownCellsAsLast = [&] {
        auto expected = last.ownCells.cbegin();
        for (size_t i = 1; i < firstStyleSheet; ++i) {
            const auto [from, to] = sources[i]->sectionCells(section);
            for (auto cell = from; cell != to; ++cell, ++expected) {
                if (expected == last.ownCells.cend() || *expected != *cell)
                    return false;
            }
        }
        return expected == last.ownCells.cend();
    };
    // Style sheets are compared by address, which is quick, and own cells by value, since every
    // shape has its own sheet object. The cell walk comes last as the dearest test.
    if (ownCells && last.generation == m_styleGeneration && last.result
        && std::equal(sources.begin() + qsizetype(firstStyleSheet), sources.end(), last.styleSheets.begin(),
                      last.styleSheets.end())
        && ownCellsAsLast()) {
        cached = {m_styleGeneration, last.result};
        return last.result;
    }
    // A shape's own sheet may go before the page ends, so results with its cells are shared
    // by the cells merged rather than by the sheets they came from.
    TPVisioXMLStyleSheetPtr unshared;
    // `resolved` is a reference: without own cells it is the map's slot for these sources, created
    // null on first use, so assigning to it below also stores the result for later shapes.
    TPVisioXMLStyleSheetPtr &resolved = ownCells ? unshared : m_sharedStyles[sources];
    if (!resolved) {
        VisioCellMap cells;
        // Starts at the second entry to step over the section number in slot 0.
        for (auto source = sources.begin() + 1; source != sources.end(); ++source)
            mergeSection(cells, **source, section);
        if (ownCells) {
            // Shapes with equal merged cells end up with the same sheet object, even when the
            // cells came from different sheets.
            TPVisioXMLStyleSheetPtr &same = m_stylesByCells[cells];
            if (!same)
                same = std::make_shared<const TPVisioXMLStyleSheet>(cells);
            resolved = same;
        } else {
            resolved = std::make_shared<const TPVisioXMLStyleSheet>(cells);
        }
    }
    // Remembers this result for the next shape. The cells are read from the same slots, 1 up to
    // `firstStyleSheet`, and in the same order as `ownCellsAsLast` reads them; the two loops must
    // stay alike.
    if (ownCells) {
        last.generation = m_styleGeneration;
        last.ownCells.clear();
        for (size_t i = 1; i < firstStyleSheet; ++i) {
            const auto [from, to] = sources[i]->sectionCells(section);
            last.ownCells.insert(last.ownCells.end(), from, to);
        }
        last.styleSheets.assign(sources.begin() + qsizetype(firstStyleSheet), sources.end());
        last.result = resolved;
    }
    cached = {m_styleGeneration, resolved};
    return resolved;
}

// Gives no colour for an empty cell, an index absent from the colour table or text Qt cannot
// parse, so callers can keep the colour they have.
std::optional<QColor> TPVisioXMLImporter::colorFromVisio(const QString &value, double transparency) const
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QColor color;
    // A value with a leading # is parsed as a colour; anything else is an index, turned into a
    // number and back so that the table is searched by its plain decimal text.
    if (text.startsWith(QLatin1Char('#')))
        color = QColor(text);
    else
        color = m_colorTable.value(QString::number(VisioCells::leadingInteger(text)));
    if (!color.isValid())
        return std::nullopt;
    // A transparency of 0.25 gives an alpha of 0.75. Zero and values outside the range leave the
    // colour's alpha as it is.
    if (transparency > 0 && transparency <= 1)
        color.setAlphaF(float(1 - transparency));
    return color;
}

// Builds on the styles the graphic already has, which is why both start styles are part of the
// cache key. The page's shadow vector is too, since the result depends on it.
void TPVisioXMLImporter::importShapeFill(const TPVisioXMLShape &shape, Graphic &graphic, bool fillPathIsEmpty) const
{
    const TPVisioXMLStyleSheet &sheet = styleSheetFor(shape, Section::Fill);
    const std::shared_ptr<const FillStyleElement> startFill = graphic.fillStyle();
    const std::shared_ptr<const ShadowStyleElement> startShadow = graphic.shadowStyle();
    // Shapes that look alike share their styles: the result is a function of these.
    const FillStyleKey key {startFill.get(), startShadow.get(), sheet.fillForegnd, sheet.fillBkgnd, sheet.shdwForegnd,
                            sheet.shdwBkgnd, {sheet.fillForegndTrans, sheet.fillBkgndTrans, sheet.shdwForegndTrans,
                                              sheet.shdwBkgndTrans, sheet.shapeShdwOffsetX, sheet.shapeShdwOffsetY,
                                              m_page.shadowVector.x(), m_page.shadowVector.y()},
                            {sheet.fillPattern, sheet.shdwPattern, sheet.shapeShdwType, fillPathIsEmpty}};
    auto cached = m_fillStyles.find(key);
    if (cached == m_fillStyles.end()) {
        const std::optional<QColor> fg = colorFromVisio(sheet.fillForegnd, sheet.fillForegndTrans);
        const std::optional<QColor> bg = colorFromVisio(sheet.fillBkgnd, sheet.fillBkgndTrans);
        std::shared_ptr<const FillStyleElement> fill = patterned(startFill, sheet.fillPattern, fg, bg);
        fill = gradient(fill, sheet.fillPattern, fg, bg);
        // Comes after the pattern and gradient, which may have switched drawing on, so that a
        // shape without a fill path stays unfilled whatever its pattern.
        if (fillPathIsEmpty)
            fill = fill->styleWithDraws(false);

        const std::optional<QColor> shadowFg = colorFromVisio(sheet.shdwForegnd, sheet.shdwForegndTrans);
        const std::optional<QColor> shadowBg = colorFromVisio(sheet.shdwBkgnd, sheet.shdwBkgndTrans);
        std::shared_ptr<const ShadowStyleElement> shadow = patterned(startShadow, sheet.shdwPattern, shadowFg, shadowBg);
        QPointF vector = m_page.shadowVector;
        // Type 0 uses the page's shadow vector unchanged. Otherwise each axis is replaced on its
        // own, and an offset of 0 keeps the page's value: page vector (3, -3) with offsets 5 and 0
        // gives (5, -3).
        if (sheet.shapeShdwType != 0) {
            if (sheet.shapeShdwOffsetX != 0)
                vector.setX(sheet.shapeShdwOffsetX);
            if (sheet.shapeShdwOffsetY != 0)
                vector.setY(sheet.shapeShdwOffsetY);
        }
        cached = m_fillStyles.emplace(key, std::make_pair(fill, shadow->styleWithShadowVector(vector))).first;
    }
    graphic.setFillStyle(cached->second.first);
    graphic.setShadowStyle(cached->second.second);
}

void TPVisioXMLImporter::importShapeLine(const TPVisioXMLShape &shape, Graphic &graphic) const
{
    const TPVisioXMLStyleSheet &sheet = styleSheetFor(shape, Section::Line);
    // Null for graphics that are not lines; arrowheads are then ignored and only the plain stroke
    // is set.
    auto *line = dynamic_cast<LineGraphic *>(&graphic);
    const std::shared_ptr<const StrokeStyleElement> start = graphic.strokeStyle();
    const double width = double(float(sheet.lineWeight));
    // Gives an empty name for an index outside the table as well as for a null entry, and both
    // mean no arrowhead.
    const auto arrowName = [](int64_t index) -> QString {
        return index >= 0 && index < int64_t(ArrowNames.size()) && ArrowNames[size_t(index)]
            ? QLatin1String(ArrowNames[size_t(index)])
            : QString();
    };
    const QString tail = line ? arrowName(sheet.beginArrow) : QString(), head = line ? arrowName(sheet.endArrow) : QString();
    // An arrowhead counts only if the model also knows a line end of that name, so the lookups by
    // name further down find one.
    const bool hasTail = !tail.isEmpty() && LineEnd::lineEndWithName(tail), hasHead = !head.isEmpty() && LineEnd::lineEndWithName(head);
    // Shapes that look alike share their strokes: the result is a function of these.
    const StrokeStyleKey key {start.get(), sheet.lineColor,
                              {sheet.rounding, m_page.drawingScale, sheet.lineColorTrans, width,
                               hasTail ? sheet.beginArrowSize : 0, hasHead ? sheet.endArrowSize : 0},
                              {sheet.lineCap == 0, sheet.linePattern, hasTail, hasHead}};
    // The key holds an arrow size as 0 when that end has no arrowhead, so lines that differ only
    // in an unused size share one stroke.
    auto cached = m_strokeStyles.find(key);
    if (cached == m_strokeStyles.end()) {
        auto stroke = start->styleWithNeverDrawThinnerThanOnePoint(true);
        if (sheet.lineCap == 0)
            stroke = stroke->styleWithLineJoin(VTLineJoinStyle::Round)->styleWithLineCap(VTLineCapStyle::Round);
        else
            stroke = stroke->styleWithLineJoin(VTLineJoinStyle::Miter)->styleWithLineCap(VTLineCapStyle::Butt);
        // The rounding is brought to canvas size by the drawing scale: 0.5 at scale 2 gives a
        // radius of 0.25. Zero, negative and non-finite results leave the corners as they are.
        const double radius = double(float(sheet.rounding / m_page.drawingScale));
        if (radius > 0 && std::isfinite(radius))
            stroke = stroke->styleWithCornerRadius(radius);
        if (const std::optional<QColor> color = colorFromVisio(sheet.lineColor, sheet.lineColorTrans))
            stroke = stroke->styleWithColor(toVTColor(*color));
        // Patterns outside the table keep the current dash; pattern 0 draws no stroke.
        if (sheet.linePattern >= 0 && sheet.linePattern < int64_t(LinePatterns.size()))
            stroke = stroke->styleWithLinePattern(VTStrokeDashType(LinePatterns[size_t(sheet.linePattern)]));
        stroke = stroke->styleWithDraws(sheet.linePattern != 0);
        if (std::isfinite(width) && width >= 0)
            stroke = stroke->styleWithLineWidth(width);
        // Turns a size index into a factor on the model's own arrow size at this line width. Index
        // 2 at width 1 gives (2.5 + 1) * 0.25 = 0.875, divided by what `scaleFor` returns. The
        // negated test also catches NaN, and an index out of range gives 1.
        const auto arrowScale = [&](double sizeIndex) {
            if (!(sizeIndex >= 0) || sizeIndex > 6)
                return 1.0;
            const double scale = LineEnd::scaleFor(width, 0, 1);
            return scale > 0 ? double(float((ArrowBaseSizes[size_t(sizeIndex)] + width) * 0.25 / scale)) : 1.0;
        };
        // Two strokes are cached together: the plain one, and one with the scales of the
        // arrowheads, which only lines receive.
        auto withEnds = stroke;
        if (hasTail)
            withEnds = withEnds->styleWithTailScale(arrowScale(sheet.beginArrowSize));
        if (hasHead)
            withEnds = withEnds->styleWithHeadScale(arrowScale(sheet.endArrowSize));
        cached = m_strokeStyles.emplace(key, std::make_pair(stroke, withEnds)).first;
    }
    graphic.setStrokeStyle(cached->second.first);
    if (!line)
        return;
    if (hasTail || hasHead) {
        const std::shared_ptr<const LineStyleElement> start = line->lineStyle();
        // The names are part of the key, so each pair of arrowheads on the same starting style is
        // built once; a null `first` marks a slot just created.
        auto &ends = m_lineStyles[{start.get(), hasTail ? tail : QString(), hasHead ? head : QString()}];
        if (!ends.first) {
            std::shared_ptr<const LineStyleElement> style = start;
            if (hasTail)
                style = style->styleWithTailArrow(LineEnd::lineEndWithName(tail));
            if (hasHead)
                style = style->styleWithHeadArrow(LineEnd::lineEndWithName(head));
            // The entry holds on to `start` as well as the result. The key has only its address,
            // which could otherwise be reused by another style while the entry lives.
            ends = {start, style};
        }
        line->setLineStyle(ends.second);
    }
    graphic.setStrokeStyle(cached->second.second);
}

void TPVisioXMLImporter::switchOffStrokeAndFill(Graphic &graphic)
{
    // Style elements are shared and const, so the graphic gets a changed copy and other graphics
    // with the same style are not affected.
    graphic.setStrokeStyle(graphic.strokeStyle()->styleWithDraws(false));
    graphic.setFillStyle(graphic.fillStyle()->styleWithDraws(false));
}

void TPVisioXMLImporter::fillWithColor(Graphic &graphic, const QColor &color)
{
    // Without a usable colour the fill stays as it was, but the shadow is switched off either way.
    if (const std::optional<VTColor> fill = VTColor::fromQColor(color))
        graphic.setFillStyle(graphic.fillStyle()->styleWithDraws(true)->styleWithColor(*fill));
    graphic.setShadowStyle(graphic.shadowStyle()->styleWithDraws(false));
}

// Looks only at the draw flags: a stroke or fill in a fully transparent colour still counts as
// drawing.
bool TPVisioXMLImporter::strokeOrFillDraws(const Graphic &graphic)
{
    return graphic.strokeStyle()->draws() || graphic.fillStyle()->draws();
}

void TPVisioXMLImporter::showUnreadableImage(Graphic &graphic)
{
    graphic.setFillStyle(graphic.fillStyle()->styleWithDraws(true)->styleWithColor(VTColor::gray(0.5)));
    // Set once for the whole importer, not for this graphic, and not cleared here.
    m_imageReadError = true;
}

void TPVisioXMLImporter::importNotesAndData(const TPVisioXMLShape &shape, Graphic &graphic) const
{
    // Empty names, comments and properties are skipped, so whatever the graphic already has is not
    // overwritten with nothing.
    if (!shape.name.isEmpty())
        graphic.setGraphicName(shape.name);
    if (!shape.comments.isEmpty())
        graphic.setNotes(AttributedString(shape.comments));
    if (!shape.properties.isEmpty()) {
        PlistDictionary data;
        for (auto it = shape.properties.begin(); it != shape.properties.end(); ++it)
            data.insert(it.key(), it.value());
        graphic.setUserData(data);
    }
}
