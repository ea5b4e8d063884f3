#include "GraphvizLayoutRunner.h"

#include "DotGraphWriter.h"
#include "LayoutAnswerReader.h"
#include "LayoutGraph.h"

#include <TavloShapes/ModelErrors.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>

namespace {

constexpr qsizetype MaxStderrBytes = 16 * 1024;
constexpr int PollIntervalMs = 50;
constexpr int KillWaitMs = 2000;

QString failureText()
{
    return QCoreApplication::translate("Layout", "The diagram cannot be laid out.");
}

Error layoutError(TavloShapesErrors::Code code, const QString &reason)
{
    return Error(TavloShapesErrors::Domain, code, failureText(), reason);
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

QString executableDirectory()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).absolutePath();
}

QString libraryDirectory()
{
    Dl_info info;
    if (dladdr(reinterpret_cast<const void *>(&libraryDirectory), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath()).absolutePath();
}

void appendCapped(QByteArray *buffer, const QByteArray &data, qsizetype cap)
{
    buffer->append(data.left(std::max<qsizetype>(0, cap - buffer->size())));
}

void endProcess(QProcess *process)
{
    if (process->state() != QProcess::NotRunning) {
        process->kill();
        process->waitForFinished(KillWaitMs);
    }
}

// The error of a helper that ended, or a null error when it ended well.
Error exitError(QProcess::ExitStatus status, int exitCode, const QByteArray &stderrText)
{
    const QString messages = QString::fromUtf8(stderrText).trimmed();
    if (status == QProcess::CrashExit)
        return layoutError(TavloShapesErrors::LayoutHelperCrashed,
                           QStringLiteral("the layout program ended abnormally. %1").arg(messages).trimmed());
    if (exitCode != 0)
        return layoutError(TavloShapesErrors::LayoutFailed,
                           QStringLiteral("the layout program failed (status %1). %2").arg(exitCode).arg(messages).trimmed());
    return {};
}

Error timedOut(int timeoutMs)
{
    return layoutError(TavloShapesErrors::LayoutTimedOut,
                       QStringLiteral("the layout took longer than %1 ms and was stopped").arg(timeoutMs));
}

Error cancelled()
{
    return layoutError(TavloShapesErrors::LayoutCancelled, QStringLiteral("the layout was cancelled"));
}

Error answerTooLarge()
{
    return layoutError(TavloShapesErrors::LayoutAnswerMalformed,
                       QStringLiteral("the layout answer is larger than %1 bytes").arg(GraphvizLayoutRunner::MaxAnswerBytes));
}

Error notStarted(const QString &helper, const QString &reason)
{
    return layoutError(TavloShapesErrors::LayoutHelperNotFound,
                       QStringLiteral("the layout program %1 could not be started: %2").arg(helper, reason));
}

} // namespace

// One layout started with start(): the helper process, its timer and buffers. Its Qt objects
// hang from a guard object that is deleted later, so finishing from inside one of their
// signals is safe.
class GraphvizLayoutRunner::AsyncLayout
{
public:
    AsyncLayout(const LayoutGraph &graph, Completion completion)
        : m_graph(graph), m_completion(std::move(completion)), m_guard(new QObject)
    {
    }

    /// What finishing does first: the owner lets go of (deletes) this object.
    void setRelease(std::function<void()> release) { m_release = std::move(release); }

    ~AsyncLayout()
    {
        if (m_process) {
            QObject::disconnect(m_process, nullptr, nullptr, nullptr);
            endProcess(m_process);
        }
        m_guard->deleteLater();
    }

    void failSoon(const Error &error)
    {
        QTimer::singleShot(0, m_guard, [this, error] { finish(std::nullopt, error); });
    }

    void startProcess(const QString &helper, const QByteArray &dot, int timeoutMs)
    {
        m_process = new QProcess(m_guard);
        auto *timer = new QTimer(m_guard);
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, m_guard, [this, timeoutMs] { finish(std::nullopt, timedOut(timeoutMs)); });
        QObject::connect(m_process, &QProcess::readyReadStandardOutput, m_guard, [this] {
            m_answer += m_process->readAllStandardOutput();
            if (m_answer.size() > MaxAnswerBytes)
                finish(std::nullopt, answerTooLarge());
        });
        QObject::connect(m_process, &QProcess::readyReadStandardError, m_guard,
                         [this] { appendCapped(&m_stderr, m_process->readAllStandardError(), MaxStderrBytes); });
        QObject::connect(m_process, &QProcess::errorOccurred, m_guard, [this, helper](QProcess::ProcessError problem) {
            if (problem != QProcess::FailedToStart)
                return;
            // QProcess may report this from inside start(); finishing there would delete
            // this object under startProcess's feet.
            if (m_starting)
                m_startFailure = notStarted(helper, m_process->errorString());
            else
                finish(std::nullopt, notStarted(helper, m_process->errorString()));
        });
        QObject::connect(m_process, &QProcess::finished, m_guard, [this](int exitCode, QProcess::ExitStatus status) {
            m_answer += m_process->readAllStandardOutput();
            appendCapped(&m_stderr, m_process->readAllStandardError(), MaxStderrBytes);
            Error error = exitError(status, exitCode, m_stderr);
            if (!error.isNull())
                return finish(std::nullopt, error);
            if (m_answer.size() > MaxAnswerBytes)
                return finish(std::nullopt, answerTooLarge());
            std::optional<LayoutResult> result = LayoutAnswerReader::read(m_answer, m_graph, &error);
            finish(std::move(result), error);
        });
        if (timeoutMs != NoTimeLimit)
            timer->start(timeoutMs);
        m_starting = true;
        m_process->start(helper, {m_graph.options.engine});
        m_starting = false;
        if (!m_startFailure.isNull()) {
            timer->stop();
            failSoon(m_startFailure);
            return;
        }
        m_process->write(dot);
        m_process->closeWriteChannel();
    }

    void cancel() { finish(std::nullopt, cancelled()); }

