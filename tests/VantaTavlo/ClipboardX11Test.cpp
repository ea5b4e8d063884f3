// The real X11 clipboard, read and written by another program (xclip). The test runs itself
// again under xvfb-run with the xcb platform; the child does the checks.

#include "support/AppTestSupport.h"
#include "support/EditingTestHost.h"

#include "Editing/CanvasClipboard.h"

#include <TavloUI/Pasteboard/PasteboardMimeData.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>

#include <QtCore/QBuffer>
#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QMimeData>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Tells the two runs of the test apart. The parent passes this name to runUnderXvfb, and the test
// body runs the checks only where the variable is set; without it the child would try to start a
// child of its own.
constexpr const char *ChildVariable = "VT_CLIPBOARD_X11_CHILD";

// Runs xclip while this process keeps serving the clipboard.
QByteArray xclip(const QStringList &arguments, bool *ok = nullptr)
{
    QProcess process;
    process.start(QStringLiteral("xclip"), QStringList {QStringLiteral("-selection"), QStringLiteral("clipboard")} + arguments);
    QElapsedTimer timer;
    timer.start();
    // A plain blocking wait would stall: when this process owns the clipboard, xclip gets its
    // content from our event loop. So each round handles events for up to 20 ms and then waits up
    // to 10 ms for the exit, for about 10 seconds at the most.
    while (process.state() != QProcess::NotRunning && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        process.waitForFinished(10);
    }
    if (ok)
        *ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return process.readAllStandardOutput();
}

