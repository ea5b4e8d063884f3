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
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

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

/// How long one wait of a polling loop may last before the deadline is looked at again.
int pollSlice(const QDeadlineTimer &deadline)
{
    return deadline.isForever() ? PollIntervalMs : int(std::clamp<qint64>(deadline.remainingTime(), 1, PollIntervalMs));
}

/// Makes room in the pipe `input` for `bytes`, as far as the system allows; true when they fit.
bool makeRoom(int input, qsizetype bytes)
{
    if (::fcntl(input, F_GETPIPE_SZ) >= bytes)
        return true;
    return bytes <= INT_MAX && ::fcntl(input, F_SETPIPE_SZ, int(bytes)) >= bytes;
}

/// Writes what the pipe `input` takes now of `size` bytes at `data`: the count, 0 when it is
/// full, -1 when it cannot be written (its reader has gone). A reader that has gone raises no
/// signal in this process.
qsizetype writeSome(int input, const char *data, qsizetype size)
{
    sigset_t brokenPipe, before, pending;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &brokenPipe, &before);
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE);
    ssize_t count;
    do
        count = ::write(input, data, size_t(size));
    while (count < 0 && errno == EINTR);
    const int problem = count < 0 ? errno : 0;
    if (problem == EPIPE && !alreadyPending) {
        // The signal this write raised waits, blocked, for this thread: take it.
        const timespec none {0, 0};
        while (sigtimedwait(&brokenPipe, nullptr, &none) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (count >= 0)
        return count;
    return problem == EAGAIN || problem == EWOULDBLOCK ? 0 : -1;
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
    const QString helper = findHelper(nullptr);
    if (m_prestartedInput >= 0 && m_prestarted && m_prestarted->state() != QProcess::NotRunning
        && helper == m_prestartedHelper && engine == m_prestartedEngine)
        return; // waiting already
    endPrestarted();
    if (helper.isEmpty())
        return; // run() reports the missing helper
    // The helper waits on a pipe of this runner's own, which can be made large enough to take
    // a whole request at once. Only the helper's input reads it; no program inherits the end
    // written to.
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return; // run() starts a helper of its own
    ::fcntl(ends[1], F_SETFL, O_NONBLOCK);
    m_prestarted = std::make_unique<QProcess>();
    m_prestarted->setStandardInputFile(QStringLiteral("/proc/self/fd/%1").arg(ends[0]));
    m_prestarted->start(helper, {engine});
    ::close(ends[0]);
    m_prestartedInput = ends[1];
    m_prestartedHelper = helper;
    m_prestartedEngine = engine;
}

bool GraphvizLayoutRunner::givePrestarted(const QString &helper, const QString &engine, const QByteArray &dot)
{
    if (m_prestartedInput < 0 || !m_prestarted || m_prestarted->state() == QProcess::NotRunning
        || helper != m_prestartedHelper || engine != m_prestartedEngine || !makeRoom(m_prestartedInput, dot.size()))
        return false;
    if (writeSome(m_prestartedInput, dot.constData(), dot.size()) != dot.size())
        return false; // the caller ends the helper, with whatever of the request it has
    ::close(std::exchange(m_prestartedInput, -1));
    m_prestartedRequest = dot;
    return true;
}

void GraphvizLayoutRunner::prestart(const LayoutGraph &expected)
{
    QString helper;
    const std::optional<QByteArray> dot = prepare(expected, &helper, nullptr);
    if (!dot) {
        prestart(expected.options.engine); // the run's own request may still be laid out
        return;
    }
    if (givePrestarted(helper, expected.options.engine, *dot))
        return;
    endPrestarted();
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
                                                               const QByteArray &request, int *input)
{
    std::unique_ptr<QProcess> process = std::move(m_prestarted);
    const QByteArray given = std::exchange(m_prestartedRequest, QByteArray());
    int waitingInput = std::exchange(m_prestartedInput, -1);
    // A helper that was given its request may have answered already; one waiting for it must
    // still be running.
    const bool unusable = given.isEmpty() ? process && process->state() == QProcess::NotRunning
                                          : given != request || (process && process->error() == QProcess::FailedToStart);
    if (process && (helper != m_prestartedHelper || engine != m_prestartedEngine || unusable)) {
        endProcess(process.get());
        process.reset();
    }
    if (waitingInput >= 0 && (!process || !input))
        ::close(std::exchange(waitingInput, -1));
    if (input)
        *input = waitingInput;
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
    int input = -1; // where a prestarted helper waits for the request
    std::unique_ptr<QProcess> started = takePrestarted(helper, graph.options.engine, *dot, &input);
    const auto closeInput = qScopeGuard([&input] {
        if (input >= 0)
            ::close(input);
    });
    const bool answering = started && requestGiven;
    if (!started) {
        started = std::make_unique<QProcess>();
        started->start(helper, {graph.options.engine});
    }
    QProcess &process = *started;
    const bool ended = answering && process.state() == QProcess::NotRunning;
    constexpr int MaxStartMs = 10000;
    const int startWait = deadline.isForever() ? MaxStartMs : std::max(1, int(std::min<qint64>(deadline.remainingTime(), MaxStartMs)));
    if (!ended && !process.waitForStarted(startWait)) {
        endProcess(&process);
        setError(error, notStarted(helper, process.errorString()));
        return std::nullopt;
    }
    // Whether the layout stops here, its time being up or the caller stopping it: the helper
    // is ended and `error` says why.
    const auto mustStop = [&] {
        Error reason;
        if (deadline.hasExpired())
            reason = timedOut(timeout);
        else if (keepWaiting && !keepWaiting())
            reason = cancelled();
        else
            return false;
        endProcess(&process);
        setError(error, reason);
        return true;
    };
    if (input >= 0) {
        // The request goes in as the helper takes it.
        makeRoom(input, dot->size());
        for (qsizetype written = 0; written < dot->size();) {
            const qsizetype count = writeSome(input, dot->constData() + written, dot->size() - written);
            if (count < 0)
                break; // the helper has ended: how it ended says why
            written += count;
            if (written == dot->size())
                break;
            if (mustStop())
                return std::nullopt;
            pollfd writable {input, POLLOUT, 0};
            ::poll(&writable, 1, pollSlice(deadline));
        }
        ::close(std::exchange(input, -1));
    } else if (!answering) {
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
        if (mustStop())
            return std::nullopt;
        process.waitForReadyRead(pollSlice(deadline));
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
