#pragma once
// Runs a Graphviz layout in the helper program "vantatavlo-layout", a separate process: the
// request goes to its stdin as DOT (DotGraphWriter), the answer comes back on its stdout as
// JSON (LayoutAnswerReader). Ending the process is how a layout is cancelled or bounded in
// time; a missing, failing or crashing helper gives an Error, never a crash of the caller.
//
// Finding the helper, first match wins:
//   1. the path given to setHelperPath();
//   2. the environment variable VANTATAVLO_LAYOUT_HELPER;
//   3. beside the running executable (a build tree's bin/, or an installed bin/);
//   4. <executable dir>/../libexec/vantatavlo/;
//   5. relative to the TavloShapes library: ../bin/ (a build tree's lib/ next to bin/),
//      ../libexec/vantatavlo/ and ../../libexec/vantatavlo/ (multiarch library folders).
// A path given by 1 or 2 is used as it is; when it is no executable the layout fails.
//
// Main thread only. One layout at a time per runner.

#include <TavloShapes/Layout/LayoutResult.h>
#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/Error.h>

#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

class LayoutGraph;
class QProcess;

class TAVLOSHAPES_EXPORT GraphvizLayoutRunner
{
public:
    static constexpr int DefaultTimeoutMs = 60000;
    /// A timeout that never comes: the layout runs until it ends or is stopped.
    static constexpr int NoTimeLimit = 0;
    static constexpr qsizetype MaxAnswerBytes = 512 * 1024 * 1024;
    static constexpr const char *HelperName = "vantatavlo-layout";
    static constexpr const char *HelperEnvironmentVariable = "VANTATAVLO_LAYOUT_HELPER";

    /// Called once per start(): with the result and a null error, or with an empty result
    /// and the error (LayoutCancelled after cancel()).
    using Completion = std::function<void(const LayoutResult &result, const Error &error)>;

    GraphvizLayoutRunner();
    /// Ends a running layout without calling its completion.
    ~GraphvizLayoutRunner();
    GraphvizLayoutRunner(const GraphvizLayoutRunner &) = delete;
    GraphvizLayoutRunner &operator=(const GraphvizLayoutRunner &) = delete;

    void setHelperPath(const QString &path) { m_helperPath = path; }
    /// The helper found by the search order above, or empty with LayoutHelperNotFound.
    QString findHelper(Error *error) const;

    /// Time a layout may take when run() or start() is given no timeout, in milliseconds.
    int defaultTimeout() const { return m_defaultTimeoutMs; }
    void setDefaultTimeout(int milliseconds) { m_defaultTimeoutMs = milliseconds; }

    /// Asked every few tens of milliseconds while run() waits; answering false stops the
    /// layout. It may keep the user interface alive (a progress indicator with Cancel).
    using KeepWaiting = std::function<bool()>;

    /// Lays `graph` out and waits for the answer, at most `timeoutMs` (the default timeout
    /// when negative, no limit with NoTimeLimit), then ends the helper and fails with
    /// LayoutTimedOut; fails with LayoutCancelled when `keepWaiting` answers false. Blocks
    /// the calling thread but nothing else.
    std::optional<LayoutResult> run(const LayoutGraph &graph, Error *error, int timeoutMs = -1,
                                    const KeepWaiting &keepWaiting = {});

    /// Starts laying `graph` out and returns at once; `completion` runs later from the event
    /// loop, also when the layout fails at once. A runner that is already running refuses
    /// with LayoutBusy.
    void start(const LayoutGraph &graph, Completion completion, int timeoutMs = -1);

    /// Ends the running layout; its completion runs now with LayoutCancelled. Does nothing
    /// when no layout runs.
    void cancel();

    bool isRunning() const;

    /// Starts the helper for `engine` now, to wait for the request of the next run(): a
    /// caller that knows a layout follows overlaps the helper's start with its own work. A
    /// helper started for another engine than the run's, or before start(), is ended unused.
    /// A helper already waiting for `engine` is kept.
    void prestart(const QString &engine);
    /// Starts laying out `expected` now, the request a caller foresees for its next run(), so
    /// the layout overlaps the caller's own work. A helper waiting for its request (started
    /// by prestart(engine)) is given it when it takes it at once; else a new helper reads it.
    /// The next run() takes the answer when its request is the same text; otherwise the
    /// helper is ended unused and the run lays out its own request.
    void prestart(const LayoutGraph &expected);
    /// Ends a prestarted helper no run() took.
    void endPrestarted();

private:
    class AsyncLayout;

    /// The prestarted helper when it is `helper` for `engine` and has not ended; any other
    /// prestarted helper is ended.
    /// A prestarted helper given its request already is taken only for that same `request`.
    /// A helper waiting for its request comes with the input it reads it from (`input`; closed
    /// when the caller passes none).
    std::unique_ptr<QProcess> takePrestarted(const QString &helper, const QString &engine,
                                             const QByteArray &request = {}, int *input = nullptr);
    /// Gives the prestarted helper waiting for a request of `engine` the request `dot`, when
    /// its input takes the whole request without waiting.
    bool givePrestarted(const QString &helper, const QString &engine, const QByteArray &dot);
    /// Starts `helper` for `engine`, reading `request` from a memory file; false when no such
    /// file can be made (the caller writes the request itself then).
    static bool startReading(QProcess *process, const QString &helper, const QString &engine, const QByteArray &request);

    std::optional<QByteArray> prepare(const LayoutGraph &graph, QString *helper, Error *error) const;
    int effectiveTimeout(int timeoutMs) const { return timeoutMs < 0 ? m_defaultTimeoutMs : timeoutMs; }

    QString m_helperPath;
    int m_defaultTimeoutMs = DefaultTimeoutMs;
    std::unique_ptr<AsyncLayout> m_running;
    std::unique_ptr<QProcess> m_prestarted;
    QString m_prestartedHelper;
    QString m_prestartedEngine;
    QByteArray m_prestartedRequest; ///< the request a prestarted helper is reading, if any
    int m_prestartedInput = -1;     ///< where a prestarted helper waits for its request
};
