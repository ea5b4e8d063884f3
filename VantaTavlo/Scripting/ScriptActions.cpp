#include "ScriptActions.h"

#include "ScriptContexts.h"

#include "Documents/VTAbstractDocument.h"
#include "Shell/URLSchemeHandler.h"

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Actions/ScriptActionTrust.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtQml/QJSEngine>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ScriptActions", text);
}

ScriptActions *&current()
{
    static ScriptActions *actions = nullptr;
    return actions;
}

const QString ScriptDomain = QStringLiteral("com.vantaworks.vantatavlo.script");

} // namespace

ScriptActions::ScriptActions(ScriptContexts &contexts, ConsentProvider *consent)
    : m_contexts(contexts), m_consent(consent)
{
    current() = this;
    Link::setScriptChecker(&ScriptActions::checkSyntax);
}

ScriptActions::~ScriptActions()
{
    if (current() == this) {
        current() = nullptr;
        Link::setScriptChecker(nullptr);
    }
}

ScriptActions *ScriptActions::installed()
{
    return current();
}

bool ScriptActions::checkSyntax(const QString &source, Error *error)
{
    // The Function constructor compiles its body and runs none of it; the engines have nothing
    // of the application anyway.
    QJSEngine engine;
    const QJSValue compiled = engine.globalObject().property(QStringLiteral("Function")).callAsConstructor({source});
    if (!compiled.isError())
        return true;
    // It tells no line. A text that is no function body is no script either, so a script engine
    // refuses it before running any of it, and says where it went wrong.
    QJSEngine located;
    const QJSValue refused = located.evaluate(source);
    const QJSValue reported = refused.isError() ? refused : compiled;
    const int line = reported.property(QStringLiteral("lineNumber")).toInt();
    const QString message = reported.toString();
    return setError(error, Error(ScriptDomain, -2700, tr("The script has a syntax error."),
                                 line > 0 ? tr("Line %1: %2").arg(line).arg(message) : message));
}

bool ScriptActions::mayRun(const VTAbstractDocument &document, const QString &source, Error *error)
{
    // What the user made here runs; a document from a file asks as a run link does.
    if (document.fileURL().isEmpty() || ScriptActionTrust::isTrustedScript(source))
        return true;
    const Error refused(URLErrors::Domain, URLErrors::NotAllowed, tr("The script was not run."),
                        tr("The script of an object in \u201c%1\u201d needs your agreement to run.")
                            .arg(document.displayName()));
    // The user agrees to what is shown: a script too long to show whole is not run.
    if (source.size() > ConsentRequest::MaximumShownScript)
        return setError(error, Error(URLErrors::Domain, URLErrors::NotAllowed, tr("The script was not run."),
                                     tr("The script is too long to be shown for your agreement.")));
    const QString origin = tr("the document \u201c%1\u201d").arg(document.displayName());
    const ConsentRequest request {ConsentRequest::Kind::RunScript, QUrl::fromLocalFile(document.fileURL()), origin,
                                  tr("Run a script of an object in %1.").arg(origin), source};
    if (!m_consent || !m_consent->askConsent(request))
        return setError(error, refused);
    ScriptActionTrust::trustScript(source);
    return true;
}

bool ScriptActions::run(const std::shared_ptr<VTAbstractDocument> &document, const QString &source, Error *error)
{
    if (!document)
        return setError(error, Error(ScriptDomain, 4, tr("The script was not run."), tr("The object has no document.")));
    if (!mayRun(*document, source, error))
        return false;
    const ScriptResult result = m_contexts.runIn(document, source, {}, document->displayName());
    if (result.ok)
        return true;
    return setError(error, Error(ScriptDomain, result.number, tr("The script of the object failed."), result.errorText()));
}
