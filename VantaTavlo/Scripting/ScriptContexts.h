#pragma once
// The script contexts of the running application: one engine per open document (its
// portfolio's context, kept while the document is open) and one for the application.
// Scripts that arrive from outside (a link, the session bus) run in the front document's
// context, or in the application's when no document is open.

#include "ScriptEngine.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QUrl>

#include <functional>
#include <memory>
#include <vector>

class ScriptHost;
class URLSchemeHandler;
class VTAbstractDocument;

class VANTATAVLOAPP_EXPORT ScriptContexts
{
public:
    explicit ScriptContexts(ScriptHost &host) : m_host(host) {}
    ~ScriptContexts();

    ScriptHost &host() const { return m_host; }
    /// The context of `document` (made on first use), or the application's for none.
    ScriptEngine &contextFor(const std::shared_ptr<VTAbstractDocument> &document);
    /// Sets up the engine of the next document's context now, while that document is still
    /// being opened (read on another thread, say): setting an engine up takes a while.
    void prepareNextContext();
    /// Runs `source` in the front document's context, stopped after `limit` when one is given
    /// (else after the contexts' time limit).
    ScriptResult runInFront(const QString &source, const QStringList &arguments, const QString &origin,
                            std::optional<std::chrono::milliseconds> limit = std::nullopt);
    /// The same in `document`'s context (the application's for none).
    ScriptResult runIn(const std::shared_ptr<VTAbstractDocument> &document, const QString &source,
                       const QStringList &arguments, const QString &origin,
                       std::optional<std::chrono::milliseconds> limit = std::nullopt);
    /// The front document, or none when no document is open.
    std::shared_ptr<VTAbstractDocument> frontDocument() const;
    /// Whether a script runs now (one that waits for a dialog too).
    bool isRunning() const { return m_running.load() != nullptr; }
    /// Every context's scripts run this long at most.
    void setTimeLimit(std::chrono::milliseconds limit);
    /// Stops whatever script runs now (from any thread or a signal handler).
    void cancelRunning();

    /// Makes the application's URLs that run a script ("/run?script=…") run it here, once the
    /// user agreed (the URL handler asks); `report` shows a failure.
    void installURLActions(URLSchemeHandler &handler, std::function<void(const ScriptResult &)> report);

private:
    struct Context
    {
        std::weak_ptr<VTAbstractDocument> document;
        std::unique_ptr<ScriptEngine> engine;
    };

    ScriptHost &m_host;
    std::unique_ptr<ScriptEngine> m_application;
    std::vector<Context> m_contexts;
    std::unique_ptr<ScriptEngine> m_prepared; // for the next document's context
    std::chrono::milliseconds m_timeLimit = ScriptEngine::DefaultTimeLimit;
    std::atomic<ScriptEngine *> m_running {nullptr};
};
