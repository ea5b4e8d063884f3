// The application as a person meets it at the very first launch on an X server (Xvfb): no
// document was ever opened, the welcome pages are closed and the Open panel is cancelled;
// Preferences > Tools lists the drawing tools; in a new document, a shape half drawn with the
// pen goes when another application's window takes the focus; the first shape selected brings
// the Inspector HUD with its tip, and Return and the letters typed then land in the shape; and
// the context menu of a shape offers no Size to Fit Image. The launch is the real start-up in a child process with a home
// of its own, the other application a second child; the test runs them under xvfb-run and
// reads what they report.

#include "support/AppTestSupport.h"
#include "support/ApplicationChild.h"

#include <VantaTavlo/Preferences/PreferencesController.h>
#include <VantaTavlo/Preferences/PreferencesWindow.h>
#include <VantaTavlo/Preferences/VTModePreferences.h>
#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Canvas/GraphicViewController.h>
#include <VantaTavlo/Tools/VTModeController.h>
#include <VantaTavlo/Tools/VTTool.h>
#include <VantaTavlo/Tools/VTToolManager.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <TavloUI/Templates/TemplateSource.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

const char *const ChildVariable = "VT_FIRST_LAUNCH_CHILD";
const char *const OtherApplicationVariable = "VT_FIRST_LAUNCH_OTHER_APPLICATION";
const char *const TestName = "FirstLaunchWindowsTest.ToolsPreferencesPenAndShapeMenuAsAPersonMeetsThem";

using ApplicationChild::choose;
using ApplicationChild::frontCanvas;
using ApplicationChild::say;
using ApplicationChild::Step;

// The child's side: steps run on a timer inside the real application ----------------------------

/// Another application: a window of its own that takes the focus from the first.
[[noreturn]] void runOtherApplication()
{
    AppTestSupport::ensureApplication();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Another application"));
    window.resize(300, 200);
    window.show();
    QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        if (!window.isActiveWindow()) {
            window.raise();
            window.activateWindow();
        }
        QTest::qWait(200);
    }
    std::_Exit(0);
}

QProcess *otherApplication = nullptr;

