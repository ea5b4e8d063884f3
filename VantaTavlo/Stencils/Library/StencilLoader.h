#pragma once
// Loads the stencil files of a data source's selection: each file is read on the thread pool,
// all at once; the stencils are assembled on the main thread as their readings come back, and
// handed to the data source when the last one is in. A file that cannot be read becomes a failed
// view data that says why; the others load. A new load (or cancel()) drops the running one,
// whose readings are then thrown away.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <memory>
#include <vector>

class StencilViewData;
class StencilViewDataSource;
class VTIStencilPresenter;

class VANTATAVLOAPP_EXPORT StencilLoader : public QObject
{
    Q_OBJECT

public:
    explicit StencilLoader(StencilViewDataSource &source);
    ~StencilLoader() override;

    void start(const QStringList &stencilFiles);
    void cancel();
    bool isRunning() const { return bool(m_run); }

private:
    struct Run;
    void finish(const std::shared_ptr<Run> &run);
    /// The file of a loaded stencil went from `from` to `to` (empty: deleted): the selection
    /// names it at its new place, or the stencil says it was deleted.
    static void stencilDidMove(StencilViewDataSource &source, const VTIStencilPresenter *presenter, const QString &from,
                               const QString &to);

    StencilViewDataSource &m_source;
    std::shared_ptr<Run> m_run;
};
