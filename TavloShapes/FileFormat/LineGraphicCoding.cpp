/*
 * Reads and writes lines, the glued ends of graphics and their magnets as property lists. A line
 * is decoded in a fixed order: size limits, points and flags, labels, then ends. Labels are
 * complete graphics and go back through GraphicCoding. Ends name their targets by unique ID, so
 * decoding only queues a resolution on the import context; run later against the canvas, it checks
 * the point or magnet number and hands the connection to a callback. Unreadable points, labels,
 * magnets and ends cost a warning, not the graphic; a line itself fails only on its two size
 * limits.
 */
#include "LineGraphicCoding.h"

#include "GeometryCoding.h"
#include "GraphicCoding.h"
#include "PropertyListContexts.h"

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>

#include <cmath>

namespace {

const QString PointsKey = QStringLiteral("Points");
const QString HeadKey = QStringLiteral("Head");
const QString TailKey = QStringLiteral("Tail");
const QString IDKey = QStringLiteral("ID");
const QString MagnetKey = QStringLiteral("Magnet");
const QString LabelsKey = QStringLiteral("Labels");
const QString LabelKey = QStringLiteral("Label");
const QString PositionKey = QStringLiteral("Position");
const QString OffsetKey = QStringLiteral("Offset");
const QString RotationTypeKey = QStringLiteral("RotationType");
const QString LabelsClipDrawingKey = QStringLiteral("LabelsClipDrawing");
const QString MagnetsKey = QStringLiteral("Magnets");
const QString LocationKey = QStringLiteral("Location");
const QString AtEdgeKey = QStringLiteral("AtEdge");
const QString AllowConnectionsKey = QStringLiteral("AllowConnections");
const QString ErrorDomain = QStringLiteral("TavloErrorDomain");
constexpr int ParseErrorCode = 4;

QString tr(const char *text)
{
    return QCoreApplication::translate("FileFormat", text);
}

// Gives nothing for a value that is not a number, is NaN or is infinite, so callers can reject the
// entry or pick a default with value_or.
std::optional<double> finite(const Plist &value)
{
    if (!value.isNumber())
        return std::nullopt;
    const double v = value.toReal();
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

// An empty dictionary stands for a free end, and the caller then writes no key. A target whose ID
// is 0 could not be found again on reading, so its connection is left out too.
PlistDictionary encodeEnd(const VTConnection &end)
{
    GraphicPtr target = end.target();
    if (!target || target->uniqueID() == 0)
        return {};
    PlistDictionary dict;
    dict.insert(IDKey, target->uniqueID());
    dict.insert(MagnetKey, end.targetInfo());
    return dict;
}

} // namespace

QString LineGraphicCoding::stringForPoint(const QPointF &point)
{
    return GeometryCoding::stringFromPoint(point);
}

// Takes two forms: an array of exactly two finite numbers, or text in braces as stringForPoint
// writes it. The array 3, 4 gives the point (3, 4); an array of one or three numbers gives
// nothing.
std::optional<QPointF> LineGraphicCoding::pointFromPlist(const Plist &value)
{
    if (value.isArray()) {
        const PlistArray &pair = value.toArray();
        if (pair.size() != 2)
            return std::nullopt;
        auto x = finite(pair[0]), y = finite(pair[1]);
        if (!x || !y)
            return std::nullopt;
        return QPointF(*x, *y);
    }
    if (!value.isString())
        return std::nullopt;
    QString text = value.toString().trimmed();
    // Length and braces are checked before parsing, so overlong or unbraced text is turned away
    // without being parsed.
    if (text.size() > 200 || !text.startsWith(QLatin1Char('{')) || !text.endsWith(QLatin1Char('}')))
        return std::nullopt;
    return GeometryCoding::pointFromString(text);
}

void LineGraphicCoding::encode(const LineGraphic &line, PlistDictionary &plist, PropertyListExportContext &context)
{
    PlistArray points;
    points.reserve(line.points().size());
    for (const QPointF &p : line.points())
        points.emplace_back(stringForPoint(p));
    plist.insert(PointsKey, std::move(points));
    ConnectionEndCoding::encode(line.head(), line.tail(), plist);
    if (!line.labels().empty()) {
        PlistArray labels;
        for (const GraphicPtr &label : line.labels()) {
            // Position, offset and rotation belong to the connection between label and line, so
            // they are stored beside the label's property list, not inside it.
            const VTLabelConnection *c = label->labelConnection().get();
            PlistDictionary entry;
            entry.insert(LabelKey, GraphicCoding::propertyListRepresentation(*label, context));
            entry.insert(PositionKey, c->position());
            entry.insert(OffsetKey, c->offset());
            entry.insert(RotationTypeKey, int(c->rotationType()));
            labels.emplace_back(std::move(entry));
        }
        plist.insert(LabelsKey, std::move(labels));
    }
    if (line.labelsClipDrawing())
        plist.insert(LabelsClipDrawingKey, true);
    if (line.allowConnections())
        plist.insert(AllowConnectionsKey, true);
}

bool LineGraphicCoding::decode(LineGraphic &line, const PlistDictionary &plist, PropertyListImportContext &context,
                               Error *error)
{
    const PlistArray &pointList = plist.arrayValue(PointsKey);
    // Both limits are checked before the line is changed or any memory is reserved for its points,
    // so a failed decode leaves the line as it was.
    if (pointList.size() > size_t(maximumPoints)) {
        if (error)
            *error = Error(ErrorDomain, ParseErrorCode, tr("The line could not be read."),
                           tr("The line has %1 points; at most %2 are allowed.")
                               .arg(pointList.size())
                               .arg(maximumPoints));
        return false;
    }
    const PlistArray &labelList = plist.arrayValue(LabelsKey);
    if (labelList.size() > size_t(maximumLabels)) {
        if (error)
            *error = Error(ErrorDomain, ParseErrorCode, tr("The line could not be read."),
                           tr("The line has %1 labels; at most %2 are allowed.").arg(labelList.size()).arg(maximumLabels));
        return false;
    }
    std::vector<QPointF> points;
    points.reserve(pointList.size());
    qsizetype skipped = 0;
    for (const Plist &entry : pointList) {
        if (auto p = pointFromPlist(entry))
            points.push_back(*p);
        else
            ++skipped;
    }
    if (skipped)
        context.addWarning(tr("A line had %1 unreadable points; they were left out.").arg(skipped));
    // Too few points is only a warning: the line is still built with whatever points were
    // readable, even none.
    if (points.size() < 2)
        context.addWarning(tr("A line has fewer than two points."));
    line.setPointsRaw(points);
    line.m_labelsClipDrawing.set(plist.boolValue(LabelsClipDrawingKey, false));
    line.m_allowConnections = plist.boolValue(AllowConnectionsKey, false);
    line.resetPath();

    // A label that fails one of the checks below is skipped with a warning, and the loop goes on
    // with the next one.
    for (const Plist &entry : labelList) {
        const PlistDictionary &dict = entry.toDictionary();
        const PlistDictionary &labelPlist = dict.dictionaryValue(LabelKey);
        if (labelPlist.isEmpty()) {
            context.addWarning(tr("A line label without a graphic was left out."));
            continue;
        }
        // A label is a full graphic that may hold further graphics, so it takes a level from the
        // same nesting counter as groups. A refused entry must skip leaveNesting.
        if (!context.enterNesting()) {
            context.addWarning(tr("A line label is nested too deeply; it was left out."));
            continue;
        }
        Error labelError;
        GraphicPtr label = GraphicCoding::graphicWithPropertyListRepresentation(labelPlist, context, true, &labelError);
        // The level is given back before the checks that may skip the label; otherwise each
        // skipped label would use up a level for good.
        context.leaveNesting();
        if (!label) {
            context.addWarning(tr("A line label could not be read: %1").arg(labelError.localizedDescription()));
            continue;
        }
        if (label->isConsideredALine()) {
            context.addWarning(tr("A line label that is itself a line was left out."));
            continue;
        }
        // A missing or non-finite position falls back to the middle, 0.5, and others are clamped:
        // 1.7 becomes 1.0. The offset has no range limit, only the fallback to 0.
        const double position = std::clamp(finite(dict.value(PositionKey)).value_or(0.5), 0.0, 1.0);
        const double offset = finite(dict.value(OffsetKey)).value_or(0.0);
        const auto rotation = LineGraphicTypes::rotationTypeFromRaw(dict.integerValue(RotationTypeKey, 0));
        line.attachLabelRaw(label, position, offset, rotation);
    }

    // The callback runs after this method has returned, so it captures nothing and gets the
    // graphic as an argument. The cast holds because that graphic is the line being decoded here.
    ConnectionEndCoding::decode(line, plist, context, [](Graphic &glued, bool head, const VTConnection &end) {
        static_cast<LineGraphic &>(glued).setEndRaw(head, end);
    });
    return true;
}

void ConnectionEndCoding::encode(const VTConnection &head, const VTConnection &tail, PlistDictionary &plist)
{
    if (PlistDictionary end = encodeEnd(head); !end.isEmpty())
        plist.insert(HeadKey, std::move(end));
    if (PlistDictionary end = encodeEnd(tail); !end.isEmpty())
        plist.insert(TailKey, std::move(end));
}

// Works on a plain Graphic and leaves storing the connection to the callback, the one part that
// needs the concrete type. The graphic must already be owned by a shared pointer; otherwise the
// weak pointer is empty and its ends stay unglued. Whatever the callback captures must live until
// the resolutions run.
void ConnectionEndCoding::decode(Graphic &graphic, const PlistDictionary &plist, PropertyListImportContext &context,
                                 std::function<void(Graphic &, bool, const VTConnection &)> connect)
{
    // Glued ends wait until every graphic of the canvas exists.
    const std::weak_ptr<Graphic> weakLine = graphic.weak_from_this();
    for (bool head : {true, false}) {
        const PlistDictionary &end = plist.dictionaryValue(head ? HeadKey : TailKey);
        if (end.isEmpty())
            continue;
        if (!end.value(IDKey).isInteger()) {
            context.addWarning(tr("A line end names no graphic; it was left unconnected."));
            continue;
        }
        // Both numbers stay at 64 bits until the resolution has checked their range. Narrowed
        // here, an ID of 4294967301 could wrap to 5 and glue the end to the wrong graphic.
        const qint64 id = end.integerValue(IDKey);
        const qint64 info = end.integerValue(MagnetKey, 0);
        // Captures values and a weak pointer, not the property list, which may be gone by then. If
        // the graphic was dropped in the meantime, the resolution does nothing.
        context.addDeferredResolution([weakLine, head, id, info, connect](VTModel &model, PropertyListImportContext &reporter) {
            GraphicPtr glued = weakLine.lock();
            if (!glued)
                return;
            Graphic *target = (id > 0 && id <= std::numeric_limits<int>::max()) ? model.getGraphicForUniqueID(int(id))
                                                                                 : nullptr;
            // A graphic glued to itself is handled like a missing target, with the same warning.
            if (!target || target == glued.get()) {
                reporter.addWarning(tr("A line end is connected to graphic %1, which does not exist; the end was "
                                       "left unconnected.")
                                        .arg(id));
                return;
            }
            GraphicPtr targetPtr = target->weak_from_this().lock();
            if (!targetPtr)
                return;
            // A negative or too large number becomes 0 without a warning; 0 is valid for both
            // kinds of target below, unless a line has no points.
            int targetInfo = info < 0 || info > std::numeric_limits<int>::max() ? 0 : int(info);
            // The number's meaning depends on the target. On a line it is an index from 0: with
            // three points, 0 to 2 are kept and 3 falls back to 0. On other graphics 0 is the
            // whole graphic and magnets count from 1: with four magnets, 4 is kept and 5 falls
            // back to 0.
            if (const auto *targetLine = dynamic_cast<const LineGraphic *>(target)) {
                // An end glued to a line names one of its points.
                if (size_t(targetInfo) >= targetLine->points().size()) {
                    reporter.addWarning(tr("A line end uses point %1 of line %2, which has no such point; it was "
                                           "connected to its first point.")
                                            .arg(targetInfo)
                                            .arg(id));
                    targetInfo = 0;
                }
            } else if (targetInfo > 0) {
                auto *host = dynamic_cast<MagnetHost *>(target);
                // A target that is no MagnetHost has no magnets to name, so a number above 0 falls
                // back for it as well.
                if (!host || size_t(targetInfo) > host->magnets().size()) {
                    reporter.addWarning(tr("A line end uses magnet %1 of graphic %2, which has no such magnet; it "
                                           "was connected to the whole graphic.")
                                            .arg(targetInfo)
                                            .arg(id));
                    targetInfo = 0;
                }
            }
            connect(*glued, head, VTConnection(targetPtr, targetInfo));
        });
    }
}

void MagnetCoding::encode(const VTMagneticGraphic &graphic, PlistDictionary &plist)
{
    if (!graphic.magnets().empty()) {
        PlistArray magnets;
        for (const ConnectionMagnet &magnet : graphic.magnets()) {
            const QString location = LineGraphicCoding::stringForPoint(magnet.magnetLocation());
            // A magnet at the edge needs a dictionary to carry its flag; the others are written as
            // the bare location text. The decoder accepts both forms in one list.
            if (magnet.atEdge()) {
                PlistDictionary dict;
                dict.insert(LocationKey, location);
                dict.insert(AtEdgeKey, true);
                magnets.emplace_back(std::move(dict));
            } else {
                magnets.emplace_back(location);
            }
        }
        plist.insert(MagnetsKey, std::move(magnets));
    }
    // The default is the reverse of a line's: here a missing key means connections are allowed, so
    // only false is written, while a line writes only true.
    if (!graphic.allowConnections())
        plist.insert(AllowConnectionsKey, false);
}

void MagnetCoding::decode(VTMagneticGraphic &graphic, const PlistDictionary &plist, PropertyListImportContext &context)
{
    const PlistArray &list = plist.arrayValue(MagnetsKey);
    std::vector<ConnectionMagnet> magnets;
    // Unlike a line with too many points, a graphic with too many magnets is kept and its list cut
    // short. Unreadable entries count towards the limit, since the cut is made before they are
    // read.
    if (list.size() > size_t(maximumMagnets))
        context.addWarning(tr("A graphic has %1 magnets; only the first %2 were kept.").arg(list.size()).arg(maximumMagnets));
    const size_t count = std::min(list.size(), size_t(maximumMagnets));
    magnets.reserve(count);
    qsizetype skipped = 0;
    for (size_t i = 0; i < count; ++i) {
        const Plist &entry = list[i];
        const bool isDict = entry.isDictionary();
        auto location = LineGraphicCoding::pointFromPlist(isDict ? entry.toDictionary().value(LocationKey) : entry);
        if (!location) {
            ++skipped;
            continue;
        }
        magnets.emplace_back(*location, isDict && entry.toDictionary().boolValue(AtEdgeKey, false));
    }
    if (skipped)
        context.addWarning(tr("A graphic had %1 unreadable magnets; they were left out.").arg(skipped));
    // Set even when the list is empty, so the graphic ends up with the magnets read here and not
    // with ones it had before.
    graphic.setMagnetsRaw(magnets);
    graphic.setAllowConnectionsRaw(plist.boolValue(AllowConnectionsKey, true));
}

namespace {
// Ties the stored name to the factory and to both functions; their casts rely on the graphic being
// the LineGraphic made here.
const GraphicCoderRegistration lineCoder {GraphicCoder {
    QStringLiteral("LineGraphic"),
    [] { return LineGraphic::make(); },
    [](const Graphic &g, PlistDictionary &plist, PropertyListExportContext &context) {
        LineGraphicCoding::encode(static_cast<const LineGraphic &>(g), plist, context);
    },
    [](Graphic &g, const PlistDictionary &plist, PropertyListImportContext &context, Error *error) {
        return LineGraphicCoding::decode(static_cast<LineGraphic &>(g), plist, context, error);
    },
}};
} // namespace
