// A first launch, used as a person uses it, prints nothing: the application opens the sample
// document with settings folders of its own that hold nothing yet, a rectangle is drawn on its
// canvas with the shape tool, the colour palette opened from its HUD is turned to the text colour
// and its no-colour button clicked, rows of the sidebar's Outline tab are indented and outdented
// (also where they cannot go: the first row, a row at the top) and one is dropped onto another,
// each built-in palette workspace is chosen in turn, the document is saved and the application
// quits, and neither its standard output nor its standard error holds a single character. The
// launch is the real start-up in a child process on an X server (xvfb-run); the child's steps
// report into a file of their own, so that the application's two streams hold only what the
// application wrote.

#include "support/AppTestSupport.h"
#include "support/ApplicationChild.h"
#include "support/OutlineTestSupport.h"

#include <VantaTavlo/Documents/VTAbstractDocument.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Shell/StartupSequence.h>
#include <VantaTavlo/Tools/VTModeController.h>
#include <VantaTavlo/Tools/VTTool.h>
#include <VantaTavlo/Tools/VTToolManager.h>

#include <TavloUI/Palettes/PaletteType.h>
#include <TavloUI/SelectionHud/SelectionHUDView.h>
#include <TavloUI/Sidebar/PaletteNodesOutlineViewCoordinator.h>

#include <TavloShapes/Model/VTModel.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QDropEvent>
#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

const char *const ChildVariable = "VT_QUIET_LAUNCH_CHILD";
const char *const DocumentVariable = "VT_QUIET_LAUNCH_DOCUMENT";
const char *const ReportVariable = "VT_QUIET_LAUNCH_REPORT";
const char *const TestName = "QuietLaunchTest.AFirstLaunchThatDrawsAndSavesPrintsNothing";

using ApplicationChild::choose;
using ApplicationChild::frontCanvas;
using ApplicationChild::Step;

// The child's side: steps run on a timer inside the real application ----------------------------

/// One line of the child's report, into the report file (never the application's streams).
void report(const QString &line)
{
    QFile file(qEnvironmentVariable(ReportVariable));
    if (file.open(QIODevice::Append | QIODevice::Text))
        file.write(line.toUtf8() + '\n');
}

/// The front document window's controller.
TavloWindowController *frontController()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<VTWindow *>(widget); window && window->isVisible() && window->delegate())
            return window->delegate();
    return nullptr;
}

/// The Outline tab of the front window's sidebar, picked as a person picks it, once it shows.
OutliningView *outlineTab()
{
    TavloWindowController *controller = frontController();
    if (!controller)
        return nullptr;
    OutliningView *tab = controller->window()->findChild<OutliningView *>();
    if (!tab || !tab->isVisible())
        tab = OutlineTestSupport::pickOutlineTab(*controller);
    return tab && tab->isVisible() ? tab : nullptr;
}

/// The tree's top-level row `row`.
QModelIndex topRow(OutliningView &tab, int row)
{
    return tab.coordinator()->index(row, 0);
}

void clickRow(OutliningView &tab, const QModelIndex &index)
{
    OutlineTestSupport::clickRow(*tab.outlineView(), index);
}

/// A key pressed in the tree, which has the keyboard focus as after a click.
void keyInTree(OutliningView &tab, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    tab.outlineView()->takeFocus();
    QTest::keyClick(tab.outlineView(), key, modifiers);
}

/// The item of the window's menu bar reached through `path` (menus opened on the way, as a
/// person opens them), or null.
QAction *menuItem(QMainWindow &window, const QStringList &path)
{
    QList<QAction *> items = window.menuBar()->actions();
    QAction *found = nullptr;
    for (const QString &title : path) {
        found = nullptr;
        for (QAction *item : items)
            if (item->text().remove(QLatin1Char('&')).trimmed() == title)
                found = item;
        if (!found)
            return nullptr;
        if (QMenu *menu = found->menu()) {
            Q_EMIT menu->aboutToShow();
            items = menu->actions();
        }
    }
    return found;
}

