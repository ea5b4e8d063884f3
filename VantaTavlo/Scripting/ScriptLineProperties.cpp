// What lines add beyond their ends and style: the control points of a Bézier line, single
// points changed, added and taken away (never at an end that is glued), the magnets their
// ends use, and the labels riding on them.

#include "ScriptGraphicParts.h"

#include "ScriptUndoStep.h"
#include "ScriptValues.h"

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/TextStyles/VSStyle.h>
#include <TavloShapes/Themes/GraphicRole.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>

#include <cmath>

namespace {

using Scripting::tr;

using G = ScriptGraphic;

LineGraphic &line(G &g)
{
    return static_cast<LineGraphic &>(*g.target());
}

/// An index of the line's points (`extra` more at the end for an insertion); error -1728 otherwise.
int requirePointIndex(const LineGraphic &line, const QJSValue &value, int extra = 0)
{
    const double index = ScriptValues::requireNumber(value, QStringLiteral("index"));
    if (index != std::floor(index) || index < 0 || index >= line.pointCount() + extra)
        throw ScriptError(ScriptErrors::NoSuchObject, tr("The line has no point %1.").arg(index));
    return int(index);
}

QString controlPointCountText()
{
    return tr("A Bezier line needs a start point and then two control points and an end point for each curve.");
}

void setPoint(LineGraphic &line, int index, const QPointF &point)
{
    // A glued end stays where its graphic holds it; an unset point changes nothing.
    if ((index == 0 && line.tail().isConnected()) || (index >= line.pointCount() - 1 && line.head().isConnected()) ||
        ScriptValues::isUnsetPoint(point))
        return;
    std::vector<QPointF> points = line.points();
    points[size_t(index)] = point;
    line.setPoints(points);
}

void insertPoint(LineGraphic &line, int index, QPointF point)
{
    const int count = line.pointCount();
    const bool unset = ScriptValues::isUnsetPoint(point);
    if (index == 0) {
        if (line.tail().isConnected())
            index = 1;
        else if (unset)
            return;
    } else if (index == count) {
        if (line.head().isConnected())
            index = count - 1;
        else if (unset)
            return;
    }
    // An unset point goes halfway between its neighbours.
    if (unset)
        point = (line.pointAtIndex(index - 1) + line.pointAtIndex(index)) / 2;
    line.insertPoint(point, index);
}

void removePoint(LineGraphic &line, int index)
{
    if ((index == 0 && line.tail().isConnected()) || (index >= line.pointCount() - 1 && line.head().isConnected()))
        return;
    line.removePointAtIndex(index);
}

/// The label at an index of the line's labels; error -1728 otherwise.
GraphicPtr requireLabel(const LineGraphic &line, const QJSValue &value)
{
    const double index = ScriptValues::requireNumber(value, QStringLiteral("index"));
    const GraphicPtr label = index == std::floor(index) && index >= 0 && index < double(line.labels().size())
                                 ? line.labelAtIndex(int(index))
                                 : nullptr;
    if (!label)
        throw ScriptError(ScriptErrors::NoSuchObject, tr("The line has no label %1.").arg(index));
    return label;
}

/// The solid graphic a script gives as a label; error -10024 for anything else.
GraphicPtr requireSolid(ScriptEngine &engine, const QJSValue &value)
{
    auto *solid = engine.unwrapAs<ScriptSolid>(value);
    if (!solid)
        throw ScriptError(ScriptErrors::WrongPointCount, tr("Line label must be a solid graphic"));
    return solid->target();
}

/// A Bézier line's points as the curves it draws: its start, then two control points and an
/// end for each curve. Points past its last whole curve are drawn straight; each such
/// segment is given as a curve whose control points lie on its ends.
std::vector<QPointF> controlPoints(const std::vector<QPointF> &points)
{
    if (points.empty())
        return {};
    const size_t curved = (points.size() - 1) / 3 * 3 + 1;
    std::vector<QPointF> list(points.begin(), points.begin() + qsizetype(curved));
    for (size_t i = curved; i < points.size(); ++i)
        list.insert(list.end(), {points[i - 1], points[i], points[i]});
    return list;
}

} // namespace

