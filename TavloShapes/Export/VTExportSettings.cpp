/*
 * Converts export settings to and from a property list, and works out the resolution and the area
 * of an export. Loading starts from a default object and overwrites a field only when the stored
 * value passes its checks, so a bad entry costs one setting and not the whole load. Resolutions
 * enter the map through setPixelsPerPoint, from callers and from a load alike, which keeps them
 * finite and within the limits. The enum helpers at the top map area, unit and file kinds to the
 * numbers and strings used elsewhere.
 */
#include "VTExportSettings.h"

#include <TavloShapes/Model/VTModel.h>

#include <cmath>

namespace ExportEnums {

double pointsPerUnit(ResolutionUnits units)
{
    // A point is 1/72 inch, so a centimetre holds about 28.35 of them: 2 pixels per point reads as
    // 144 per inch or about 56.7 per centimetre.
    return units == ResolutionUnits::PixelsPerCentimeter ? 72.0 / 2.54 : 72.0;
}

ExportType exportType(HTMLImageMapImageType type)
{
    switch (type) {
    case HTMLImageMapImageType::JPEG:
        return ExportType::JPEG;
    case HTMLImageMapImageType::TIFF:
        return ExportType::TIFF;
    case HTMLImageMapImageType::PNG:
        // PNG shares the final return, which also catches a value outside the enum.
        break;
    }
    return ExportType::PNG;
}

QString preferredFileExtension(HTMLImageMapImageType type)
{
    return ExportTypes::preferredFileExtension(exportType(type)).value_or(QString());
}

QString stringValue(TavloFileExtension extension)
{
    switch (extension) {
    case TavloFileExtension::Stencil:
        return QStringLiteral("tstencil");
    case TavloFileExtension::Template:
        return QStringLiteral("ttemplate");
    case TavloFileExtension::Document:
        break;
    }
    return QStringLiteral("tavlo");
}

std::optional<TavloFileExtension> extensionFor(const QString &string)
{
    // Expects the extension without a dot: "TSTENCIL" gives Stencil, ".tavlo" gives nothing.
    for (auto e : {TavloFileExtension::Document, TavloFileExtension::Stencil, TavloFileExtension::Template})
        if (string.compare(stringValue(e), Qt::CaseInsensitive) == 0)
            return e;
    return std::nullopt;
}

quint32 scriptExportAreaType(VTExportAreaType type)
{
    // Packs four characters with the first in the highest byte, so CurrentCanvas (3) gives 'VTe3',
    // 0x56546533. The last one is a single digit, which holds for raw values up to 9.
    return (quint32('V') << 24) | (quint32('T') << 16) | (quint32('e') << 8) | quint32('0' + int(type));
}

} // namespace ExportEnums

namespace {

// `last` is the highest raw value of the enum, which must run from 0 without gaps. When an enum
// grows, the bound passed by fromPropertyList has to grow too, or the new values load as the
// default.
template<typename E>
std::optional<E> enumFrom(const Plist &value, int last)
{
    if (!value.isInteger() || value.toInteger() < 0 || value.toInteger() > last)
        return std::nullopt;
    return E(value.toInteger());
}

template<typename E>
void readEnum(const PlistDictionary &plist, const char *key, int last, E &field)
{
    if (auto v = enumFrom<E>(plist.value(QString::fromLatin1(key)), last))
        field = *v;
}

void readBool(const PlistDictionary &plist, const char *key, bool &field)
{
    // A value that is absent or not a boolean leaves the field as it was.
    const Plist &v = plist.value(QString::fromLatin1(key));
    if (v.isBoolean())
        field = v.toBool();
}

} // namespace

bool VTExportSettings::useArtboardsForSaveOperation(int operation) const
{
    // Only save-to (2) exports artboards; saving the document itself never does.
    return operation == 2 && m_useArtboards;
}

double VTExportSettings::pixelsPerPointForFileType(ExportType type) const
{
    return m_pixelsPerPoint.value(int(type), 1.0);
}

void VTExportSettings::setPixelsPerPoint(double pixelsPerPoint, ExportType type)
{
    // std::clamp cannot order NaN, so it is refused first; infinities are refused too and the
    // earlier setting stays. Finite values are clamped: 250 becomes 100, and 0 becomes 0.01.
    if (!std::isfinite(pixelsPerPoint))
        return;
    m_pixelsPerPoint.insert(int(type), std::clamp(pixelsPerPoint, MinimumPixelsPerPoint, MaximumPixelsPerPoint));
}

QRectF VTExportSettings::exportRegionForGraphics(const GraphicList &graphics, const VTModel &model) const
{
    QRectF region;
    // A null region, with width and height both 0, stands for nothing gathered so far.
    for (const GraphicPtr &g : graphics)
        if (g)
            region = region.isNull() ? g->drawingBounds() : region.united(g->drawingBounds());
    // Returns before the border is added, so the whole canvas never gets one.
    if (region.isNull())
        return QRectF(QPointF(), model.canvasSize());
    // A region of 100 by 50 with a border of 10 becomes 120 by 70, its corner moving up and left
    // by 10.
    if (borderSpace && std::isfinite(borderAmount) && borderAmount > 0)
        region.adjust(-borderAmount, -borderAmount, borderAmount, borderAmount);
    return region;
}

