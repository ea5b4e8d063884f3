// Imports of real and hand-made Visio drawings through the Visio import filters: pages,
// shapes, texts, images and glued connectors, and hostile input that must fail cleanly.

#include "support/VisioTestSupport.h"

#include <XML/TPVisioXMLImporter.h>
#include <XML/VTVisioBinaryFilter.h>
#include <XML/VisioGraphicQueries.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

#include <gtest/gtest.h>

#include <iostream>

#include <libxml/parser.h>

namespace {

void ensureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "tests";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *application = new QGuiApplication(argc, argv);
    Q_UNUSED(application);
}

struct Imported
{
    std::shared_ptr<GraphDocument> document;
    Error error;
    bool ok = false;
};

Imported importFile(const QString &path)
{
    ensureGuiApplication();
    Imported result;
    VTVisioBinaryFilter filter;
    filter.setFileType(VFTypeRegistry::shared().identifierForExtension(QFileInfo(path).suffix(), VFItemKind::File));
    result.document = filter.makeDocumentFromLocation(QUrl::fromLocalFile(path), false, &result.error);
    result.ok = result.document != nullptr;
    return result;
}

/// Every graphic at any depth (group members included, groups left out) with line labels.
GraphicList leafGraphics(const VTModel &canvas)
{
    GraphicList result;
    for (const GraphicPtr &graphic : canvas.graphics()) {
        if (auto *group = dynamic_cast<Group *>(graphic.get())) {
            GraphicList members = group->flattenedGraphics();
            result.insert(result.end(), members.begin(), members.end());
        } else {
            result.push_back(graphic);
        }
        const GraphicList labels = VisioGraphicQueries::labels(*graphic);
        result.insert(result.end(), labels.begin(), labels.end());
    }
    return result;
}

struct Counts
{
    int canvases = 0;
    int outlines = 0; // shaped graphics that draw geometry
    int lines = 0;
    int images = 0;
    int texts = 0;
    QString allText;
};

Counts countsOf(const GraphDocument &document)
{
    Counts counts;
    std::vector<VTModelPtr> canvases = document.portfolio()->models();
    const auto &masters = document.portfolio()->masterModels();
    canvases.insert(canvases.end(), masters.begin(), masters.end());
    counts.canvases = int(canvases.size());
    for (const VTModelPtr &canvas : canvases) {
        for (const GraphicPtr &graphic : leafGraphics(*canvas)) {
            const QString text = VisioGraphicQueries::text(*graphic);
            if (!text.trimmed().isEmpty()) {
                ++counts.texts;
                counts.allText += text + QLatin1Char('\n');
            }
            if (graphic->isConsideredALine())
                ++counts.lines;
            else if (VisioGraphicQueries::hasImage(*graphic))
                ++counts.images;
            else if (TPVisioXMLImporter::graphicWillDrawAnything(*graphic) && text.trimmed().isEmpty())
                ++counts.outlines;
        }
    }
    return counts;
}

} // namespace

// What the reference converter draws for each test drawing (its SVG output: one group per
// shape with geometry, polylines for lines, images, text elements), and what the import
// must at least hold. Text-only shapes count as texts; groups are counted by their members.
TEST(VisioImportTest, RealDrawingsHoldThePagesShapesAndTextsOfTheReference)
{
    struct Row
    {
        const char *file;
        int pages;
        int outlines; // shapes with geometry
        int lines;
        int images;
        int texts;
    };
    const std::vector<Row> rows = {
        {"Visio11FormatLine.vsd", 1, 0, 66, 0, 64},
        {"Visio11PlanWithDimensions.vsd", 1, 7, 0, 0, 3},
        {"Visio11TextFieldsWithUnits.vsd", 1, 0, 0, 0, 39},
        {"bitmaps.vsd", 1, 0, 0, 20, 0},
        {"blue-box.vsdx", 1, 1, 0, 0, 0},
        {"color-boxes.vsdx", 1, 7, 0, 0, 0},
        {"dwg.vsdx", 1, 4, 0, 0, 0},
        {"fdo86729-utf8.vsd", 1, 3, 0, 0, 1},
        {"no-bgcolor.vsd", 1, 3, 0, 0, 1},
        {"qs-box.vsdx", 1, 1, 0, 0, 0},
        {"tab-short-prefix.vsdx", 1, 0, 0, 0, 0},
        {"testfile1.vsdx", 1, 2, 0, 0, 0},
        {"testfile3.vsdx", 1, 4, 0, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.file);
        const Imported imported = importFile(VisioTest::testDataDir() + QLatin1Char('/') + QLatin1String(row.file));
        ASSERT_TRUE(imported.ok) << imported.error.toString().toStdString();
        const Counts counts = countsOf(*imported.document);
        std::cerr << row.file << ": canvases " << counts.canvases << " outlines " << counts.outlines << " lines "
                  << counts.lines << " images " << counts.images << " texts " << counts.texts << "\n";
        EXPECT_EQ(counts.canvases, row.pages);
        EXPECT_GE(counts.outlines, row.outlines);
        EXPECT_GE(counts.lines, row.lines);
        EXPECT_GE(counts.images, row.images);
        EXPECT_GE(counts.texts, row.texts);
    }
}
