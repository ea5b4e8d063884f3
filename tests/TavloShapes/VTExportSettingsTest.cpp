/*
 * Pins down the fixed tables behind the export types and the way export settings are stored and
 * applied. One table drives the lookups in both directions, from raw value and identifier to type
 * and back. The settings are then sent through a property list and back, fed with unusable values,
 * and asked for the region of the canvas to export.
 */
#include "support/ModelFixture.h"
#include "support/TestGraphic.h"

#include <TavloShapes/Export/ExportType.h>
#include <TavloShapes/Export/VTExportSettings.h>

#include <gtest/gtest.h>

#include <set>

TEST(ExportType, RawValuesIdentifiersAndExtensions)
{
    struct Row
    {
        ExportType type;
        int raw;
        const char *identifier;
        const char *extension;
    };
    const std::vector<Row> rows = {
        {ExportType::PNG, 0, "public.png", "png"},
        {ExportType::JPEG, 1, "public.jpeg", "jpg"},
        {ExportType::BMP, 2, "com.microsoft.bmp", "bmp"},
        {ExportType::GIF, 3, "com.compuserve.gif", "gif"},
        {ExportType::TIFF, 4, "public.tiff", "tiff"},
        {ExportType::PSD, 5, "com.adobe.photoshop-image", "psd"},
        {ExportType::OutlinerXML, 6, "com.vantaworks.treelane.xmlvoutline-package", "xmlvoutline"},
        {ExportType::Native, 7, "com.vantaworks.vantatavlo.tavlo", "tavlo"},
        {ExportType::PDF, 8, "com.adobe.pdf", "pdf"},
        {ExportType::EPS, 9, "com.adobe.encapsulated-postscript", "eps"},
        {ExportType::HTMLImageMap, 10, "com.vantaworks.vantatavlo.HTMLExport", "html"},
        {ExportType::SVG, 11, "public.svg-image", "svg"},
        {ExportType::VisioXML, 12, "com.microsoft.visio.xml", "vdx"},
    };
    // Equal sizes here, together with the count check for each row, mean that the offered types
    // are exactly those of the table. A new type needs a row as well.
    std::set<ExportType> offered(ExportTypes::exportTypes().begin(), ExportTypes::exportTypes().end());
    EXPECT_EQ(offered.size(), rows.size());
    for (const Row &row : rows) {
        SCOPED_TRACE(row.identifier);
        EXPECT_EQ(int(row.type), row.raw);
        EXPECT_EQ(ExportTypes::fromRawValue(row.raw), row.type);
        EXPECT_EQ(ExportTypeTypeIdentifier(row.type), QString::fromLatin1(row.identifier));
        EXPECT_EQ(ExportTypeFromTypeIdentifier(QString::fromLatin1(row.identifier)), row.type);
        EXPECT_EQ(ExportTypes::preferredFileExtension(row.type), QString::fromLatin1(row.extension));
        EXPECT_FALSE(ExportTypes::toolbarTitle(row.type).isEmpty());
        EXPECT_TRUE(offered.count(row.type));
    }
    // Raw values run from 0 to 12, so 13 and -1 are the nearest misses on either side. They give
    // an empty result and not some default type.
    EXPECT_FALSE(ExportTypes::fromRawValue(13));
    EXPECT_FALSE(ExportTypes::fromRawValue(-1));
    EXPECT_FALSE(ExportTypeFromTypeIdentifier(QStringLiteral("public.data")));
    EXPECT_EQ(ExportEnums::exportType(HTMLImageMapImageType::TIFF), ExportType::TIFF);
    EXPECT_EQ(ExportEnums::preferredFileExtension(HTMLImageMapImageType::JPEG), QStringLiteral("jpg"));
    // The extension is recognised although it is written in capitals.
    EXPECT_EQ(ExportEnums::extensionFor(QStringLiteral("TSTENCIL")), TavloFileExtension::Stencil);
    EXPECT_EQ(ExportEnums::scriptExportAreaType(VTExportAreaType::EntireDocument), quint32(0x56546534)); // 'VTe4'
}

