// The arithmetic of the PDF fix-up and the byte layouts of the EPS output.

#include "support/RenderTestDocument.h"

#include <TavloUI/Rendering/EPSOutput.h>
#include <TavloUI/Rendering/VTPDFFixup.h>

#include <TavloShapes/Actions/DocumentJump.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtCore/QBuffer>
#include <QtCore/QTimeZone>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>

#include <gtest/gtest.h>

// PDF pages count y upwards from the bottom, so the lower edge of the frame gives the y of the
// result. At scale 2 the frame ends at 20 + 40 = 60 in an area 100 high, which leaves (100 - 60) *
// 2 = 80. With the area at (5, 10), x is 10 - 5 = 5 and y is 110 - 60 = 50.
TEST(PDFFixupSteps, AnnotationRectanglesAreInPageCoordinates)
{
    struct Row
    {
        const char *name;
        double scale;
        QRectF frame;
        QRectF area;
        QRectF expected;
    };
    const std::vector<Row> rows = {
        {"scale 2", 2.0, QRectF(10, 20, 30, 40), QRectF(0, 0, 200, 100), QRectF(20, 80, 60, 80)},
        {"scale 1 with an offset area", 1.0, QRectF(10, 20, 30, 40), QRectF(5, 10, 100, 100), QRectF(5, 50, 30, 40)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The rectangle arithmetic needs neither PDF data nor pages, so both stay empty.
        VTPDFFixup fixup(QByteArray(), {});
        fixup.setScale(row.scale);
        EXPECT_EQ(fixup.pageRectForCanvasRect(row.frame, row.area), row.expected);
    }
}

// Page indexes start at 0, and previous and next wrap round at the ends. Finding the page and
// finding the point on it are separate calls, and only the point depends on the scale.
TEST(PDFFixupSteps, JumpsFindTheirPageAndPoint)
{
    RenderTestDocument doc;
    VTPortfolio &portfolio = *doc.document->portfolio();
    VTModel *second = portfolio.addModel();
    VTModel *third = portfolio.addModel();
    const VTModel *canvases[] = {doc.canvas, second, third};
    std::vector<PDFFixupPage> pages;
    // One page for each canvas, in the order of the array, so page 0 shows doc.canvas and page 2
    // the third canvas.
    for (const VTModel *canvas : canvases) {
        PDFFixupPage page;
        page.model = canvas;
        page.canvasRect = QRectF(0, 0, 200, 100);
        pages.push_back(page);
    }
    VTPDFFixup fixup(QByteArray(), pages);
    const DocumentJump previous = DocumentJump::previousModelJumpWithRegion(CanvasJumpRegion::AsIs);
    const DocumentJump next = DocumentJump::nextModelJumpWithRegion(CanvasJumpRegion::AsIs);
    EXPECT_EQ(fixup.targetPageForJump(previous, 0), 2u) << "previous from the first page is the last";
    EXPECT_EQ(fixup.targetPageForJump(next, 2), 0u) << "next from the last page is the first";
    // Without a current page there is nothing to count from, so a relative jump finds no target.
    EXPECT_EQ(fixup.targetPageForJump(next, std::nullopt), std::nullopt);
    const DocumentJump toGraphic = DocumentJump::toGraphic(doc.linkedShape);
    // The shape lies on the first canvas, so page 0 is found although the jump starts from page 2.
    EXPECT_EQ(fixup.targetPageForJump(toGraphic, 2), 0u);

    // The linked shape sits at (10, 10); a 200 x 100 canvas on a page of the same size.
    EXPECT_EQ(fixup.destinationPointForJump(toGraphic, 0, QRectF(0, 0, 200, 100)), QPointF(10, 90));
    // Both coordinates grow with the scale: x is 10 * 2 = 20, and y is (100 - 10) * 2 = 180 from
    // the bottom.
    fixup.setScale(2.0);
    EXPECT_EQ(fixup.destinationPointForJump(toGraphic, 0, QRectF(0, 0, 400, 200)), QPointF(20, 180));
    const DocumentJump centre = DocumentJump::toPoint(doc.canvas->shared_from_this(), QPointF(1, 1));
    // The scale stays with the fix-up between calls and would otherwise still be 2 here.
    fixup.setScale(1.0);
    // The middle of the page comes back, not the given point, which would lie at (1, 99) after
    // flipping.
    EXPECT_EQ(fixup.destinationPointForJump(centre, 0, QRectF(0, 0, 200, 100)), QPointF(100, 50));
}

TEST(PDFFixupSteps, PageTransformCentresAndFlips)
{
    // A canvas of 200 x 100 at (0, 0) on a media box of the same size: (10, 20) lands at (10, 80).
    const QTransform plain = VTPDFFixup::pageTransform(QRectF(0, 0, 200, 100), QRectF(0, 0, 200, 100), std::nullopt);
    EXPECT_EQ(plain.map(QPointF(10, 20)), QPointF(10, 80));
    const QTransform scaled =
        VTPDFFixup::pageTransform(QRectF(0, 0, 400, 200), QRectF(0, 0, 200, 100), QTransform::fromScale(2, 2));
    // The mapped point is already in scaled units: (10, 20) on the canvas is (20, 40) at scale 2,
    // and flipping it on a page 200 high gives 200 - 40 = 160.
    EXPECT_EQ(scaled.map(QPointF(20, 40)), QPointF(20, 160));
}

// Creator and modifier go on separate lines, and a name that is both is given once. Null and empty
// strings differ: two empty ones give an author that is present but empty, two null ones give no
// author at all.
TEST(PDFFixupSteps, AuthorAndDates)
{
    struct Row
    {
        const char *name;
        QString creator;
        QString modifier;
        std::optional<QString> expected;
    };
    const std::vector<Row> rows = {
        {"both", "A", "B", QStringLiteral("A\nB")},
        {"no creator", QString(), "B", QStringLiteral("B")},
        {"equal names", "A", "A", QStringLiteral("A")},
        {"no modifier", "A", QString(), QStringLiteral("A")},
        {"both empty strings", QLatin1String(""), QLatin1String(""), QLatin1String("")},
        {"neither", QString(), QString(), std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(VTPDFFixup::authorFor(row.creator, row.modifier), row.expected);
    }
    // The zone lies 5 hours and 30 minutes behind UTC. The clock time is written as it stands,
    // 14:30:15, and the offset follows it with its own sign.
    EXPECT_EQ(VTPDFFixup::pdfDateString(QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15), QTimeZone(-(5 * 3600 + 1800)))),
              QStringLiteral("D:20240305143015-05'30'"));
    // UTC is written as a zero offset with a plus sign.
    EXPECT_EQ(VTPDFFixup::pdfDateString(QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59), QTimeZone::utc())),
              QStringLiteral("D:20251231235959+00'00'"));
}