// Hands `bytes` to the clipboard through xclip as another program's content of `type`.
void offerFromOutside(const QString &type, const QByteArray &bytes, const QTemporaryDir &folder)
{
    // One file serves each offer in turn; Truncate keeps bytes of a longer earlier offer from
    // trailing behind a shorter one.
    const QString path = folder.filePath(QStringLiteral("offer"));
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    file.close();
    // Read before xclip starts, because xclip() already processes events and the change may arrive
    // while it runs. Read afterwards, the count could already include the change, and the loop
    // below would wait its full 5 seconds.
    const int before = CanvasClipboard::clipboardChangeCount();
    xclip({QStringLiteral("-t"), type, QStringLiteral("-i"), path});
    QElapsedTimer timer;
    timer.start();
    while (CanvasClipboard::clipboardChangeCount() == before && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}


void runChecks()
{
    AppTestSupport::ensureApplication();
    // The other programs in this test talk to an X server, so with another platform plugin the
    // checks below would say nothing about X11.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    EditingTestHost host;
    CanvasClipboard clipboard(host);
    auto shape = ShapedGraphic::make(QRectF(50, 50, 60, 40));
    VFWithoutUndo(&host.undo, [&] { host.canvas->addGraphic(shape); });
    QTemporaryDir folder;

    // Copy: the native type and the pictures, made only when a program asks.
    host.canvasSelection.clearAndSelectGraphics({shape});
    clipboard.copy();
    // The clipboard owns this object, so the pointer is used only while our copy is still the
    // clipboard's content, before the next copy replaces it.
    auto *lazy = qobject_cast<const PasteboardMimeData *>(QGuiApplication::clipboard()->mimeData());
    ASSERT_NE(lazy, nullptr);
    EXPECT_EQ(lazy->renderedImageCount(), 0);
    const QString targets = QString::fromUtf8(xclip({QStringLiteral("-t"), QStringLiteral("TARGETS"), QStringLiteral("-o")}));
    for (const char *type : {"application/x-vantatavlo-graphics", "application/pdf", "image/png", "image/tiff"})
        EXPECT_TRUE(targets.contains(QLatin1String(type))) << type << " not in " << targets.toStdString();
    // Listing the targets must not draw a picture: the count is still 0 here and rises only after
    // the PNG has been asked for.
    EXPECT_EQ(lazy->renderedImageCount(), 0);
    const QByteArray png = xclip({QStringLiteral("-t"), QStringLiteral("image/png"), QStringLiteral("-o")});
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    EXPECT_GE(lazy->renderedImageCount(), 1);
    const QByteArray pdf = xclip({QStringLiteral("-t"), QStringLiteral("application/pdf"), QStringLiteral("-o")});
    EXPECT_TRUE(pdf.startsWith("%PDF"));

    // Copy As SVG.
    clipboard.copyAs(CanvasClipboard::PictureType::SVG);
    const QString svgTargets = QString::fromUtf8(xclip({QStringLiteral("-t"), QStringLiteral("TARGETS"), QStringLiteral("-o")}));
    EXPECT_TRUE(svgTargets.contains(QStringLiteral("image/svg+xml"))) << svgTargets.toStdString();
    EXPECT_TRUE(xclip({QStringLiteral("-t"), QStringLiteral("image/svg+xml"), QStringLiteral("-o")}).contains("<svg"));

    // Another program's SVG and PNG paste as graphics: the SVG as its own shapes.
    offerFromOutside(QStringLiteral("image/svg+xml"),
                     "<svg xmlns='http://www.w3.org/2000/svg' width='25' height='35'><circle r='10' cx='12' cy='12'/></svg>",
                     folder);
    GraphicList pasted;
    host.step([&] { pasted = clipboard.paste(); });
    ASSERT_EQ(pasted.size(), 1u);
    // The circle's own bounds count, not the page: radius 10 gives 20 by 20, although the SVG is
    // 25 by 35.
    EXPECT_EQ(pasted.front()->geometricBounds().size(), QSizeF(20, 20));
    EXPECT_EQ(std::dynamic_pointer_cast<ShapedGraphic>(pasted.front())->image(), nullptr);
    offerFromOutside(QStringLiteral("image/png"), pngOf(16, 12), folder);
    host.step([&] { pasted = clipboard.paste(); });
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted.front()->geometricBounds().size(), QSizeF(16, 12));
    EXPECT_TRUE(host.messages.isEmpty());

    // Garbled data is refused with a message and changes nothing.
    offerFromOutside(QStringLiteral("image/png"), QByteArray("\x89PNG\r\n\x1a\n broken", 15), folder);
    const qsizetype count = host.canvas->graphicCount();
    host.step([&] { pasted = clipboard.paste(); });
    EXPECT_TRUE(pasted.empty());
    EXPECT_EQ(host.canvas->graphicCount(), count);
    // The list was empty after the two good pastes, so this one message belongs to the refused
    // paste.
    EXPECT_EQ(host.messages.size(), 1);

    // Copied guides join what the clipboard holds: another program's picture as it was, and
    // our own graphics with their pictures still drawn only when a program asks.
    const QByteArray outsidePicture = pngOf(8, 8, Qt::green);
    offerFromOutside(QStringLiteral("image/png"), outsidePicture, folder);
    auto guide = host.canvas->addHorizontalGuide(20);
    host.canvasSelection.clearAndSelectGuides({guide});
    clipboard.copy();
    const auto offered = [] {
        return QString::fromUtf8(xclip({QStringLiteral("-t"), QStringLiteral("TARGETS"), QStringLiteral("-o")}));
    };
    EXPECT_TRUE(offered().contains(QStringLiteral("application/x-vantatavlo-guides"))) << offered().toStdString();
    // Compared byte for byte, so a picture that was decoded and encoded again would not do, even
    // if it looked the same.
    EXPECT_EQ(xclip({QStringLiteral("-t"), QStringLiteral("image/png"), QStringLiteral("-o")}), outsidePicture);

    host.canvasSelection.clearAndSelectGraphics({shape});
    clipboard.copy();
    host.canvasSelection.clearAndSelectGuides({guide});
    clipboard.copy();
    // Fetched anew, since the guide copy has put a new object on the clipboard and the earlier
    // pointer may be gone.
    auto *joined = qobject_cast<const PasteboardMimeData *>(QGuiApplication::clipboard()->mimeData());
    ASSERT_NE(joined, nullptr);
    const QString both = offered();
    EXPECT_TRUE(both.contains(QStringLiteral("application/x-vantatavlo-guides"))) << both.toStdString();
    EXPECT_TRUE(both.contains(QStringLiteral("application/x-vantatavlo-graphics"))) << both.toStdString();
    EXPECT_EQ(joined->renderedImageCount(), 0);
    EXPECT_TRUE(xclip({QStringLiteral("-t"), QStringLiteral("image/png"), QStringLiteral("-o")}).startsWith("\x89PNG"));
}

} // namespace

TEST(ClipboardX11Test, OtherProgramsSeeAndGiveClipboardContent)
{
    // Has to come first: the child must reach the checks without looking for xvfb-run or starting
    // another run.
    if (std::getenv(ChildVariable)) {
        runChecks();
        return;
    }
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty())
        GTEST_SKIP() << "xvfb-run and xclip are needed (packages xvfb, xclip)";
    AppTestSupport::ensureApplication();
    const AppTestSupport::ChildRun child =
        AppTestSupport::runUnderXvfb(ChildVariable, QStringLiteral("ClipboardX11Test.OtherProgramsSeeAndGiveClipboardContent"));
    ASSERT_NE(child.exitCode, -1) << "the clipboard test under Xvfb did not finish";
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    // An exit code of 0 is not enough, because a run that skips the test or matches none also ends
    // with 0. The summary line shows that one test really passed.
    EXPECT_TRUE(child.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << child.output.toStdString();
}