std::vector<Step> steps()
{
    return {
        {"close the welcome pages", [] {
             for (QWidget *widget : QApplication::topLevelWidgets())
                 if (widget->isVisible() && widget->windowTitle().contains(QStringLiteral("Welcome"))) {
                     widget->close();
                     return true;
                 }
             return false;
         }},
        {"cancel the Open panel", [] {
             for (QWidget *widget : QApplication::topLevelWidgets())
                 if (auto *panel = qobject_cast<QFileDialog *>(widget); panel && panel->isVisible()) {
                     QTimer::singleShot(0, panel, &QFileDialog::reject);
                     return true;
                 }
             return false;
         }},
        {"the Open panel is gone", [] { return !QApplication::activeModalWidget(); }},
        {"choose Preferences...", [] { return choose(QStringLiteral("Preferences...")); }},
        {"show the Tools page", [] {
             PreferencesController &preferences = PreferencesController::sharedPreferenceController();
             if (!preferences.hasPreferencesWindow() || !preferences.preferencesWindow()->isVisible())
                 return false;
             auto *pages = preferences.preferencesWindow()->findChild<QListWidget *>();
             if (!pages)
                 return false;
             const QList<QListWidgetItem *> tools = pages->findItems(QStringLiteral("Tools"), Qt::MatchExactly);
             if (tools.isEmpty())
                 return false;
             pages->setCurrentItem(tools.front()); // as a click on the page's name does
             return true;
         }},
        {"read the table", [] {
             auto *page = qobject_cast<VTModePreferences *>(
                 PreferencesController::sharedPreferenceController().preferencesWindow()->currentClient());
             if (!page || !page->isVisible())
                 return false;
             const QAbstractItemModel *table = page->toolTable()->model();
             QStringList names;
             for (int row = 0; row < table->rowCount(); ++row)
                 names << table->index(row, 0).data().toString();
             say(QStringLiteral("TOOLS %1: %2").arg(table->rowCount()).arg(names.join(QStringLiteral(", "))));
             PreferencesController::sharedPreferenceController().preferencesWindow()->close();
             return true;
         }},
        {"File > New", [] {
             VFPreference::preferenceForKey(TemplateSource::UseDefaultTemplateKey)->setBoolValue(true);
             return choose(QStringLiteral("New"));
         }},
        {"a document window", [] {
             GraphicView *view = frontCanvas();
             return view && view->isVisible() && VTModeController::forView(view);
         }},
        {"draw two anchors with the pen", [] {
             GraphicView *view = frontCanvas();
             VTModeController *modes = VTModeController::forView(view);
             VTTool *pen = VTToolManager::sharedToolManager().toolNamed(QStringLiteral("VTPenTool"));
             modes->switchToTool(pen, false);
             for (const QPointF at : {QPointF(100, 100), QPointF(250, 100)}) {
                 const QPoint local = view->documentToView(at).toPoint();
                 QTest::mouseMove(view, local);
                 QTest::mouseClick(view, Qt::LeftButton, {}, local);
             }
             QTest::mouseMove(view, view->documentToView(QPointF(200, 220)).toPoint());
             say(QStringLiteral("PEN DRAWING constructing=%1 graphics=%2")
                     .arg(pen->isConstructing())
                     .arg(view->graphModel()->graphics().size()));
             return true;
         }},
        {"another application takes the focus", [] {
             otherApplication = new QProcess(QCoreApplication::instance());
             QProcess *other = otherApplication;
             QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
             environment.remove(QString::fromLatin1(ChildVariable));
             environment.insert(QString::fromLatin1(OtherApplicationVariable), QStringLiteral("1"));
             other->setProcessEnvironment(environment);
             other->setProcessChannelMode(QProcess::ForwardedChannels);
             other->start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--gtest_filter=%1").arg(QLatin1String(TestName))});
             return other->waitForStarted(10000);
         }},
        {"the application is left", [] { return QGuiApplication::applicationState() != Qt::ApplicationActive; }},
        {"the half-drawn shape is gone", [] {
             GraphicView *view = frontCanvas();
             VTTool *pen = VTToolManager::sharedToolManager().toolNamed(QStringLiteral("VTPenTool"));
             say(QStringLiteral("PEN LEFT constructing=%1 graphics=%2")
                     .arg(pen->isConstructing())
                     .arg(view->graphModel()->graphics().size()));
             return true;
         }},
        {"the other application ends", [] {
             otherApplication->kill();
             otherApplication->waitForFinished(10000);
             frontCanvas()->window()->activateWindow();
             return true;
         }},
        {"back in the application", [] {
             // Without a window manager nothing hands the focus back: the window takes it, or
             // after a second the menu opens all the same (a menu needs no focus).
             static int ticks = 0;
             frontCanvas()->window()->activateWindow();
             return QGuiApplication::applicationState() == Qt::ApplicationActive || ++ticks > 10;
         }},
        {"select a shape: the HUD brings its tip", [] {
             static std::shared_ptr<ShapedGraphic> typedInto;
             GraphicView *view = frontCanvas();
             if (!typedInto) {
                 VTModel *canvas = view->graphModel();
                 typedInto = ShapedGraphic::make(QRectF(500, 400, 160, 80));
                 VFWithoutUndo(canvas->undoManager(), [&] { canvas->addGraphic(typedInto, canvas->layerAtIndex(0)); });
                 VTModeController::forView(view)->switchToSelectionMode();
                 QTest::mouseClick(view, Qt::LeftButton, {}, view->documentToView(QPointF(580, 440)).toPoint());
             }
             QWidget *tip = nullptr;
             for (QWidget *widget : QApplication::topLevelWidgets())
                 if (widget->objectName() == QLatin1String("selectionHudTip") && widget->isVisible())
                     tip = widget;
             if (!tip)
                 return false;
             // Return and two letters, where a desktop without a window manager sends them: to
             // the window under the pointer, the tip's.
             QTest::keyClick(tip->windowHandle(), Qt::Key_Return);
             QTest::keyClick(tip->windowHandle(), 'o');
             QTest::keyClick(tip->windowHandle(), 'k');
             VTModeController::forView(view)->endEditing();
             say(QStringLiteral("TIP TYPED \"%1\"").arg(typedInto->textContents().text()));
             return true;
         }},
        {"the shape's menu", [] {
             GraphicView *view = frontCanvas();
             VTModel *canvas = view->graphModel();
             VFWithoutUndo(canvas->undoManager(),
                           [&] { canvas->addGraphic(ShapedGraphic::make(QRectF(300, 300, 120, 80)), canvas->layerAtIndex(0)); });
             VTModeController::forView(view)->switchToSelectionMode();
             QTest::mouseClick(view, Qt::RightButton, {}, view->documentToView(QPointF(360, 340)).toPoint());
             return true;
         }},
        {"read the menu", [] {
             QMenu *menu = frontCanvas()->openContextMenu();
             if (!menu || !menu->isVisible())
                 return false;
             for (const QAction *item : menu->actions()) {
                 if (!item->menu())
                     continue;
                 QStringList titles;
                 for (const QAction *inner : item->menu()->actions())
                     if (!inner->isSeparator())
                         titles << inner->text();
                 say(QStringLiteral("MENU %1: %2").arg(item->text(), titles.join(QStringLiteral(", "))));
             }
             say(QStringLiteral("DONE"));
             std::_Exit(0); // a quit would ask whether to save the new document
             return true;
         }},
    };
}