private:
    // Runs the completion once, after the runner has let go of this layout.
    void finish(std::optional<LayoutResult> result, const Error &error)
    {
        Completion completion = std::move(m_completion);
        std::function<void()> release = std::move(m_release);
        release(); // deletes this object
        if (completion)
            completion(result ? *result : LayoutResult(), error);
    }

    LayoutGraph m_graph;
    Completion m_completion;
    std::function<void()> m_release;
    QObject *m_guard;
    QProcess *m_process = nullptr;
    QByteArray m_answer;
    QByteArray m_stderr;
    bool m_starting = false;
    Error m_startFailure;
};

GraphvizLayoutRunner::GraphvizLayoutRunner() = default;

GraphvizLayoutRunner::~GraphvizLayoutRunner()
{
    endPrestarted();
}

void GraphvizLayoutRunner::prestart(const QString &engine)
{
    endPrestarted();
    const QString helper = findHelper(nullptr);
    if (helper.isEmpty())
        return; // run() reports the missing helper
    m_prestarted = std::make_unique<QProcess>();
    m_prestarted->start(helper, {engine});
    m_prestartedHelper = helper;
    m_prestartedEngine = engine;
}

void GraphvizLayoutRunner::prestart(const LayoutGraph &expected)
{
    endPrestarted();
    QString helper;
    const std::optional<QByteArray> dot = prepare(expected, &helper, nullptr);
    if (!dot) {
        prestart(expected.options.engine); // the run's own request may still be laid out
        return;
    }
    auto process = std::make_unique<QProcess>();
    if (!startReading(process.get(), helper, expected.options.engine, *dot)) {
        prestart(expected.options.engine);
        return;
    }
    m_prestarted = std::move(process);
    m_prestartedHelper = helper;
    m_prestartedEngine = expected.options.engine;
    m_prestartedRequest = *dot;
}

bool GraphvizLayoutRunner::startReading(QProcess *process, const QString &helper, const QString &engine,
                                        const QByteArray &request)
{
    // A memory file the helper reads to its end at its own pace: nothing here waits for the
    // helper to take the request, as writing to its input pipe would once the pipe is full.
    const int file = memfd_create("layout-request", MFD_CLOEXEC);
    if (file < 0)
        return false;
    const auto closeFile = qScopeGuard([file] { ::close(file); });
    for (qsizetype written = 0; written < request.size();) {
        const ssize_t count = ::write(file, request.constData() + written, size_t(request.size() - written));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += count;
    }
    // The helper's input opens the file afresh, from its start.
    process->setStandardInputFile(QStringLiteral("/proc/self/fd/%1").arg(file));
    process->start(helper, {engine});
    return true;
}

void GraphvizLayoutRunner::endPrestarted()
{
    takePrestarted({}, {});
}

std::unique_ptr<QProcess> GraphvizLayoutRunner::takePrestarted(const QString &helper, const QString &engine,
                                                               const QByteArray &request)
{
    std::unique_ptr<QProcess> process = std::move(m_prestarted);
    const QByteArray given = std::exchange(m_prestartedRequest, QByteArray());
    // A helper that was given its request may have answered already; one waiting for it must
    // still be running.
    const bool unusable = given.isEmpty() ? process && process->state() == QProcess::NotRunning
                                          : given != request || (process && process->error() == QProcess::FailedToStart);
    if (process && (helper != m_prestartedHelper || engine != m_prestartedEngine || unusable)) {
        endProcess(process.get());
        process.reset();
    }
    return process;
}

