#include "ScriptRunner.h"

#include "ApplicationScriptHost.h"
#include "ScriptContexts.h"
#include "ScriptEngine.h"

#include "Documents/VTAbstractDocument.h"
#include "Documents/VTDocumentController.h"
#include "Shell/URLSchemeHandler.h"

#include <TavloShapes/Document/DocumentTypes.h>

#include <Vanta/Error.h>
#include <Vanta/PreferenceFile.h>
#include <Vanta/VFFileWriteQueue.h>
#include <Vanta/VFReleaseInBackground.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QThreadPool>

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

using Scripting::tr;

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

int fail(int number, const QString &message, int exitCode)
{
    print(stderr, QStringLiteral("error %1: %2").arg(number).arg(message));
    return exitCode;
}

/// Stands for the user's agreement with --trust; refuses everything without it.
class RunnerConsent : public ConsentProvider
{
public:
    explicit RunnerConsent(bool trust) : m_trust(trust) {}
    bool askConsent(const ConsentRequest &request) override
    {
        if (!m_trust)
            print(stderr, tr("Refused without --trust: %1").arg(request.summary));
        return m_trust;
    }

private:
    bool m_trust;
};

ScriptContexts *runningContexts = nullptr;

extern "C" void cancelOnInterrupt(int)
{
    if (runningContexts)
        runningContexts->cancelRunning();
}

/// Ends the process with `code` once what the run wrote is on disk and what it said is out:
/// the end of the application would write the settings and the files still queued, and
/// nothing else of it (the document, the script engine, fonts and caches) outlives the process.
[[noreturn]] void endProcess(int code)
{
    PreferenceFile::flush();
    VFFileWriteQueue::shared().flush();
    QThreadPool::globalInstance()->waitForDone();
    std::fflush(nullptr);
    std::_Exit(code);
}

} // namespace

namespace ScriptRunner {

void run(const ScriptRunOptions &options)
{
    // Every way out ends the process where the run's objects still stand: they go with it.
    VFSetProcessEndsWithItsRun(true);
    if (options.scriptPath.isEmpty())
        endProcess(fail(ScriptErrors::MissingValue, tr("--headless needs --run FILE.js"), UsageError));
    QString source;
    try {
        source = ScriptEngine::readScriptFile(options.scriptPath);
    } catch (const ScriptError &error) {
        endProcess(fail(error.number(), error.message(), UsageError));
    }

    VTDocumentController &documents = VTDocumentController::shared();
    URLSchemeHandler urls;
    RunnerConsent consent(options.trust);
    urls.setConsentProvider(&consent);
    ApplicationScriptHost host(documents, urls);
    ScriptContexts contexts(host);
    contexts.setTimeLimit(ScriptEngine::timeLimitOf(options.timeLimitSeconds));
    contexts.installURLActions(urls, [](const ScriptResult &result) { print(stderr, result.errorText()); });

    std::shared_ptr<VTAbstractDocument> document;
    Error error;
    if (!options.documentPath.isEmpty()) {
        // The document is being read already (see DocumentReadAhead): its script's engine is
        // set up meanwhile.
        contexts.prepareNextContext();
        document = documents.openDocument(options.documentPath, false, &error);
        if (!document)
            endProcess(fail(ScriptErrors::WrongType,
                                 QStringLiteral("%1: %2").arg(options.documentPath, error.localizedDescription()),
                                 UsageError));
    } else if (!options.savePath.isEmpty()) {
        document = documents.newDocumentFromTemplate({}, &error);
        if (!document)
            endProcess(fail(ScriptErrors::WrongType, error.localizedDescription(), UsageError));
    }

    runningContexts = &contexts;
    auto previous = std::signal(SIGINT, cancelOnInterrupt);
    const ScriptResult result = contexts.runInFront(source, options.arguments, QFileInfo(options.scriptPath).fileName());
    std::signal(SIGINT, previous);
    runningContexts = nullptr;

    if (!result.ok)
        endProcess(fail(result.number, result.message, ScriptFailed));
    if (!options.savePath.isEmpty()) {
        const QString type = document->fileType().isEmpty() ? DocumentTypes::Tavlo : document->fileType();
        // The model writes through a temporary file and renames it: never a half-written file.
        if (!document->scriptingSaveTo(QFileInfo(options.savePath).absoluteFilePath(),
                                       DocumentTypes::isNativeType(type) ? type : DocumentTypes::Tavlo, &error))
            endProcess(fail(ScriptErrors::WrongType,
                                 QStringLiteral("%1: %2").arg(options.savePath, error.localizedDescription()),
                                 SaveFailed));
    }
    print(stdout, result.json);
    endProcess(Succeeded);
}

} // namespace ScriptRunner
