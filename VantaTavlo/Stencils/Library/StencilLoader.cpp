#include "StencilLoader.h"

#include "StencilBookmark.h"
#include "StencilViewData.h"

#include "Preferences/VTIStencilPresenter.h"
#include "Stencils/StencilViewDataSource.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QThreadPool>

#include <algorithm>
#include <atomic>

Q_LOGGING_CATEGORY(lcStencilLoader, "vantatavlo.stencils.loader", QtWarningMsg)

namespace {

/// The threads stencil files are read on (not the application's shared pool, which long jobs
/// may hold).
QThreadPool &readingPool()
{
    static QThreadPool pool;
    return pool;
}

/// What a stencil whose file is gone shows.
QString deletedProblem(const QString &path)
{
    return QCoreApplication::translate("StencilViewDataSource", "The stencil \"%1\" was deleted.")
        .arg(QFileInfo(path).completeBaseName());
}

} // namespace

struct StencilLoader::Run
{
    /// Null once the run was dropped (read and written on the main thread only).
    StencilLoader *loader = nullptr;
    std::atomic<bool> cancelled {false};
    int pending = 0;
    /// The stencils in the order their readings came back: a presenter, or a failure.
    struct Loaded
    {
        QString path;
        std::unique_ptr<VTIStencilPresenter> presenter;
        QString problem;
    };
    std::vector<Loaded> loaded;
};

StencilLoader::StencilLoader(StencilViewDataSource &source) : m_source(source)
{
}

StencilLoader::~StencilLoader()
{
    cancel();
}

void StencilLoader::cancel()
{
    if (!m_run)
        return;
    m_run->loader = nullptr;
    m_run->cancelled = true;
    // The presenters made so far stop following their files.
    for (Run::Loaded &loaded : m_run->loaded)
        if (loaded.presenter)
            loaded.presenter->invalidate();
    m_run->loaded.clear();
    m_run.reset();
}

void StencilLoader::start(const QStringList &stencilFiles)
{
    cancel();
    auto run = std::make_shared<Run>();
    run->loader = this;
    run->pending = int(stencilFiles.size());
    m_run = run;
    if (stencilFiles.isEmpty()) {
        QMetaObject::invokeMethod(this, [this, run] { finish(run); }, Qt::QueuedConnection);
        return;
    }
    StencilViewDataSource *source = &m_source;
    for (const QString &path : stencilFiles) {
        readingPool().start([run, path, source] {
            if (run->cancelled)
                return;
            auto reading = std::make_shared<VTIStencilPresenter::Reading>(VTIStencilPresenter::read(path));
            // The application object outlives every run; the run says whether it still counts.
            QCoreApplication *application = QCoreApplication::instance();
            if (!application || run->cancelled)
                return;
            QMetaObject::invokeMethod(application, [run, reading, source] {
                if (!run->loader || run->cancelled)
                    return;
                const auto didUpdate = [source](VTIStencilPresenter &presenter) {
                    QMetaObject::invokeMethod(
                        source, [source, updated = &presenter] { source->stencilPresenterDidUpdate(updated); },
                        Qt::QueuedConnection);
                };
                // Told from where the file was last seen to where the presenter now finds it.
                const auto didMove = [source, lastSeen = std::make_shared<QString>(reading->path)](VTIStencilPresenter &presenter) {
                    const QString from = *lastSeen;
                    const QString to = presenter.document() ? presenter.presentedItemURL() : QString();
                    if (!to.isEmpty())
                        *lastSeen = to;
                    // At once, so that the selection names the file where it now is before anything
                    // else (a library update) compares the two and loads the stencil again.
                    stencilDidMove(*source, &presenter, from, to);
                };
                auto presenter = std::make_unique<VTIStencilPresenter>(*reading, didUpdate, didMove);
                Run::Loaded loaded {reading->path, nullptr, QString()};
                if (presenter->document()) {
                    loaded.presenter = std::move(presenter);
                } else {
                    // A file deleted while it was being read again says so, not how the read failed.
                    loaded.problem = QFileInfo::exists(reading->path) ? presenter->readProblem() : deletedProblem(reading->path);
                    qCWarning(lcStencilLoader).noquote() << "error creating stencil presenter:" << reading->path
                                                         << loaded.problem;
                }
                run->loaded.push_back(std::move(loaded));
                if (--run->pending == 0)
                    run->loader->finish(run);
            }, Qt::QueuedConnection);
        });
    }
}

void StencilLoader::finish(const std::shared_ptr<Run> &run)
{
    if (run != m_run)
        return;
    m_run.reset();
    run->loader = nullptr;
    std::vector<StencilViewDataSource::ViewDataPtr> stencils;
    for (Run::Loaded &loaded : run->loaded) {
        if (!loaded.presenter) {
            const QString problem = loaded.problem.isEmpty()
                ? QCoreApplication::translate("StencilViewDataSource", "The stencil \"%1\" could not be read.")
                      .arg(QFileInfo(loaded.path).completeBaseName())
                : loaded.problem;
            auto failed = std::make_shared<StencilViewData>(loaded.path, problem);
            failed->setTitle(QFileInfo(loaded.path).completeBaseName());
            stencils.push_back(std::move(failed));
            continue;
        }
        const QString title = QFileInfo(loaded.presenter->fileURL()).completeBaseName();
        auto data = std::make_shared<StencilViewData>(std::move(loaded.presenter), m_source.m_theme, m_source.m_settings);
        data->setTitle(title);
        data->cacheStencils();
        stencils.push_back(std::move(data));
    }
    m_source.loadDidFinish(std::move(stencils));
}

void StencilLoader::stencilDidMove(StencilViewDataSource &source, const VTIStencilPresenter *presenter, const QString &from,
                                   const QString &to)
{
    std::vector<StencilViewDataSource::ViewDataPtr> stencils = source.m_stencilData;
    const auto found = std::find_if(stencils.begin(), stencils.end(), [&](const StencilViewDataSource::ViewDataPtr &data) {
        return data->stencilPresenter() == presenter;
    });
    if (found == stencils.end())
        return;
    if (to.isEmpty()) {
        // Deleted: the stencil says so instead of showing a document that is gone.
        const QString name = QFileInfo(from).completeBaseName();
        auto gone = std::make_shared<StencilViewData>(from, deletedProblem(from));
        gone->setTitle(name);
        // The presenter telling us is still at work: its stencil goes once control is back in the loop.
        QMetaObject::invokeMethod(&source, [kept = std::move(*found)] {}, Qt::QueuedConnection);
        *found = std::move(gone);
        source.setStencilData(std::move(stencils));
        return;
    }
    // Renamed or moved: the selection follows the file, which stays loaded and shown as it was.
    // The mode it shows in is remembered for the file, so it moves with the file.
    StencilViewModes::saveViewMode(StencilViewModes::storedViewMode(from).value_or((*found)->viewMode()), to);
    const std::vector<StencilSelection> selected = source.selectedStencils();
    for (const StencilSelection &selection : selected)
        if (selection.url() && *selection.url() == from)
            source.replaceSelectedStencil(selection, StencilSelection(selection.stencilDomain(), to));
}
