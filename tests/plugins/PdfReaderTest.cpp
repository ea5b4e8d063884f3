// The PDF import: how paths, text and images of a page become graphics, one canvas per page,
// and the files it refuses. The fixtures are small PDF files written here with hand-made
// content streams, so every operator and matrix is known.

#include "support/ImportProbe.h"
#include "support/ImportTestSupport.h"

#include <PdfReader/Format/VTPDFFilter.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Shapes/LoadableShape.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>

#include <gtest/gtest.h>

#include <functional>

using namespace ImportTestSupport;

namespace {

// Builds small PDFs in memory, imports each one and checks the graphics that come out. A test
// hands pages of raw content-stream text to pdfFile, and PdfImport writes the bytes to a temporary
// folder and runs the filter on them. The tests then read the resulting graphics, canvases or
// error from the run it keeps. Unless a page brings its own boxes it is 200 by 100 points, so a
// PDF height y lands at 100 - y on the canvas. The last test takes another route: Qt writes the
// file and ImportProbe reads it.
struct Page
{
    // Copied byte for byte into the page's stream, so it must be valid operator syntax unless a
    // case wants it broken.
    QByteArray content;
    // Pasted as it stands into the page dictionary, which lets a case add a /CropBox next to the
    // media box.
    QByteArray boxes = "/MediaBox [0 0 200 100]";
};

/// A PDF of the given pages, with the standard font Helvetica as /F1, /F2 a font name no
/// system has, and /Im1 a grey 64 by 64 image.
QByteArray pdfFile(const std::vector<Page> &pages)
{
    // Object numbers are fixed by the order of the object() calls below: 1 to 4 are the catalog,
    // the page tree and the two fonts, then each page takes two, and the image comes last. With
    // three pages the pages are 5, 7 and 9, their contents 6, 8 and 10, and the image is 5 + 2 * 3
    // = 11. Adding an object or moving one means changing these sums and the references written
    // into the dictionaries.
    const QByteArray imageObject = QByteArray::number(qsizetype(5 + 2 * pages.size()));
    QByteArray out = "%PDF-1.4\n";
    std::vector<qsizetype> offsets;
    auto object = [&](const QByteArray &body) {
        // The offset is taken before the object's text is appended, because the cross-reference
        // table must point at the first digit of "N 0 obj". Once it is pushed, the size of the
        // list is also the object's number, which makes the first object number 1.
        offsets.push_back(out.size());
        out += QByteArray::number(qsizetype(offsets.size())) + " 0 obj\n" + body + "\nendobj\n";
    };
    QByteArray kids;
    // Page i is object 5 + 2 * i, so two pages give "5 0 R 7 0 R ". With no pages the list stays
    // empty and /Count is 0, which the refusal test uses.
    for (size_t i = 0; i < pages.size(); ++i)
        kids += QByteArray::number(qsizetype(5 + 2 * i)) + " 0 R ";
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(qsizetype(pages.size())) + " >>");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /NoSuchFontAnywhere-Regular >>");
    for (size_t i = 0; i < pages.size(); ++i) {
        object("<< /Type /Page /Parent 2 0 R " + pages[i].boxes + " /Resources << /Font << /F1 3 0 R /F2 4 0 R >> /XObject << /Im1 " + imageObject + " 0 R >> >> /Contents "
               + QByteArray::number(qsizetype(6 + 2 * i)) + " 0 R >>");
        // /Length counts the content alone; the line break before endstream is not part of it.
        object("<< /Length " + QByteArray::number(pages[i].content.size()) + " >>\nstream\n" + pages[i].content
               + "\nendstream");
    }
    // One byte per pixel at 8 bits of grey, so 64 * 64 = 4096 bytes, the number written out as
    // /Length below. The two must change together.
    const QByteArray pixels(64 * 64, char(0x90));
    object("<< /Type /XObject /Subtype /Image /Width 64 /Height 64 /ColorSpace /DeviceGray /BitsPerComponent 8 /Length 4096 >>\nstream\n"
           + pixels + "\nendstream");
    // This offset goes after startxref at the end of the file, where a reader looks first to find
    // the table.
    const qsizetype xref = out.size();
    // The count includes entry 0, the head of the free list, so it is one more than the number of
    // objects written.
    out += "xref\n0 " + QByteArray::number(qsizetype(offsets.size() + 1)) + "\n0000000000 65535 f \n";
    // A table entry must be exactly 20 bytes: ten digits of offset, five of generation, the letter
    // n and the spacing, with the blank before the line break counted. Without the zero padding a
    // reader that jumps to an entry by its number would miss it.
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(qsizetype(offsets.size() + 1)) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

// Keeps the folder, the filter and the result together for as long as a test looks at them, so
// that a test can still ask the filter what it collected once the import is over.
struct PdfImport
{
    QTemporaryDir dir;
    VTPDFFilter filter;
    ImportRun run;

