/*
 * Reads a record label in one pass over its characters and builds cells and nested tables from it.
 * A special character first files the text gathered so far as a port name or a field; bars, braces
 * and the end of the label then turn the field into a cell. A stack holds one list of graphics per
 * open brace, and a closing brace folds its list into the parent, as a table when it has two or
 * more entries. Passing a limit abandons the work and returns an empty result.
 */
#include "DotRecordNode.h"

#include <DotReader/Parser/DotStrings.h>

#include <TavloShapes/Graphics/TableGroup.h>

#include <QtCore/QDebug>

#include <vector>

namespace {

/// The keys a record's cells do not take over from the record.
const QStringList &recordOnlyKeys()
{
    // These belong to the record as a whole. If "label" stayed, a cell with an empty field would
    // show the entire record label.
    static const QStringList keys = {
        QStringLiteral("label"), QStringLiteral("comment"), QStringLiteral("URL"),   QStringLiteral("group"),
        QStringLiteral("height"), QStringLiteral("layer"),  QStringLiteral("rects"), QStringLiteral("root"),
        QStringLiteral("shapefile"), QStringLiteral("width"),
    };
    return keys;
}

/// Places `graphics` side by side (a row) or one below the other (a column), starting at
/// the origin; shaped cells take the row's height or the column's width.
void arrange(const GraphicList &graphics, bool inRow)
{
    // The first pass finds the largest extent across the line. A row of cells 30 by 20 and 50 by
    // 40 ends up 40 high throughout, at x = 0 and x = 30.
    double across = 0;
    for (const GraphicPtr &graphic : graphics)
        across = std::max(across, inRow ? graphic->bounds().height() : graphic->bounds().width());
    double along = 0;
    for (const GraphicPtr &graphic : graphics) {
        const QRectF bounds = graphic->bounds();
        // A nested table is a group and is moved without being resized; a single cell is
        // stretched.
        const bool isCell = dynamic_cast<Group *>(graphic.get()) == nullptr;
        const QPointF origin = inRow ? QPointF(along, 0) : QPointF(0, along);
        if (isCell) {
            const QSizeF size = inRow ? QSizeF(bounds.width(), across) : QSizeF(across, bounds.height());
            graphic->setBounds(QRectF(origin, size));
        } else {
            graphic->moveBy(origin - bounds.topLeft());
        }
        along += inRow ? bounds.width() : bounds.height();
    }
}

GraphicPtr tableOf(const GraphicList &cells, bool inRow)
{
    arrange(cells, inRow);
    const int count = int(cells.size());
    return TableGroup::tableWithGraphics(cells, inRow ? 1 : count, inRow ? count : 1);
}

} // namespace

int DotRecordBuilder::direction(const QString &rankDirection)
{
    if (rankDirection == u"LR" || rankDirection == u"RL")
        return 0;
    if (rankDirection == u"BT")
        return 3;
    if (!rankDirection.isEmpty() && rankDirection != u"TB")
        qWarning().noquote() << dotFormat(QStringLiteral("Unknown rank direction %@"), {rankDirection});
    return 1;
}

