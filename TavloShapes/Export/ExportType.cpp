/*
 * Answers questions about export formats from one constant table, in which each row sits at the
 * index equal to its type's raw value. Most lookups index the table through info(), while a search
 * by identifier walks it, and fromRawValue checks an integer against its size before it becomes a
 * type. The offered order, the option titles and the bitmap test are kept apart from the table, so
 * a new format needs thought there as well as a row.
 */
#include "ExportType.h"

#include <QtCore/QCoreApplication>

#include <array>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ExportStrings", text);
}

// Plain character pointers let the table be constexpr; the accessors make a QString from them on
// each call.
struct TypeInfo
{
    ExportType type;
    const char *identifier;
    const char *extension; // null: none
    const char *title;
    const char *image;
    bool directory;
};

// In raw-value order.
constexpr std::array<TypeInfo, 13> Types = {{
    {ExportType::PNG, "public.png", "png", "PNG", "ExportPNG", false},
    {ExportType::JPEG, "public.jpeg", "jpg", "JPEG", "ExportJPEG", false},
    {ExportType::BMP, "com.microsoft.bmp", "bmp", "BMP", "ExportBMP", false},
    {ExportType::GIF, "com.compuserve.gif", "gif", "GIF", "ExportGIF", false},
    {ExportType::TIFF, "public.tiff", "tiff", "TIFF", "ExportTIFF", false},
    {ExportType::PSD, "com.adobe.photoshop-image", "psd", "Photoshop", "ExportPSD", false},
    // The outliner's XML package: a folder holding "contents.xml".
    {ExportType::OutlinerXML, "com.vantaworks.treelane.xmlvoutline-package", "xmlvoutline", "Outline", "ExportOutline", false},
    {ExportType::Native, "com.vantaworks.vantatavlo.tavlo", "tavlo", "VantaTavlo", "ExportNative", false},
    {ExportType::PDF, "com.adobe.pdf", "pdf", "PDF", "ExportPDF", false},
    {ExportType::EPS, "com.adobe.encapsulated-postscript", "eps", "EPS", "ExportEPS", false},
    {ExportType::HTMLImageMap, "com.vantaworks.vantatavlo.HTMLExport", "html", "HTML", "ExportHTML", true},
    {ExportType::SVG, "public.svg-image", "svg", "SVG", "ExportSVG", false},
    {ExportType::VisioXML, "com.microsoft.visio.xml", "vdx", "Visio XML", "ExportVisio", false},
}};

const TypeInfo &info(ExportType type)
{
    // at() checks the index, so a value outside the enum throws std::out_of_range instead of
    // reading past the table. A row out of raw-value order would give its neighbours' answers.
    return Types.at(size_t(type));
}

} // namespace

namespace ExportTypes {

const std::vector<ExportType> &exportTypes()
{
    // Built once, on the first call, so the returned reference stays valid. The order is
    // independent of the raw values: PDF, raw value 8, comes first.
    static const std::vector<ExportType> order = {
        ExportType::PDF,  ExportType::PNG,         ExportType::JPEG,     ExportType::TIFF, ExportType::BMP,
        ExportType::GIF,  ExportType::SVG,         ExportType::EPS,      ExportType::PSD,  ExportType::HTMLImageMap,
        ExportType::OutlinerXML, ExportType::VisioXML, ExportType::Native,
    };
    return order;
}

std::optional<ExportType> fromRawValue(qint64 raw)
{
    // The test is made on the 64-bit value, before any narrowing could turn a huge number into a
    // valid one. 12 gives VisioXML, 13 gives nothing.
    if (raw < 0 || raw >= qint64(Types.size()))
        return std::nullopt;
    return ExportType(raw);
}

std::optional<ExportType> exportTypeForIdentifier(const QString &identifier)
{
    for (const TypeInfo &t : Types)
        if (identifier.compare(QLatin1String(t.identifier), Qt::CaseInsensitive) == 0)
            return t.type;
    // The name earlier versions gave the outline export, still found in stored settings.
    if (identifier.compare(QLatin1String("org.opml.opml"), Qt::CaseInsensitive) == 0)
        return ExportType::OutlinerXML;
    return std::nullopt;
}

QString typeIdentifier(ExportType type)
{
    // Gives the identifier in the table, so an outline type read under its earlier name is written
    // back under the current one.
    return QString::fromLatin1(info(type).identifier);
}

QString toolbarTitle(ExportType type)
{
    // Translated at each call, since the table itself is fixed at compile time.
    return tr(info(type).title);
}

QString imageName(ExportType type)
{
    return QString::fromLatin1(info(type).image);
}

std::optional<QString> preferredFileExtension(ExportType type)
{
    // Tested apart because a null pointer would otherwise turn into an empty string, which a
    // caller could not tell from an extension.
    if (!info(type).extension)
        return std::nullopt;
    return QString::fromLatin1(info(type).extension);
}

QStringList formatOptionTitles(ExportType type)
{
    switch (type) {
    case ExportType::PDF:
        return {tr("One page per canvas"), tr("One page for all canvases")};
    case ExportType::Native:
        return {tr("Compressed"), tr("Read only"), tr("Copy linked images")};
    case ExportType::HTMLImageMap:
        // Same order as the raw values of HTMLImageMapImageType (JPEG 0, PNG 1, TIFF 2), so a
        // position in this list matches that enum.
        return {tr("JPEG"), tr("PNG"), tr("TIFF")};
    default:
        return {};
    }
}

bool directoryShouldHaveFileExtension(ExportType type)
{
    return info(type).directory;
}

bool isBitmap(ExportType type)
{
    // HTMLImageMap is not counted here, although its pictures have a bitmap type of their own.
    switch (type) {
    case ExportType::PNG:
    case ExportType::JPEG:
    case ExportType::BMP:
    case ExportType::GIF:
    case ExportType::TIFF:
    case ExportType::PSD:
        return true;
    default:
        return false;
    }
}

} // namespace ExportTypes

std::optional<ExportType> ExportTypeFromTypeIdentifier(const QString &identifier)
{
    return ExportTypes::exportTypeForIdentifier(identifier);
}

QString ExportTypeTypeIdentifier(ExportType type)
{
    return ExportTypes::typeIdentifier(type);
}
