// The application as a person meets it on an X server (Xvfb): a new document saved with Save As,
// edited and saved again in place; a session killed after an edit whose next start offers the
// autosaved document back; a crash that leaves a log the next start offers. Each start is the
// real start-up in a child process; the test runs itself under xvfb-run, and that run starts the
// children and kills them.

#include "support/AppTestSupport.h"
#include "support/ApplicationChild.h"

#include <TavloUI/Templates/TemplateSource.h>
#include <VantaTavlo/Documents/VTAbstractDocument.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Shell/LaunchOffers.h>

#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Plays three roles in one test binary, chosen by the stage variable in the environment. With no
// stage, the test starts itself again under xvfb-run as "orchestrate". That run starts one Child
// per stage, and in each of them startDriver installs a Driver that works through the list from
// stepsFor. The two sides share only the child's printed output, where the parent looks for
// markers such as SAVE-OK or EDITED, and a temporary home folder that carries state from one child
// to the next.
const char *const StageVariable = "VT_SAVE_RECOVERY_STAGE";
// The file that the save stage writes; empty for the other stages.
const char *const TargetVariable = "VT_SAVE_RECOVERY_TARGET";
// Has to match the suite and test name at the end of the file. The children and the Xvfb run are
// started with it as their filter, and with a wrong name they would run no test at all.
const char *const TestName = "SaveAndRecoveryTest.SaveAsAndRecoveryAfterAKill";

using ApplicationChild::say;

// The child's side: steps run on a timer inside the real application ----------------------------

VTDocumentController::DocumentPtr frontDocument()
{
    return VTDocumentController::shared().topmostDocument();
}

// Zero also stands for no document or no portfolio yet, so a step can wait for a count above zero.
int canvasCount()
{
    auto document = frontDocument();
    return document && document->portfolio() ? int(document->portfolio()->models().size()) : 0;
}

/// The menu item of that title in a shown window's menu bar, document windows first.
QAction *menuItem(const QString &title)
{
    // The first match is kept until a window with another title than "VantaTavlo" has the item
    // too; then that one replaces it. With several document windows the last one visited wins.
    // Only direct items of a menu are searched, not submenus, and the text must match exactly.
    QAction *found = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<QMainWindow *>(widget);
        if (!window || !window->isVisible())
            continue;
        for (QAction *menu : window->menuBar()->actions()) {
            if (!menu->menu())
                continue;
            for (QAction *item : menu->menu()->actions()) {
                if (item->text() == title && (!found || window->windowTitle() != QStringLiteral("VantaTavlo")))
                    found = item;
            }
        }
    }
    return found;
}

/// Chooses a menu item as a person does: it must be there and enabled.
bool choose(const QString &title)
{
    QAction *item = menuItem(title);
    if (!item)
        return false;
    if (auto *menu = qobject_cast<QMenu *>(item->parent()))
        Q_EMIT menu->aboutToShow(); // menus validate their items as they open
    if (!item->isEnabled())
        return false;
    // The action's slots run inside this call. If one opens a modal panel, the call doesn't return
    // until the panel closes, so such items need to be chosen from outside a step.
    item->trigger();
    return true;
}

QAbstractButton *buttonTitled(QMessageBox *box, const QString &title)
{
    for (QAbstractButton *button : box->buttons())
        if (button->text() == title)
            return button;
    return nullptr;
}

/// Answers the save panel that is up with a path, as typed into its name field.
bool answerSavePanel(const QString &path)
{
    auto *panel = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
    if (!panel)
        return false;
    // These are the object names Qt gives the parts of its own file dialog. A native dialog
    // wouldn't have them, and the answer would be false.
    auto *name = panel->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *buttons = panel->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
    if (!name || !buttons)
        return false;
    name->setText(path);
    QAbstractButton *save = buttons->button(QDialogButtonBox::Save);
    if (!save)
        save = buttons->buttons().constFirst();
    // Queued, so the step returns before the panel closes and the save begins. The same is done
    // for the buttons of the message boxes.
    QMetaObject::invokeMethod(save, "click", Qt::QueuedConnection);
    return true;
}

