#include "GraphicListBuilding.h"

#include "GraphicCoding.h"
#include "PlistKeys.h"
#include "PropertyListContexts.h"
#include "StyleCoding.h"

#include <Vanta/Error.h>
#include <Vanta/VFReleaseInBackground.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ModelCoding", text);
}

/// Lists shorter than this are built on the calling thread: starting threads costs more.
constexpr qsizetype shortestThreadedList = 4 * GraphicListBuilding::runLength;
/// Graphics are built on as many threads as there are cores, up to these: building one shares
/// nothing with building another. A list written holds a run of text for each of its threads.
constexpr int mostThreadsBuilding = 16;
constexpr int mostThreadsWriting = 8;

void buildRange(const PlistArray &list, size_t from, size_t to, PropertyListImportContext &context,
                std::vector<GraphicPtr> &graphics)
{
    for (size_t i = from; i < to; ++i)
        graphics[i] = GraphicListBuilding::graphicOfEntry(list[i], context);
}

// The entries of graphics [from, to) into the list from `out` on.
void encodeRange(const std::vector<GraphicListBuilding::PlacedGraphic> &graphics, size_t from, size_t to,
                 PropertyListExportContext &context, PlistArray::iterator out)
{
    for (size_t i = from; i < to; ++i, ++out) {
        PlistDictionary entry = GraphicCoding::propertyListRepresentation(*graphics[i].graphic, context);
        entry.insert(PlistKeys::LayerIndex, graphics[i].layerIndex);
        *out = std::move(entry);
    }
}

// Room made in each helper's heap for its share of the list (see VFThreadHeapRoom).
constexpr size_t bytesPerItem = 2048;

/// One run of a list: its own context while it is worked on, and what went wrong.
template<typename Context>
struct Run
{
    explicit Run(const Context &parent) : context(parent.workerCopy()) {}
    Context context;
    std::exception_ptr failure;
};

/// Works through `count` items in runs of GraphicListBuilding::runLength on `threads` threads
/// (this one among them), calling `work(from, to, context)` with each run's own context; a
/// run that throws keeps its failure. The contexts are made here, before any thread starts,
/// since making one reads `context`.
template<typename Context, typename Work>
std::vector<Run<Context>> workInRuns(size_t count, int threads, const Context &context, const Work &work)
{
    const size_t runs = (count + size_t(GraphicListBuilding::runLength) - 1) / size_t(GraphicListBuilding::runLength);
    threads = int(std::min<size_t>(size_t(std::max(threads, 1)), runs));
    std::vector<Run<Context>> done;
    done.reserve(runs);
    for (size_t i = 0; i < runs; ++i)
        done.emplace_back(context);
    const bool sharingStyles = StyleCodingMemo::isOpen();
    std::atomic<size_t> next {0};
    const auto workRuns = [&](bool helper) {
        std::optional<VFThreadHeapRoom> room;
        if (helper)
            room.emplace(count / size_t(threads) * bytesPerItem);
        // Style elements are shared within each thread's memo, as one thread shares them.
        std::optional<StyleCodingMemo> memo;
        if (sharingStyles)
            memo.emplace();
        const StyleCodingMemo::Scope scope(memo ? &*memo : nullptr);
        for (size_t run = next.fetch_add(1); run < runs; run = next.fetch_add(1)) {
            const size_t from = run * size_t(GraphicListBuilding::runLength);
            try {
                work(from, std::min(count, from + size_t(GraphicListBuilding::runLength)), done[run].context);
            } catch (...) {
                done[run].failure = std::current_exception();
            }
        }
    };
    std::vector<std::jthread> helpers;
    helpers.reserve(size_t(threads - 1));
    try {
        for (int i = 1; i < threads; ++i)
            helpers.emplace_back(workRuns, true);
    } catch (const std::system_error &) {
        // No more threads to be had: those started and this one share the runs.
    }
    workRuns(false);
    helpers.clear(); // joins them
    for (const Run<Context> &run : done)
        if (run.failure)
            std::rethrow_exception(run.failure);
    return done;
}