namespace ScriptGraphicParts {

void addLinePoints(ScriptClass &c)
{
    // A Bézier line's points in order: its start, then two control points and an end for each
    // curve. Other lines have none; setting them makes the line a Bézier line.
    c.property<G>(
        QStringLiteral("controlPointList"), [](G &g, ScriptEngine &e) {
            return line(g).lineType() == VTLineType::Bezier ? pointsValue(e, controlPoints(line(g).points()))
                                                            : QJSValue(QJSValue::NullValue);
        },
        [](G &g, ScriptEngine &, const QJSValue &v) {
            const std::vector<QPointF> points = requirePoints(
                v, QStringLiteral("controlPointList"), [](int count) { return count >= 4 && count % 3 == 1; }, controlPointCountText());
            line(g).setLineType(VTLineType::Bezier);
            line(g).setPoints(points);
        },
        tr("Reshape"));
    c.method<G>(QStringLiteral("setPoint"), 2, [](G &g, ScriptEngine &, const QJSValueList &a) {
        setPoint(line(g), requirePointIndex(line(g), a[0]), ScriptValues::requirePoint(a[1], QStringLiteral("point")));
        return QJSValue();
    }, tr("Reshape"));
    c.method<G>(QStringLiteral("insertPoint"), 2, [](G &g, ScriptEngine &, const QJSValueList &a) {
        insertPoint(line(g), requirePointIndex(line(g), a[0], 1), ScriptValues::requirePoint(a[1], QStringLiteral("point")));
        return QJSValue();
    }, tr("Reshape"));
    c.method<G>(QStringLiteral("removePoint"), 1, [](G &g, ScriptEngine &, const QJSValueList &a) {
        removePoint(line(g), requirePointIndex(line(g), a[0]));
        return QJSValue();
    }, tr("Reshape"));
    // The magnet (counted from 1) each glued end uses; 0 the graphic as a whole.
    for (const bool head : {true, false}) {
        const QString key = head ? QStringLiteral("headMagnet") : QStringLiteral("tailMagnet");
        c.property<G>(
            key, [head](G &g, ScriptEngine &) { return QJSValue((head ? line(g).head() : line(g).tail()).targetInfo()); },
            [head, key](G &g, ScriptEngine &, const QJSValue &v) {
                const double magnet = ScriptValues::requireNumber(v, key);
                if (magnet != std::floor(magnet) || magnet < 0 || magnet > 1e6)
                    throw ScriptError::wrongType(key, QString::number(magnet), QStringLiteral("a magnet number"));
                VTConnection end = head ? line(g).head() : line(g).tail();
                if (!end.isConnected() || end.targetInfo() == int(magnet))
                    return;
                end.setTargetInfo(int(magnet));
                if (head)
                    line(g).setHead(end);
                else
                    line(g).setTail(end);
            },
            tr("Connect"));
    }
}

void addLineLabels(ScriptClass &c)
{
    c.property<G>(QStringLiteral("labels"), [](G &g, ScriptEngine &e) { return e.elements(ScriptGraphic::makeAll(line(g).labels())); });
    c.method<G>(QStringLiteral("addLabel"), 1, [](G &g, ScriptEngine &e, const QJSValueList &a) {
        const GraphicPtr label = requireSolid(e, a[0]);
        attachLabel(std::static_pointer_cast<LineGraphic>(g.target()), label);
        return e.wrap(ScriptGraphic::make(label));
    }, tr("Add Label"));
    c.method<G>(QStringLiteral("replaceLabel"), 2, [](G &g, ScriptEngine &e, const QJSValueList &a) {
        const GraphicPtr old = requireLabel(line(g), a[0]);
        const GraphicPtr label = requireSolid(e, a[1]);
        if (label != old) {
            line(g).removeLabel(old);
            attachLabel(std::static_pointer_cast<LineGraphic>(g.target()), label);
        }
        return e.wrap(ScriptGraphic::make(label));
    }, tr("Replace Label"));
    c.method<G>(QStringLiteral("removeLabel"), 1, [](G &g, ScriptEngine &, const QJSValueList &a) {
        line(g).removeLabel(requireLabel(line(g), a[0]));
        return QJSValue();
    }, tr("Delete Label"));
}

void attachLabel(const std::shared_ptr<LineGraphic> &line, const GraphicPtr &label)
{
    if (label == line || label->labelConnectionLine() == line.get())
        return;
    if (label->group() || label->model() != line->model())
        throw ScriptError(ScriptErrors::CannotHandle, tr("Only a graphic on the line's canvas, in no group, can label it."));
    // The line places its label without undo (it follows the line); undoing puts the graphic
    // back where it was, after it is back on its layer.
    if (UndoManager *undo = line->undoManager()) {
        std::weak_ptr<Graphic> weak = label;
        undo->registerUndo(label.get(), [weak, bounds = label->bounds(), rotation = label->rotation()] {
            if (const GraphicPtr graphic = weak.lock()) {
                graphic->setRotation(rotation);
                graphic->setBounds(bounds);
            }
        });
    }
    if (auto *other = dynamic_cast<LineGraphic *>(label->labelConnectionLine()))
        other->removeLabel(label);
    else if (label->layer())
        label->model()->removeGraphic(label);
    line->addLabel(label);
}

QJSValue makeLabel(ScriptEngine &engine, const QJSValue &options)
{
    const QJSValue at = options.property(QStringLiteral("at"));
    auto *target = engine.unwrapAs<ScriptLine>(at);
    if (!target)
        throw ScriptError::wrongType(QStringLiteral("at"), ScriptValues::typeName(at), QStringLiteral("line"));
    const auto onLine = std::static_pointer_cast<LineGraphic>(target->target());
    auto label = ShapedGraphic::make(QRectF(0, 0, 40, 14));
    label->setFillStyleDraws(false);
    label->setStrokeStyleDraws(false);
    label->setShadowStyleDraws(false);
    label->setRole(GraphicRole::Label);
    label->setFollowTheme(true);
    label->setTextContents(AttributedString(tr("Line Label"), label->textStyle()->textAttributes()));
    label->setAutosizing(1);
    ScriptUndoStep step(onLine->undoManager(), tr("New Label"));
    onLine->addLabel(label);
    std::unique_ptr<ScriptObject> object = ScriptGraphic::make(label);
    const QJSValue properties = options.property(QStringLiteral("properties"));
    if (!ScriptValues::isMissing(properties)) {
        try {
            ScriptGraphic::applyProperties(*object, engine, properties);
        } catch (...) {
            // As for any new graphic: nothing half made stays.
            onLine->removeLabel(label);
            step.discard();
            throw;
        }
    }
    return engine.wrap(std::move(object));
}

} // namespace ScriptGraphicParts