void startDriver()
{
    if (qEnvironmentVariableIsEmpty(ChildVariable))
        return;
    // Runs once the start-up reaches its first event loop.
    QTimer::singleShot(0, [] { (new ApplicationChild::StepDriver(steps(), say))->setParent(QCoreApplication::instance()); });
}

Q_COREAPP_STARTUP_FUNCTION(startDriver)

} // namespace

TEST(FirstLaunchWindowsTest, ToolsPreferencesPenAndShapeMenuAsAPersonMeetsThem)
{
    if (!qEnvironmentVariableIsEmpty(OtherApplicationVariable))
        runOtherApplication();
    if (!qEnvironmentVariableIsEmpty(ChildVariable))
        ApplicationChild::runApplication(); // driven by the steps above
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfbRun.isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    AppTestSupport::ensureApplication();
    // The child's main gives it a home and XDG folders of its own, empty as at a first launch.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ChildVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
                          QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=%1").arg(QLatin1String(TestName))});
    if (!child.waitForFinished(180000)) {
        child.kill();
        child.waitForFinished();
    }
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_TRUE(output.contains(QStringLiteral("step: cancel the Open panel"))) << output.toStdString();
    const qsizetype at = output.indexOf(QStringLiteral("TOOLS "));
    ASSERT_GE(at, 0) << output.toStdString();
    const int count = output.mid(at + 6).section(QLatin1Char(':'), 0, 0).toInt();
    EXPECT_GE(count, 10) << "every drawing tool is listed: " << output.mid(at).toStdString();
    EXPECT_TRUE(output.mid(at).contains(QStringLiteral("Selection"))) << output.mid(at).toStdString();
    EXPECT_TRUE(output.mid(at).contains(QStringLiteral("Pen"))) << output.mid(at).toStdString();

    EXPECT_TRUE(output.contains(QStringLiteral("PEN DRAWING constructing=1 graphics=1"))) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("PEN LEFT constructing=0 graphics=0")))
        << "another window focused, nothing stays of the shape: " << output.toStdString();
    const qsizetype transform = output.indexOf(QStringLiteral("MENU Transform: "));
    ASSERT_GE(transform, 0) << output.toStdString();
    const QString transformItems = output.mid(transform).section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(transformItems.contains(QStringLiteral("Flip Horizontally"))) << transformItems.toStdString();
    EXPECT_FALSE(transformItems.contains(QStringLiteral("Size to Fit Image"))) << transformItems.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("TIP TYPED \"ok\"")))
        << "the Inspector HUD's tip leaves the keys to the shape typed into: " << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("DONE"))) << output.toStdString();
}
