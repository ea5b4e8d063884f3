/*
 * Lets scripts read and change a set of export settings, through properties on a wrapper object
 * and through one record per export format. Both routes end in the same VTExportSettings, so a
 * scale set by property shows up in the next format record. Property setters change the live
 * settings at once, while a format record is applied to a copy that replaces the settings after
 * its last entry has been accepted. Bad input raises a ScriptError, and the helpers for area,
 * format and scale hold the checks that setters and records rely on.
 */
#include "ScriptExportSettings.h"

#include "ScriptEngine.h"
#include "ScriptValues.h"

#include <TavloShapes/Export/ExportType.h>

#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QCoreApplication>

#include <array>
#include <cmath>

namespace {

using Scripting::tr;

// Each row ties a number to its word and its code. The number is cast straight to and from
// VTExportAreaType, so it must stay equal to the enum's value.
constexpr std::array<ScriptValues::Code, 5> ExportAreas {{{0, "selection", "VTe0"},
                                                          {1, "all objects", "VTe1"},
                                                          {2, "canvas range", "VTe2"},
                                                          {3, "current canvas", "VTe3"},
                                                          {4, "entire document", "VTe4"}}};

constexpr std::array<HTMLImageMapImageType, 3> ImageMapImageTypes {HTMLImageMapImageType::JPEG, HTMLImageMapImageType::PNG,
                                                                   HTMLImageMapImageType::TIFF};

using S = ScriptExportSettings;

// The negated comparison also refuses NaN, which a test for `number <= 0` would let through. Zero
// is refused too.
double positive(const QJSValue &value, const QString &key)
{
    const double number = ScriptValues::requireNumber(value, key);
    if (!(number > 0))
        throw ScriptError::wrongType(key, QString::number(number), QStringLiteral("a positive number"));
    return number;
}

ScriptClass makeClass()
{
    ScriptClass c(QStringLiteral("ExportSettings"), nullptr);
    // Plain values a script keeps: changing them is no edit of a document, so no undo step.
    c.property<S>(
        QStringLiteral("exportAreaType"),
        [](S &s, ScriptEngine &) { return QJSValue(ScriptValues::wordForCode(ExportAreas, int(s.settings()->exportAreaType))); },
        [](S &s, ScriptEngine &, const QJSValue &v) { ScriptExportSettings::setArea(*s.settings(), v); }, QString());
    c.property<S>(
        QStringLiteral("HTMLImageType"),
        [](S &s, ScriptEngine &) { return QJSValue(ExportEnums::preferredFileExtension(s.settings()->HTMLImageType)); },
        [](S &s, ScriptEngine &, const QJSValue &v) {
            // An extension of a type image maps can show; any other leaves the setting alone.
            const QString identifier = VFUTIForFileExtensionPreferringNative(ScriptValues::requireText(v, QStringLiteral("HTMLImageType")));
            // An extension that resolves to no identifier must not match a type whose own
            // identifier is empty, hence the isEmpty() test.
            for (const HTMLImageMapImageType type : ImageMapImageTypes)
                if (!identifier.isEmpty() && identifier == ExportTypes::typeIdentifier(ExportEnums::exportType(type)))
                    s.settings()->HTMLImageType = type;
        },
        QString());
    c.property<S>(
        QStringLiteral("exportScale"),
        [](S &s, ScriptEngine &) {
            // The first entry stands for the whole list, and an empty list reads as null because
            // front() needs an element.
            const auto &sizes = s.settings()->exportSizes;
            return sizes.empty() ? QJSValue(QJSValue::NullValue) : QJSValue(sizes.front().first);
        },
        [](S &s, ScriptEngine &, const QJSValue &v) {
            // The whole list is replaced: setting 2 where there were sizes 1 and 3 leaves the
            // single size 2, with an empty name.
            s.settings()->exportSizes = {{positive(v, QStringLiteral("exportScale")), QString()}};
        },
        QString());
    c.property<S>(
        QStringLiteral("useArtboards"), [](S &s, ScriptEngine &) { return QJSValue(s.settings()->useArtboardsForSaveOperation(2)); },
        [](S &s, ScriptEngine &, const QJSValue &v) {
            s.settings()->setUseArtboards(ScriptValues::requireBool(v, QStringLiteral("useArtboards")));
        },
        QString());
    c.property<S>(
        QStringLiteral("pixelsPerPoint"),
        [](S &s, ScriptEngine &) { return QJSValue(s.settings()->pixelsPerPointForFileType(s.settings()->lastExportType)); },
        [](S &s, ScriptEngine &, const QJSValue &v) {
            // Resolution is kept per file type, and this property reads and writes the one for
            // lastExportType. A script that means a particular format passes "resolution" in that
            // format's record instead.
            s.settings()->setPixelsPerPoint(positive(v, QStringLiteral("pixelsPerPoint")), s.settings()->lastExportType);
        },
        QString());
    // The region is set through a format's record ("regionorigin", "regionsize").
    for (const bool origin : {true, false})
        c.property<S>(
            origin ? QStringLiteral("origin") : QStringLiteral("size"),
            [origin](S &s, ScriptEngine &e) {
                // `origin` is captured by value because the getter runs long after the loop
                // variable is gone. The size travels as a point too: x is the width, y the height.
                const QRectF region = s.settings()->exportRegion;
                return ScriptValues::pointValue(e.js(), origin ? region.topLeft() : QPointF(region.width(), region.height()));
            },
            [](S &, ScriptEngine &, const QJSValue &) {
                throw ScriptError(ScriptErrors::CannotHandle,
                                  tr("The export region is set with \"regionorigin\" and \"regionsize\" of a format's settings."));
            },
            QString());
    c.method<S>(QStringLiteral("exportSettingsForFormat"), 1, [](S &s, ScriptEngine &e, const QJSValueList &a) {
        return ScriptExportSettings::formatRecord(e, *s.settings(), ScriptExportSettings::requireFormat(a[0], QStringLiteral("format")));
    });
    c.method<S>(QStringLiteral("setExportSettingsForFormat"), 2, [](S &s, ScriptEngine &, const QJSValueList &a) {
        ScriptExportSettings::applyFormatRecord(*s.settings(), ScriptExportSettings::requireFormat(a[0], QStringLiteral("format")),
                                                a[1]);
        return QJSValue();
    });
    return c;
}

} // namespace

