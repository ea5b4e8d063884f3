// The thumbnailer and the previewer: thumbnails of flat, compressed and package documents
// made by the programs in a run with no display and no platform chosen, from a read-only
// folder; stored thumbnails; clean failures; one PDF page per canvas, in order.

#include <thumbnailer/DocumentPictures.h>

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/FileFormat/PlistKeys.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/FillStyleElement.h>

#include <Vanta/Error.h>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// QGuiApplication keeps references to argc and argv for its whole life, so they are static here.
// The instance check makes repeated calls from SetUp harmless, because a process may hold just one
// application object. It is left alive until the process ends.
void ensureGuiApplication()
{
    static int argc = 1;
    static char name[] = "ThumbnailerTest";
    static char *argv[] = {name, nullptr};
    if (!QGuiApplication::instance())
        new QGuiApplication(argc, argv);
}

/// The canvases of the test documents: each a different size, each filled with a shape of
/// its own colour over its middle.
struct CanvasLook
{
    QSizeF size;
    QColor colour;
};
// The order matters. Thumbnail tests expect the first entry, 400 x 200 and red, and the preview
// test compares page n with entry n. A change to the first entry also changes the expected sizes
// in the thumbnail tables.
const std::vector<CanvasLook> canvasLooks = {
    {QSizeF(400, 200), Qt::red},
    {QSizeF(300, 300), Qt::blue},
    {QSizeF(200, 500), Qt::green},
};

/// A document that stores `storedThumbnail` as its preview when one is given.
class DocumentWithThumbnail : public GraphDocument
{
public:
    // An empty array, the default, stands for a document without a stored picture.
    QByteArray storedThumbnail;

protected:
    // Only the first member is filled. Overriding this lets a test choose the stored picture, even
    // one that does not match the canvases or does not decode.
    DocumentQuickLookData quickLookData() override { return {storedThumbnail, {}}; }
};

// The image is encoded straight into the byte array through the buffer, which has to be open for
// writing before save is called.
QByteArray pngOf(const QSize &size, const QColor &colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Compressed is a flat file with compression turned on, so these three values are mapped onto two
// separate document settings in writeTestDocument.
enum class Form { Flat, Compressed, Package };

// The assertion at the end returns from this function only. After a failed write the test is
// marked as failed, but its caller goes on.
void writeTestDocument(const QString &path, Form form, const QByteArray &storedThumbnail = {})
{
    DocumentWithThumbnail document;
    document.storedThumbnail = storedThumbnail;
    for (const CanvasLook &look : canvasLooks) {
        VTModel *canvas = document.portfolio()->addModel();
        canvas->setCanvasSize(look.size);
        // The shape covers the middle half in each direction: for 400 x 200 it starts at (100, 50)
        // and measures 200 x 100. The centre pixel of a picture therefore shows the canvas colour,
        // while pixels near the corners show the background.
        const QRectF middle(look.size.width() / 4, look.size.height() / 4, look.size.width() / 2, look.size.height() / 2);
        auto shape = ShapedGraphic::make(middle);
        shape->setFillStyle(shape->fillStyle()->styleWithDraws(true)->styleWithColor(
            VTColor::srgb(look.colour.redF(), look.colour.greenF(), look.colour.blueF())));
        canvas->addGraphics({shape});
    }
    document.setPreferredFileType(form == Form::Package ? PreferredFileType::Package : PreferredFileType::Flat);
    document.setSaveCompressed(form == Form::Compressed);
    Error error;
    ASSERT_TRUE(document.writeSafelyToURL(path, QString(), SaveOperation::SaveTo, &error))
        << error.toString().toStdString();
}

// Each channel may differ by up to 39, which tolerates small rendering and scaling differences but
// keeps the colours used here apart: red and green differ by 255 in two channels. Alpha is not
// compared.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

struct ProgramResult
{
    // This value remains when the program could not be run or did not exit normally, so it matches
    // none of the exit codes 0, 1 and 2 that the tests expect.
    int exitCode = -1;
    QByteArray err;
};

/// Runs a program as a desktop session's thumbnail service would outside any session: no
/// display, no Wayland socket and no Qt platform chosen.
ProgramResult runHeadless(const QString &program, const QStringList &arguments)
{
    // Starting from the real environment keeps things such as PATH and library settings; just the
    // variables that select a display or platform are taken out.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VT_BINARY_DIR "/bin/") + program, arguments);
    ProgramResult run;
    // The limit is two minutes. A crash is sorted out here as well, because the exit code has a
    // meaning only after a normal exit.
    if (!process.waitForStarted() || !process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        // ADD_FAILURE records the failure without returning, which is needed here because the
        // ASSERT macros cannot be used in a function that returns a value.
        ADD_FAILURE() << "could not run " << program.toStdString();
        return run;
    }
    run.exitCode = process.exitCode();
    run.err = process.readAllStandardError();
    return run;
}

// Inputs and outputs are separate folders so that a test can lock the first while the programs
// still write to the second. Each test gets its own pair.
class Thumbnailer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ensureGuiApplication();
        ASSERT_TRUE(inputs.isValid() && outputs.isValid());
    }
    // The folder must be writable again before the QTemporaryDir members are destroyed, or their
    // clean-up could not delete the files in it. TearDown also runs after a fatal assertion in the
    // test body, so a failed test leaves nothing locked.
    void TearDown() override { ::chmod(inputs.path().toLocal8Bit().constData(), 0700); }

    /// Makes the input folder read-only, as a mounted medium or another user's folder is.
    void lockInputs() { ASSERT_EQ(::chmod(inputs.path().toLocal8Bit().constData(), 0555), 0); }

    QTemporaryDir inputs;
    QTemporaryDir outputs;
};

} // namespace