QString GraphvizLayoutRunner::findHelper(Error *error) const
{
    const QString chosen = !m_helperPath.isEmpty() ? m_helperPath : qEnvironmentVariable(HelperEnvironmentVariable);
    if (!chosen.isEmpty()) {
        if (isExecutableFile(chosen))
            return chosen;
        setError(error, layoutError(TavloShapesErrors::LayoutHelperNotFound,
                                    QStringLiteral("the layout program %1 is not an executable file").arg(chosen)));
        return {};
    }
    const QString name = QLatin1String(HelperName);
    const QString executableDir = executableDirectory();
    const QString libraryDir = libraryDirectory();
    QStringList candidates = {executableDir + u'/' + name, executableDir + QStringLiteral("/../libexec/vantatavlo/") + name};
    if (!libraryDir.isEmpty()) {
        candidates << libraryDir + QStringLiteral("/../bin/") + name
                   << libraryDir + QStringLiteral("/../libexec/vantatavlo/") + name
                   << libraryDir + QStringLiteral("/../../libexec/vantatavlo/") + name;
    }
    for (const QString &candidate : candidates) {
        if (isExecutableFile(candidate))
            return QDir::cleanPath(candidate);
    }
    setError(error, layoutError(TavloShapesErrors::LayoutHelperNotFound,
                                QStringLiteral("the layout program %1 was not found beside the application").arg(name)));
    return {};
}

std::optional<QByteArray> GraphvizLayoutRunner::prepare(const LayoutGraph &graph, QString *helper, Error *error) const
{
    if (!graph.validate(error))
        return std::nullopt;
    *helper = findHelper(error);
    if (helper->isEmpty())
        return std::nullopt;
    return DotGraphWriter::write(graph);
}

std::optional<LayoutResult> GraphvizLayoutRunner::run(const LayoutGraph &graph, Error *error, int timeoutMs,
                                                      const KeepWaiting &keepWaiting)
{
    QString helper;
    const std::optional<QByteArray> dot = prepare(graph, &helper, error);
    if (!dot) {
        endPrestarted();
        return std::nullopt;
    }
    const int timeout = effectiveTimeout(timeoutMs);
    const QDeadlineTimer deadline = timeout == NoTimeLimit ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(timeout);

    // A helper prestarted with this very request is laying it out already.
    const bool requestGiven = !m_prestartedRequest.isEmpty();
    std::unique_ptr<QProcess> started = takePrestarted(helper, graph.options.engine, *dot);
    const bool answering = started && requestGiven;
    if (!started) {
        started = std::make_unique<QProcess>();
        started->start(helper, {graph.options.engine});
    }
    QProcess &process = *started;
    const bool ended = answering && process.state() == QProcess::NotRunning;
    if (!ended && !process.waitForStarted(std::max(1, int(std::min<qint64>(deadline.remainingTime(), 10000))))) {
        endProcess(&process);
        setError(error, notStarted(helper, process.errorString()));
        return std::nullopt;
    }
    if (!answering) {
        process.write(*dot);
        process.closeWriteChannel();
    }

    QByteArray answer;
    QByteArray stderrText;
    auto collect = [&] {
        answer += process.readAllStandardOutput();
        appendCapped(&stderrText, process.readAllStandardError(), MaxStderrBytes);
    };
    while (process.state() != QProcess::NotRunning) {
        if (deadline.hasExpired()) {
            endProcess(&process);
            setError(error, timedOut(timeout));
            return std::nullopt;
        }
        if (keepWaiting && !keepWaiting()) {
            endProcess(&process);
            setError(error, cancelled());
            return std::nullopt;
        }
        process.waitForReadyRead(int(std::clamp<qint64>(deadline.remainingTime(), 1, PollIntervalMs)));
        collect();
        if (answer.size() > MaxAnswerBytes) {
            endProcess(&process);
            setError(error, answerTooLarge());
            return std::nullopt;
        }
    }
    collect();
    Error failure = exitError(process.exitStatus(), process.exitCode(), stderrText);
    if (failure.isNull() && answer.size() > MaxAnswerBytes)
        failure = answerTooLarge();
    if (!failure.isNull()) {
        setError(error, failure);
        return std::nullopt;
    }
    return LayoutAnswerReader::read(answer, graph, error);
}

void GraphvizLayoutRunner::start(const LayoutGraph &graph, Completion completion, int timeoutMs)
{
    auto layout = std::make_unique<AsyncLayout>(graph, std::move(completion));
    if (m_running) {
        layout->failSoon(layoutError(TavloShapesErrors::LayoutBusy, QStringLiteral("a layout is already running")));
        // A refused layout lives on its own until its failure has been delivered.
        AsyncLayout *orphan = layout.release();
        orphan->setRelease([orphan] { delete orphan; });
        return;
    }
    endPrestarted();
    m_running = std::move(layout);
    m_running->setRelease([this] { m_running.reset(); });
    QString helper;
    Error error;
    const std::optional<QByteArray> dot = prepare(graph, &helper, &error);
    if (!dot)
        m_running->failSoon(error);
    else
        m_running->startProcess(helper, *dot, effectiveTimeout(timeoutMs));
}

void GraphvizLayoutRunner::cancel()
{
    if (m_running)
        m_running->cancel();
}

bool GraphvizLayoutRunner::isRunning() const
{
    return m_running != nullptr;
}
