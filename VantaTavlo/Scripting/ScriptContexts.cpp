/*
 * Hands out script engines and runs scripts in them, keeping globals alive between the scripts of
 * one document. Every run goes through runIn(), which takes its engine from contextFor() and
 * publishes it in m_running, where cancelRunning() finds it. Engines for documents are made when
 * first asked for, or taken from the one that prepareNextContext() set up ahead. Links reach the
 * same path through the actions that installURLActions() sets.
 */
#include "ScriptContexts.h"
#include "ScriptPlugIns.h"

#include "ScriptHost.h"

#include "Documents/VTAbstractDocument.h"
#include "Shell/URLSchemeHandler.h"

#include <QtCore/QUrlQuery>

ScriptContexts::~ScriptContexts() = default;

// The engine sits on the heap, so the reference stays good while m_contexts grows. It ends when a
// later call finds the document gone and erases its context.
ScriptEngine &ScriptContexts::contextFor(const std::shared_ptr<VTAbstractDocument> &document)
{
    // Contexts of closed documents go.
    std::erase_if(m_contexts, [](const Context &context) { return context.document.expired(); });
    if (!document) {
        if (!m_application) {
            m_application = std::make_unique<ScriptEngine>(m_host);
            m_application->setTimeLimit(m_timeLimit);
        }
        return *m_application;
    }
    for (Context &context : m_contexts)
        if (context.document.lock() == document)
            return *context.engine;
    // The exchange empties m_prepared, so a prepared engine goes to one document only.
    std::unique_ptr<ScriptEngine> engine = std::exchange(m_prepared, nullptr);
    if (engine)
        engine->adoptDocument(document);
    else
        engine = std::make_unique<ScriptEngine>(m_host, document);
    // A prepared engine was made without the contexts' limit, and setTimeLimit() does not reach
    // it, so it gets the current limit here.
    engine->setTimeLimit(m_timeLimit);
    m_contexts.push_back({document, std::move(engine)});
    return *m_contexts.back().engine;
}

void ScriptContexts::prepareNextContext()
{
    if (!m_prepared)
        m_prepared = std::make_unique<ScriptEngine>(m_host);
}

std::shared_ptr<VTAbstractDocument> ScriptContexts::frontDocument() const
{
    const auto documents = m_host.documents();
    return documents.empty() ? nullptr : documents.front();
}

ScriptResult ScriptContexts::runInFront(const QString &source, const QStringList &arguments, const QString &origin,
                                        std::optional<std::chrono::milliseconds> limit)
{
    return runIn(frontDocument(), source, arguments, origin, limit);
}

ScriptResult ScriptContexts::runIn(const std::shared_ptr<VTAbstractDocument> &front, const QString &source,
                                   const QStringList &arguments, const QString &origin,
                                   std::optional<std::chrono::milliseconds> limit)
{
    ScriptEngine *engine = &contextFor(front);
    // A script started by a running script (through a link it opens) gets a context of its own.
    std::unique_ptr<ScriptEngine> nested;
    // The nested engine is destroyed on return, so globals set by such a script are gone
    // afterwards.
    if (engine->isRunning()) {
        nested = std::make_unique<ScriptEngine>(m_host, front);
        nested->setTimeLimit(m_timeLimit);
        engine = nested.get();
    }
    // The engine before is put back after the run: when script A starts script B, cancelRunning()
    // stops B while B runs and reaches A again once B has ended.
    ScriptEngine *previous = m_running.exchange(engine);
    ScriptResult result = engine->run(source, arguments, origin, limit);
    m_running = previous;
    return result;
}

void ScriptContexts::setTimeLimit(std::chrono::milliseconds limit)
{
    m_timeLimit = limit;
    if (m_application)
        m_application->setTimeLimit(limit);
    for (Context &context : m_contexts)
        context.engine->setTimeLimit(limit);
}

void ScriptContexts::cancelRunning()
{
    // The pointer is loaded once, so the test and the call use the same engine even if m_running
    // changes between them.
    if (ScriptEngine *engine = m_running.load())
        engine->cancel();
}

// The runScript action captures this object, so the object must live as long as the handler may
// call that action.
void ScriptContexts::installURLActions(URLSchemeHandler &handler, std::function<void(const ScriptResult &)> report)
{
    handler.actions().runScript = [this, report](const QUrl &url) {
        const QString source = QUrlQuery(url).queryItemValue(QStringLiteral("script"), QUrl::FullyDecoded);
        // The origin is the link without its query, which keeps the script's own text out of it.
        const ScriptResult result = runInFront(source, {}, url.toString(QUrl::RemoveQuery));
        if (!result.ok && report)
            report(result);
    };
    // Installed, the script is a plug-in of the scripts folder: read at the next start, never run here.
    handler.actions().installScript = [](const QUrl &url, Error *error) {
        // An empty file name means the name was refused; the && then skips the installing and the
        // action answers false.
        const QUrlQuery query(url);
        const QString name = ScriptPlugIns::installedFileName(query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded), error);
        return !name.isEmpty() &&
               !ScriptPlugIns::install(name, query.queryItemValue(QStringLiteral("script"), QUrl::FullyDecoded), error).isEmpty();
    };
}