TEST_F(Thumbnailer, ProgramFitsTheFirstCanvasIntoTheSizeWithoutDisplayFromReadOnlyFolder)
{
    struct Row
    {
        const char *name;
        Form form;
        int size;
        QSize expected; // the first canvas is 400 x 200
    };
    // The canvas has an aspect of 2:1 and its longer side is fitted to the size asked: 256 gives
    // 256 x 128. For 1024 the factor is 2.56, so 400 x 200 grows to 1024 x 512.
    const std::vector<Row> rows = {
        {"flat 256", Form::Flat, 256, QSize(256, 128)},
        {"compressed 128", Form::Compressed, 128, QSize(128, 64)},
        {"package 256", Form::Package, 256, QSize(256, 128)},
        {"package 1024 enlarges", Form::Package, 1024, QSize(1024, 512)},
    };
    // All documents are written before the folder is locked, since no file can be created in it
    // afterwards.
    for (const Row &row : rows)
        writeTestDocument(inputs.filePath(QString::fromLatin1(row.name)), row.form);
    lockInputs();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString output = outputs.filePath(QString::fromLatin1(row.name) + QStringLiteral(".png"));
        const ProgramResult run = runHeadless(QStringLiteral("vantatavlo-thumbnailer"),
                                    {QStringLiteral("-s"), QString::number(row.size),
                                     inputs.filePath(QString::fromLatin1(row.name)), output});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // A successful run must be silent too, so a warning about the absent display would fail
        // the row.
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The signature is read from the file itself, because the .png name alone does not prove
        // the format.
        EXPECT_TRUE(file.read(8).startsWith("\x89PNG"));
        const QImage image(output);
        EXPECT_EQ(image.size(), row.expected);
        // Red belongs to the first canvas; the second would show blue and the third green.
        EXPECT_TRUE(near(image.pixelColor(image.width() / 2, image.height() / 2), Qt::red)) << "the first canvas";
        // In the smallest picture, 128 x 64, the shape starts at (32, 16), so pixel (2, 2) lies
        // well outside it in every row.
        EXPECT_TRUE(near(image.pixelColor(2, 2), Qt::white)) << "the canvas background around the shape";
    }
    EXPECT_EQ(QDir(outputs.path()).entryList(QDir::Files).size(), qsizetype(rows.size())) << "no temporary left";
}

