#pragma once
// What the application's tests share: one QApplication for the process, and a sandbox that
// keeps preferences, resource folders and autosaves of a test in a temporary folder.

#include <QtCore/QProcessEnvironment>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <functional>
#include <memory>

class DocumentWindows;
class GraphDocument;
class TavloWindowController;
class VTAbstractDocument;
class VTDocumentController;
class VTPortfolio;
class VTTavloDocument;

class QWidget;

namespace AppTestSupport {

/// Makes the process's QApplication (offscreen under CTest) on first use.
void ensureApplication();

/// A temporary home for one test's preferences, resource folders and autosaves.
class Sandbox
{
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox &) = delete;
    Sandbox &operator=(const Sandbox &) = delete;

    bool isValid() const { return m_folder.isValid(); }
    QString path(const QString &name) const { return m_folder.filePath(name); }
    QString autosaveFolder() const { return path(QStringLiteral("autosave")); }

private:
    QTemporaryDir m_folder;
};

/// A sandbox for tests of canvas windows: no room to scroll past the canvas, so that the
/// canvas view's window units are canvas points times the zoom (margin tests set their own).
class CanvasSandbox : public Sandbox
{
public:
    CanvasSandbox();
};

/// The environment the program runs in under a test: its settings and data in `home`, offscreen,
/// and the session bus at `busAddress` (none unless given).
QProcessEnvironment programEnvironment(const QString &home,
                                       const QString &busAddress = QStringLiteral("unix:path=/nonexistent"));

/// What a test program run again as a child printed, and how it ended (-1: it did not finish).
struct ChildRun
{
    int exitCode = -1;
    QString output;
};
/// Runs this test program again under xvfb-run with the xcb platform and `childVariable` set,
/// only for the test `testName` ("Suite.Test"); `xvfbArguments` go to xvfb-run first.
ChildRun runUnderXvfb(const char *childVariable, const QString &testName, const QStringList &xvfbArguments = {});
/// Runs the test `testName` of this program again on an X server (as runUnderXvfb, with the
/// variable "VT_XSERVER_CHILD" set) and expects it to pass there, on the xcb platform. Skips
/// without xvfb-run; in the child run it does nothing, so the test that calls it stays one run.
void expectPassesOnAnXServer(const QString &testName);
/// True in a child run that expectPassesOnAnXServer started.
bool isXServerChild();

/// Runs the event loop until `condition` holds or `milliseconds` pass; answers the condition.
bool waitUntil(const std::function<bool()> &condition, int milliseconds = 20000);

/// Writes a native document with `canvases` canvases titled "Canvas 1" ... to `path`.
bool writeDocument(const QString &path, int canvases);

/// The canvas titles of a document, in order.
QStringList canvasTitles(const GraphDocument &document);

/// Runs the posted events and deferred deletions a few rounds.
void settleEvents();

/// Presses Tab in `widget`'s window through the window system, as a person does, until
/// `widget` has the keyboard; false when it has not after `presses` presses.
bool tabTo(QWidget *widget, int presses = 100);
/// Presses and lets go of `key` in `widget`'s window through the window system: the key goes
/// where the keyboard is.
void pressInWindowOf(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers = {});

/// A new document whose canvases and graphics `fill` makes, with undo off.
std::shared_ptr<VTTavloDocument> newDocument(const std::function<void(VTPortfolio &)> &fill);
/// Fills a portfolio with `canvases` canvases titled "Canvas 1" ...
std::function<void(VTPortfolio &)> titledCanvases(int canvases);

/// The first window of `document` in `windows`, resized to `size` and shown.
TavloWindowController *showWindowOf(DocumentWindows &windows, const VTAbstractDocument &document, const QSize &size);

/// Makes `document` a new writable document with `canvases` canvases titled "Canvas 1" ...,
/// shows it in a 1000 x 700 window with the canvas focused, and answers that window.
TavloWindowController *showNewDocument(VTDocumentController &documents, DocumentWindows &windows,
                                       std::shared_ptr<VTTavloDocument> &document, int canvases);

/// A first process that opened `path`, added a canvas with the New Canvas command, autosaved
/// into `autosaveFolder` and died without shutting down. False when a step failed, or when that
/// process offered its own autosave back to itself.
bool crashAfterAnEdit(const QString &autosaveFolder, const QString &path);

} // namespace AppTestSupport
