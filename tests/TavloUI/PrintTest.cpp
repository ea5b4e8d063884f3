// Printing a document's canvases onto a paged device: one sheet per page, each the size of its
// page rectangle, showing its part of the canvas. Checked in PDF output with poppler's tools.

#include "support/RenderTestDocument.h"
#include "support/TestStyles.h"
#include "support/ViewTestSupport.h"

#include <TavloUI/Rendering/PrintingView.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>

#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtGui/QPageRanges>
#include <QtGui/QPdfWriter>

#include <gtest/gtest.h>

namespace {

// Prints a view into a PDF in a temporary directory, then reads the file back with external tools:
// pdfinfo gives the page sizes and pdftoppm the pixels. SetUp builds one canvas and twoAcross, the
// print settings that the tests copy and alter. Printing and rasterising both run at 72 dots per
// inch, so one page point is one pixel and a test can read canvas distances straight off the
// image.
struct PrintFixture : ::testing::Test
{
    void SetUp() override
    {
        ensureApplication();
        // A skip or a failed assertion in SetUp keeps the test body from running, so the tests may
        // rely on the tools and the directory.
        if (!haveTool(QStringLiteral("pdfinfo")) || !haveTool(QStringLiteral("pdftoppm")))
            GTEST_SKIP() << "poppler's tools are not installed";
        ASSERT_TRUE(dir.isValid());
        // A 200 x 120 canvas with a red square in its right half.
        auto square = ShapedGraphic::make(QRectF(120, 20, 60, 60));
        giveFillAndStroke(*square, VTColor::srgb(1, 0, 0), 0);
        doc.withoutUndo([&] {
            doc.canvas->setCanvasSize(QSizeF(200, 120));
            doc.canvas->addGraphic(square, doc.canvas->layerAtIndex(0));
        });
        // The fields set below replace what the model gave, so the expected pages depend on these
        // numbers alone. Page 1 covers x 0 to 100 and page 2 covers x 100 to 200; the square at x
        // 120 to 180 therefore lands at x 20 to 80 of page 2.
        twoAcross = PrintCanvas::fromModel(*doc.canvas);
        twoAcross.canvasColor = Qt::white;
        twoAcross.pageSize = QSizeF(100, 120);
        twoAcross.horizontalPages = 2;
        twoAcross.printingPages = 2;
        twoAcross.finiteCanvasRect = QRectF(0, 0, 200, 120);
    }

    QString print(PrintingView &view, int *printed, const QPageRanges &ranges = {})
    {
        // The counter gives each call its own file, so a second print in one test does not
        // overwrite the first.
        const QString path = dir.filePath(QStringLiteral("print-%1.pdf").arg(++files));
        QPdfWriter writer(path);
        writer.setResolution(72);
        writer.setPageRanges(ranges);
        *printed = view.print(writer);
        return path;
    }

    /// "W x H" of each page, in points.
    static QStringList pageSizes(const QString &pdf)
    {
        // pdfinfo lists sizes page by page only when it is given a page range; without one it
        // prints a single line that the pattern below would not match. A last page beyond the end
        // is cut to the real page count.
        const auto info = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                             QStringLiteral("-l"), QStringLiteral("99"), pdf});
        QStringList sizes;
        if (!info)
            return sizes;
        static const QRegularExpression line(QStringLiteral("Page +\\d+ size: +([\\d.]+) x ([\\d.]+) pts"));
        for (auto it = line.globalMatch(QString::fromUtf8(*info)); it.hasNext();) {
            const auto match = it.next();
            // Going through a double drops trailing zeros, so "100" and "100.00" both read as
            // "100".
            sizes << QStringLiteral("%1 x %2").arg(match.captured(1).toDouble()).arg(match.captured(2).toDouble());
        }
        return sizes;
    }

    static QImage page(const QString &pdf, int number)
    {
        // Pages count from 1. With no output name the tool writes the image to its standard
        // output, and a failed run gives a null image, which the size checks in the tests catch.
        const QString n = QString::number(number);
        const auto png = runTool(QStringLiteral("pdftoppm"),
                                 {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-f"), n,
                                  QStringLiteral("-l"), n, QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf});
        return png ? QImage::fromData(*png) : QImage();
    }

    static bool isRed(const QImage &image, int x, int y)
    {
        const QColor c = image.pixelColor(x, y);
        // The margins let slightly altered reds through, while white fails on its green and blue
        // of 255.
        return c.red() > 200 && c.green() < 60 && c.blue() < 60;
    }

    QTemporaryDir dir;
    DocumentFixture doc;
    PrintCanvas twoAcross;
    int files = 0;
};