// This test calls the library function in its own process, so it can check the resulting image
// without reading an output file.
TEST_F(Thumbnailer, StoredThumbnailIsUsedWhenItNeedsNoEnlarging)
{
    struct Row
    {
        const char *name;
        Form form;
        QSize stored;
        int size;
        QSize expected;
        QColor colour; // green: the stored picture, red: the first canvas rendered
    };
    // The stored picture is used when it can fill the size asked without growing: 600 x 200
    // shrinks to 256 wide and 200 * 256 / 600 = 85 high. The square row shows that its own aspect
    // counts, not the canvas's. The last row is wide enough, but its edge of 5000 rules it out.
    const std::vector<Row> rows = {
        {"flat, stored larger: shrunk, aspect kept", Form::Flat, QSize(600, 200), 256, QSize(256, 85), Qt::green},
        {"package, stored as large as asked", Form::Package, QSize(256, 256), 256, QSize(256, 256), Qt::green},
        {"flat, stored smaller: rendered", Form::Flat, QSize(64, 32), 256, QSize(256, 128), Qt::red},
        {"package, stored smaller: rendered", Form::Package, QSize(100, 50), 512, QSize(512, 256), Qt::red},
        {"flat, stored beyond the edge limit: rendered", Form::Flat, QSize(5000, 8), 256, QSize(256, 128), Qt::red},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = inputs.filePath(QString::fromLatin1(row.name));
        // The stored picture is green and the first canvas red, so the centre pixel tells which of
        // the two was the source.
        writeTestDocument(path, row.form, pngOf(row.stored, Qt::green));
        // A package keeps its thumbnail as a file of its own. Without this check, the row that
        // expects rendering would also pass if no thumbnail had been stored at all.
        if (row.form == Form::Package) {
            ASSERT_TRUE(QFile::exists(path + QStringLiteral("/QuickLook/Thumbnail.png")));
        }
        Error error;
        const std::optional<QImage> image = DocumentPictures::thumbnailOfDocument(path, row.size, &error);
        ASSERT_TRUE(image) << error.toString().toStdString();
        EXPECT_EQ(image->size(), row.expected);
        EXPECT_TRUE(near(image->pixelColor(image->width() / 2, image->height() / 2), row.colour));
    }
}

