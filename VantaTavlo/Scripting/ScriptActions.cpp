#include "ScriptActions.h"

#include "ScriptContexts.h"

#include "Documents/VTAbstractDocument.h"
#include "Shell/URLSchemeHandler.h"

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Actions/ScriptActionTrust.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QRegularExpression>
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
    // The engine reads the whole text before it runs any of it, and a leading throw ends the
    // run there: nothing of the script runs, in an engine that has nothing of the application
    // anyway. It is read as a run reads it: a first line "#!" stays first, and a script that
    // begins with "use strict" is checked as strict.
    static const QRegularExpression strict(QStringLiteral(R"(\A(?:\s+|//[^\n]*|/\*[\s\S]*?\*/)*(['"])use strict\1)"));
    const qsizetype newline = source.indexOf(QLatin1Char('\n'));
    const qsizetype body = !source.startsWith(QLatin1String("#!")) ? 0 : newline < 0 ? source.size() : newline + 1;
    const bool strictScript = strict.match(QStringView(source).mid(body)).hasMatch();
    // On the script's own first line, so the engine's line numbers are the script's.
    const QString stop = strictScript ? QStringLiteral("'use strict';throw 0;") : QStringLiteral("throw 0;");
    QJSEngine engine;
    const QJSValue refused = engine.evaluate(source.left(body) + stop + source.mid(body));
    if (!refused.isError())
        return true;
    const int line = refused.property(QStringLiteral("lineNumber")).toInt();
    const QString message = refused.toString();
    return setError(error, Error(ScriptDomain, -2700, tr("The script has a syntax error."),
                                 line > 0 ? tr("Line %1: %2").arg(line).arg(message) : message));
}

bool ScriptActions::mayRun(const VTAbstractDocument &document, const QString &source, Error *error)
{
    // What the person wrote here runs; a script from elsewhere asks as a run link does, shown
    // whole however long it is (the question scrolls it).
    if (ScriptActionTrust::mayRunUnasked(source))
        return true;
    const Error refused(URLErrors::Domain, URLErrors::NotAllowed, tr("The script was not run."),
                        tr("The script of an object in \u201c%1\u201d needs your agreement to run.")
                            .arg(document.displayName()));
    const QString origin = tr("the document \u201c%1\u201d").arg(document.displayName());
    const QUrl from = document.fileURL().isEmpty() ? QUrl() : QUrl::fromLocalFile(document.fileURL());
    const ConsentRequest request {ConsentRequest::Kind::RunScript, from, origin,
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
