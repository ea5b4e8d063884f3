/*
 * Turns a list of graphics into JavaScript that makes them again. Writer walks the graphics, gives
 * each a variable and writes a make or assemble command with the properties read through the same
 * script classes that scripts use. Only when every graphic has its variable does
 * writeConnections() glue lines to their ends and then place the labels, since those commands name
 * variables declared earlier. The map from graphic to variable ties the two passes together, and
 * leftOut() decides which properties would be needless or wrong in the copy.
 */
#include "ScriptCopyText.h"

#include "ScriptEngine.h"
#include "ScriptGraphic.h"
#include "ScriptGraphicParts.h"
#include "ScriptGroup.h"
#include "ScriptHost.h"
#include "ScriptRichText.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Shapes/AdjustableShapes.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>

#include <Vanta/Error.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

#include <map>
#include <set>

namespace {

/// Reaches nothing: the copy only reads graphics.
class ReadingHost : public ScriptHost
{
public:
    // The engine needs a host to be made, but reading properties and turning values into JSON asks
    // nothing of it, so empty answers are enough.
    std::vector<std::shared_ptr<VTAbstractDocument>> documents() const override { return {}; }
    std::shared_ptr<VTAbstractDocument> openDocument(const QString &, Error *) override { return nullptr; }
    std::shared_ptr<VTAbstractDocument> newDocument(const QString &, Error *) override { return nullptr; }
    bool openURL(const QUrl &, Error *) override { return false; }
};

/// Properties a copy never writes: where the graphic is, what the copy sets once every graphic
/// is made (ends, magnets, label places), and what other properties already say.
bool leftOut(const Graphic &graphic, const QString &name, const QJSValue &value)
{
    static const std::set<QString> always {QStringLiteral("layer"), QStringLiteral("centerPoint"), QStringLiteral("jump"),
                                           QStringLiteral("source"), QStringLiteral("destination"),
                                           QStringLiteral("labelConnection"), QStringLiteral("labelOffset"),
                                           QStringLiteral("labelPosition"), QStringLiteral("labelRotationType"),
                                           // the image sizing and the user data say these
                                           QStringLiteral("tiledImage"), QStringLiteral("userDataItems")};
    if (always.count(name))
        return true;
    // The four shadow properties go together: all are written when the shadow draws, none when it
    // does not.
    if (name == QLatin1String("shadowColor") || name == QLatin1String("shadowBeneath") ||
        name == QLatin1String("shadowVector") || name == QLatin1String("shadowFuzziness"))
        return !(graphic.shadowStyle() && graphic.shadowStyle()->draws());
    // A line returns inside this block, so the fill, image and shape rules below never apply to
    // one.
    if (const auto *line = dynamic_cast<const LineGraphic *>(&graphic)) {
        static const std::set<QString> lineAlways {QStringLiteral("origin"), QStringLiteral("size"), QStringLiteral("headMagnet"),
                                                   QStringLiteral("tailMagnet")};
        // A Bezier line leaves out its points; a line of another type is written with them, which
        // is why its origin and size are in the set above.
        if (name == QLatin1String("points"))
            return line->lineType() == VTLineType::Bezier;
        return lineAlways.count(name) > 0;
    }
    // A graphic without a fill style counts as None, which leaves out all three gradient
    // properties. A linear gradient keeps the angle and the colour but not the centre; a radial
    // one keeps the colour and the centre but not the angle.
    const VTFillType fillType = graphic.fillStyle() ? graphic.fillStyle()->fillType() : VTFillType::None;
    if (name == QLatin1String("gradientAngle"))
        return fillType != VTFillType::LinearGradient;
    if (name == QLatin1String("gradientColor"))
        return fillType != VTFillType::LinearGradient && fillType != VTFillType::RadialGradient;
    if (name == QLatin1String("gradientCenter"))
        return fillType != VTFillType::Gradient && fillType != VTFillType::RadialGradient;
    if (name == QLatin1String("blendMiddleFraction"))
        return !graphic.fillStyle() || !ScriptGraphicParts::isTripleBlend(*graphic.fillStyle());
    // Zero spacing is left out like a missing number, so only spacing that changes the text is
    // written.
    if (name == QLatin1String("characterSpacing") || name == QLatin1String("lineSpacing"))
        return !value.isNumber() || value.toNumber() == 0;
    if (name == QLatin1String("imageScale") || name == QLatin1String("imageOffset") || name == QLatin1String("imageSizing")) {
        const auto *solid = dynamic_cast<const SolidGraphic *>(&graphic);
        return !solid || !solid->image();
    }
    if (const auto *shape = dynamic_cast<const ShapedGraphic *>(&graphic)) {
        // An adjustable shape's parameters only for that shape: any of them makes one.
        const Shape *kind = shape->shape().get();
        if (name == QLatin1String("starPoints") || name == QLatin1String("innerRadius"))
            return !dynamic_cast<const VTAdjustableStarShape *>(kind);
        if (name == QLatin1String("startAngle") || name == QLatin1String("endAngle"))
            return !dynamic_cast<const VTAdjustableWedgeShape *>(kind);
        if (name == QLatin1String("arrowWidth") || name == QLatin1String("shaftHeight"))
            return !dynamic_cast<const VTAdjustableArrowShape *>(kind);
        // A free outline is written as its points, which give its bounds too.
        if (name == QLatin1String("pointList"))
            return !shape->isBezierShaped();
        if (name == QLatin1String("shapeName") || name == QLatin1String("origin") || name == QLatin1String("size"))
            return shape->isBezierShaped();
    }
    return false;
}

// The order of calls matters: write() for every graphic first, then writeConnections() once. The
// map and the engine's wrappers work on the caller's graphics, which must stay alive until the
// text is done.
class Writer
{
public:
    QString text;