TEST_F(Thumbnailer, BadInputFailsWithOneLineAndNoOutput)
{
    // This valid document serves two purposes: its bytes are cut short for the truncated case, and
    // the size rows use it whole, so that only the arguments can be the cause of their failure.
    const QString document = inputs.filePath(QStringLiteral("good.tavlo"));
    writeTestDocument(document, Form::Compressed);
    QFile good(document);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray compressed = good.readAll();
    // The QFile closes when the lambda returns, so the bytes are on disk before a program opens
    // the path.
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile file(inputs.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const QString text = write("notes.tavlo", "just some notes\n");
    // The first half keeps the start of the compressed stream, so the file still looks like a
    // compressed one and fails only while being unpacked.
    const QString truncated = write("truncated.tavlo", compressed.left(compressed.size() / 2));
    const QString png = write("picture.tavlo", pngOf(QSize(4, 4), Qt::red));
    // writeTestDocument adds three canvases each time, so the document without any is written
    // directly here.
    const QString empty = inputs.filePath(QStringLiteral("empty.tavlo"));
    {
        GraphDocument none;
        Error error;
        ASSERT_TRUE(none.writeSafelyToURL(empty, QString(), SaveOperation::SaveTo, &error));
    }
    struct Row
    {
        const char *name;
        QStringList arguments; // the output is appended
        int exitCode;
    };
    // Exit code 1 means that the command line was understood but no thumbnail could be made, which
    // includes the numbers 0 and 100000. Code 2 means that the arguments themselves were wrong:
    // "big" is no number, and the last row has no -s.
    const std::vector<Row> rows = {
        {"plain text", {QStringLiteral("-s"), QStringLiteral("256"), text}, 1},
        {"truncated compressed document", {QStringLiteral("-s"), QStringLiteral("256"), truncated}, 1},
        {"an image", {QStringLiteral("-s"), QStringLiteral("256"), png}, 1},
        {"a missing file", {QStringLiteral("-s"), QStringLiteral("256"), inputs.filePath(QStringLiteral("gone"))}, 1},
        {"a document without canvases", {QStringLiteral("-s"), QStringLiteral("256"), empty}, 1},
        {"size 0", {QStringLiteral("-s"), QStringLiteral("0"), document}, 1},
        {"size beyond the limit", {QStringLiteral("-s"), QStringLiteral("100000"), document}, 1},
        {"size not a number", {QStringLiteral("-s"), QStringLiteral("big"), document}, 2},
        {"no size", {document}, 2},
    };
    lockInputs();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The rows can share one output name because each of them checks that the output folder is
        // still empty.
        const QString output = outputs.filePath(QStringLiteral("out.png"));
        const ProgramResult run = runHeadless(QStringLiteral("vantatavlo-thumbnailer"), row.arguments + QStringList {output});
        EXPECT_EQ(run.exitCode, row.exitCode) << run.err.toStdString();
        // Exactly one line break means one complete line, with no extra library warnings around
        // it.
        EXPECT_EQ(run.err.count('\n'), 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.startsWith("vantatavlo-thumbnailer: ") || run.err.startsWith("usage: "))
            << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(output));
        EXPECT_TRUE(QDir(outputs.path()).isEmpty()) << "no temporary left";
    }
    // The previewer keeps the same contract for an unreadable document: code 1, one line and no
    // file.
    const ProgramResult preview = runHeadless(QStringLiteral("vantatavlo-previewer"), {text, outputs.filePath(QStringLiteral("p.pdf"))});
    EXPECT_EQ(preview.exitCode, 1);
    EXPECT_EQ(preview.err.count('\n'), 1) << preview.err.toStdString();
    EXPECT_TRUE(QDir(outputs.path()).isEmpty());
}

TEST_F(Thumbnailer, PreviewHasOnePagePerCanvasInCanvasOrder)
{
    // The page count and sizes are read by an outside tool, so the test is skipped where that tool
    // is not installed.
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is needed";
    for (const Form form : {Form::Compressed, Form::Package})
        writeTestDocument(inputs.filePath(form == Form::Package ? QStringLiteral("package") : QStringLiteral("flat")),
                          form);
    lockInputs();
    for (const QString &name : {QStringLiteral("flat"), QStringLiteral("package")}) {
        SCOPED_TRACE(name.toStdString());
        const QString output = outputs.filePath(name + QStringLiteral(".pdf"));
        const ProgramResult run = runHeadless(QStringLiteral("vantatavlo-previewer"), {inputs.filePath(name), output});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Given a page range, pdfinfo prints a size line for each page in it. The end of 99 lies
        // beyond the three pages expected, so surplus pages would be listed as well.
        QProcess info;
        info.start(pdfinfo, {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("99"), output});
        ASSERT_TRUE(info.waitForFinished(60000));
        ASSERT_EQ(info.exitCode(), 0) << info.readAllStandardError().toStdString();
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        // The pattern allows for the padding spaces, and the line break after the 3 keeps a count
        // such as 30 from matching.
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("\nPages: +3\n")))) << text.toStdString();
        // pdfinfo counts pages from 1, the list from 0. Entry 0 gives the pattern "Page +1 size:
        // +400 x 200 pts", so one canvas unit has to become one point, and a swapped page order
        // fails because all sizes differ.
        for (size_t page = 0; page < canvasLooks.size(); ++page) {
            const QSizeF size = canvasLooks[page].size;
            const QString expected = QStringLiteral("Page +%1 size: +%2 x %3 pts")
                                         .arg(page + 1)
                                         .arg(size.width())
                                         .arg(size.height());
            EXPECT_TRUE(text.contains(QRegularExpression(expected))) << expected.toStdString() << "\n" << text.toStdString();
        }
    }
}