// Runs a list of steps in order, one attempt per timer tick. A step that answers false is tried
// again at the next tick, so it works as a wait for a condition and must be harmless to repeat
// until it succeeds. A step that answers true is logged and never run again.
class Driver : public QObject
{
public:
    using Step = std::function<bool()>;

    explicit Driver(std::vector<std::pair<QString, Step>> steps) : m_steps(std::move(steps))
    {
        // One limit of 60 seconds for the whole list, not for each step.
        m_deadline = QDeadlineTimer(60000);
        connect(&m_timer, &QTimer::timeout, this, &Driver::tick);
        m_timer.start(50);
    }

private:
    void tick()
    {
        if (m_busy)
            return; // a step's nested event loop (a modal panel) comes back here
        // Comes before the deadline check, so a finished list leaves the application running
        // instead of failing it. The edit stage needs this: its child has to stay alive until it
        // is killed.
        if (m_next >= m_steps.size())
            return;
        if (m_deadline.hasExpired()) {
            say(QStringLiteral("STEP FAILED: %1").arg(m_steps[m_next].first));
            // Leaves at once without the normal shutdown, which could stop at a question with
            // nobody to answer it. The line printed before it names the step that got stuck.
            std::_Exit(3);
        }
        m_busy = true;
        const bool done = m_steps[m_next].second();
        m_busy = false;
        if (done)
            say(QStringLiteral("step: %1").arg(m_steps[m_next++].first));
    }

    std::vector<std::pair<QString, Step>> m_steps;
    // Index of the first step that isn't done yet; equal to the size when all are done.
    size_t m_next = 0;
    bool m_busy = false;
    QTimer m_timer;
    QDeadlineTimer m_deadline;
};

/// Starts a new document from the default template (as the user chose in the preferences).
std::vector<std::pair<QString, Driver::Step>> newDocumentSteps()
{
    return {
        {"close the Open panel", [] {
             for (QWidget *widget : QApplication::topLevelWidgets())
                 if (auto *panel = qobject_cast<QFileDialog *>(widget); panel && panel->isVisible())
                     panel->reject();
             // With this on, New makes a document from the default template instead of showing the
             // chooser, which no step here would answer.
             VFPreference::preferenceForKey(TemplateSource::UseDefaultTemplateKey)->setBoolValue(true);
             return true;
         }},
        {"File > New", [] { return choose(QStringLiteral("New")); }},
        {"a document window", [] { return frontDocument() && menuItem(QStringLiteral("New Canvas")); }},
    };
}

