#pragma once
// Graphics' JavaScript actions in the running application: the syntax check of the Action
// inspector, and the run of an action when its graphic is clicked (browse or action tool,
// presentation mode) or tested from the inspector, in the context of the graphic's document.
//
// A script the person did not write in this session (one from a file, a template, a stencil,
// the clipboard or a drag, whatever document holds it now) runs only after the same question a
// vantatavlo:/run link asks: its whole source, the document it is in, "Don't Allow" by
// default. Allowing it marks that very text as trusted, so it runs at once from then on
// ("Reset Trusted JavaScripts" in the General preferences forgets them).
// While one exists, the check and the runs are installed for the whole application.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

#include <memory>

class ConsentProvider;
class Error;
class ScriptContexts;
class VTAbstractDocument;

class VANTATAVLOAPP_EXPORT ScriptActions
{
public:
    /// `consent` (not owned) is asked about scripts not written here; none refuses them.
    ScriptActions(ScriptContexts &contexts, ConsentProvider *consent);
    ~ScriptActions();
    ScriptActions(const ScriptActions &) = delete;
    ScriptActions &operator=(const ScriptActions &) = delete;

    /// The instance that runs the application's script actions, if any.
    static ScriptActions *installed();

    /// Compiles `source` without running any of it: false with `error` naming the line and
    /// what is wrong there.
    static bool checkSyntax(const QString &source, Error *error);

    /// Runs `source` in the context of `document`, asking first where the document needs it;
    /// false with `error` when it was not run or failed.
    bool run(const std::shared_ptr<VTAbstractDocument> &document, const QString &source, Error *error);

private:
    bool mayRun(const VTAbstractDocument &document, const QString &source, Error *error);

    ScriptContexts &m_contexts;
    ConsentProvider *m_consent;
};