DotRecordNode DotRecordBuilder::build(const QString &name, const DotAttributeList &list,
                                      const QString &rankDirection) const
{
    const DotAttributes merged = combineDictionaries(list);
    DotAttributes cellAttributes = merged;
    // Cells are drawn as boxes, so the record's own shape name must not reach the cell maker.
    cellAttributes.insert(QStringLiteral("shape"), DotValue::fromText(QStringLiteral("box")));
    for (const QString &key : recordOnlyKeys())
        cellAttributes.remove(key);

    const auto label = merged.constFind(QStringLiteral("label"));
    // A name used as the label goes through the same syntax, so a node named "a|b" gets two cells.
    const QString text = label != merged.cend() && !label->isRankGroup() ? label->text : name;
    const int recordDirection = direction(rankDirection);

    DotRecordNode record;
    std::vector<GraphicList> stack(1);
    QString accumulated, fieldText, portName;
    QChar previousSpecial;
    bool overLimit = false;

    const auto takeAccumulated = [&] {
        // Blank text does not overwrite a field already found. In "left <f0>|" the field is set at
        // "<", the port at ">", and the bar finds nothing new, so the cell keeps "left".
        const QString taken = accumulated.trimmed();
        accumulated.clear();
        if (previousSpecial == u'<')
            portName = taken;
        else if (!taken.isEmpty())
            fieldText = taken;
    };
    const auto endField = [&](QChar special) {
        // An empty field beside a brace is no cell: "{a}|b" makes two cells, while "a||b" makes
        // three, the middle one empty.
        const bool brace = [](QChar c) { return c == u'{' || c == u'}'; }(previousSpecial) || special == u'{'
            || special == u'}';
        if (!(fieldText.isEmpty() && brace)) {
            if (++record.cellCount > MaximumCells) {
                overLimit = true;
                return;
            }
            DotAttributes attributes = cellAttributes;
            if (!fieldText.isEmpty())
                attributes.insert(QStringLiteral("label"), DotValue::fromText(fieldText));
            GraphicPtr cell = m_makeCell({attributes});
            // When a port name repeats, the later cell takes it.
            if (!portName.isEmpty())
                record.ports.insert(portName, cell);
            stack.back().push_back(cell);
        }
        fieldText.clear();
        portName.clear();
    };

    // The loop runs one step past the last character so that the final field is ended like the
    // others.
    for (qsizetype i = 0; i <= text.size() && !overLimit; ++i) {
        const bool atEnd = i == text.size();
        const QChar c = atEnd ? QChar() : text.at(i);
        if (!atEnd && c == u'\\') {
            // A backslash takes the next character literally; a final one is itself literal.
            accumulated += i + 1 < text.size() ? text.at(++i) : c;
            continue;
        }
        if (!atEnd && c != u'|' && c != u'<' && c != u'>' && c != u'{' && c != u'}') {
            accumulated += c;
            continue;
        }
        // This has to run before previousSpecial changes, because the character in front of the
        // text decides whether it is a port.
        takeAccumulated();
        if (c == u'<' || c == u'>') {
            previousSpecial = c;
            continue;
        }
        endField(c);
        if (c == u'{') {
            // The top-level list counts towards the depth.
            if (int(stack.size()) >= MaximumDepth) {
                overLimit = true;
                break;
            }
            stack.emplace_back();
        } else if (c == u'}' && stack.size() > 1) {
            // Taken before the pop, as its parity picks the direction. For direction 1 the top
            // level is a row, depth 2 gives 2 - 1 = 1, a column, and depth 3 gives 2, a row again.
            const int depth = int(stack.size());
            GraphicList top = std::move(stack.back());
            stack.pop_back();
            if (top.size() < 2) {
                stack.back().insert(stack.back().end(), top.begin(), top.end());
            } else if (GraphicPtr table = tableOf(top, (depth - recordDirection) % 2 == 0)) {
                stack.back().push_back(table);
            }
        }
        previousSpecial = c;
    }
    if (overLimit)
        return {};
    // Braces left open close at the end of the label.
    while (stack.size() > 1) {
        // No table is made here, so "{a|b" lays out like "a|b".
        GraphicList top = std::move(stack.back());
        stack.pop_back();
        stack.back().insert(stack.back().end(), top.begin(), top.end());
    }
    // A label such as "{}" yields no cells; the record is then one cell without a label, and
    // cellCount stays 0.
    const GraphicList &cells = stack.front();
    if (cells.size() == 1)
        record.graphic = cells.front();
    else if (cells.size() > 1)
        record.graphic = tableOf(cells, recordDirection % 2 == 1);
    else
        record.graphic = m_makeCell({cellAttributes});
    if (name.isEmpty())
        record.ports.clear();
    return record;
}
