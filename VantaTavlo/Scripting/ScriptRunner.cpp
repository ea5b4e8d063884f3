#include "ScriptRunner.h"

#include "ApplicationScriptHost.h"
#include "ScriptContexts.h"
#include "ScriptEngine.h"

#include "Documents/VTAbstractDocument.h"
#include "Documents/VTDocumentController.h"
#include "Shell/URLSchemeHandler.h"

#include <TavloShapes/Document/DocumentTypes.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include <csignal>
#include <cstdio>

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

} // namespace

namespace ScriptRunner {

int run(const ScriptRunOptions &options)
{
    if (options.scriptPath.isEmpty())
        return fail(ScriptErrors::MissingValue, tr("--headless needs --run FILE.js"), UsageError);
    QString source;
    try {
        source = ScriptEngine::readScriptFile(options.scriptPath);
    } catch (const ScriptError &error) {
        return fail(error.number(), error.message(), UsageError);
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
        document = documents.openDocument(options.documentPath, false, &error);
        if (!document)
            return fail(ScriptErrors::WrongType,
                        QStringLiteral("%1: %2").arg(options.documentPath, error.localizedDescription()), UsageError);
    } else if (!options.savePath.isEmpty()) {
        document = documents.newDocumentFromTemplate({}, &error);
        if (!document)
            return fail(ScriptErrors::WrongType, error.localizedDescription(), UsageError);
    }

    runningContexts = &contexts;
    auto previous = std::signal(SIGINT, cancelOnInterrupt);
    const ScriptResult result = contexts.runInFront(source, options.arguments, QFileInfo(options.scriptPath).fileName());
    std::signal(SIGINT, previous);
    runningContexts = nullptr;

    if (!result.ok)
        return fail(result.number, result.message, ScriptFailed);
    if (!options.savePath.isEmpty()) {
        const QString type = document->fileType().isEmpty() ? DocumentTypes::Tavlo : document->fileType();
        // The model writes through a temporary file and renames it: never a half-written file.
        if (!document->scriptingSaveTo(QFileInfo(options.savePath).absoluteFilePath(),
                                       DocumentTypes::isNativeType(type) ? type : DocumentTypes::Tavlo, &error))
            return fail(ScriptErrors::WrongType,
                        QStringLiteral("%1: %2").arg(options.savePath, error.localizedDescription()), SaveFailed);
    }
    print(stdout, result.json);
    return Succeeded;
}

} // namespace ScriptRunner