const ScriptClass &ScriptExportSettings::classInfo()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that store it.
    static const ScriptClass scriptClass = makeClass();
    return scriptClass;
}

// Takes a type identifier, not a file extension, and raises error 6 with the given text when no
// export type matches.
ExportType ScriptExportSettings::requireFormat(const QJSValue &value, const QString &key)
{
    const QString identifier = ScriptValues::requireText(value, key);
    const std::optional<ExportType> type = ExportTypeFromTypeIdentifier(identifier);
    if (!type)
        throw ScriptError(ScriptErrors::WrongType, tr("\"%1\" names no export format.").arg(identifier));
    return *type;
}

// The value is converted before the assignment, so a refused one leaves the area as it was. Errors
// name the key "area", also when the script set exportAreaType.
void ScriptExportSettings::setArea(VTExportSettings &settings, const QJSValue &value)
{
    settings.exportAreaType = VTExportAreaType(ScriptValues::requireCode(ExportAreas, value, QStringLiteral("area")));
}

bool ScriptExportSettings::hasScale(ExportType type)
{
    // Not the outline, the native copy, SVG or the drawing-program XML: they are written once.
    return type != ExportType::OutlinerXML && type != ExportType::Native && type != ExportType::SVG
           && type != ExportType::VisioXML;
}

// Writes keys that applyFormatRecord() reads, so a script can fetch a record, alter it and hand it
// back.
QJSValue ScriptExportSettings::formatRecord(ScriptEngine &engine, const VTExportSettings &settings, ExportType type)
{
    QJSValue record = engine.js().newObject();
    // A resolution of zero is left out, since positive() would refuse it when the record is handed
    // back.
    if (const double resolution = settings.pixelsPerPointForFileType(type); resolution > 0)
        record.setProperty(QStringLiteral("resolution"), resolution);
    // Formats without a scale get no such key, because applyFormatRecord() raises an error on it.
    // With no sizes stored, the scale reads as 1.
    if (hasScale(type))
        record.setProperty(QStringLiteral("scale"), settings.exportSizes.empty() ? 1.0 : settings.exportSizes.front().first);
    return record;
}