TEST(ThumbnailerEntry, NamesTheProgramAndEveryNativeDocumentType)
{
    QFile entry(QStringLiteral(VT_BINARY_DIR "/share/thumbnailers/vantatavlo.thumbnailer"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(entry.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("[Thumbnailer Entry]"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("TryExec=/"))) << "an absolute path, found without PATH";
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("/vantatavlo-thumbnailer")));
    EXPECT_EQ(lines[2], QStringLiteral("Exec=vantatavlo-thumbnailer -s %s %i %o"));
    // The key is cut off by its length and checked on the next line. Skipping empty parts keeps a
    // closing semicolon from counting as a type.
    const QStringList types = lines[3].mid(QStringLiteral("MimeType=").size()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    ASSERT_TRUE(lines[3].startsWith(QStringLiteral("MimeType=")));
    // Four kinds in two forms give eight names, from plain application/x-vantatavlo, where both
    // parts are empty, to the one ending in -diagramstyle-package. Together with the size check
    // below, this allows no other type.
    for (const char *kind : {"", "-stencil", "-template", "-diagramstyle"}) {
        for (const char *form : {"", "-package"}) {
            const QString type = QStringLiteral("application/x-vantatavlo") + QLatin1String(kind) + QLatin1String(form);
            EXPECT_TRUE(types.contains(type)) << type.toStdString();
        }
    }
    EXPECT_EQ(types.size(), 8) << "themes and shortcut sets are not documents: " << lines[3].toStdString();
}

TEST_F(Thumbnailer, StoredThumbnailOfTheSizeAskedIsPassedOnAsStoredOnceItDecodes)
{
    // This has the same size as the first canvas fitted to 256, so the size cannot tell a stored
    // picture from a rendered one; the colour and the bytes do.
    const QByteArray exact = pngOf(QSize(256, 128), Qt::green);
    struct Row
    {
        const char *name;
        QByteArray stored;
        QSize expected;
        QColor colour; // green: the stored picture, red: the first canvas rendered
        bool sameBytes;
    };
    // A PNG starts with an 8-byte signature and a 25-byte header chunk, so 33 bytes still announce
    // 256 x 128 but hold no pixels. That row shows that a fitting size is not enough: the picture
    // must decode, or the canvas is rendered.
    const std::vector<Row> rows = {
        {"as large as asked", exact, QSize(256, 128), Qt::green, true},
        {"larger: shrunk", pngOf(QSize(512, 256), Qt::green), QSize(256, 128), Qt::green, false},
        {"only its header is sound: rendered", exact.left(33), QSize(256, 128), Qt::red, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = inputs.filePath(QString::fromLatin1(row.name));
        writeTestDocument(path, Form::Compressed, row.stored);
        const QString output = outputs.filePath(QString::fromLatin1(row.name) + QStringLiteral(".png"));
        const ProgramResult run =
            runHeadless(QStringLiteral("vantatavlo-thumbnailer"), {QStringLiteral("-s"), QStringLiteral("256"), path, output});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        QFile file(output);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The comparison works in both directions: the first row must match byte for byte, while a
        // shrunk or rendered picture must differ from what was stored.
        EXPECT_EQ(file.readAll() == row.stored, row.sameBytes);
        const QImage image(output);
        EXPECT_EQ(image.size(), row.expected);
        EXPECT_TRUE(near(image.pixelColor(image.width() / 2, image.height() / 2), row.colour));
    }
}