    /// Writes the commands for `graphic`; answers the variable that holds it.
    QString write(const GraphicPtr &graphic)
    {
        // Groups go first because they are assembled from members already made, whereas any other
        // graphic is made by one command of its own.
        if (const auto *group = dynamic_cast<const Group *>(graphic.get()))
            return writeGroup(*group, graphic);
        const QString variable = nextVariable(graphic);
        const bool line = dynamic_cast<const LineGraphic *>(graphic.get()) != nullptr;
        // This arg() takes all strings at once and fills the places in one pass, so a "%1" inside
        // a graphic's text survives. Chained calls would take it for a place to fill.
        text += QStringLiteral("var %1 = app.make(\"%2\", {at: canvas, properties: %3});\n")
                    .arg(variable, line ? QStringLiteral("line") : QStringLiteral("shape"), properties(graphic));
        if (line)
            for (const GraphicPtr &label : static_cast<const LineGraphic &>(*graphic).labels()) {
                // A label gets a variable like any graphic, so a line glued to the label can be
                // connected too.
                const QString labelVariable = nextVariable(label);
                text += QStringLiteral("var %1 = app.make(\"label\", {at: %2, properties: %3});\n")
                            .arg(labelVariable, variable, properties(label));
                // Its place on the line is written later, once the lines have been glued to their
                // ends.
                m_labels.push_back(label);
            }
        return variable;
    }

    /// Glues the copied lines to the copied graphics they connect.
    void writeConnections()
    {
        // The map is ordered by address, not by the order of copying. That does no harm, because
        // every variable is declared by now and each round sets properties of its own line only.
        for (const auto &[graphic, variable] : m_variables) {
            const auto *line = dynamic_cast<const LineGraphic *>(graphic);
            if (!line)
                continue;
            for (const auto &[key, end] : {std::pair {QStringLiteral("source"), line->tailGraphic()},
                                           std::pair {QStringLiteral("destination"), line->headGraphic()}}) {
                // An end that is free, or glued to a graphic outside the copy, finds no variable
                // and stays unglued in the copy.
                const auto found = end ? m_variables.find(end.get()) : m_variables.end();
                // A line g3 from g1 to g2 gives "g3.source = g1;" and "g3.destination = g2;".
                if (found != m_variables.end())
                    text += QStringLiteral("%1.%2 = %3;\n").arg(variable, key, found->second);
            }
            // A magnet is written only for an end whose target is in the copy, and after the
            // source and destination it belongs to. A targetInfo of 0 writes nothing.
            for (const auto &[key, end] : {std::pair {QStringLiteral("tailMagnet"), line->tail()},
                                           std::pair {QStringLiteral("headMagnet"), line->head()}})
                if (end.isConnected() && end.targetInfo() != 0 && m_variables.count(end.target().get()))
                    text += QStringLiteral("%1.%2 = %3;\n").arg(variable, key).arg(end.targetInfo());
        }
        // Each label where it rode on its line.
        for (const GraphicPtr &label : m_labels) {
            std::unique_ptr<ScriptObject> object = ScriptGraphic::make(label);
            for (const char *key : {"labelPosition", "labelOffset", "labelRotationType"}) {
                // The result of the lookup is used unchecked, so these three names must stay
                // properties of the label's script class or one of its bases. leftOut() keeps them
                // out of the make command, so this is the one place that writes them.
                const QJSValue value = object->scriptClass().findProperty(QString::fromLatin1(key))->get(*object, m_engine);
                text += QStringLiteral("%1.%2 = %3;\n").arg(m_variables.at(label.get()), QString::fromLatin1(key), m_engine.toJSON(value));
            }
        }
    }

private:
    // The number is the map's size plus one: the first graphic is g1, and with two in the map the
    // next is g3. Names stay unique only while each graphic comes here once, since a second
    // emplace would neither grow the map nor replace the name.
    QString nextVariable(const GraphicPtr &graphic)
    {
        const QString variable = QStringLiteral("g%1").arg(m_variables.size() + 1);
        m_variables.emplace(graphic.get(), variable);
        return variable;
    }