std::vector<std::pair<QString, Driver::Step>> stepsFor(const QByteArray &stage, const QString &target)
{
    // The two stages that look for a question at start-up begin with no steps, because the
    // question is up before any document could be made.
    auto steps = stage == "recover" || stage == "crash-offer" ? decltype(newDocumentSteps()) {} : newDocumentSteps();
    auto add = [&steps](const char *name, Driver::Step step) { steps.emplace_back(QString::fromLatin1(name), std::move(step)); };
    // Static, so the steps can share it without capturing it and it outlives this call; the steps
    // run long after the list is built.
    static int canvasesBefore = 0;
    if (stage == "save") {
        add("note the canvases", [] { canvasesBefore = canvasCount(); return canvasesBefore > 0; });
        add("View > New Canvas", [] { return choose(QStringLiteral("New Canvas")); });
        add("File > Save As...", [] {
            // Started from the event loop, not from within the step. The panel runs a loop of its
            // own, and while a step is running the driver ignores its ticks, so the step that
            // fills in the panel would never get its turn. The result of the choice is dropped; if
            // it fails, the next step finds no panel and runs into the deadline.
            QTimer::singleShot(0, [] { choose(QStringLiteral("Save As\u2026")); });
            return true;
        });
        add("type the name into the save panel", [target] { return answerSavePanel(target); });
        add("saved there", [target] {
            auto document = frontDocument();
            // All three must hold at once: the document points to the new file, the file is on
            // disk, and no change is left unsaved.
            return document && QFileInfo(document->fileURL()).absoluteFilePath() == QFileInfo(target).absoluteFilePath()
                   && QFileInfo::exists(target) && !document->isDocumentEdited();
        });
        add("the window is titled by the new name", [] {
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (widget->isVisible() && widget->windowTitle().contains(QStringLiteral("Floor plan")))
                    return true;
            return false;
        });
        add("View > New Canvas again", [] { return choose(QStringLiteral("New Canvas")); });
        add("File > Save, in place", [] { return choose(QStringLiteral("Save")); });
        add("no panel, and the file has every canvas", [target] {
            if (QApplication::activeModalWidget()) {
                say(QStringLiteral("a panel came up for a plain save"));
                std::_Exit(4);
            }
            auto document = frontDocument();
            if (!document || document->isDocumentEdited())
                return false;
            // A separate controller reads the file back, so the count comes from the disk and not
            // from the document in the open window.
            VTDocumentController reader;
            Error error;
            auto saved = reader.makeDocumentWithContentsOfURL(target, reader.typeForContentsOfURL(target, &error), &error);
            if (!saved) {
                say(QStringLiteral("cannot read back: ") + error.toString());
                std::_Exit(5);
            }
            say(QStringLiteral("canvases before %1, saved %2").arg(canvasesBefore).arg(saved->portfolio()->models().size()));
            // One canvas was added before Save As and one before Save. A document that began with
            // 1 has to read back as 3; a result of 2 would mean that the second save didn't reach
            // the file.
            return int(saved->portfolio()->models().size()) == canvasesBefore + 2;
        });
        // The step before has made sure that nothing is unsaved, so an ordinary quit is possible
        // here.
        add("done", [] { say(QStringLiteral("SAVE-OK")); QCoreApplication::quit(); return true; });
    } else if (stage == "edit") {
        add("View > New Canvas", [] {
            canvasesBefore = canvasCount();
            return choose(QStringLiteral("New Canvas"));
        });
        add("autosaved", [] {
            // What the autosave timer does every half minute; its copy is written on a thread
            // of its own, which the kill below must not overtake.
            VTDocumentController::shared().autosaveAllDocuments();
            VTDocumentController::shared().autosaver().flush();
            // Printed only after the flush, because the parent kills this process as soon as it
            // sees the marker. The number is what the recovered document is compared with.
            say(QStringLiteral("EDITED %1").arg(canvasCount()));
            return true;
        });
    } else if (stage == "recover") {
        add("the recovery question", [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QAbstractButton *recover =
                box ? buttonTitled(box, QCoreApplication::translate("LaunchOffers", LaunchOffers::RecoverButton)) : nullptr;
            if (!recover)
                return false;
            say(QStringLiteral("asked: ") + box->text());
            QMetaObject::invokeMethod(recover, "click", Qt::QueuedConnection);
            return true;
        });
        add("the recovered document", [] {
            auto document = frontDocument();
            if (!document)
                return false;
            // The flag prints as 1 or 0. The parent expects 1: recovered changes count as unsaved.
            say(QStringLiteral("RECOVERED %1 edited=%2").arg(canvasCount()).arg(document->isDocumentEdited()));
            std::_Exit(0); // a quit would ask whether to save the recovered changes
            return true;
        });
    } else if (stage == "crash") {
        add("crash", [] {
            say(QStringLiteral("CRASHING"));
            // Raises a real segmentation fault, so the application's own crash handling runs and
            // writes the log.
            std::raise(SIGSEGV);
            return true;
        });
    } else if (stage == "crash-offer") {
        add("the crash question", [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->text().contains(QStringLiteral("quit unexpectedly")))
                return false;
            say(QStringLiteral("OFFERED ") + box->informativeText());
            // Closes the question without taking up its offer, which must be enough to keep it
            // from being asked again.
            QMetaObject::invokeMethod(box->button(QMessageBox::Close), "click", Qt::QueuedConnection);
            return true;
        });
        add("no more questions", [] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // The click is queued, so the first box may still be up at the first try. The step
            // passes once no message box is active.
            if (box)
                return false;
            say(QStringLiteral("ASKED ONCE"));
            std::_Exit(0);
            return true;
        });
    }
    return steps;
}