// The data begins like a PDF but has no structure after that. Failing must fill in the error and
// leave no fixed PDF to pick up.
TEST(PDFFixupSteps, DamagedPDFGivesAnError)
{
    VTPDFFixup fixup(QByteArrayLiteral("%PDF-1.4\nnot really"), {});
    Error error;
    EXPECT_FALSE(fixup.fixup(&error));
    EXPECT_FALSE(error.isNull());
    EXPECT_FALSE(fixup.fixedPDF());
}

// The whole-number box is rounded up so that it encloses the drawing, 100.5 becoming 101, while
// the exact box keeps 100.500000. The first line is replaced whatever it says, and a box already
// in the header comments is dropped in favour of the new ones. Input without a line break has no
// complete first line to replace and comes back as it was.
TEST(EPSSteps, HeaderCarriesExactAndEnclosingBoundingBoxes)
{
    struct Row
    {
        const char *name;
        QByteArray input;
        QSizeF size;
        QByteArray expected;
    };
    const std::vector<Row> rows = {
        {"EPS header and a converter box", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 50\n%%EndComments\nshowpage\n",
         QSizeF(100.5, 50),
         "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 101 50\n%%HiResBoundingBox: 0.000000 0.000000 100.500000 "
         "50.000000\n%%EndComments\nshowpage\n"},
        {"another first line", "%!PS-Adobe-3.0\nshowpage\n", QSizeF(100.5, 50),
         "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 101 50\n%%HiResBoundingBox: 0.000000 0.000000 100.500000 "
         "50.000000\nshowpage\n"},
        {"no line break is left alone", "%!PS", QSizeF(10, 10), "%!PS"},
        {"boxes after the comments stay", "%!PS\n%%EndComments\n%%BoundingBox: 1 1 2 2\n", QSizeF(1, 1),
         "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 1 1\n%%HiResBoundingBox: 0.000000 0.000000 1.000000 "
         "1.000000\n%%EndComments\n%%BoundingBox: 1 1 2 2\n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EPSOutput::rewriteHeader(row.input, row.size), row.expected);
    }
}

// The tag in front of the plus sign goes from the comment that announces the font and from the
// later use of its name as well, so the two still match. Times has no tag and stays as it is.
TEST(EPSSteps, FontSubsetTagsGoEverywhere)
{
    // The bytes FF and FE are not valid UTF-8, so decoding the data as such text and encoding it
    // again would change them.
    const QByteArray text = "%RBIBeginFontSubset: ABCDEF+Helvetica\n/ABCDEF+Helvetica findfont\n"
                            "%RBIBeginFontSubset: Times\n/Times findfont\n\xff\xfe binary\n";
    const QByteArray cleaned = EPSOutput::removeFontSubsetTags(text);
    EXPECT_EQ(cleaned, QByteArray("%RBIBeginFontSubset: Helvetica\n/Helvetica findfont\n%RBIBeginFontSubset: Times\n"
                                  "/Times findfont\n\xff\xfe binary\n"))
        << "binary bytes pass through";
}

TEST(EPSSteps, DOSBinaryHeader)
{
    Error error;
    const auto binary = EPSOutput::addDOSPreview(QByteArray(1000, 'p'), QByteArray(), QByteArray(500, 't'), &error);
    ASSERT_TRUE(binary);
    // A header of 32 bytes, 1000 bytes of the first part and 500 of the third make 1532. The empty
    // second part adds nothing, so the third begins at 32 + 1000 = 1032.
    ASSERT_EQ(binary->size(), 1532);
    // The length is given because the literal contains zero bytes; without it the array would end
    // at the first of them, after five bytes.
    const QByteArray expectedHeader("\xC5\xD0\xD3\xC6"
                                    "\x20\0\0\0"
                                    "\xE8\x03\0\0"
                                    "\0\0\0\0"
                                    "\0\0\0\0"
                                    "\x08\x04\0\0"
                                    "\xF4\x01\0\0"
                                    "\x22\x10"
                                    "\0\0",
                                    32);
    EXPECT_EQ(binary->left(32), expectedHeader);
    EXPECT_EQ(binary->mid(32, 1000), QByteArray(1000, 'p'));
    EXPECT_EQ(binary->mid(1032), QByteArray(500, 't'));
}

// Red and blue count a quarter and green a half, each rounded down before adding. White gives 63 +
// 127 + 63 = 253 rather than 255, and brown gives 32 + 32 + 8 = 72.
TEST(EPSSteps, GreyPreviewValues)
{
    struct Row
    {
        const char *name;
        QRgb colour;
        int grey;
    };
    const std::vector<Row> rows = {
        {"white", qRgb(255, 255, 255), 253},
        {"red", qRgb(255, 0, 0), 63},
        {"green", qRgb(0, 255, 0), 127},
        {"brown", qRgb(128, 64, 32), 72},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(row.colour);
        QByteArray tiff;
        QBuffer buffer(&tiff);
        buffer.open(QIODevice::WriteOnly);
        // Writing fails where Qt has no TIFF plugin, and the test then stops before it looks at a
        // preview.
        ASSERT_TRUE(QImageWriter(&buffer, "tiff").write(image));
        const auto preview = EPSOutput::previewTIFFFromTIFFData(tiff);
        ASSERT_TRUE(preview);
        const QImage grey = QImage::fromData(*preview);
        ASSERT_EQ(grey.size(), QSize(3, 2));
        EXPECT_TRUE(grey.isGrayscale());
        // The source is filled with one colour, so a single pixel can answer for the image.
        EXPECT_EQ(qGray(grey.pixel(1, 1)), row.grey);
    }
    // Empty data and data that is no image give no preview at all, rather than an empty one.
    EXPECT_FALSE(EPSOutput::previewTIFFFromTIFFData(QByteArray()));
    EXPECT_FALSE(EPSOutput::previewTIFFFromTIFFData(QByteArrayLiteral("no image")));
}
