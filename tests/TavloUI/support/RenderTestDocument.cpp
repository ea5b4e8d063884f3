/*
 * Builds a small document with one example of each thing the exports must carry, and supplies the
 * helpers that compare its renderings. Tests export the canvas, store the bytes with
 * writeTestFile, hand the path to an outside program through runTool and measure its picture
 * against ours with meanDifference. The positions and texts set in the constructor are repeated in
 * the tests' expected values, so the two must change together.
 */
#include "RenderTestDocument.h"

#include "TestStyles.h"

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Actions/VTFileReference.h>
#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Text/AttributedString.h>

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>

#include <cmath>

namespace {

std::shared_ptr<ShapedGraphic> shape(const QRectF &rect, const QString &name, const VTColor &fill)
{
    auto graphic = ShapedGraphic::make(rect, name);
    giveFillAndStroke(*graphic, fill, 2);
    return graphic;
}

// Squares of 4 pixels in two opaque colours: at (5, 2) the sum 5 / 4 + 2 / 4 is 1, which is odd
// and gives the orange.
QByteArray checkerPNG()
{
    QImage image(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, ((x / 4 + y / 4) % 2) ? qRgb(230, 120, 20) : qRgb(20, 120, 230));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

} // namespace

void ensureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    // QGuiApplication keeps a reference to argc and uses argv as long as it lives, so both must
    // outlast this call. The application itself is never deleted.
    static int argc = 1;
    static char name[] = "tests";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *application = new QGuiApplication(argc, argv);
    Q_UNUSED(application);
}

// The comma expression creates the application before the document, whose construction is part of
// the same initializer.
RenderTestDocument::RenderTestDocument()
    : document((ensureGuiApplication(), std::make_unique<GraphDocument>()))
{
    canvas = document->portfolio()->addModel();
    canvas->setCanvasSize(QSizeF(Width, Height));

    auto linked = shape(QRectF(10, 10, 60, 40), QStringLiteral("Rectangle"), VTColor::srgb(0.2, 0.4, 0.9));
    giveShadow(*linked, true);
    linked->setTextContents(AttributedString(QStringLiteral("Tavlo")));
    linked->setLink(std::make_shared<const Link>(Link::withURLString(URL)));
    linked->setNotes(AttributedString(Note));
    linkedShape = linked;

    auto gradient = shape(QRectF(10, 70, 60, 40), QStringLiteral("Rectangle"), VTColor::srgb(1, 1, 0));
    giveGradient(*gradient, VTColor::srgb(1, 1, 0), VTColor::srgb(0.9, 0.1, 0.1));
    gradientShape = gradient;

    auto first = shape(QRectF(90, 10, 40, 40), QStringLiteral("Circle"), VTColor::srgb(0.1, 0.7, 0.2));
    auto second = shape(QRectF(100, 60, 30, 30), QStringLiteral("Rectangle"), VTColor::srgb(0.7, 0.2, 0.7));
    // A link to a relative file path, beside the web address on the first shape, so both kinds are
    // exported, this one from inside a group.
    second->setLink(std::make_shared<const Link>(
        Link::withFileReference(VTFileReference::withRelativePath(QStringLiteral("notes/plan.txt")))));
    group = std::make_shared<Group>(GraphicList {first, second});

    auto picture = shape(QRectF(140, 10, 50, 40), QStringLiteral("Rectangle"), VTColor::srgb(1, 1, 1));
    picture->setImageReference(ImageReference::imageWithData(checkerPNG(), QStringLiteral("png"), nullptr));
    imageShape = picture;

    line = makeTestLine({QPointF(80, 100), QPointF(190, 110)}, 3);

    canvas->addGraphics({linkedShape, gradientShape, group, imageShape, line});
}

// Averages the absolute channel differences over all pixels: 0 for equal images, 255 for black
// against white, and 6 if one channel is off by 18 everywhere. The answer for unequal sizes or
// null images is -1, which is below any upper limit, so callers compare the sizes first.
double meanDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size() || a.isNull())
        return -1;
    // Puts transparent areas on white, as a reader without an alpha channel shows them. The fixed
    // 32-bit format is also what allows the scan lines below to be read as QRgb.
    auto overWhite = [](const QImage &image) {
        QImage out(image.size(), QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter painter(&out);
        painter.drawImage(0, 0, image);
        return out;
    };
    const QImage x = overWhite(a);
    const QImage y = overWhite(b);
    double total = 0;
    for (int row = 0; row < x.height(); ++row) {
        const QRgb *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const QRgb *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            total += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col]))
                     + std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return total / (3.0 * x.width() * x.height());
}

// The file is closed, and its data flushed, when `file` goes out of scope, so a program started
// with the returned path sees the whole content.
QString writeTestFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(data);
    return path;
}

bool haveTool(const QString &program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// Gives the standard output only if the program started, ended normally and returned 0. A quiet
// success is an empty array, which still differs from nullopt, so callers test the optional and
// not its content.
std::optional<QByteArray> runTool(const QString &program, const QStringList &arguments, const QByteArray &input,
                                  QByteArray *errorOutput)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return std::nullopt;
    if (!input.isEmpty())
        process.write(input);
    // Without this, a program that reads its input to the end would wait until the time limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        // Waits for the killed process to end, so the QProcess is not destroyed while it still
        // runs.
        process.waitForFinished();
        return std::nullopt;
    }
    // Stored before the exit code is checked, so the caller has the messages when the program
    // reports failure. A failed start or a timeout leaves the caller's array as it was.
    if (errorOutput)
        *errorOutput = process.readAllStandardError();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}