PlistDictionary VTExportSettings::propertyListRepresentation() const
{
    // Enums are stored as raw values. The keys are spelled out again in fromPropertyList, and the
    // two spellings must agree, or a setting silently falls back to its default on the next load.
    PlistDictionary plist{
        {QStringLiteral("exportAreaType"), int(exportAreaType)},
        {QStringLiteral("lastExportType"), int(lastExportType)},
        {QStringLiteral("exportNonPrintingLayers"), exportNonPrintingLayers},
        {QStringLiteral("exportNotes"), exportNotes},
        {QStringLiteral("multiPageExport"), multiPageExport},
        {QStringLiteral("drawTIFFBackground"), drawTIFFBackground},
        {QStringLiteral("borderSpace"), borderSpace},
        {QStringLiteral("borderAmount"), double(borderAmount)},
        {QStringLiteral("exportTavloCompress"), exportTavloCompress},
        {QStringLiteral("exportTavloReadOnly"), exportTavloReadOnly},
        {QStringLiteral("exportTavloCopyLinkedImages"), exportTavloCopyLinkedImages},
        {QStringLiteral("forceMainThread"), forceMainThread},
        {QStringLiteral("resolutionUnits"), int(resolutionUnits)},
        {QStringLiteral("HTMLImageType"), int(HTMLImageType)},
        {QStringLiteral("tavloDocumentFormat"), int(tavloDocumentFormat)},
        {QStringLiteral("fileFormat"), int(fileFormat)},
        {QStringLiteral("useArtboards"), m_useArtboards},
    };
    PlistArray sizes;
    for (const auto &[scale, suffix] : exportSizes)
        sizes.push_back(PlistDictionary{{QStringLiteral("Scale"), scale}, {QStringLiteral("Suffix"), suffix}});
    plist.insert(QStringLiteral("exportSizes"), sizes);
    PlistDictionary resolutions;
    // Dictionary keys are strings, so the raw value is written as decimal text: PDF at 2.0 becomes
    // "8" with 2.0. Types that were never set are not written.
    for (auto it = m_pixelsPerPoint.begin(); it != m_pixelsPerPoint.end(); ++it)
        resolutions.insert(QString::number(it.key()), it.value());
    plist.insert(QStringLiteral("pixelsPerPoint"), resolutions);
    return plist;
}

VTExportSettings VTExportSettings::fromPropertyList(const PlistDictionary &plist)
{
    VTExportSettings s;
    readEnum(plist, "exportAreaType", 4, s.exportAreaType);
    readEnum(plist, "lastExportType", 12, s.lastExportType);
    readBool(plist, "exportNonPrintingLayers", s.exportNonPrintingLayers);
    readBool(plist, "exportNotes", s.exportNotes);
    readBool(plist, "multiPageExport", s.multiPageExport);
    readBool(plist, "drawTIFFBackground", s.drawTIFFBackground);
    readBool(plist, "borderSpace", s.borderSpace);
    const Plist &border = plist.value(u"borderAmount");
    // The bound is tested on the double, before it narrows to float. A negative amount is kept,
    // but exportRegionForGraphics ignores it.
    if (border.isNumber() && std::isfinite(border.toReal()) && std::abs(border.toReal()) <= 1.0e6)
        s.borderAmount = float(border.toReal());
    readBool(plist, "exportTavloCompress", s.exportTavloCompress);
    readBool(plist, "exportTavloReadOnly", s.exportTavloReadOnly);
    readBool(plist, "exportTavloCopyLinkedImages", s.exportTavloCopyLinkedImages);
    readBool(plist, "forceMainThread", s.forceMainThread);
    readEnum(plist, "resolutionUnits", 1, s.resolutionUnits);
    readEnum(plist, "HTMLImageType", 2, s.HTMLImageType);
    readEnum(plist, "tavloDocumentFormat", 4, s.tavloDocumentFormat);
    readEnum(plist, "fileFormat", 2, s.fileFormat);
    readBool(plist, "useArtboards", s.m_useArtboards);
    if (plist.value(u"exportSizes").isArray()) {
        // Gathered apart from the settings, so that a list without one usable entry leaves the
        // default single size in place.
        std::vector<std::pair<double, QString>> sizes;
        for (const Plist &entry : plist.arrayValue(u"exportSizes")) {
            const double scale = entry[u"Scale"].toReal(0.0);
            // A missing scale reads as 0 and is skipped like other unusable ones; entries past the
            // maximum count are dropped.
            if (!std::isfinite(scale) || scale <= 0 || scale > 100 || int(sizes.size()) >= MaximumExportSizes)
                continue;
            sizes.emplace_back(scale, entry[u"Suffix"].toString().left(256));
        }
        if (!sizes.empty())
            s.exportSizes = std::move(sizes);
    }
    for (const auto &[key, value] : plist.dictionaryValue(u"pixelsPerPoint")) {
        bool ok = false;
        const int raw = key.toInt(&ok);
        // "8" is read as PDF, while "13" and "abc" are skipped. setPixelsPerPoint then clamps the
        // number or refuses it.
        if (auto type = ok ? ExportTypes::fromRawValue(raw) : std::nullopt; type && value.isNumber())
            s.setPixelsPerPoint(value.toReal(), *type);
    }
    return s;
}
