#pragma once
// Scripts run in the process beside real document windows: the test's documents and windows as
// the application gives them to scripts, and a run of a script in a document's context.

#include "AppTestSupport.h"
#include "ScriptDocumentsHost.h"

#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>
#include <VantaTavlo/Scripting/ScriptEngine.h>
#include <VantaTavlo/Scripting/ScriptHost.h>
#include <VantaTavlo/Shell/CommandRouter.h>
#include <VantaTavlo/Window/DocumentWindows.h>

#include <gtest/gtest.h>

/// The documents and windows of the test, as the application gives them to scripts.
class ScriptWindowHost : public ScriptDocumentsHost
{
public:
    ScriptWindowHost(VTDocumentController &documents, DocumentWindows &windows) : ScriptDocumentsHost(documents), m_windows(windows) {}
    QList<TavloWindowController *> windows(const VTAbstractDocument &document) const override
    {
        return m_windows.controllersFor(&document);
    }

private:
    DocumentWindows &m_windows;
};

class ScriptWindowFixture : public ::testing::Test
{
protected:
    ScriptWindowFixture() : windows(documents, router), host(documents, windows)
    {
        windows.hooks().askToSave = [](VTAbstractDocument &, QWidget *) { return DocumentWindows::SaveAnswer::DontSave; };
        windows.hooks().presentError = [](const Error &, QWidget *) {};
    }

    ScriptResult run(const std::shared_ptr<VTAbstractDocument> &in, const QString &source)
    {
        ScriptEngine engine(host, in);
        return engine.run(source);
    }

    /// A new document of `canvases` canvases in a shown window, with what `making` (a script,
    /// when given) makes in it; null, with the test failed, when either did not work.
    TavloWindowController *showMaking(std::shared_ptr<VTTavloDocument> &document, const QString &making = {},
                                      int canvases = 1)
    {
        TavloWindowController *controller = AppTestSupport::showNewDocument(documents, windows, document, canvases);
        if (!controller) {
            ADD_FAILURE() << "no window";
            return nullptr;
        }
        if (making.isEmpty())
            return controller;
        const ScriptResult made = run(document, making);
        if (!made.ok) {
            ADD_FAILURE() << made.errorText().toStdString();
            return nullptr;
        }
        return controller;
    }

    AppTestSupport::Sandbox sandbox;
    VTDocumentController documents;
    CommandRouter router;
    DocumentWindows windows;
    ScriptWindowHost host;
};