    // Members are written first, nested groups through write() again, so that their variables
    // exist when the assemble command names them. A group of two shapes gives g1 and g2, then "var
    // g3 = app.assemble([g1, g2]);".
    QString writeGroup(const Group &group, const GraphicPtr &graphic)
    {
        // A subgraph's background is made again by the assembly: only its members are written.
        const auto *subgraph = dynamic_cast<const Subgraph *>(&group);
        const auto *table = dynamic_cast<const TableGroup *>(&group);
        QStringList members;
        for (const GraphicPtr &member : subgraph ? subgraph->subGraphics() : group.graphics())
            members << write(member);
        // A plain group passes no options. A table of 2 rows and 3 columns passes "{tableShape:
        // [2, 3]}", rows first.
        QString options;
        if (subgraph)
            options = QStringLiteral(", {subgraph: true}");
        else if (table)
            options = QStringLiteral(", {tableShape: [%1, %2]}").arg(table->numberOfRows()).arg(table->numberOfColumns());
        const QString variable = nextVariable(graphic);
        text += QStringLiteral("var %1 = app.assemble([%2]%3);\n").arg(variable, members.join(QLatin1String(", ")), options);
        // A table is finished here: none of its own properties are written, only its shape and its
        // members.
        if (table)
            return variable;
        // Of a group's own properties only whether lines glue to it as a whole; a subgraph's
        // margins and whether it is collapsed too, then the look of its background.
        std::unique_ptr<ScriptObject> object = ScriptGraphic::make(graphic);
        // properties() lists what the subgraph class itself adds, without its bases, so a setter
        // added to that class is copied with no change here.
        QStringList keys {QStringLiteral("allowsConnections")};
        if (subgraph)
            for (const ScriptProperty &property : ScriptSubgraph::classInfo().properties())
                if (property.set)
                    keys << property.name;
        for (const QString &key : keys)
            text += QStringLiteral("%1.%2 = %3;\n")
                        .arg(variable, key, m_engine.toJSON(object->scriptClass().findProperty(key)->get(*object, m_engine)));
        if (!subgraph || !subgraph->backgroundGraphic())
            return variable;
        // The background's frame follows the members and the margins.
        const GraphicPtr background = subgraph->backgroundGraphic();
        // The background passes the same filter as any other graphic; only its frame is held back
        // in addition.
        const QList<Entry> look = entries(background, {QStringLiteral("origin"), QStringLiteral("size")});
        if (look.isEmpty())
            return variable;
        // The background is fetched from the assembled copy, not made. Its entry in the map also
        // lets lines glued to the background find it in writeConnections().
        const QString backgroundVariable = nextVariable(background);
        text += QStringLiteral("var %1 = %2.backgroundGraphic;\n").arg(backgroundVariable, variable);
        for (const Entry &entry : look)
            text += QStringLiteral("%1.%2 = %3;\n").arg(backgroundVariable, entry.first, entry.second);
        return variable;
    }

    /// A property's name and its value as script text.
    using Entry = std::pair<QString, QString>;