TEST_F(PrintFixture, EveryPageGetsASheetOfItsOwnSize)
{
    // A 200 x 120 page turned a quarter needs a 120 x 200 sheet. The unprintable canvas stands
    // between the two others and gives no sheet, so the count is 2 + 1 and the turned canvas is
    // sheet 3.
    PrintCanvas turned = twoAcross;
    turned.rotated = true;
    turned.horizontalPages = 1;
    turned.printingPages = 1;
    turned.pageSize = QSizeF(200, 120); // the canvas's page, turned onto portrait paper
    PrintCanvas unprintable = twoAcross;
    unprintable.hasPrintableLayer = false;

    PrintingView view({twoAcross, unprintable, turned}, QStringLiteral("Plan"));
    int printed = 0;
    const QString pdf = print(view, &printed);
    EXPECT_EQ(printed, 3);
    EXPECT_EQ(pageSizes(pdf), (QStringList {"100 x 120", "100 x 120", "120 x 200"}))
        << "a rotated canvas prints on a sheet of swapped sides";

    // On the second sheet x 50 is canvas x 150, inside the square, and x 10 is canvas x 110, just
    // left of it.
    const QImage left = page(pdf, 1);
    const QImage right = page(pdf, 2);
    ASSERT_EQ(left.size(), QSize(100, 120));
    ASSERT_EQ(right.size(), QSize(100, 120));
    EXPECT_FALSE(isRed(left, 50, 50)) << "the left half has no square";
    EXPECT_EQ(left.pixelColor(50, 50), QColor(Qt::white));
    EXPECT_TRUE(isRed(right, 50, 50)) << "the second page shows the right half";
    EXPECT_FALSE(isRed(right, 10, 50));

    const QImage rotated = page(pdf, 3);
    ASSERT_EQ(rotated.size(), QSize(120, 200));
    // The square has 3600 pixels. The tolerance of 400 allows for its edges but not for a square
    // cut in half, which would leave 1800.
    int redPixels = 0;
    for (int y = 0; y < rotated.height(); ++y)
        for (int x = 0; x < rotated.width(); ++x)
            redPixels += isRed(rotated, x, y) ? 1 : 0;
    EXPECT_NEAR(redPixels, 60 * 60, 400) << "the whole square shows on the turned sheet";
    // The turn takes canvas point (x, y) to sheet point (y, 200 - x), so the square covers 20 to
    // 80 both ways. Sheet point (50, 150) is canvas point (50, 50), which is empty.
    EXPECT_TRUE(isRed(rotated, 50, 50)) << "turned a quarter: the canvas's right half is at the sheet's top";
    EXPECT_FALSE(isRed(rotated, 50, 150));
}

TEST_F(PrintFixture, OnlyTheChosenPagesArePrinted)
{
    PrintCanvas turned = twoAcross;
    turned.rotated = true;
    turned.horizontalPages = 1;
    turned.printingPages = 1;
    PrintingView view({twoAcross, turned});
    // The job has three pages, two from the first canvas and one from the second. The range 3 to 9
    // therefore yields page 3 alone, and the sheets in the file are numbered afresh from 1.
    QPageRanges ranges;
    ranges.addPage(2);
    ranges.addRange(3, 9);
    int printed = 0;
    const QString pdf = print(view, &printed, ranges);
    EXPECT_EQ(printed, 2);
    EXPECT_EQ(pageSizes(pdf), (QStringList {"100 x 120", "120 x 100"}));
    EXPECT_TRUE(isRed(page(pdf, 1), 50, 50)) << "the first sheet is page 2, the canvas's right half";

    QPageRanges beyond;
    beyond.addPage(7);
    print(view, &printed, beyond);
    EXPECT_EQ(printed, 0);
}

TEST_F(PrintFixture, OnePageCanvasIsShrunkOntoItsSheet)
{
    // The whole 200 x 120 canvas has to fit a 100 x 120 page, so the scale is the smaller of 100 /
    // 200 and 120 / 120, which is 0.5.
    PrintCanvas onePage = twoAcross;
    onePage.horizontalPages = 1;
    onePage.printingPages = 1;
    onePage.printOnOnePage = true;
    PrintingView view({onePage});
    int printed = 0;
    const QString pdf = print(view, &printed);
    ASSERT_EQ(printed, 1);
    EXPECT_EQ(pageSizes(pdf), QStringList {"100 x 120"});
    const QImage sheet = page(pdf, 1);
    EXPECT_TRUE(isRed(sheet, 75, 25)) << "at half size the square covers x 60 to 90, y 10 to 40";
    EXPECT_FALSE(isRed(sheet, 75, 50));
    EXPECT_FALSE(isRed(sheet, 50, 25));
}

TEST_F(PrintFixture, NothingToPrintLeavesTheDeviceAlone)
{
    PrintCanvas unprintable = twoAcross;
    unprintable.hasPrintableLayer = false;
    PrintingView view({unprintable});
    // Starting from -1 shows that the zero comes from the print call and was not there before.
    int printed = -1;
    print(view, &printed);
    EXPECT_EQ(printed, 0);
    PrintingView empty({});
    print(empty, &printed);
    EXPECT_EQ(printed, 0);
}

} // namespace
