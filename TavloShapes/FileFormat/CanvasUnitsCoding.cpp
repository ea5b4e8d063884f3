/*
 * Converts a canvas's scale, origins, view settings and prototypes to and from a dictionary.
 * encode compares settings with their defaults and stores the ones that differ; decode checks each
 * key on its own and leaves the canvas alone where a value is unusable. The display scale takes an
 * extra step through a QVariantMap, because VTScale reads and writes that form and not property
 * lists. An unreadable scale is reported as a warning and does not stop the remaining settings.
 */
#include "CanvasUnitsCoding.h"

#include "GeometryCoding.h"
#include "PropertyListContexts.h"

#include <TavloShapes/Model/PrototypeManager.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Scale/VTScale.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>

#include <cmath>

namespace {

const QString DisplayScaleKey = QStringLiteral("DisplayScale");
const QString RulerOriginKey = QStringLiteral("RulerOrigin");
const QString KeepToScaleKey = QStringLiteral("KeepToScale");
const QString ZoomWYSIWYGKey = QStringLiteral("ZoomWYSIWYG");
const QString CanvasScaleKey = QStringLiteral("CanvasScale");
const QString CanvasOriginKey = QStringLiteral("CanvasOrigin");
const QString PrototypesKey = QStringLiteral("Prototypes");

// Relies on the map holding only booleans, doubles and integers, since anything else falls to
// toLongLong, which yields 0 for text that is no number.
PlistDictionary plistFromScale(const VTScale &scale)
{
    PlistDictionary plist;
    const QVariantMap map = scale.toVariantMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (it->typeId() == QMetaType::Bool)
            plist.insert(it.key(), it->toBool());
        else if (it->typeId() == QMetaType::Double)
            plist.insert(it.key(), it->toDouble());
        else
            plist.insert(it.key(), it->toLongLong());
    }
    return plist;
}

// The way back from plistFromScale. Strings, arrays and other types are dropped, so VTScale sees
// them as missing.
QVariantMap variantsFromPlist(const PlistDictionary &plist)
{
    QVariantMap map;
    for (const QString &key : plist.keys()) {
        const Plist &value = plist.value(key);
        if (value.isBoolean())
            map.insert(key, value.toBool());
        else if (value.isInteger())
            map.insert(key, int(std::clamp<qint64>(value.toInteger(), -1000000, 1000000)));
        else if (value.isReal())
            map.insert(key, value.toReal());
    }
    return map;
}

// Gives no value for a missing key, a non-string, text that does not parse, or a point with an
// infinite or NaN coordinate, so callers can set the result without further tests.
std::optional<QPointF> pointValue(const PlistDictionary &plist, const QString &key)
{
    const Plist &value = plist.value(key);
    if (!value.isString())
        return std::nullopt;
    std::optional<QPointF> point = GeometryCoding::pointFromString(value.toString());
    if (point && (!std::isfinite(point->x()) || !std::isfinite(point->y())))
        return std::nullopt;
    return point;
}

QString tr(const char *text)
{
    // The context name is part of the lookup in the translation catalogues; changing it would lose
    // the translations of these texts.
    return QCoreApplication::translate("ModelCoding", text);
}

} // namespace

namespace CanvasUnitsCoding {

void encode(const VTModel &model, PlistDictionary &plist, PropertyListExportContext &context)
{
    const std::shared_ptr<VTScale> scale = model.displayScale();
    // A freshly created scale serves as the default to compare with, so a change to VTScale's
    // defaults also changes what gets stored.
    if (!scale->isEqualToScale(*VTScale::create()))
        plist.insert(DisplayScaleKey, plistFromScale(*scale));
    if (model.hasCustomRulerOrigin())
        plist.insert(RulerOriginKey, GeometryCoding::stringFromPoint(model.rulerOrigin()));
    if (model.keepGraphicsToScale())
        plist.insert(KeepToScaleKey, true);
    if (model.zoomWYSIWYG() != VTBaseZoomSetting::Points)
        plist.insert(ZoomWYSIWYGKey, int(model.zoomWYSIWYG()));
    if (model.scale() != 1.0)
        plist.insert(CanvasScaleKey, model.scale());
    // The canvas origin has no getter here, so it is taken from the rectangle's top left corner;
    // (0, 0) counts as the default and is left out.
    if (const QPointF origin = model.finiteCanvasRect().topLeft(); !origin.isNull())
        plist.insert(CanvasOriginKey, GeometryCoding::stringFromPoint(origin));
    PlistDictionary prototypes = model.prototypeManager().propertyListRepresentation(context);
    if (!prototypes.isEmpty())
        plist.insert(PrototypesKey, std::move(prototypes));
}

void decode(VTModel &model, const PlistDictionary &plist, PropertyListImportContext &context)
{
    if (plist.value(DisplayScaleKey).isDictionary()) {
        Error error;
        // The warning names the canvas by its title at this moment, so the title must be loaded
        // earlier to appear in it.
        if (auto scale = VTScale::fromVariantMap(variantsFromPlist(plist.dictionaryValue(DisplayScaleKey)), &error))
            model.setDisplayScale(*scale);
        else
            context.addWarning(tr("The canvas \"%1\" has a scale that could not be read; it shows lengths unscaled.")
                                   .arg(model.sheetTitle()));
    }
    if (auto origin = pointValue(plist, CanvasOriginKey))
        model.setCanvasOrigin(*origin);
    if (auto origin = pointValue(plist, RulerOriginKey))
        model.setRulerOrigin(*origin);
    // Integers are accepted as well as booleans.
    if (const Plist &keep = plist.value(KeepToScaleKey); keep.isBoolean() || keep.isInteger())
        model.setKeepGraphicsToScale(keep.toBool());
    // Integers outside -1 to 3 move to the nearest end before the cast to the enum: 7 is read as
    // 3.
    if (const Plist &zoom = plist.value(ZoomWYSIWYGKey); zoom.isInteger())
        model.setZoomWYSIWYG(VTBaseZoomSetting(std::clamp<qint64>(zoom.toInteger(), -1, 3)));
    // A scale stored as a whole number is valid too: 2 is read as 2.0.
    if (const Plist &scale = plist.value(CanvasScaleKey); scale.isNumber())
        model.setScale(scale.isInteger() ? double(scale.toInteger()) : scale.toReal());
    if (plist.value(PrototypesKey).isDictionary())
        model.prototypeManager().loadPropertyListRepresentation(plist.dictionaryValue(PrototypesKey), context);
}

} // namespace CanvasUnitsCoding