void startDriver()
{
    const QByteArray stage = qgetenv(StageVariable);
    // This function runs whenever the binary creates its application object, also for other tests
    // and for the orchestrating run. None of those may be driven.
    if (stage.isEmpty() || stage == "orchestrate")
        return;
    // Runs once the start-up reaches its first event loop (a question, or the main loop).
    QTimer::singleShot(0, [stage] {
        auto *driver = new Driver(stepsFor(stage, qEnvironmentVariable(TargetVariable)));
        // The application owns the driver and deletes it when it goes.
        driver->setParent(QCoreApplication::instance());
    });
}

Q_COREAPP_STARTUP_FUNCTION(startDriver)

// The orchestrating side: under Xvfb, start the application children and judge them -------------

class Child
{
public:
    Child(const QString &stage, const QString &home, const QString &target = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(StageVariable), stage);
        environment.insert(QString::fromLatin1(TargetVariable), target);
        // Settings, data and state all go under the given home. Two children with the same home
        // see each other's autosaves and crash logs, and the user's own files stay out of it.
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/state"));
        // Set here whatever platform the parent uses, so that the child opens its windows on the X
        // server.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Nothing listens at this address, which keeps the child off the session bus of the
        // machine.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
        m_process.setProcessEnvironment(environment);
        // Both streams end up in one text, so a failure message shows markers and diagnostics in
        // the order they were read.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=%1").arg(QLatin1String(TestName))});
    }
    ~Child()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    /// Waits until the output has a line starting with `marker` (or the child ends).
    bool waitFor(const QString &marker, int milliseconds = 90000)
    {
        // The output is kept from call to call, so a marker that has already been read is found
        // without waiting. Reading in slices of 200 ms lets the loop notice the deadline and an
        // ended child.
        QDeadlineTimer deadline(milliseconds);
        while (!m_output.contains(marker) && !deadline.hasExpired()) {
            if (m_process.state() == QProcess::NotRunning)
                break;
            m_process.waitForReadyRead(200);
            m_output += QString::fromLocal8Bit(m_process.readAll());
        }
        // Picks up what a child printed just before it ended, as the loop stops before reading
        // that.
        m_output += QString::fromLocal8Bit(m_process.readAll());
        return m_output.contains(marker);
    }
    bool finish()
    {
        const bool ended = m_process.waitForFinished(60000);
        m_output += QString::fromLocal8Bit(m_process.readAll());
        return ended;
    }
    // Waits for the end as well, so the exit status is known and the next child doesn't share the
    // home with one that is still running.
    void killHard() { m_process.kill(); m_process.waitForFinished(10000); }
    QProcess &process() { return m_process; }
    const QString &output() const { return m_output; }

private:
    QProcess m_process;
    QString m_output;
};

