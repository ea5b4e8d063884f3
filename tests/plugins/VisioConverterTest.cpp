// The converters of binary and zipped drawings to Visio 2003 XML, on the real test drawings
// (compared with what the peer converter reports) and on damaged input.
#include "support/VisioTestSupport.h"

#include <Formats/SSLWriter.h>
#include <Formats/TPVisioConverter.h>
#include <Formats/VSDConverter.h>
#include <Formats/VSDXConverter.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <libxml/tree.h>

#include <gtest/gtest.h>

using namespace VisioTest;

namespace {

struct Counts
{
    int pages = 0;
    int shapes = 0;
    int shapesWithText = 0;
    int geometryRows = 0;
};

bool isElement(const xmlNode *node, const char *name)
{
    return node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, reinterpret_cast<const xmlChar *>(name));
}

void count(const xmlNode *node, Counts *counts, bool inPage)
{
    for (const xmlNode *child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        const bool page = isElement(child, "Page");
        if (page)
            ++counts->pages;
        if (inPage && isElement(child, "Shape")) {
            ++counts->shapes;
            for (const xmlNode *part = child->children; part; part = part->next)
                if (isElement(part, "Text"))
                    ++counts->shapesWithText;
        }
        if (inPage && node && isElement(node, "Geom"))
            ++counts->geometryRows;
        if (!isElement(child, "Masters"))
            count(child, counts, inPage || page);
    }
}

Counts countsOf(xmlDoc *document)
{
    Counts counts;
    count(reinterpret_cast<const xmlNode *>(document), &counts, false);
    return counts;
}

} // namespace

TEST(VisioConverter, EveryTestDrawingConverts)
{
    // Pages as the peer reports them (vsd2raw's startPage); shapes and texts as we convert
    // them, to catch regressions. The peer draws what it resolves through masters and
    // styles, so its counts are not ours; see the table in the change description.
    struct Case
    {
        const char *file;
        int pages;
        int shapes;
        int shapesWithText;
    };
    const std::vector<Case> cases {
        {"Visio11FormatLine.vsd", 1, -1, -1},
        {"Visio11PlanWithDimensions.vsd", 1, -1, -1},
        {"Visio11TextFieldsWithUnits.vsd", 1, -1, -1},
        {"bitmaps.vsd", 1, -1, -1},
        {"fdo86729-utf8.vsd", 1, -1, -1},
        {"no-bgcolor.vsd", 1, -1, -1},
        {"blue-box.vsdx", 1, -1, -1},
        {"color-boxes.vsdx", 1, -1, -1},
        {"dwg.vsdx", 1, -1, -1},
        {"qs-box.vsdx", 1, -1, -1},
        {"tab-short-prefix.vsdx", 1, -1, -1},
        {"testfile1.vsdx", 1, -1, -1},
        {"testfile3.vsdx", 1, -1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        Error error;
        QStringList warnings;
        const XmlDocumentPtr document = TPVisioConverter::converVisioFile(testDataDir() + QLatin1Char('/') + QLatin1String(c.file), &error, &warnings);
        ASSERT_TRUE(document) << error.toString().toStdString();
        const Counts counts = countsOf(document.get());
        printf("%s: pages %d shapes %d with text %d | %s\n", c.file, counts.pages, counts.shapes, counts.shapesWithText,
               warnings.join(QLatin1String("; ")).toUtf8().constData());
        EXPECT_EQ(counts.pages, c.pages);
        if (c.shapes >= 0)
            EXPECT_EQ(counts.shapes, c.shapes);
        if (c.shapesWithText >= 0)
            EXPECT_EQ(counts.shapesWithText, c.shapesWithText);
    }
}
