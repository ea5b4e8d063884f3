#pragma once
// A document window as the running application has it for scripting: its document contexts,
// the script consoles and the automation plug-ins, wired to the window's commands.

#include "InspectorWindowFixture.h"

#include <VantaTavlo/Scripting/ApplicationScriptHost.h>
#include <VantaTavlo/Scripting/ScriptConsole.h>
#include <VantaTavlo/Scripting/ScriptContexts.h>
#include <VantaTavlo/Scripting/ScriptPlugIns.h>
#include <VantaTavlo/Scripting/ScriptingCommands.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtWidgets/QMenuBar>

#include <map>

class ScriptingShellFixture : public InspectorWindowFixture
{
protected:
    /// The scripts folder's files, written before the window is made.
    virtual std::map<QString, QByteArray> scripts() const { return {}; }

    void SetUp() override
    {
        const QString folder = ScriptPlugIns::folder();
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const auto &[name, text] : scripts()) {
            QFile file(QDir(folder).filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        }
        // The application reads the folder as it starts, before its first window.
        ScriptPlugIns::shared().reload();
        InspectorWindowFixture::SetUp();
    }

    void TearDown() override
    {
        InspectorWindowFixture::TearDown();
        ScriptPlugIns::shared().reload();
    }

    /// The menu bar item at `path` ("Automation", "Tidy", "Align"); null when there is none.
    QAction *menuBarItem(const QStringList &path) const
    {
        QList<QAction *> items = controller->window()->menuBar()->actions();
        QAction *found = nullptr;
        for (const QString &title : path) {
            found = nullptr;
            for (QAction *item : items)
                if (QString(item->text()).remove(QLatin1Char('&')) == title)
                    found = item;
            if (!found)
                return nullptr;
            items = found->menu() ? found->menu()->actions() : QList<QAction *>();
        }
        return found;
    }

    ApplicationScriptHost host {documents, delegate.urlHandler(), &windows};
    ScriptContexts contexts {host};
    ScriptingCommands commands {contexts, delegate.router()};
};
