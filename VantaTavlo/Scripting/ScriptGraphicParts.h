#pragma once
// The pieces the graphic classes are put together from (ScriptGraphic.cpp builds the classes):
// the solid graphics' text layout, fills and label place, and the lines' points, magnets and
// labels, with the point-list conversions they share.

#include "ScriptClass.h"
#include "ScriptEngine.h"
#include "ScriptGraphic.h"

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtQml/QJSValue>

#include <vector>

namespace ScriptGraphicParts {

/// A list of [x, y] lists.
QJSValue pointsValue(ScriptEngine &engine, const std::vector<QPointF> &points);
/// The points of the list `value` for `key`: not a list is error -10001, a count `countFits`
/// refuses error -10024 with `countText`.
std::vector<QPointF> requirePoints(const QJSValue &value, const QString &key, bool (*countFits)(int),
                                   const QString &countText);

/// A three-colour blend: a gradient of three stops, the middle one where the colours meet.
bool isTripleBlend(const FillStyleElement &fill);

/// Solids: character and line spacing, the text's scale and place in the graphic.
void addTextLayout(ScriptClass &solid);
/// Solids: the blend colour and its place, the gradient centre and the image fill.
void addFillExtras(ScriptClass &solid);
/// Solids: the line a label rides on, and where and how it rides.
void addLabelPlace(ScriptClass &solid);
/// Lines: their control points, single points, end magnets and labels.
void addLinePoints(ScriptClass &line);
void addLineLabels(ScriptClass &line);

/// Makes `label` (a solid on the line's canvas) a label of `line`: it leaves its layer, or the
/// line it labelled, first. A label of a group's member, or of another canvas, is refused (error 4).
void attachLabel(const std::shared_ptr<LineGraphic> &line, const GraphicPtr &label);

/// A new label on `line` (as `app.make("label", {at: line, properties})` makes it): a shape
/// without fill, stroke or shadow, in the label role, reading "Line Label".
QJSValue makeLabel(ScriptEngine &engine, const QJSValue &options);

} // namespace ScriptGraphicParts
