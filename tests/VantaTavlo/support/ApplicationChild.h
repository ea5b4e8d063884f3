#pragma once
// A test that drives the real application as a person does runs it in a child process, often
// under xvfb-run: this is the child's side, the start-up of a launch with no files.

#include <VantaTavlo/Canvas/GraphicView.h>
#include <VantaTavlo/Canvas/GraphicViewController.h>
#include <VantaTavlo/Shell/StartupSequence.h>
#include <VantaTavlo/Window/TavloWindowController.h>
#include <VantaTavlo/Window/VTWindow.h>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QString>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace ApplicationChild {

/// One line of the child's report on its standard output, at once.
inline void say(const QString &line)
{
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

/// Chooses the menu item `title` of a shown window's menu bar as a person does: its menu
/// validates its items as it opens, and the item must be enabled.
inline bool choose(const QString &title)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<QMainWindow *>(widget);
        if (!window || !window->isVisible())
            continue;
        for (QAction *top : window->menuBar()->actions()) {
            QMenu *menu = top->menu();
            if (!menu)
                continue;
            Q_EMIT menu->aboutToShow();
            for (QAction *item : menu->actions()) {
                if (item->text() == title && item->isEnabled()) {
                    item->trigger();
                    return true;
                }
            }
        }
    }
    return false;
}

/// The canvas of the front document window.
inline GraphicView *frontCanvas()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<VTWindow *>(widget); window && window->isVisible() && window->graphicViewController())
            return window->graphicViewController()->graphicView();
    return nullptr;
}

/// A named step of the child, run until it answers true.
using Step = std::pair<const char *, std::function<bool()>>;

/// Runs the steps in order, each until it answers true, within a minute in all; tells
/// `report` of each step done, and of the step that failed before it ends the process (code 3).
class StepDriver : public QObject
{
public:
    StepDriver(std::vector<Step> steps, std::function<void(const QString &)> report)
        : m_steps(std::move(steps)), m_report(std::move(report)), m_deadline(60000)
    {
        connect(&m_timer, &QTimer::timeout, this, &StepDriver::tick);
        m_timer.start(100);
    }

private:
    void tick()
    {
        if (m_busy || m_next >= m_steps.size())
            return; // a step's nested event loop (a modal panel) comes back here
        if (m_deadline.hasExpired()) {
            m_report(QStringLiteral("STEP FAILED: %1").arg(QLatin1String(m_steps[m_next].first)));
            std::_Exit(3);
        }
        m_busy = true;
        const bool done = m_steps[m_next].second();
        m_busy = false;
        if (done)
            m_report(QStringLiteral("step: %1").arg(QLatin1String(m_steps[m_next++].first)));
    }

    std::vector<Step> m_steps;
    std::function<void(const QString &)> m_report;
    size_t m_next = 0;
    bool m_busy = false;
    QTimer m_timer;
    QDeadlineTimer m_deadline;
};

/// Runs the application's real start-up as a new instance with no files, prints "exit N" with
/// its exit code when it returns, and ends the process with that code.
[[noreturn]] inline void runApplication()
{
    static char name[] = "vantatavlo";
    static char newInstance[] = "--new-instance";
    char *argv[] = {name, newInstance, nullptr};
    const int code = StartupSequence::run(2, argv);
    say(QStringLiteral("exit %1").arg(code));
    std::_Exit(code);
}

} // namespace ApplicationChild