/// The graphics of a list of `count` entries, `buildRange(from, to, context, graphics)` building
/// those from `from` to `to`: on this thread for a short list, else in runs on `threads` threads,
/// whose warnings and deferred work `context` then takes over in list order.
template<typename BuildRange>
std::vector<GraphicPtr> buildInRuns(size_t count, PropertyListImportContext &context, int threads,
                                    const BuildRange &buildRange)
{
    std::vector<GraphicPtr> graphics(count);
    if (threads <= 1 || count <= size_t(GraphicListBuilding::runLength)) {
        buildRange(0, count, context, graphics);
        return graphics;
    }
    auto runs = workInRuns(count, threads, context, [&](size_t from, size_t to, PropertyListImportContext &run) {
        buildRange(from, to, run, graphics);
    });
    for (auto &run : runs)
        context.adoptWork(std::move(run.context));
    return graphics;
}

int threadsForLength(size_t count, int most)
{
    if (qsizetype(count) < shortestThreadedList)
        return 1;
    return std::clamp(QThread::idealThreadCount(), 1, most);
}

constexpr size_t textRunLength = size_t(GraphicListBuilding::runLength) / 2;
// Runs written and waiting to go out beyond one for each helper.
constexpr size_t spareTextRuns = 4;

// Writes a list's entries as XML text in runs: helpers encode a run and write its text, the
// calling thread hands the texts on in order. A run starts only when it is among the next few
// to go out, so no more than those are held: runs shorter than those that build a list keep
// that little (a run's text is about 2.4 KB an entry).
class RunsWriter
{
public:
    RunsWriter(const std::vector<GraphicListBuilding::PlacedGraphic> &graphics, const PropertyListExportContext &context,
               int threads, bool sharingStyles, int depth)
        : m_graphics(graphics)
        , m_context(context)
        , m_depth(depth)
        , m_sharingStyles(sharingStyles)
        , m_runs((graphics.size() + textRunLength - 1) / textRunLength)
        , m_texts(m_runs)
        , m_done(m_runs, false)
        , m_window(size_t(std::max(threads, 1)) + spareTextRuns)
    {
        m_helpers.reserve(size_t(threads));
        try {
            for (int i = 0; i < std::max(threads, 1); ++i)
                m_helpers.emplace_back([this] { work(); });
        } catch (const std::system_error &) {
            // No more threads to be had: those started share the runs.
        }
    }

    ~RunsWriter()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_failed = true; // stops the helpers
        }
        m_room.notify_all();
        m_helpers.clear(); // joins them
    }

    bool write(const PlistIO::PlistWriteSink &sink)
    {
        if (m_helpers.empty())
            return false;
        for (size_t run = 0; run < m_runs; ++run) {
            std::string text;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [&] { return m_done[run] || m_failed; });
                if (m_failed)
                    return false;
                text = std::move(m_texts[run]);
                m_written = run + 1;
            }
            m_room.notify_all();
            sink(text.data(), qsizetype(text.size()));
        }
        return true;
    }