void orchestrate()
{
    AppTestSupport::ensureApplication();
    {
        SCOPED_TRACE("Save As, then Save");
        // Declared before the child in each scenario, so it is destroyed after it and the folder
        // isn't removed under a running process.
        QTemporaryDir home;
        const QString target = QDir(home.path()).filePath(QStringLiteral("plans/Floor plan.tavlo"));
        QDir().mkpath(QFileInfo(target).absolutePath());
        Child child(QStringLiteral("save"), home.path(), target);
        EXPECT_TRUE(child.waitFor(QStringLiteral("SAVE-OK"))) << child.output().toStdString();
        EXPECT_TRUE(child.finish());
        EXPECT_TRUE(QFileInfo::exists(target));
    }
    {
        SCOPED_TRACE("killed after an edit, recovered at the next start");
        QTemporaryDir home;
        Child edit(QStringLiteral("edit"), home.path());
        ASSERT_TRUE(edit.waitFor(QStringLiteral("EDITED"))) << edit.output().toStdString();
        const qsizetype at = edit.output().indexOf(QStringLiteral("EDITED "));
        // Takes the number after the 7 characters of "EDITED ", up to the end of the line: "EDITED
        // 2" gives 2.
        const int canvases = edit.output().mid(at + 7).section(QLatin1Char('\n'), 0, 0).trimmed().toInt();
        edit.killHard(); // SIGKILL: nothing of the shutdown runs
        // Death by a signal is reported as a crash. A child that had given up by itself would show
        // a normal exit here.
        EXPECT_EQ(edit.process().exitStatus(), QProcess::CrashExit);

        Child recover(QStringLiteral("recover"), home.path());
        ASSERT_TRUE(recover.waitFor(QStringLiteral("RECOVERED"))) << recover.output().toStdString();
        EXPECT_TRUE(recover.output().contains(QStringLiteral("RECOVERED %1 edited=1").arg(canvases)))
            << "the recovered content is the edit: " << recover.output().toStdString();
        EXPECT_TRUE(recover.finish());
    }
    {
        SCOPED_TRACE("a crash leaves a log that the next start offers once");
        QTemporaryDir home;
        Child crash(QStringLiteral("crash"), home.path());
        EXPECT_TRUE(crash.waitFor(QStringLiteral("CRASHING"))) << crash.output().toStdString();
        crash.finish();
        EXPECT_EQ(crash.process().exitStatus(), QProcess::CrashExit);
        // Below the state folder that Child sets for this home. The home is new, so the one file
        // expected here comes from this crash.
        const QDir logs(home.path() + QStringLiteral("/state/VantaTavlo/Crashes"));
        const QStringList written = logs.entryList({QStringLiteral("*.crash")}, QDir::Files);
        // Has to stop the test on failure, since the first entry is read next.
        ASSERT_EQ(written.size(), 1) << logs.path().toStdString();
        QFile log(logs.filePath(written.front()));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        EXPECT_TRUE(text.startsWith("VantaTavlo " VT_APP_VERSION " crashed")) << text.toStdString();
        // 11 is the number of SIGSEGV on Linux, the signal that the crash stage raises.
        EXPECT_TRUE(text.contains("Signal: 11")) << text.toStdString();
        EXPECT_TRUE(text.contains("Backtrace:\n")) << text.toStdString();
        log.close();

        Child offer(QStringLiteral("crash-offer"), home.path());
        EXPECT_TRUE(offer.waitFor(QStringLiteral("ASKED ONCE"))) << offer.output().toStdString();
        EXPECT_TRUE(offer.output().contains(QStringLiteral("OFFERED"))) << offer.output().toStdString();
        EXPECT_TRUE(offer.finish());
        // After the offer no .crash file may be left, and a single .log takes its place, so a
        // later start has nothing to offer again.
        EXPECT_TRUE(logs.entryList({QStringLiteral("*.crash")}, QDir::Files).isEmpty()) << "offered once";
        EXPECT_EQ(logs.entryList({QStringLiteral("*.log")}, QDir::Files).size(), 1);
    }
}

} // namespace

TEST(SaveAndRecoveryTest, SaveAsAndRecoveryAfterAKill)
{
    const QByteArray stage = qgetenv(StageVariable);
    // Checked before the general case below, which treats any other stage as a child application.
    if (stage == "orchestrate") {
        orchestrate();
        return;
    }
    if (!stage.isEmpty())
        ApplicationChild::runApplication(); // a child: the real start-up, driven by the steps above
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    // Without the tool the test is skipped, not failed.
    if (xvfbRun.isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed (package xvfb)";
    AppTestSupport::ensureApplication();
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(StageVariable), QStringLiteral("orchestrate"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // The -a option picks a free display number, so runs side by side don't collide; -s passes the
    // screen size and depth to the server.
    run.start(xvfbRun, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
                        QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=%1").arg(QLatin1String(TestName))});
    ASSERT_TRUE(run.waitForFinished(400000)) << "the run under Xvfb did not finish";
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    // An exit code of 0 isn't enough: a run whose filter matches nothing, or whose test is
    // skipped, ends with 0 too. This line shows that the one test ran and passed.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}
