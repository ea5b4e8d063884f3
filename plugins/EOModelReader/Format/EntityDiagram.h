#pragma once
// The pieces an entity diagram is made of, shared by the data-model imports: entity tables
// (a bold header over one row per property, all cells sharing two side magnets), the search
// for a line drawn already for a relationship's inverse, cardinality labels, the bend points
// of a relationship from an entity to itself, and the tidy-up of lines after layout.
// All geometry is in canvas points. Nothing here registers undo: imports run without it.
//
// The cell functions are in EntityCells.cpp, the line functions in EntityLines.cpp; this
// header names the graphic classes only by declaration.

#include <TavloShapes/Graphics/ConnectionMagnet.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <random>
#include <vector>

class LineGraphic;
class ShapedGraphic;
class VTModel;

namespace EntityDiagram {

using CellPtr = std::shared_ptr<ShapedGraphic>;
using LinePtr = std::shared_ptr<LineGraphic>;

/// Label positions along a line: near the tail and near the head. Single-precision values
/// widened to double, as the stored positions have always been.
inline const double TailLabelPosition = double(0.03f);
inline const double HeadLabelPosition = double(0.97f);
/// How far a label sits from the line, and from the nearer end after layout, in points.
inline constexpr double LabelOffset = 5.0;
inline constexpr double LabelDistanceFromEnd = 14.0;

// Cells ------------------------------------------------------------------------------------

// Cells share the side magnets (ImportSupport/SideMagnets.h).

/// A cell showing `text` that sizes itself to its text. `bold` makes the header's font;
/// other cells are aligned left.
CellPtr makeCell(const QString &text, bool bold);

/// A one-column table of `header` over `rows`, stacked top to bottom and made as wide as
/// the widest cell; the cells then keep their size. Without rows, answers `header` itself.
GraphicPtr makeEntityGraphic(const CellPtr &header, const std::vector<CellPtr> &rows);

/// The cell as a graphic (for callers that see ShapedGraphic only by declaration).
GraphicPtr asGraphic(const CellPtr &cell);

/// The plain text a cell shows ("" for other graphics).
QString cellText(const Graphic *graphic);

/// The cell of rows 1 onward of a table that shows `text`, or null (also for non-tables).
GraphicPtr rowShowing(const GraphicPtr &table, const QString &text);

/// The header cell (row 0, column 0) of a table, or `graphic` itself for any other graphic.
GraphicPtr headerOf(const GraphicPtr &graphic);
Graphic *headerOf(Graphic *graphic);

/// A label showing `text`: no fill, stroke or shadow, sized to its text.
GraphicPtr createLabel(const QString &text);

// Lines ------------------------------------------------------------------------------------

/// The first of `lines` whose tail is glued to the header of `source`'s outermost group and
/// whose head's outermost group is `destination`'s. Null when there is none.
LinePtr findLineBetween(const GraphicList &lines, Graphic *source, Graphic *destination);

/// The first of `lines` whose ends' outermost groups are those of `a` and `b`, in either order.
LinePtr oldFindLineBetween(const GraphicList &lines, Graphic *a, Graphic *b);

/// A line glued from `tail` to `head`. When both ends belong to the same outermost graphic
/// the line gets two bend points (coordinates 0 ... 99 drawn from `bends`, x before y).
LinePtr makeRelationshipLine(const GraphicPtr &tail, const GraphicPtr &head, std::minstd_rand &bends);

/// The line as a graphic (for callers that see LineGraphic only by declaration).
GraphicPtr asGraphic(const LinePtr &line);

/// Glues the line's tail to `tail` instead.
void retargetTail(LineGraphic &line, const GraphicPtr &tail);

/// Puts `label` on `line` at `position` with the usual offset.
void attachLabel(LineGraphic &line, const GraphicPtr &label, double position);

/// Gives the line an arrow of line-end type `type` at its tail or head.
void setTailArrowType(LineGraphic &line, int type);
void setHeadArrowType(LineGraphic &line, int type);

/// Canvas settings for an entity diagram: a hierarchy of all graphics, laid out after import.
void configureLayout(VTModel *model);

/// After layout: every line drops its extra points, runs orthogonally, and its labels move
/// to 14 points from the nearer end.
void tidyLines(const GraphicList &lines);

/// Fills "%@" placeholders of a log format in order.
QString formatLogLine(const QString &format, const QStringList &arguments);

} // namespace EntityDiagram
