// PDF, EPS and SVG of the test document, checked with independent readers (qpdf, poppler,
// ghostscript, librsvg) against our own bitmap of the same graphics.

#include "support/RenderTestDocument.h"

#include <TavloUI/Rendering/EPSOutput.h>
#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Export/ExportType.h>
#include <TavloShapes/Model/VTModel.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimeZone>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace {

// Each test gets its own fixture, so a test may change the document's settings or file URL without
// touching the next one. exportRenderer builds a renderer with notes and document information
// filled in, write puts the exported bytes where an outside program can read them, and ourPNG
// supplies the bitmap for the EPS comparison.
class VectorOutput : public ::testing::Test
{
protected:
    // A fatal failure here makes googletest leave out the test body, so no test writes to an
    // invalid folder.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString write(const QString &name, const QByteArray &data) { return writeTestFile(dir.filePath(name), data); }

    // Sets the scale on the renderer itself; dataRepresentationOfType takes a scale of its own, so
    // a test of a scaled export has to pass it in both places, as the PDF test does.
    std::unique_ptr<VTGraphic2Image> exportRenderer(double scale = 1.0)
    {
        auto renderer = std::make_unique<VTGraphic2Image>(doc.canvas->graphics(), doc.canvas, true);
        renderer->setBounds(QRectF(0, 0, RenderTestDocument::Width, RenderTestDocument::Height));
        renderer->setScale(scale);
        VTExportSettings settings;
        settings.exportNotes = true;
        renderer->setExportSettings(settings);
        PDFDocumentInfo info;
        info.creator = QStringLiteral("Ada");
        info.lastModifier = QStringLiteral("Brook");
        // The zone is an offset of 3600 seconds, one hour east of UTC. The PDF test expects it
        // back as "+01" and "+01'00'", so changing it means changing those strings too.
        info.creationDate = QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15), QTimeZone(3600));
        info.modificationDate = QDateTime(QDate(2025, 1, 2), QTime(8, 0, 0), QTimeZone::utc());
        info.title = QStringLiteral("Plan");
        info.producingApplication = QStringLiteral("VantaTavlo 0.1");
        renderer->setDocumentInfo(info);
        return renderer;
    }

    // Renders the PNG from a renderer left at scale 1 and passes `scale` to the export call alone;
    // 2.0 gives 400 by 240 pixels.
    QImage ourPNG(double scale = 1.0)
    {
        auto renderer = exportRenderer();
        const auto png = renderer->dataRepresentationOfType(qint64(ExportType::PNG), scale);
        // ASSERT_TRUE cannot be used in a function that returns a value. A failed export is
        // recorded here and gives a null image, whose size then fails the caller's size check.
        EXPECT_TRUE(png);
        return QImage::fromData(png.value_or(QByteArray()));
    }

    // Its constructor makes sure that a QGuiApplication exists, so tests can create renderers and
    // images without further setup.
    RenderTestDocument doc;
    QTemporaryDir dir;
};

} // namespace

