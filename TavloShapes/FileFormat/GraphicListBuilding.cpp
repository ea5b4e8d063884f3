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
#include <exception>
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
constexpr int mostThreads = 8;

void buildRange(const PlistArray &list, size_t from, size_t to, PropertyListImportContext &context,
                std::vector<GraphicPtr> &graphics)
{
    for (size_t i = from; i < to; ++i)
        graphics[i] = GraphicListBuilding::graphicOfEntry(list[i], context);
}

void encodeRange(const std::vector<GraphicListBuilding::PlacedGraphic> &graphics, size_t from, size_t to,
                 PropertyListExportContext &context, PlistArray &list)
{
    for (size_t i = from; i < to; ++i) {
        PlistDictionary entry = GraphicCoding::propertyListRepresentation(*graphics[i].graphic, context);
        entry.insert(PlistKeys::LayerIndex, graphics[i].layerIndex);
        list[i] = std::move(entry);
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

int threadsForLength(size_t count)
{
    if (qsizetype(count) < shortestThreadedList)
        return 1;
    return std::clamp(QThread::idealThreadCount(), 1, mostThreads);
}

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
    return context.observesLoadedGraphics() ? 1 : threadsForLength(size_t(std::max<qsizetype>(count, 0)));
}

std::vector<GraphicPtr> build(const PlistArray &list, PropertyListImportContext &context, int threads)
{
    std::vector<GraphicPtr> graphics(list.size());
    if (threads <= 1 || list.size() <= size_t(runLength)) {
        buildRange(list, 0, list.size(), context, graphics);
        return graphics;
    }
    auto runs = workInRuns(list.size(), threads, context, [&](size_t from, size_t to, PropertyListImportContext &run) {
        buildRange(list, from, to, run, graphics);
    });
    for (auto &run : runs)
        context.adoptWork(std::move(run.context));
    return graphics;
}

int threadsForWriting(qsizetype count)
{
    return threadsForLength(size_t(std::max<qsizetype>(count, 0)));
}

PlistArray encode(const std::vector<PlacedGraphic> &graphics, PropertyListExportContext &context, int threads)
{
    PlistArray list(graphics.size());
    if (threads > 1 && graphics.size() > size_t(runLength)) {
        const auto runs = workInRuns(graphics.size(), threads, context,
                                     [&](size_t from, size_t to, PropertyListExportContext &run) {
                                         encodeRange(graphics, from, to, run, list);
                                     });
        if (std::none_of(runs.begin(), runs.end(), [](const auto &run) { return run.context.gathered(); }))
            return list;
    }
    encodeRange(graphics, 0, graphics.size(), context, list);
    return list;
}

} // namespace GraphicListBuilding
