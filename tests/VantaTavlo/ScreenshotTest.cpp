// The sample document opens in a real window on an X server (Xvfb) and the window shows its
// canvas: the colours of the sample's shapes are on screen. The test runs itself again under
// xvfb-run with the xcb platform; the child does the drawing and the grabbing.

#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <Vanta/Error.h>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Its presence in the environment, whatever the value, marks the child process. The parent hands
// the name to runUnderXvfb() along with the test to run; the child finds it set and goes to
// grabSampleWindow() without starting another process.
const char *const ChildVariable = "VT_SCREENSHOT_CHILD";

QString samplePath()
{
    // VT_SOURCE_DIR has to be defined as a string literal, because it is joined to the rest of the
    // path at compile time.
    return QStringLiteral(VT_SOURCE_DIR "/resources/samples/Sample.tavlo");
}

struct Colour
{
    // Used only in the failure message, to say which shape is missing.
    const char *name;
    QColor colour;
};

// The fills of the sample's rectangle, circle and diamond.
const Colour sampleColours[] = {
    {"red rectangle", QColor::fromRgbF(0.85f, 0.26f, 0.18f)},
    {"blue circle", QColor::fromRgbF(0.18f, 0.44f, 0.85f)},
    {"green diamond", QColor::fromRgbF(0.18f, 0.64f, 0.35f)},
};

// Counts the pixels whose red, green and blue each lie within the tolerance. The red rectangle is
// about (217, 66, 46), so with 24 a pixel counts if red is 193 to 241, green 42 to 90 and blue 22
// to 70. A null image has no rows and gives 0.
int pixelsNear(const QImage &image, const QColor &wanted, int tolerance = 24)
{
    int count = 0;
    // The conversion guarantees four bytes a pixel in QRgb layout, which the cast of the scan line
    // below relies on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb pixel = line[x];
            if (std::abs(qRed(pixel) - wanted.red()) <= tolerance && std::abs(qGreen(pixel) - wanted.green()) <= tolerance &&
                std::abs(qBlue(pixel) - wanted.blue()) <= tolerance)
                ++count;
        }
    }
    return count;
}

// Runs the event loop in slices of up to 50 ms until the condition holds or time is up. It does
// not tell which of the two happened, so callers check the result again.
void waitUntil(const std::function<bool()> &condition, int milliseconds = 10000)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

/// The child: open the sample as the application does and look at the screen.
void grabSampleWindow()
{
    AppTestSupport::Sandbox sandbox;
    // The grab needs a real X server; under another platform plugin the checks below would not be
    // about what is on screen.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    VTDocumentController documents;
    CommandRouter router;
    // Made before the document is opened, so that the opening gives it a window, which is then
    // looked up by document.
    DocumentWindows windows(documents, router);
    Error error;
    auto document = documents.openDocument(samplePath(), true, &error);
    ASSERT_TRUE(document) << error.toString().toStdString();
    const QList<TavloWindowController *> controllers = windows.controllersFor(document.get());
    ASSERT_EQ(controllers.size(), 1);
    VTWindow *window = controllers.front()->window();
    ASSERT_TRUE(window && window->isVisible());
    // windowHandle() is null until the native window exists, so it is tested before isExposed() is
    // asked.
    waitUntil([&] { return window->windowHandle() && window->windowHandle()->isExposed(); });
    ASSERT_TRUE(window->windowHandle()->isExposed());
    QImage screen;
    // Give the server a moment to show the first frame, then grab what is on screen.
    waitUntil([&] {
        // Each try overwrites the outer image, so the last grab is the one saved and checked after
        // the wait, even if time ran out.
        screen = window->screen()->grabWindow(window->winId()).toImage();
        return pixelsNear(screen, sampleColours[0].colour) > 500;
    });
    ASSERT_FALSE(screen.isNull());
    // Kept in the build tree to look at when the check fails.
    const QString saved = QStringLiteral(VT_BINARY_DIR "/tests/ScreenshotTest-sample.png");
    // Saved ahead of the colour checks, so a failing run leaves its picture too.
    screen.save(saved);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Sample"));
    // These checks do not stop at the first failure, so one run names every missing shape.
    for (const Colour &colour : sampleColours)
        EXPECT_GT(pixelsNear(screen, colour.colour), 500) << colour.name << " is not on screen (see "
                                                         << saved.toStdString() << ")";
    // The canvas's own background (white) is there too, the window is not one colour.
    EXPECT_GT(pixelsNear(screen, Qt::white, 8), 5000);
}

} // namespace

TEST(ScreenshotTest, SampleDocumentWindowShowsItsShapes)
{
    // This must come first: without it the child would start a child of its own.
    if (std::getenv(ChildVariable)) {
        grabSampleWindow();
        return;
    }
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb): the window cannot be shown on an X server";
    AppTestSupport::ensureApplication();
    const AppTestSupport::ChildRun child =
        AppTestSupport::runUnderXvfb(ChildVariable, QStringLiteral("ScreenshotTest.SampleDocumentWindowShowsItsShapes"),
                                     {QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24")});
    ASSERT_NE(child.exitCode, -1) << "the window test under Xvfb did not finish";
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    // Exit code 0 is not enough, since Google Test also returns it when the filter matches nothing
    // or the test is skipped; the line with "1 test" shows that the child really ran it.
    EXPECT_TRUE(child.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << child.output.toStdString();
}

TEST(ScreenshotTest, ApplicationStartsWithTheSampleUnderXvfb)
{
    if (std::getenv(ChildVariable))
        GTEST_SKIP() << "runs in the parent only";
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    // Home, configuration and data all lie in a temporary directory, so the program neither reads
    // nor changes the settings of the person running the tests.
    QTemporaryDir home;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // No socket exists at this path, which keeps the program off the session bus of the desktop.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    program.setProcessEnvironment(environment);
    // Standard error is merged in, so the search for "could not be opened" and the failure
    // messages cover both streams.
    program.setProcessChannelMode(QProcess::MergedChannels);
    // With -a, xvfb-run picks a free display number, so another X server already running does not
    // get in the way.
    program.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral(VT_BINARY_DIR "/bin/vantatavlo"),
                            QStringLiteral("--quit-after-launch"), samplePath()});
    // False if the program could not start or is still running after 60 seconds; the exit code
    // below means something only once it has finished.
    ASSERT_TRUE(program.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(program.readAll());
    EXPECT_EQ(program.exitCode(), 0) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("could not be opened"))) << output.toStdString();
}