std::vector<Step> steps()
{
    static size_t graphicsBefore = 0;
    return {
        {"the sample's window, the welcome pages closed", [] {
             for (QWidget *widget : QApplication::topLevelWidgets())
                 if (widget->isVisible() && widget->windowTitle().contains(QStringLiteral("Welcome")))
                     widget->close();
             GraphicView *view = frontCanvas();
             auto document = VTDocumentController::shared().topmostDocument();
             if (!view || !view->isVisible() || !view->graphModel() || !document || QApplication::activeModalWidget())
                 return false;
             graphicsBefore = view->graphModel()->graphics().size();
             report(QStringLiteral("opened %1 with %2 graphics").arg(document->displayName()).arg(graphicsBefore));
             return true;
         }},
        {"draw a rectangle with the shape tool", [] {
             GraphicView *view = frontCanvas();
             VTModeController *modes = VTModeController::forView(view);
             VTTool *shapes = VTToolManager::sharedToolManager().toolNamed(QStringLiteral("VTShapeTool"));
             if (!modes || !shapes)
                 return false;
             modes->switchToTool(shapes, false);
             // The left button pressed, dragged in five moves and let go.
             const auto mouse = [view](QEvent::Type type, const QPointF &at) {
                 const QPointF local = view->documentToView(at);
                 QMouseEvent event(type, local, view->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                                   type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, {});
                 QApplication::sendEvent(view, &event);
             };
             const QPointF from(60, 520), to(200, 600);
             mouse(QEvent::MouseButtonPress, from);
             for (int step = 1; step <= 5; ++step)
                 mouse(QEvent::MouseMove, from + (to - from) * step / 5);
             mouse(QEvent::MouseButtonRelease, to);
             return true;
         }},
        {"the rectangle is there", [] {
             GraphicView *view = frontCanvas();
             const size_t now = view->graphModel()->graphics().size();
             report(QStringLiteral("graphics now %1").arg(now));
             return now == graphicsBefore + 1;
         }},
        {"the HUD's Color item of the rectangle's colour button", [] {
             TavloWindowController *controller = frontController();
             auto *hud = controller ? controller->window()->findChild<SelectionHUDView *>() : nullptr;
             if (!hud || !hud->isVisible())
                 return false;
             // The colour button's right-click menu, its first item the full colour palette.
             QMenu menu;
             hud->fillContextMenu(menu, PaletteType::color);
             for (QAction *item : menu.actions())
                 if (item->text() == PaletteTypes::title(PaletteType::color))
                     item->trigger();
             return hud->openPopover() && hud->openPopover()->findChild<QWidget *>(QStringLiteral("colorPaletteModePicker"));
         }},
        {"the colour palette's Text segment, then its no-colour button", [] {
             TavloWindowController *controller = frontController();
             auto *hud = controller ? controller->window()->findChild<SelectionHUDView *>() : nullptr;
             QWidget *popover = hud ? hud->openPopover() : nullptr;
             auto *modes = popover ? popover->findChild<QWidget *>(QStringLiteral("colorPaletteModePicker")) : nullptr;
             auto *clear = popover ? popover->findChild<QToolButton *>(QStringLiteral("colorClearButton")) : nullptr;
             if (!modes || !clear || !clear->isEnabled())
                 return false;
             QToolButton *text = nullptr;
             for (QToolButton *segment : modes->findChildren<QToolButton *>())
                 if (segment->toolTip() == QStringLiteral("Text color"))
                     text = segment;
             if (!text)
                 return false;
             QTest::mouseClick(text, Qt::LeftButton);
             QTest::mouseClick(clear, Qt::LeftButton);
             report(QStringLiteral("colour palette on the text colour: %1").arg(text->isChecked() ? "yes" : "no"));
             popover->close();
             return true;
         }},
        {"the Outline tab of the sidebar", [] {
             OutliningView *tab = outlineTab();
             if (!tab)
                 return false;
             report(QStringLiteral("outline rows %1").arg(tab->coordinator()->rowCount()));
             return tab->coordinator()->rowCount() >= 3;
         }},
        {"Tab on the first row, which has no row above to go under", [] {
             OutliningView *tab = outlineTab();
             clickRow(*tab, topRow(*tab, 0));
             keyInTree(*tab, Qt::Key_Tab);
             return true;
         }},
        {"the Indent button on the second row", [] {
             OutliningView *tab = outlineTab();
             const int before = tab->coordinator()->rowCount();
             clickRow(*tab, topRow(*tab, 1));
             auto *indent = tab->findChild<QAbstractButton *>(QStringLiteral("outlining.Indent"));
             if (!indent || !indent->isEnabled())
                 return false;
             QTest::mouseClick(indent, Qt::LeftButton);
             report(QStringLiteral("outline rows after indenting %1").arg(tab->coordinator()->rowCount()));
             return tab->coordinator()->rowCount() == before - 1;
         }},
        {"Shift-Tab on the indented row, then on a row at the top", [] {
             OutliningView *tab = outlineTab();
             const int before = tab->coordinator()->rowCount();
             const QModelIndex first = topRow(*tab, 0);
             tab->outlineView()->expand(first);
             const QModelIndex child = tab->coordinator()->index(0, 0, first);
             if (!child.isValid())
                 return false;
             clickRow(*tab, child);
             keyInTree(*tab, Qt::Key_Backtab, Qt::ShiftModifier);
             if (tab->coordinator()->rowCount() != before + 1)
                 return false;
             clickRow(*tab, topRow(*tab, 0));
             keyInTree(*tab, Qt::Key_Backtab, Qt::ShiftModifier);
             return true;
         }},
        {"the last row dropped onto the first", [] {
             OutliningView *tab = outlineTab();
             PaletteNSOutlineView *tree = tab->outlineView();
             const int before = tab->coordinator()->rowCount();
             const QModelIndex last = topRow(*tab, before - 1);
             clickRow(*tab, last);
             const std::unique_ptr<QMimeData> dragged(tab->coordinator()->mimeData({last}));
             if (!dragged)
                 return false;
             const QPoint at = tree->visualRect(topRow(*tab, 0)).center();
             QDragEnterEvent enter(at, Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(tree->viewport(), &enter);
             QDragMoveEvent over(at, Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(tree->viewport(), &over);
             QDropEvent drop(at, Qt::MoveAction, dragged.get(), Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(tree->viewport(), &drop);
             report(QStringLiteral("outline rows after the drop %1").arg(tab->coordinator()->rowCount()));
             return drop.isAccepted() && tab->coordinator()->rowCount() == before - 1;
         }},
        {"Window > Palettes > Saved Workspaces: each built-in workspace in turn", [] {
             static int next = 0;
             TavloWindowController *controller = frontController();
             QAction *workspaces = controller ? menuItem(*controller->window(), {QStringLiteral("Window"), QStringLiteral("Palettes"),
                                                                              QStringLiteral("Saved Workspaces")})
                                              : nullptr;
             if (!workspaces || !workspaces->menu())
                 return false;
             // The built-in workspaces are listed under their header, before the custom ones.
             QList<QAction *> builtIn;
             bool underHeader = false;
             for (QAction *item : workspaces->menu()->actions()) {
                 const QString title = item->text().trimmed();
                 if (title == QStringLiteral("Built-in"))
                     underHeader = true;
                 else if (title == QStringLiteral("Custom"))
                     break;
                 else if (underHeader && item->isEnabled())
                     builtIn << item;
             }
             if (builtIn.size() < 2)
                 return false;
             // One a tick, so that each shows before the next is chosen.
             report(QStringLiteral("workspace %1 of %2: %3").arg(next + 1).arg(builtIn.size()).arg(builtIn[next]->text().trimmed()));
             builtIn[next]->trigger();
             return ++next == builtIn.size();
         }},
        {"File > Save", [] { return choose(QStringLiteral("Save")); }},
        {"saved", [] {
             auto document = VTDocumentController::shared().topmostDocument();
             return document && !document->isDocumentEdited();
         }},
        {"File > Quit", [] { return choose(QStringLiteral("Quit")); }},
    };
}

void startDriver()
{
    if (qEnvironmentVariableIsEmpty(ChildVariable))
        return;
    QTimer::singleShot(0, [] { (new ApplicationChild::StepDriver(steps(), report))->setParent(QCoreApplication::instance()); });
}

Q_COREAPP_STARTUP_FUNCTION(startDriver)

/// Points the process's standard output and error at `out` and `errors`.
void redirectStreams(const QString &out, const QString &errors)
{
    std::fflush(stdout);
    std::fflush(stderr);
    const auto onto = [](const QString &path, int stream) {
        const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (file < 0 || ::dup2(file, stream) < 0)
            std::_Exit(5);
        ::close(file);
    };
    onto(out, STDOUT_FILENO);
    onto(errors, STDERR_FILENO);
}

/// The child: the application's real start-up with the sample, as `vantatavlo FILE` runs it.
[[noreturn]] void runApplication()
{
    const QString folder = QFileInfo(qEnvironmentVariable(ReportVariable)).absolutePath();
    redirectStreams(folder + QStringLiteral("/stdout"), folder + QStringLiteral("/stderr"));
    static char name[] = "vantatavlo";
    static char newInstance[] = "--new-instance";
    static QByteArray document = qgetenv(DocumentVariable);
    char *argv[] = {name, newInstance, document.data(), nullptr};
    const int code = StartupSequence::run(3, argv);
    report(QStringLiteral("exit %1").arg(code));
    std::_Exit(code);
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

TEST(QuietLaunchTest, AFirstLaunchThatDrawsAndSavesPrintsNothing)
{
    if (!qEnvironmentVariableIsEmpty(ChildVariable))
        runApplication(); // driven by the steps above
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    AppTestSupport::ensureApplication();
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString document = work.filePath(QStringLiteral("Sample.tavlo"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VT_SOURCE_DIR "/resources/samples/Sample.tavlo"), document));
    QFile::setPermissions(document, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray before = contents(document);
    const QString reportPath = work.filePath(QStringLiteral("report"));
    // A session's runtime folder, as a desktop gives every application (only its owner may enter).
    const QString runtime = work.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // The child shares this program's private home and XDG folders, which nothing has used yet.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    environment.insert(QString::fromLatin1(DocumentVariable), document);
    environment.insert(QString::fromLatin1(ReportVariable), reportPath);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1400x900x24"),
                          QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=%1").arg(QLatin1String(TestName))});
    if (!child.waitForFinished(180000)) {
        child.kill();
        child.waitForFinished();
    }
    const QString steps = QString::fromUtf8(contents(reportPath));
    EXPECT_TRUE(steps.contains(QStringLiteral("step: the rectangle is there"))) << steps.toStdString();
    EXPECT_TRUE(steps.contains(QStringLiteral("step: saved"))) << steps.toStdString();
    EXPECT_TRUE(steps.contains(QStringLiteral("exit 0"))) << "the application quit by itself: " << steps.toStdString()
                                                           << child.readAll().toStdString();
    EXPECT_NE(contents(document), before) << "the drawing was saved into the document";
    EXPECT_EQ(contents(work.filePath(QStringLiteral("stdout"))).toStdString(), "") << "nothing on standard output";
    EXPECT_EQ(contents(work.filePath(QStringLiteral("stderr"))).toStdString(), "") << "nothing on standard error";
}