void ScriptExportSettings::applyFormatRecord(VTExportSettings &settings, ExportType type, const QJSValue &record)
{
    if (ScriptValues::isMissing(record))
        return;
    // A JavaScript array is an object as well, so it needs its own test to be refused.
    if (!record.isObject() || record.isArray())
        throw ScriptError::wrongType(QStringLiteral("properties"), ScriptValues::typeName(record), QStringLiteral("record"));
    // Every value is read before anything changes: a wrong one changes nothing.
    VTExportSettings changed = settings;
    // A key the record lacks reads as undefined and leaves its setting alone. Keys not asked for
    // below are ignored without an error.
    auto entry = [&record](const char *key) { return record.property(QString::fromLatin1(key)); };
    auto flag = [&](const char *key, bool &setting) {
        if (const QJSValue value = entry(key); !ScriptValues::isMissing(value))
            setting = ScriptValues::requireBool(value, QString::fromLatin1(key));
    };
    // The resolution, else the entry under its code.
    QJSValue resolution = entry("resolution");
    // With both keys present, "resolution" wins: {resolution: 2, VTpp: 3} gives 2, and the second
    // value is not looked at.
    if (ScriptValues::isMissing(resolution))
        resolution = entry("VTpp");
    if (!ScriptValues::isMissing(resolution))
        changed.setPixelsPerPoint(positive(resolution, QStringLiteral("resolution")), type);
    if (const QJSValue scale = entry("scale"); !ScriptValues::isMissing(scale)) {
        const double value = positive(scale, QStringLiteral("scale"));
        // Even a scale of 1 is refused for these formats. The value is checked first, so a scale
        // of -1 for SVG reports the bad number, not the format.
        if (!hasScale(type))
            throw ScriptError(ScriptErrors::WrongType, tr("Exports of %1 come in one size: they take no scale.")
                                                           .arg(ExportTypes::typeIdentifier(type)));
        changed.exportSizes = {{value, QString()}};
    }
    // A region needs its size; its origin alone changes nothing. Both are read as single
    // precision, as stored settings keep them.
    if (const QJSValue size = entry("regionsize"); !ScriptValues::isMissing(size)) {
        const QPointF extent = ScriptValues::requirePoint(size, QStringLiteral("regionsize"));
        const QJSValue origin = entry("regionorigin");
        // Without an origin the region starts at zero: a size of 100 by 50 alone gives the
        // rectangle 0, 0, 100, 50.
        const QPointF at = ScriptValues::isMissing(origin) ? QPointF() : ScriptValues::requirePoint(origin, QStringLiteral("regionorigin"));
        if (!(extent.x() > 0) || !(extent.y() > 0))
            throw ScriptError::wrongType(QStringLiteral("regionsize"), QStringLiteral("empty size"), QStringLiteral("size"));
        changed.exportRegion = QRectF(double(float(at.x())), double(float(at.y())), double(float(extent.x())), double(float(extent.y())));
    }
    flag("includeborder", changed.borderSpace);
    if (const QJSValue amount = entry("borderamount"); !ScriptValues::isMissing(amount)) {
        const double value = ScriptValues::requireNumber(amount, QStringLiteral("borderamount"));
        // Zero is a valid border, which is why positive() is not used here.
        if (value < 0)
            throw ScriptError::wrongType(QStringLiteral("borderamount"), QString::number(value), QStringLiteral("0 or more"));
        changed.borderAmount = float(value);
    }
    if (const QJSValue image = entry("htmlimagetype"); !ScriptValues::isMissing(image)) {
        const double value = ScriptValues::requireNumber(image, QStringLiteral("htmlimagetype"));
        // Must come before the cast to the enum. 1.5 fails because its floor is 1, and NaN fails
        // because it is unequal to itself.
        if (value < 0 || value > 2 || value != std::floor(value))
            throw ScriptError::wrongType(QStringLiteral("htmlimagetype"), QString::number(value), QStringLiteral("0, 1 or 2"));
        changed.HTMLImageType = HTMLImageMapImageType(int(value));
    }
    flag("readonly", changed.exportTavloReadOnly);
    flag("drawsbackground", changed.drawTIFFBackground);
    flag("copylinkedimages", changed.exportTavloCopyLinkedImages);
    // Goes through setUseArtboards() like the property does, so flag(), which writes to a plain
    // bool, does not fit.
    if (const QJSValue artboards = entry("useartboards"); !ScriptValues::isMissing(artboards))
        changed.setUseArtboards(ScriptValues::requireBool(artboards, QStringLiteral("useartboards")));
    flag("includenonprintinglayers", changed.exportNonPrintingLayers);
    // Reached when nothing above has thrown. A record with a good resolution and a bad
    // "borderamount" therefore leaves the old resolution in place.
    settings = changed;
}