private:
    void work()
    {
        std::optional<StyleCodingMemo> memo;
        if (m_sharingStyles)
            memo.emplace();
        const StyleCodingMemo::Scope scope(memo ? &*memo : nullptr);
        for (;;) {
            size_t run;
            {
                std::unique_lock lock(m_mutex);
                m_room.wait(lock, [&] { return m_failed || m_next >= m_runs || m_next < m_written + m_window; });
                if (m_failed || m_next >= m_runs)
                    return;
                run = m_next++;
            }
            std::string text;
            bool written = false;
            try {
                written = writeRun(run, text);
            } catch (...) {
            }
            {
                const std::lock_guard lock(m_mutex);
                m_texts[run] = std::move(text);
                m_done[run] = true;
                m_failed = m_failed || !written;
            }
            m_ready.notify_all();
        }
    }

    bool writeRun(size_t run, std::string &text)
    {
        const size_t from = run * textRunLength;
        const size_t to = std::min(m_graphics.size(), from + textRunLength);
        PropertyListExportContext context = m_context.workerCopy();
        PlistArray entries(to - from);
        encodeRange(m_graphics, from, to, context, entries.begin());
        if (context.gathered())
            return false;
        text.reserve(m_bytesPerRun.load(std::memory_order_relaxed));
        PlistIO::appendXMLElements(text, entries, m_depth);
        m_bytesPerRun.store(text.size() + text.size() / 16, std::memory_order_relaxed);
        return true;
    }

    const std::vector<GraphicListBuilding::PlacedGraphic> &m_graphics;
    const PropertyListExportContext &m_context;
    const int m_depth;
    const bool m_sharingStyles;
    const size_t m_runs;
    std::vector<std::string> m_texts;
    std::vector<bool> m_done;
    const size_t m_window;
    std::atomic<size_t> m_bytesPerRun {0};
    std::mutex m_mutex;
    std::condition_variable m_ready; // a run was written, or one failed
    std::condition_variable m_room;  // a run went out
    size_t m_next = 0;
    size_t m_written = 0;
    bool m_failed = false;
    std::vector<std::jthread> m_helpers; // last: joined before the rest goes
};

} // namespace

namespace GraphicListBuilding {

GraphicPtr graphicOfEntry(const Plist &entry, PropertyListImportContext &context)
{
    if (!entry.isDictionary()) {
        context.addWarning(tr("An entry of a graphics list was not a graphic and was skipped."));
        return nullptr;
    }
    Error problem;
    GraphicPtr graphic = GraphicCoding::graphicWithPropertyListRepresentation(entry.toDictionary(), context, true, &problem);
    if (!graphic)
        context.addWarning(problem.isNull() ? tr("A graphic could not be read and was skipped.")
                                            : problem.localizedDescription());
    return graphic;
}

int threadsFor(qsizetype count, const PropertyListImportContext &context)
{
    if (context.observesLoadedGraphics())
        return 1;
    return threadsForLength(size_t(std::max<qsizetype>(count, 0)), mostThreadsBuilding);
}

std::vector<GraphicPtr> build(const PlistArray &list, PropertyListImportContext &context, int threads)
{
    return buildInRuns(list.size(), context, threads,
                       [&](size_t from, size_t to, PropertyListImportContext &run, std::vector<GraphicPtr> &graphics) {
                           buildRange(list, from, to, run, graphics);
                       });
}

int threadsForWriting(qsizetype count)
{
    return threadsForLength(size_t(std::max<qsizetype>(count, 0)), mostThreadsWriting);
}

PlistArray encode(const std::vector<PlacedGraphic> &graphics, PropertyListExportContext &context, int threads)
{
    PlistArray list(graphics.size());
    if (threads > 1 && graphics.size() > size_t(runLength)) {
        const auto runs = workInRuns(graphics.size(), threads, context,
                                     [&](size_t from, size_t to, PropertyListExportContext &run) {
                                         encodeRange(graphics, from, to, run, list.begin() + ptrdiff_t(from));
                                     });
        if (std::none_of(runs.begin(), runs.end(), [](const auto &run) { return run.context.gathered(); }))
            return list;
    }
    encodeRange(graphics, 0, graphics.size(), context, list.begin());
    return list;
}

PlistIO::XMLElementsWriter entriesWriter(std::vector<PlacedGraphic> graphics, const PropertyListExportContext &context,
                                         int threads)
{
    // Made now: a worker copy reads `context`, which may be gone when the list is written.
    auto kept = std::make_shared<const std::pair<std::vector<PlacedGraphic>, PropertyListExportContext>>(
        std::move(graphics), context.workerCopy());
    const bool sharingStyles = StyleCodingMemo::isOpen();
    return [kept, threads, sharingStyles](int depth, const PlistIO::PlistWriteSink &sink) {
        return RunsWriter(kept->first, kept->second, threads, sharingStyles, depth).write(sink);
    };
}

} // namespace GraphicListBuilding
