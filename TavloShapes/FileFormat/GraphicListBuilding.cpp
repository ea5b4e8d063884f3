#include "GraphicListBuilding.h"

#include "GraphicCoding.h"
#include "PropertyListContexts.h"
#include "StyleCoding.h"

#include <Vanta/Error.h>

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

/// One run of the list: its own context while it is built, and what went wrong.
struct Run
{
    explicit Run(const PropertyListImportContext &parent) : context(parent.workerCopy()) {}
    PropertyListImportContext context;
    std::exception_ptr failure;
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
    if (count < shortestThreadedList || context.observesLoadedGraphics())
        return 1;
    return std::clamp(QThread::idealThreadCount(), 1, mostThreads);
}

std::vector<GraphicPtr> build(const PlistArray &list, PropertyListImportContext &context, int threads)
{
    std::vector<GraphicPtr> graphics(list.size());
    const size_t runs = (list.size() + size_t(runLength) - 1) / size_t(runLength);
    threads = int(std::min<size_t>(size_t(std::max(threads, 1)), runs));
    if (threads <= 1) {
        buildRange(list, 0, list.size(), context, graphics);
        return graphics;
    }

    // Every run's context is made here, before any thread starts: making one reads `context`.
    std::vector<Run> work;
    work.reserve(runs);
    for (size_t i = 0; i < runs; ++i)
        work.emplace_back(context);
    const bool sharingStyles = StyleCodingMemo::isOpen();
    std::atomic<size_t> next {0};
    const auto buildRuns = [&] {
        // Style elements are shared within each thread's memo, as one thread shares them.
        std::optional<StyleCodingMemo> memo;
        if (sharingStyles)
            memo.emplace();
        const StyleCodingMemo::Scope scope(memo ? &*memo : nullptr);
        for (size_t run = next.fetch_add(1); run < runs; run = next.fetch_add(1)) {
            const size_t from = run * size_t(runLength);
            try {
                buildRange(list, from, std::min(list.size(), from + size_t(runLength)), work[run].context, graphics);
            } catch (...) {
                work[run].failure = std::current_exception();
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(size_t(threads - 1));
        try {
            for (int i = 1; i < threads; ++i)
                helpers.emplace_back(buildRuns);
        } catch (const std::system_error &) {
            // No more threads to be had: those started and this one share the runs.
        }
        buildRuns();
    } // the helpers are joined here

    for (Run &run : work) {
        if (run.failure)
            std::rethrow_exception(run.failure);
        context.adoptWork(std::move(run.context));
    }
    return graphics;
}

} // namespace GraphicListBuilding