    // The import runs inside the constructor. A refused file does not throw here; the test has to
    // look at run.ok.
    explicit PdfImport(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("file.pdf"));
        writeFile(dir.path(), QStringLiteral("file.pdf"), bytes);
        run = runImport(filter, path);
    }
};

// Expects the import to have made exactly one graphic and returns it as a T. The result is null
// when there is none or when it is of another class, so callers assert on the pointer before they
// use it.
template<typename T>
std::shared_ptr<T> only(const ImportRun &run)
{
    const GraphicList graphics = run.graphics();
    // EXPECT and not ASSERT, since a fatal assertion can only stand in a function returning void.
    // With several graphics the test fails here but still goes on with the front-most one.
    EXPECT_EQ(graphics.size(), 1u);
    return graphics.empty() ? nullptr : std::dynamic_pointer_cast<T>(graphics.front());
}

// Compares points with a tolerance of a hundredth of a point on each axis, since the coordinates
// have been through the page's transformation.
bool near(const QPointF &a, const QPointF &b)
{
    return std::abs(a.x() - b.x()) < 0.01 && std::abs(a.y() - b.y()) < 0.01;
}

} // namespace

// Runs each small content stream as a page of its own and lets the case's lambda judge the result.
// An ASSERT inside a lambda leaves only that lambda, so the remaining cases still run.
TEST(PdfReader, PathsBecomeShapesOrLines)
{
    struct Case
    {
        const char *name;
        QByteArray content;
        std::function<void(const ImportRun &)> check;
    };
    const std::vector<Case> cases = {
        {"filled rectangle", "1 0 0 rg 10 20 30 40 re f",
         [](const ImportRun &run) {
             const auto shaped = only<ShapedGraphic>(run);
             ASSERT_TRUE(shaped);
             EXPECT_TRUE(shaped->isBezierShaped());
             EXPECT_TRUE(shaped->fillStyle()->draws());
             EXPECT_EQ(shaped->fillStyle()->color(), VTColor::fromQColor(QColor(255, 0, 0)));
             EXPECT_FALSE(shaped->strokeStyle()->draws());
             EXPECT_FALSE(shaped->shadowStyle()->draws());
             // y runs down from the top of the 100-point page.
             EXPECT_NEAR(shaped->bounds().left(), 10, 0.01);
             // The rectangle spans 20 to 60 in PDF coordinates, so its upper edge lies at 100 - 60
             // = 40 on the canvas.
             EXPECT_NEAR(shaped->bounds().top(), 40, 0.01);
             EXPECT_NEAR(shaped->bounds().width(), 30, 0.01);
             EXPECT_NEAR(shaped->bounds().height(), 40, 0.01);
         }},
        {"stroked rectangle is closed, so a shape", "0 0 1 RG 10 20 30 40 re S",
         [](const ImportRun &run) {
             const auto shaped = only<ShapedGraphic>(run);
             ASSERT_TRUE(shaped);
             // S strokes without filling, so just the stroke may draw, in the colour set by RG; rg
             // would set the fill colour.
             EXPECT_TRUE(shaped->strokeStyle()->draws());
             EXPECT_FALSE(shaped->fillStyle()->draws());
             EXPECT_EQ(shaped->strokeStyle()->color(), VTColor::fromQColor(QColor(0, 0, 255)));
         }},
        {"open polyline", "10 10 m 50 10 l 50 60 l S",
         [](const ImportRun &run) {
             const auto line = only<LineGraphic>(run);
             ASSERT_TRUE(line);
             // One m and two l operators give three points, with no closing point added. The last,
             // (50, 60) on the page, becomes (50, 40).
             ASSERT_EQ(line->pointCount(), 3);
             EXPECT_TRUE(near(line->points()[0], QPointF(10, 90)));
             EXPECT_TRUE(near(line->points()[2], QPointF(50, 40)));
         }},
        {"open curve", "10 10 m 20 80 80 80 90 10 c S",
         [](const ImportRun &run) {
             const auto line = only<LineGraphic>(run);
             ASSERT_TRUE(line);
             EXPECT_EQ(line->lineType(), VTLineType::Bezier);
             // A Bezier line holds its control points among its points: the start, two controls
             // and the end. Point 1 is therefore the first control, (20, 80) on the page and (20,
             // 20) on the canvas.
             ASSERT_EQ(line->pointCount(), 4);
             EXPECT_TRUE(near(line->points()[1], QPointF(20, 20)));
             EXPECT_TRUE(near(line->points()[3], QPointF(90, 90)));
         }},
        {"zero-height fill is a line", "0 g 10 50 m 90 50 l 60 50 l f",
         [](const ImportRun &run) { EXPECT_TRUE(only<LineGraphic>(run)); }},
        {"fill and stroke are one graphic", "1 0 0 rg 0 1 0 RG 10 10 m 50 10 l 30 40 l h B",
         [](const ImportRun &run) {
             // B fills and strokes in one operator; only() would fail here if the import made a
             // separate graphic for each.
             const auto shaped = only<ShapedGraphic>(run);
             ASSERT_TRUE(shaped);
             EXPECT_TRUE(shaped->fillStyle()->draws());
             EXPECT_TRUE(shaped->strokeStyle()->draws());
         }},
        {"a path without segments makes nothing", "10 10 m 20 20 m S", [](const ImportRun &run) { EXPECT_TRUE(run.graphics().empty()); }},
        {"a shading makes nothing", "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [0 0 1 0] /Function << /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /C1 [1 1 1] /N 1 >> >> sh",
         [](const ImportRun &run) { EXPECT_TRUE(run.graphics().empty()); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PdfImport pdf(pdfFile({{c.content}}));
        ASSERT_TRUE(pdf.run.ok) << pdf.run.error.toString().toStdString();
        c.check(pdf.run);
    }
}

// The expected width is the w operand times the square root of the matrix's determinant. Scaling
// by 3 both ways gives an area factor of 9, so 2 * 3 = 6; scaling by 2 and 0.5 gives 1, so the
// width stays 4, where averaging the two scales would give 5. A width of 0, PDF's thinnest line,
// is expected as 1.
TEST(PdfReader, StrokeWidthFollowsTheMatrixArea)
{
    struct Case
    {
        QByteArray content;
        double width;
    };
    const std::vector<Case> cases = {
        {"0 w 10 10 m 50 10 l 50 60 l S", 1.0},
        {"2 w 10 10 m 50 10 l 50 60 l S", 2.0},
        {"3 0 0 3 0 0 cm 2 w 1 1 m 10 1 l 10 20 l S", 6.0},
        {"2 0 0 0.5 0 0 cm 4 w 1 1 m 10 1 l 10 20 l S", 4.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        PdfImport pdf(pdfFile({{c.content}}));
        ASSERT_TRUE(pdf.run.ok);
        // The paths are open and have a corner, so they arrive as lines and the width can be read
        // from their stroke.
        const auto line = only<LineGraphic>(pdf.run);
        ASSERT_TRUE(line);
        EXPECT_NEAR(line->strokeStyle()->lineWidth(), c.width, 1e-6);
    }
}

// A path of several subpaths becomes a shape registered under a generated name. The page draws the
// same pair of squares twice and then a different pair, so the first two graphics must share a
// shape and the third must have its own.
TEST(PdfReader, SeveralSubpathsMakeNumberedCustomShapes)
{
    const QByteArray twoRectangles = "0 0 1 rg 10 10 20 20 re 40 10 20 20 re f\n";
    PdfImport pdf(pdfFile({{twoRectangles + twoRectangles + "0 0 1 rg 10 50 20 20 re 40 50 30 20 re f\n"}}));
    ASSERT_TRUE(pdf.run.ok) << pdf.run.error.toString().toStdString();
    const GraphicList graphics = pdf.run.graphics();
    ASSERT_EQ(graphics.size(), 3u);
    // Graphics come front-most first: the last path is first.
    const auto third = std::dynamic_pointer_cast<ShapedGraphic>(graphics[0]);
    const auto second = std::dynamic_pointer_cast<ShapedGraphic>(graphics[1]);
    const auto first = std::dynamic_pointer_cast<ShapedGraphic>(graphics[2]);
    ASSERT_TRUE(first && second && third);
    const QString firstName = first->shape()->shapeName();
    ASSERT_TRUE(firstName.startsWith(QStringLiteral("pdfImport-")));
    // The digits start after the ten characters of "pdfImport-". The number is read from the first
    // shape and not assumed to be a fixed one, so the checks below hold wherever the counter
    // stood.
    const int number = firstName.mid(10).toInt();
    EXPECT_EQ(second->shape()->shapeName(), firstName);
    // The counter moved on for the reused shape too.
    EXPECT_EQ(third->shape()->shapeName(), QStringLiteral("pdfImport-%1").arg(number + 2));
    // Three paths, but two different outlines: the repeated pair is listed once.
    EXPECT_EQ(pdf.filter.shapesFromPDF().size(), 2u);
    EXPECT_TRUE(Shape::shapeWithShapeName(firstName));
    // The bounds cover both squares and the gap between them, from x = 10 to x = 60.
    EXPECT_NEAR(first->bounds().width(), 50, 0.01);

    // A second import does not hand the registered name to a different outline.
    PdfImport again(pdfFile({{"0 0 1 rg 0 0 5 5 re 10 0 5 50 re f"}}));
    ASSERT_TRUE(again.run.ok);
    const auto other = only<ShapedGraphic>(again.run);
    ASSERT_TRUE(other);
    // The second import uses a fresh filter, while shape names are looked up in a registry shared
    // by both. The new outline needs a new name, and the old name must still give the first
    // outline, or graphics already using it would change their form.
    EXPECT_NE(other->shape()->shapeName(), firstName);
    EXPECT_EQ(Shape::shapeWithShapeName(firstName)->unitFillPath(), first->shape()->unitFillPath());
}

TEST(PdfReader, TextRunsBecomeTextShapes)
{
    struct Case
    {
        const char *name;
        QByteArray content;
        std::function<void(const ShapedGraphic &)> check;
    };
    const std::vector<Case> cases = {
        {"standard font", "BT /F1 12 Tf 20 30 Td (Hello) Tj ET",
         [](const ShapedGraphic &g) {
             EXPECT_EQ(g.textContents().plainText(), QStringLiteral("Hello"));
             // The text operators paint glyphs and no box, so the graphic carrying the text must
             // draw neither a fill nor a stroke.
             EXPECT_FALSE(g.strokeStyle()->draws());
             EXPECT_FALSE(g.fillStyle()->draws());
             EXPECT_NEAR(g.bounds().left(), 20, 0.01);
             // The run's box ends at its baseline, 30 points above the page's foot.
             EXPECT_NEAR(g.bounds().bottom(), 70, 0.01);
         }},
        {"unknown font takes the user font", "BT /F2 10 Tf 5 5 Td 1 0 0 rg (Odd) Tj ET",
         [](const ShapedGraphic &g) {
             EXPECT_EQ(g.textContents().plainText(), QStringLiteral("Odd"));
             // /F2 names a font that is not installed, so the family in the described text has to
             // be the application's own font.
             const QString html = describeAttributedString(g.textContents());
             EXPECT_TRUE(html.contains(QGuiApplication::font().family())) << html.toStdString();
         }},
        {"mirrored matrix keeps a positive size", "BT /F1 12 Tf 1 0 0 -1 20 60 Tm (Flip) Tj ET",
         [](const ShapedGraphic &g) {
             // The matrix has a vertical scale of -1. The text must come through unreversed, and
             // the font size as 12 and not -12.
             EXPECT_EQ(g.textContents().plainText(), QStringLiteral("Flip"));
             EXPECT_GT(g.bounds().height(), 0);
             EXPECT_TRUE(describeAttributedString(g.textContents()).contains(QStringLiteral("12")));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PdfImport pdf(pdfFile({{c.content}}));
        ASSERT_TRUE(pdf.run.ok);
        const auto text = only<ShapedGraphic>(pdf.run);
        ASSERT_TRUE(text);
        c.check(*text);
    }
}

// An image is drawn into the unit square, so the matrix before it decides its place and size. The
// four blocks check a plain placement, a mirrored one, the image merged into a clipped path, and
// the case where that merge must not happen.
TEST(PdfReader, ImagesKeepPositiveSizesAndCanFillTheNextClippedPath)
{
    // Two by two pixels with three bytes each make the 12 data bytes between ID and EI.
    const QByteArray image = "BI /W 2 /H 2 /CS /RGB /BPC 8 ID " + QByteArray(12, char(0x80)) + "\nEI";
    {
        PdfImport pdf(pdfFile({{"q 40 0 0 20 10 10 cm " + image + " Q"}}));
        ASSERT_TRUE(pdf.run.ok);
        const auto picture = only<ShapedGraphic>(pdf.run);
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->image());
        EXPECT_NEAR(picture->bounds().left(), 10, 0.01);
        // The matrix puts the image between y = 10 and y = 30, so its top is 100 - 30 = 70.
        EXPECT_NEAR(picture->bounds().top(), 70, 0.01);
        EXPECT_NEAR(picture->bounds().width(), 40, 0.01);
        EXPECT_NEAR(picture->bounds().height(), 20, 0.01);
    }
    {
        // Mirrored both ways: the origin moves to the smaller corner.
        PdfImport pdf(pdfFile({{"q -40 0 0 -20 50 30 cm " + image + " Q"}}));
        ASSERT_TRUE(pdf.run.ok);
        const auto picture = only<ShapedGraphic>(pdf.run);
        ASSERT_TRUE(picture);
        // The negative scales run from (50, 30) back to (10, 10), which covers the same area as
        // the first block; hence the same four numbers.
        EXPECT_NEAR(picture->bounds().left(), 10, 0.01);
        EXPECT_NEAR(picture->bounds().top(), 70, 0.01);
        EXPECT_NEAR(picture->bounds().width(), 40, 0.01);
        EXPECT_NEAR(picture->bounds().height(), 20, 0.01);
    }
    {
        // An image, then a clip right before a path: the path takes the image's place.
        PdfImport pdf(pdfFile({{"q 40 0 0 20 10 10 cm " + image + " Q 10 10 40 20 re W n 0 g 10 10 40 20 re f"}}));
        ASSERT_TRUE(pdf.run.ok);
        const auto shape = only<ShapedGraphic>(pdf.run);
        // A single graphic that has an image and a Bezier outline shows that the two were merged
        // and that no separate picture was left behind.
        ASSERT_TRUE(shape);
        EXPECT_TRUE(shape->image());
        EXPECT_TRUE(shape->isBezierShaped());
    }
    {
        // Anything drawn between the clip and the path keeps the image where it is.
        PdfImport pdf(pdfFile({{"q 40 0 0 20 10 10 cm " + image + " Q 10 10 40 20 re W n BT /F1 9 Tf (x) Tj ET 0 g 10 10 40 20 re f"}}));
        ASSERT_TRUE(pdf.run.ok);
        // The image, the text and the filled path each stay a graphic of their own.
        EXPECT_EQ(pdf.run.graphics().size(), 3u);
    }
}

// Draws one image resource many times and on two pages. Each draw must give its own graphic, while
// the document holds the image data a single time.
TEST(PdfReader, AnImageDrawnAgainIsDecodedAndStoredOnce)
{
    QByteArray content;
    // The remainder gives just 20 different positions, so many draws lie exactly on top of each
    // other; these duplicates must not be dropped.
    for (int i = 0; i < 300; ++i)
        content += "q 10 0 0 10 " + QByteArray::number(i % 20) + " 5 cm /Im1 Do Q\n";
    PdfImport pdf(pdfFile({{content}, {"q 30 0 0 30 0 0 cm /Im1 Do Q"}}));
    ASSERT_TRUE(pdf.run.ok);
    // 300 and not 301: the list holds the first page's graphics, and the draw on the second page
    // is counted through its own canvas below.
    EXPECT_EQ(pdf.run.graphics().size(), 300u);
    EXPECT_EQ(pdf.run.document->portfolio()->imageReferences().size(), 1u);
    EXPECT_EQ(pdf.run.document->portfolio()->models()[1]->graphics().size(), 1u);
}

TEST(PdfReader, EveryPageIsACanvasOfItsMediaBox)
{
    PdfImport pdf(pdfFile({{"0 g 1 1 5 5 re f", "/MediaBox [0 0 612 792]"},
                           {"0 g 1 1 5 5 re f 9 9 5 5 re f", "/MediaBox [0 0 300 200]"},
                           {"", "/MediaBox [100 100 400 300] /CropBox [100 100 400 300]"}}));
    ASSERT_TRUE(pdf.run.ok) << pdf.run.error.toString().toStdString();
    const auto &canvases = pdf.run.document->portfolio()->models();
    ASSERT_EQ(canvases.size(), 3u);
    EXPECT_EQ(canvases[0]->canvasSize(), QSizeF(612, 792));
    EXPECT_EQ(canvases[1]->canvasSize(), QSizeF(300, 200));
    // The size is the extent of the box and not its far corner: 400 - 100 by 300 - 100.
    EXPECT_EQ(canvases[2]->canvasSize(), QSizeF(300, 200));
    EXPECT_EQ(canvases[0]->graphics().size(), 1u);
    EXPECT_EQ(canvases[1]->graphics().size(), 2u);
    // A page with no content still gets its canvas, so canvas and page numbers stay in step.
    EXPECT_TRUE(canvases[2]->graphics().empty());
    // The pages print whole, without margins.
    const PrintInfo &print = pdf.run.document->printInfo();
    EXPECT_EQ(print.leftMargin + print.rightMargin + print.topMargin + print.bottomMargin, 0.0);
    // Pages of different sizes leave the paper at the default of a new PrintInfo.
    EXPECT_EQ(print.paperSize, PrintInfo().paperSize);
}

TEST(PdfReader, PageOffsetsAndCropBoxesMapToTheCanvas)
{
    // The media box does not start at the origin; the crop box is half of it, fitted in.
    PdfImport pdf(pdfFile({{"0 g 100 100 10 10 re f", "/MediaBox [100 100 300 200] /CropBox [100 100 200 200]"}}));
    ASSERT_TRUE(pdf.run.ok);
    const auto shape = only<ShapedGraphic>(pdf.run);
    ASSERT_TRUE(shape);
    // The 100-point crop box is scaled by 1 (height bound) and centred: it starts at x = 50.
    EXPECT_NEAR(shape->bounds().left(), 50, 0.01);
    // The square sits in the lower left corner of the crop box, so its lower edge meets the foot
    // of the 100-point canvas.
    EXPECT_NEAR(shape->bounds().bottom(), 100, 0.01);
}

// Checks what happens with files that are no PDF, locked, damaged or empty of pages. A refusal
// must carry the right error and reason and leave no graphics, while bad operators inside a
// readable page are no reason to refuse.
TEST(PdfReader, FilesItRefuses)
{
    QTemporaryDir dir;
    const QByteArray plain = pdfFile({{"0 g 1 1 5 5 re f"}});
    writeFile(dir.path(), QStringLiteral("plain.pdf"), plain);
    // A machine without the tool fails this test instead of skipping it, so the encrypted case
    // cannot go unnoticed.
    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    ASSERT_FALSE(qpdf.isEmpty()) << "the qpdf package provides the encrypting tool";
    // The first password is the one needed to open the file; as it is not empty, the import cannot
    // read the pages without asking for it. execute() waits for the tool and returns its exit
    // code, or a negative number if it did not start or crashed.
    ASSERT_EQ(QProcess::execute(qpdf, {QStringLiteral("--encrypt"), QStringLiteral("user"), QStringLiteral("owner"),
                                       QStringLiteral("256"), QStringLiteral("--"), dir.filePath(QStringLiteral("plain.pdf")),
                                       dir.filePath(QStringLiteral("locked.pdf"))}),
              0);
    QFile locked(dir.filePath(QStringLiteral("locked.pdf")));
    ASSERT_TRUE(locked.open(QIODevice::ReadOnly));
    const QByteArray encrypted = locked.readAll();

    struct Case
    {
        const char *name;
        QByteArray bytes;
        // Otherwise a piece of text the failure reason must contain. It must not be null, as its
        // first character is read to choose the branch.
        const char *reason; // empty: the import succeeds
        // One canvas is expected even when a file is refused or has no pages, so the document is
        // never left without one.
        size_t canvases = 1;
    };
    // The half file still begins with the PDF header but ends inside the image's pixels, before
    // the cross-reference table and the trailer, so it counts as damaged and not as something
    // other than a PDF. The last case has stray brackets, an inline image claiming far more pixels
    // than it has data, and q operators without a Q.
    const std::vector<Case> cases = {
        {"not a PDF", "Just some text, no PDF at all.\n", "not a PDF"},
        {"empty file", QByteArray(), "not a PDF"},
        {"encrypted", encrypted, "encrypted"},
        {"no pages", pdfFile({}), ""},
        {"cut in half", plain.left(plain.size() / 2), "damaged"},
        {"damaged content", pdfFile({{"0 g 1 1 5 5 re f ] ] >> BI /W 99999 /H 99999 ID xx EI q q q"}}), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PdfImport pdf(c.bytes);
        if (*c.reason) {
            EXPECT_FALSE(pdf.run.ok);
            EXPECT_EQ(pdf.run.error.domain(), TavloErrors::Domain);
            EXPECT_EQ(pdf.run.error.code(), TavloErrors::ReadOrConvertFailed);
            EXPECT_TRUE(pdf.run.error.localizedFailureReason().contains(QLatin1String(c.reason)))
                << pdf.run.error.toString().toStdString();
            EXPECT_TRUE(pdf.run.graphics().empty());
        } else {
            EXPECT_TRUE(pdf.run.ok) << pdf.run.error.toString().toStdString();
        }
        EXPECT_EQ(pdf.run.document->portfolio()->models().size(), c.canvases);
    }
}

// Going over the limit is not an error: the import succeeds and the page simply stops at
// MaximumGraphicsPerPage, dropping the 50 rectangles beyond it.
TEST(PdfReader, APageCannotMakeGraphicsWithoutEnd)
{
    QByteArray content;
    for (int i = 0; i < VTPDFFilter::MaximumGraphicsPerPage + 50; ++i)
        content += "0 0 1 1 re f\n";
    PdfImport pdf(pdfFile({{content}}));
    ASSERT_TRUE(pdf.run.ok);
    EXPECT_EQ(qsizetype(pdf.run.graphics().size()), VTPDFFilter::MaximumGraphicsPerPage);
}

TEST(PdfReader, ThePlugInOpensAFileWrittenByQt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("written.pdf"));
    {
        // Drawing text needs the application object, so it must exist before the painter. The
        // block ends before the import because the painter and then the writer must be destroyed
        // for the file to be complete on disk.
        application();
        QPdfWriter writer(path);
        writer.setPageSize(QPageSize(QPageSize::A5));
        QPainter painter(&writer);
        // Painter units are the writer's device pixels, 1200 to the inch by default, so 2000 of
        // them are 120 points on the page.
        painter.fillRect(QRect(100, 100, 2000, 1000), Qt::red);
        painter.drawText(QPointF(300, 2000), QStringLiteral("Written"));
        writer.newPage();
        painter.drawLine(0, 0, 1000, 1000);
    }
    const ImportProbe::Result result = ImportProbe::run(path, 60000);
    ASSERT_EQ(result.exitCode, 0) << result.errorOutput.toStdString();
    EXPECT_EQ(result.document.toDictionary().stringValue(u"Filter"), QStringLiteral("com.vantaworks.VantaTavlo.PdfReader"));
    const PlistArray canvases = result.document.toDictionary().arrayValue(u"Canvases");
    ASSERT_EQ(canvases.size(), 2u);
    bool sawText = false;
    // The comparison is with the whole string, so the word must arrive as one text graphic and not
    // as separate letters.
    for (const Plist &graphic : ImportProbe::graphics(result.document))
        sawText = sawText || graphic.toDictionary().stringValue(u"Text") == u"Written";
    EXPECT_TRUE(sawText);
    // The line was drawn after newPage(), so it has to turn up on the second canvas.
    EXPECT_FALSE(canvases[1].toDictionary().arrayValue(u"Graphics").empty());

    // The header alone passes for a PDF at first sight, but there are no objects behind it; the
    // probe must report that through its exit code.
    writeFile(dir.path(), QStringLiteral("bad.pdf"), "%PDF-1.4 nothing else");
    const ImportProbe::Result bad = ImportProbe::run(dir.filePath(QStringLiteral("bad.pdf")), 60000);
    EXPECT_EQ(bad.exitCode, 1);
}