TEST_F(VectorOutput, PDFPassesQpdfAndCarriesPageBoxAnnotationsAndInformation)
{
    // A missing program skips the test instead of failing it.
    if (!haveTool("qpdf") || !haveTool("pdfinfo"))
        GTEST_SKIP() << "qpdf and pdfinfo are needed";
    struct Row
    {
        const char *name;
        double scale;
        QByteArray mediaBox;
    };
    const std::vector<Row> rows = {{"scale 1", 1.0, "200 x 120 pts"}, {"scale 2", 2.0, "400 x 240 pts"}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        Error error;
        // The scale multiplies the page: 200 by 120 points at scale 2 must give a media box of 400
        // by 240.
        const auto pdf = exportRenderer(row.scale)->dataRepresentationOfType(qint64(ExportType::PDF), row.scale, &error);
        ASSERT_TRUE(pdf) << error.toString().toStdString();
        const QString path = write(QStringLiteral("out.pdf"), *pdf);
        QByteArray messages;
        // runTool succeeds on exit code 0 alone, and qpdf exits with 3 for mere warnings, so a
        // file that qpdf can read but warns about fails as well.
        EXPECT_TRUE(runTool("qpdf", {"--check", path}, {}, &messages)) << messages.toStdString();

        const auto info = runTool("pdfinfo", {path});
        ASSERT_TRUE(info);
        // The blanks are pdfinfo's column padding and part of the match.
        EXPECT_TRUE(info->contains("Page size:       " + row.mediaBox)) << info->toStdString();
        EXPECT_TRUE(info->contains("Title:           Plan"));
        // In a PDF, Creator is the program that made the document; the person in info.creator
        // appears under Author.
        EXPECT_TRUE(info->contains("Creator:         VantaTavlo 0.1"));
        EXPECT_TRUE(info->contains("Author:          Ada")) << "creator and modifier on two lines";
        const auto isoDates = runTool("pdfinfo", {"-isodates", path});
        ASSERT_TRUE(isoDates);
        EXPECT_TRUE(isoDates->contains("2024-03-05T14:30:15+01")) << isoDates->toStdString();
        EXPECT_TRUE(isoDates->contains("2025-01-02T08:00:00")) << isoDates->toStdString();

        const QString expanded = dir.filePath(QStringLiteral("qdf.pdf"));
        // The searches below need plain text. QDF mode uncompresses the streams and writes
        // dictionaries and arrays in a fixed layout, and without object streams each annotation is
        // an object of its own.
        ASSERT_TRUE(runTool("qpdf", {"--qdf", "--object-streams=disable", path, expanded}));
        QFile file(expanded);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        EXPECT_TRUE(text.contains("/URI (" + RenderTestDocument::URL.toUtf8() + ")"));
        EXPECT_TRUE(text.contains("/Subtype /Link"));
        EXPECT_TRUE(text.contains("/Subtype /Text"));
        EXPECT_TRUE(text.contains("/Contents (" + RenderTestDocument::Note.toUtf8() + ")")) << "notes keep their blanks";
        EXPECT_TRUE(text.contains("/Name /Note"));
        EXPECT_TRUE(text.contains("/CreationDate (D:20240305143015+01'00')"));
        // The linked shape (10, 10, 60, 40) on a 120-point-high area: (10, 70, 60, 40) on the page.
        const QByteArray rect = row.scale == 1.0 ? "/Rect [\n    10\n    70\n    70\n    110\n  ]"
                                                 : "/Rect [\n    20\n    140\n    140\n    220\n  ]";
        // /Rect holds two corners, not a width and height, and y runs upwards. The left edge is 10
        // and the right 10 + 60 = 70; the bottom is 120 - (10 + 40) = 70 and the top 120 - 10 =
        // 110. Scale 2 doubles all four. QDF writes one array element per line, hence the line
        // breaks in the expected text.
        EXPECT_TRUE(text.contains(rect)) << "link rectangle in page coordinates";
    }
}

TEST_F(VectorOutput, EveryPDFCarriesItsDocumentsInformationUnasked)
{
    if (!haveTool("pdfinfo"))
        GTEST_SKIP() << "pdfinfo is needed";
    doc.document->setCreator(QStringLiteral("Ada"));
    doc.document->setLastModifier(QStringLiteral("Ada"));
    // The expected title, "Floor plan", is the last path component without its extension.
    doc.document->setFileURL(QStringLiteral("/nowhere/Floor plan.tavlo"));
    // One canvas, as the clipboard and single-canvas exports make it: nobody passes information.
    VTGraphic2Image renderer(doc.canvas->graphics(), doc.canvas, true);
    renderer.setBounds(QRectF(0, 0, RenderTestDocument::Width, RenderTestDocument::Height));
    const auto pdf = renderer.pdfRepresentation();
    ASSERT_TRUE(pdf);
    const auto info = runTool("pdfinfo", {write(QStringLiteral("unasked.pdf"), *pdf)});
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->contains("Title:           Floor plan")) << info->toStdString();
    EXPECT_TRUE(info->contains("Author:          Ada")) << info->toStdString();
    // Checks just that the entry is there; its value is pinned further down, for the renderer
    // without a document.
    EXPECT_TRUE(info->contains("Creator:         ")) << info->toStdString();

    // Graphics of no document still say what made them: the running program.
    VTGraphic2Image loose(doc.canvas->graphics(), nullptr, true);
    loose.setBounds(QRectF(0, 0, RenderTestDocument::Width, RenderTestDocument::Height));
    const auto loosePDF = loose.pdfRepresentation();
    ASSERT_TRUE(loosePDF);
    const auto looseInfo = runTool("pdfinfo", {write(QStringLiteral("loose.pdf"), *loosePDF)});
    ASSERT_TRUE(looseInfo);
    EXPECT_TRUE(looseInfo->contains("Creator:         " + QCoreApplication::applicationName().toUtf8()))
        << looseInfo->toStdString();
    // With a null model there is no document to take a title from, so pdfinfo must print no such
    // line.
    EXPECT_FALSE(looseInfo->contains("Title:")) << looseInfo->toStdString();
}