TEST(VTExportSettings, PropertyListRoundTripAndBadValues)
{
    VTExportSettings settings = VTExportSettings::defaultExportSettings();
    EXPECT_EQ(settings.pixelsPerPointForFileType(ExportType::PNG), 1.0);
    settings.exportAreaType = VTExportAreaType::Selection;
    settings.lastExportType = ExportType::SVG;
    settings.exportNotes = true;
    settings.borderSpace = true;
    settings.borderAmount = 12.5f;
    settings.HTMLImageType = HTMLImageMapImageType::JPEG;
    settings.fileFormat = TavloFileExtension::Template;
    settings.exportSizes = {{1.0, QString()}, {2.0, QStringLiteral("@2x")}};
    settings.setUseArtboards(true);
    // With 72 points to the inch this means 300 pixels per inch, or about 4.17 pixels per point.
    // The fraction also has to survive the round trip below.
    settings.setPixelsPerPoint(300.0 / 72.0, ExportType::TIFF);
    // A value above the limit is stored as the limit; it is not refused.
    settings.setPixelsPerPoint(1e9, ExportType::PNG);
    EXPECT_EQ(settings.pixelsPerPointForFileType(ExportType::PNG), VTExportSettings::MaximumPixelsPerPoint);
    // Turning artboards on is not enough by itself: the answer also depends on the save operation
    // passed in.
    EXPECT_TRUE(settings.useArtboardsForSaveOperation(2));
    EXPECT_FALSE(settings.useArtboardsForSaveOperation(0));

    const PlistDictionary plist = settings.propertyListRepresentation();
    EXPECT_EQ(VTExportSettings::fromPropertyList(plist), settings);
    // Writing the restored settings out again must give the same list, so a value changed on the
    // way in would show up here too.
    EXPECT_EQ(VTExportSettings::fromPropertyList(plist).propertyListRepresentation(), plist);

    // Each entry fails in its own way: a number outside the enumeration, text for a type, an
    // amount beyond the range of a float, a negative scale next to an element that is no
    // dictionary, and keys that name no export type. Each is dropped in favour of its default, and
    // none makes the whole list fail.
    const PlistDictionary bad{
        {QStringLiteral("exportAreaType"), 9},
        {QStringLiteral("lastExportType"), QStringLiteral("PDF")},
        {QStringLiteral("borderAmount"), 1e300},
        {QStringLiteral("exportSizes"), PlistArray{PlistDictionary{{QStringLiteral("Scale"), -1}}, 3}},
        {QStringLiteral("pixelsPerPoint"), PlistDictionary{{QStringLiteral("99"), 2.0}, {QStringLiteral("x"), 2.0}}},
    };
    EXPECT_EQ(VTExportSettings::fromPropertyList(bad), VTExportSettings::defaultExportSettings());
}

TEST(VTExportSettings, ExportRegionCoversGraphicsAndBorder)
{
    ModelFixture f;
    auto a = TestGraphic::make(QRectF(10, 10, 10, 10)), b = TestGraphic::make(QRectF(40, 30, 10, 10));
    VTExportSettings settings;
    // With no graphics the region is the whole canvas, starting at the origin.
    EXPECT_EQ(settings.exportRegionForGraphics({}, *f.canvas), QRectF(QPointF(), f.canvas->canvasSize()));
    // The union runs from (10, 10) to (50, 40), which gives a size of 40 by 30.
    EXPECT_EQ(settings.exportRegionForGraphics({a, b}, *f.canvas), QRectF(10, 10, 40, 30));
    settings.borderSpace = true;
    settings.borderAmount = 5;
    // The border of 5 goes on all four sides: the origin moves to (5, 5) and each dimension grows
    // by 10.
    EXPECT_EQ(settings.exportRegionForGraphics({a, b}, *f.canvas), QRectF(5, 5, 50, 40));
}
