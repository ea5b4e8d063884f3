#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <VantaTavlo/Preferences/CanvasPreferences.h>

#include <VantaTavlo/Documents/ResourceFolders.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Shell/CommandIds.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Shell/TavloAppDelegate.h>
#include <VantaTavlo/Window/DocumentWindows.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloUI/DrawingViews/TavloView.h>

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QCoreApplication>
#include <QtCore/QStandardPaths>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtGui/QWindow>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

namespace AppTestSupport {

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "vantatavlo-test";
    static char *argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

QProcessEnvironment programEnvironment(const QString &home, const QString &busAddress)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home).filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home).filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    environment.remove(QStringLiteral("DISPLAY"));
    return environment;
}

ChildRun runUnderXvfb(const char *childVariable, const QString &testName, const QStringList &xvfbArguments)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QStandardPaths::findExecutable(QStringLiteral("xvfb-run")),
                QStringList {QStringLiteral("-a")} + xvfbArguments +
                    QStringList {QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + testName});
    ChildRun run;
    if (!child.waitForFinished(120000)) {
        child.kill();
        child.waitForFinished();
        return run;
    }
    run.exitCode = child.exitCode();
    run.output = QString::fromLocal8Bit(child.readAll());
    return run;
}

namespace {
constexpr const char *XServerChild = "VT_XSERVER_CHILD";
}

bool isXServerChild()
{
    return qEnvironmentVariableIsSet(XServerChild);
}

void expectPassesOnAnXServer(const QString &testName)
{
    if (isXServerChild())
        return;
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
        GTEST_SKIP() << "xvfb-run is needed (package xvfb)";
    const ChildRun child = runUnderXvfb(XServerChild, testName);
    ASSERT_NE(child.exitCode, -1) << "the run on the X server did not finish";
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    EXPECT_TRUE(child.output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << child.output.toStdString();
}

bool waitUntil(const std::function<bool()> &condition, int milliseconds)
{
    QDeadlineTimer deadline(milliseconds);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

Sandbox::Sandbox()
{
    ensureApplication();
    VFPreference::setStorageFile(m_folder.filePath(QStringLiteral("preferences.ini")));
    ResourceFolders::setUserRootForTesting(m_folder.filePath(QStringLiteral("user")));
    ResourceFolders::setInstalledRootsForTesting({m_folder.filePath(QStringLiteral("installed"))});
}

CanvasSandbox::CanvasSandbox()
{
    CanvasPreferences::canvasScrollMarginPreference()->setEnumeratedValue(0);
}

Sandbox::~Sandbox()
{
    VFPreference::setStorageFile({});
    ResourceFolders::setUserRootForTesting({});
    ResourceFolders::setInstalledRootsForTesting({});
}

std::shared_ptr<VTTavloDocument> newDocument(const std::function<void(VTPortfolio &)> &fill)
{
    auto document = std::make_shared<VTTavloDocument>();
    VFWithoutUndo(document->undoManager(), [&] { fill(*document->portfolio()); });
    return document;
}

std::function<void(VTPortfolio &)> titledCanvases(int canvases)
{
    return [canvases](VTPortfolio &portfolio) {
        for (int i = 0; i < canvases; ++i)
            portfolio.addModel()->setSheetTitle(QStringLiteral("Canvas %1").arg(i + 1));
    };
}

bool writeDocument(const QString &path, int canvases)
{
    Error error;
    return newDocument(titledCanvases(canvases))->writeSafelyToURL(path, {}, SaveOperation::Save, &error);
}

QStringList canvasTitles(const GraphDocument &document)
{
    QStringList titles;
    for (const VTModelPtr &model : document.portfolio()->models())
        titles << model->sheetTitle();
    return titles;
}

void settleEvents()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

bool tabTo(QWidget *widget, int presses)
{
    QWindow *window = widget->window()->windowHandle();
    for (int i = 0; window && i < presses && !widget->hasFocus(); ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        settleEvents();
    }
    return widget->hasFocus();
}

void pressInWindowOf(QWidget *widget, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (QWindow *window = widget->window()->windowHandle())
        QTest::keyClick(window, key, modifiers);
    settleEvents();
}

TavloWindowController *showWindowOf(DocumentWindows &windows, const VTAbstractDocument &document, const QSize &size)
{
    TavloWindowController *controller = windows.controllersFor(&document).front();
    controller->window()->resize(size);
    controller->window()->show();
    return controller;
}

TavloWindowController *showNewDocument(VTDocumentController &documents, DocumentWindows &windows,
                                       std::shared_ptr<VTTavloDocument> &document, int canvases)
{
    document = newDocument(titledCanvases(canvases));
    documents.addDocument(document);
    windows.showDocument(*document);
    TavloWindowController *controller = showWindowOf(windows, *document, QSize(1000, 700));
    controller->window()->activateWindow();
    controller->tavloView()->setFocus();
    settleEvents();
    return controller;
}

bool crashAfterAnEdit(const QString &autosaveFolder, const QString &path)
{
    auto crashing = std::make_unique<VTDocumentController>();
    crashing->setAutosaveFolder(autosaveFolder);
    TavloAppDelegate delegate(*crashing);
    if (!crashing->openDocument(path, false, nullptr) || !delegate.router().perform(CommandIds::NewCanvas))
        return false;
    crashing->autosaveAllDocuments();
    return crashing->pendingRecoveries().isEmpty();
}

} // namespace AppTestSupport