TEST_F(VectorOutput, NotesStayOutUnlessTheExportAsksForThem)
{
    auto renderer = exportRenderer();
    // Replaces the settings from exportRenderer, which ask for notes, with default ones.
    renderer->setExportSettings(VTExportSettings());
    const auto pdf = renderer->pdfRepresentation();
    ASSERT_TRUE(pdf);
    // Searches the raw PDF without qpdf. The second row below shows that the same search does find
    // the name once notes are exported, so its absence here means something.
    EXPECT_FALSE(pdf->contains("/Note"));

    // A renderer made for the document follows the document's own choice.
    struct Row
    {
        const char *name;
        bool exportNotes;
    };
    for (const Row &row : {Row {"the document keeps notes out", false}, Row {"the document exports notes", true}}) {
        SCOPED_TRACE(row.name);
        VTExportSettings settings;
        settings.exportNotes = row.exportNotes;
        doc.document->setExportSettings(settings);
        // Made anew for each row, after the document's settings have changed, and given no export
        // settings of its own.
        VTGraphic2Image fromDocument(doc.canvas->graphics(), doc.canvas, true);
        fromDocument.setBounds(QRectF(0, 0, RenderTestDocument::Width, RenderTestDocument::Height));
        const auto withDocument = fromDocument.dataRepresentationOfType(qint64(ExportType::PDF));
        ASSERT_TRUE(withDocument);
        EXPECT_EQ(withDocument->contains("/Note"), row.exportNotes);
    }
}

TEST_F(VectorOutput, EPSRendersInGhostscriptLikeOurBitmap)
{
    if (!haveTool("gs"))
        GTEST_SKIP() << "ghostscript is needed";
    Error error;
    const auto eps = exportRenderer()->dataRepresentationOfType(qint64(ExportType::EPS), 1.0, &error);
    ASSERT_TRUE(eps) << error.toString().toStdString();
    EXPECT_TRUE(eps->startsWith("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 200 120\n%%HiResBoundingBox: 0.000000 0.000000 "
                                "200.000000 120.000000\n"));
    // "%%HiResBoundingBox:" does not count as a match, because there the percent signs stand
    // before "HiRes".
    EXPECT_EQ(eps->count("%%BoundingBox:"), 1) << "the converter's own box is replaced";
    const QString path = write(QStringLiteral("out.eps"), *eps);
    const QString png = dir.filePath(QStringLiteral("gs.png"));
    QByteArray messages;
    // At 144 dpi, so that hairline placement differences of the two rasterisers stay small.
    ASSERT_TRUE(runTool("gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-r144", "-dTextAlphaBits=4",
                               "-dGraphicsAlphaBits=4", "-sDEVICE=png16m", "-o", png, path},
                        {}, &messages))
        << messages.toStdString();
    const QImage theirs(png);
    // At 144 dpi a point covers 144 / 72 = 2 pixels, so our bitmap needs scale 2.
    const QImage ours = ourPNG(2.0);
    // -dEPSCrop makes the page as large as the bounding box, which gives 400 by 240 pixels; with
    // the default paper size the two images could not be compared. The check must come before
    // meanDifference, which answers -1 for unequal sizes, and that would pass the limit below.
    ASSERT_EQ(theirs.size(), ours.size());
    // PostScript has no transparency: the translucent shadow comes out solid, which is most of the difference.
    const double difference = meanDifference(theirs, ours);
    // The limit is a mean per colour channel on the scale from 0 to 255. As an EXPECT it lets the
    // test go on to keep the files below.
    EXPECT_LT(difference, 6.0);
    // To look into a failure, set the variable to an existing folder: the bitmaps of both sides,
    // the EPS and a PDF of the same graphics are put there.
    if (difference >= 6.0 && qEnvironmentVariableIsSet("VT_KEEP_RENDERINGS")) {
        theirs.save(qEnvironmentVariable("VT_KEEP_RENDERINGS") + QStringLiteral("/eps.png"));
        QFile::copy(path, qEnvironmentVariable("VT_KEEP_RENDERINGS") + QStringLiteral("/out.eps"));
        if (const auto pdf = exportRenderer()->pdfRepresentation()) {
            QFile out(qEnvironmentVariable("VT_KEEP_RENDERINGS") + QStringLiteral("/out.pdf"));
            if (out.open(QIODevice::WriteOnly))
                out.write(*pdf);
        }
        ours.save(qEnvironmentVariable("VT_KEEP_RENDERINGS") + QStringLiteral("/ours.png"));
    }
}