    /// The settable properties of `graphic` a copy writes, but for those named in `skipped`.
    QList<Entry> entries(const GraphicPtr &graphic, const QStringList &skipped = {})
    {
        std::unique_ptr<ScriptObject> object = ScriptGraphic::make(graphic);
        QList<Entry> entries;
        std::vector<const ScriptClass *> chain;
        // Each base is put in front of the classes before it, so the chain runs from the root
        // class down and the properties of bases are written first.
        for (const ScriptClass *c = &object->scriptClass(); c; c = c->base())
            chain.insert(chain.begin(), c);
        for (const ScriptClass *c : chain)
            for (const ScriptProperty &property : c->properties()) {
                // Read-only properties are passed over, since the copy could not set them.
                if (!property.set || skipped.contains(property.name))
                    continue;
                QJSValue value = property.get(*object, m_engine);
                // Styled text is written as its runs, so each keeps its font, size and colour.
                if (const auto *richText = m_engine.unwrapAs<ScriptRichText>(value)) {
                    const AttributedString text = richText->contents();
                    // Empty text becomes undefined and so drops out at the test below. The runs
                    // are built from the local copy of the text because richText belongs to the
                    // value being replaced.
                    value = text.isEmpty() ? QJSValue() : ScriptRichText::runRecords(m_engine, text);
                }
                // Missing values are sorted out first, so leftOut() only judges a value that is
                // there.
                if (value.isUndefined() || value.isNull() || leftOut(*graphic, property.name, value))
                    continue;
                entries.append({property.name, m_engine.toJSON(value)});
            }
        return entries;
    }

    QString properties(const GraphicPtr &graphic)
    {
        // Names are written without quotes, so a property's name must be a valid JavaScript
        // identifier. A graphic with no entries gives "{}", still a valid record.
        QStringList record;
        for (const Entry &entry : entries(graphic))
            record << entry.first + QStringLiteral(": ") + entry.second;
        return QStringLiteral("{") + record.join(QLatin1String(", ")) + QStringLiteral("}");
    }

    // The host must be declared before the engine: members are made in this order and destroyed in
    // reverse, so the engine never outlives the host it was given.
    ReadingHost m_host;
    ScriptEngine m_engine {m_host};
    // The keys are plain pointers used for identity and do not keep the graphics alive.
    std::map<const Graphic *, QString> m_variables;
    GraphicList m_labels;
};

/// JSON strings are script literals but for two line separators, which are escaped too.
QString scriptSafe(QString json)
{
    // Inside a string literal the escape stands for the same character, so the copied text is
    // unchanged when the script runs.
    return json.replace(QChar(0x2028), QLatin1String("\\u2028")).replace(QChar(0x2029), QLatin1String("\\u2029"));
}

} // namespace

namespace ScriptCopyText {

QString literal(const QString &text)
{
    // The text is wrapped in an array because a JSON document holds an array or an object at the
    // top. The text a"b becomes ["a\"b"], and cutting the first and last byte leaves the quoted
    // literal "a\"b".
    const QByteArray json = QJsonDocument(QJsonArray {text}).toJson(QJsonDocument::Compact);
    return scriptSafe(QString::fromUtf8(json.mid(1, json.size() - 2)));
}

QString scriptFor(const GraphicList &graphics)
{
    Writer writer;
    // The commands from write() place graphics on the canvas variable declared here, so its name
    // must match theirs.
    writer.text = QStringLiteral("// Makes the copied graphics again: in the document the script runs in, on the canvas its\n"
                                 "// window shows (or its first canvas); else on the canvas of the front window.\n"
                                 "var doc = typeof document !== \"undefined\" ? document : app.documents[0];\n"
                                 "var canvas = doc.windows.length ? doc.windows[0].page : doc.canvases[0];\n");
    // A label goes with its line: when the line is copied too, the line writes it.
    std::set<const Graphic *> copied;
    for (const GraphicPtr &graphic : graphics)
        copied.insert(graphic.get());
    // A label whose line is not in the list has nothing to write it, so it passes this test and is
    // made as a shape of its own. A graphic without a model is left out.
    for (const GraphicPtr &graphic : graphics)
        if (graphic && graphic->model() && !copied.count(graphic->labelConnectionLine()))
            writer.write(graphic);
    // Gluing waits until here because a line can come before the graphic it connects: with the
    // line as g1 and the shape as g2, "g1.source = g2;" works only once g2 is made.
    writer.writeConnections();
    return scriptSafe(writer.text);
}

} // namespace ScriptCopyText