TEST_F(VectorOutput, EPSWithTheDOSPreviewHasItsHeaderAndAGreyTIFF)
{
    auto renderer = exportRenderer();
    RenderPreferences preferences;
    preferences.epsPreview = EPSOutput::PreviewKind::DOSTIFF;
    renderer->setPreferences(preferences);
    const auto binary = renderer->dataRepresentationOfType(qint64(ExportType::EPS));
    ASSERT_TRUE(binary);
    // The header takes 32 bytes, and the reads below go up to byte 27, so this must stop the test
    // first if the data is too short.
    ASSERT_GT(binary->size(), 32);
    EXPECT_EQ(binary->left(4), QByteArray("\xC5\xD0\xD3\xC6", 4));
    // Reads four bytes, lowest first, starting from the highest: 20 00 00 00 in hex gives 32. The
    // cast to uchar keeps a byte above 127 from being extended with its sign and spoiling the
    // higher bits.
    auto le32 = [&](int offset) {
        quint32 v = 0;
        for (int i = 3; i >= 0; --i)
            v = (v << 8) | uchar(binary->at(offset + i));
        return v;
    };
    // The header stores the PostScript's offset at byte 4 and its length at 8, and the TIFF's
    // offset at 20 and its length at 24.
    const quint32 psLength = le32(8);
    EXPECT_EQ(le32(4), 32u);
    // 23 is the length of "%!PS-Adobe-3.0 EPSF-3.0"; the comparison needs exactly that many bytes.
    EXPECT_TRUE(binary->mid(32, 23) == EPSOutput::Header);
    // The preview must follow the PostScript without a gap.
    EXPECT_EQ(le32(20), 32 + psLength);
    const QImage preview = QImage::fromData(binary->mid(int(le32(20)), int(le32(24))));
    // Qt reads TIFF through an image format plugin, so this also fails where that plugin is not
    // installed.
    ASSERT_FALSE(preview.isNull());
    EXPECT_EQ(preview.size(), QSize(200, 120));
    EXPECT_TRUE(preview.isGrayscale());

    // For these kinds the output must begin directly with the PostScript header, with no binary
    // block before it.
    for (auto kind : {EPSOutput::PreviewKind::DOSWMF, EPSOutput::PreviewKind::EPSI}) {
        preferences.epsPreview = kind;
        renderer->setPreferences(preferences);
        const auto plain = renderer->dataRepresentationOfType(qint64(ExportType::EPS));
        ASSERT_TRUE(plain);
        EXPECT_TRUE(plain->startsWith(EPSOutput::Header));
    }
}

TEST_F(VectorOutput, SVGKeepsTextGroupsGradientsAndImagesAndRendersLikeOurBitmap)
{
    VTGraphic2Image renderer(doc.canvas->graphics(), doc.canvas);
    const QByteArray svg = renderer.svgRepresentation();
    EXPECT_TRUE(svg.contains("<text ")) << "text stays text";
    EXPECT_TRUE(svg.contains(">Tavlo</text>"));
    EXPECT_TRUE(svg.contains("font-family=\""));
    EXPECT_TRUE(svg.contains("data:image/png;base64,"));
    // A lower limit, since "<g" matches the start of any tag whose name begins with g.
    EXPECT_GE(svg.count("<g"), 6) << "one group per graphic, nested for the group";
    if (haveTool("xmllint")) {
        const QString path = write(QStringLiteral("wellformed.svg"), svg);
        EXPECT_TRUE(runTool("xmllint", {"--noout", path}));
    }
    // Skips only at this point, so the checks of the markup above run even without the converter.
    if (!haveTool("rsvg-convert"))
        GTEST_SKIP() << "rsvg-convert is needed for the rendering comparison";
    // No bounds were set on this renderer, so the bitmap's own size is read and handed to
    // rsvg-convert, which makes both images equally large.
    const QImage ours = renderer.newImage();
    const QString path = write(QStringLiteral("out.svg"), svg);
    const QString png = dir.filePath(QStringLiteral("rsvg.png"));
    ASSERT_TRUE(runTool("rsvg-convert", {"-w", QString::number(ours.width()), "-h", QString::number(ours.height()), "-o", png, path}));
    const QImage theirs(png);
    ASSERT_EQ(theirs.size(), ours.size());
    EXPECT_LT(meanDifference(theirs, ours), 6.0);
}
