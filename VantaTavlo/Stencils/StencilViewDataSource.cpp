#include "StencilViewDataSource.h"

#include "Library/StencilGraphicSearch.h"
#include "Library/StencilResourceManager.h"
#include "Library/StencilScriptTrust.h"
#include "Preferences/VTIStencilPresenter.h"

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include <algorithm>

StencilViewDataSource::StencilViewDataSource(const std::shared_ptr<VTModel> &referenceGraphicModel, VTModel *theme,
                                             const std::shared_ptr<CanvasAppearanceSettings> &canvasAppearanceSettings)
    : m_referenceModel(referenceGraphicModel), m_theme(theme), m_settings(canvasAppearanceSettings)
{
}

StencilViewDataSource::~StencilViewDataSource() = default;

QStringList StencilViewDataSource::stencilFiles()
{
    const StencilResourceManager::Snapshot groups = StencilResourceManager::readSnapshot();
    QStringList files;
    for (const auto *list : {&groups.local, &groups.builtIn, &groups.linked})
        for (const ResourceGroupPtr &group : *list)
            for (const QString &path : group->allStencilURLs())
                if (!files.contains(path))
                    files << path;
    return files;
}

StencilGraphicSearch &StencilViewDataSource::graphicSearch()
{
    if (!m_search) {
        m_search = std::make_unique<StencilGraphicSearch>(m_referenceModel.lock());
        m_search->setScriptAcceptance(StencilScriptTrust::isAccepted);
    }
    return *m_search;
}

GraphDocument *StencilViewDataSource::stencilDocument(const QString &path, Error *error)
{
    if (auto found = m_presenters.find(path); found != m_presenters.end()) {
        if (GraphDocument *document = found->second->document())
            return document;
        m_presenters.erase(found);
    }
    auto presenter = std::make_unique<VTIStencilPresenter>(
        path, [this](VTIStencilPresenter &updated) { presenterDidUpdate(updated); },
        [this](VTIStencilPresenter &moved) { presenterDidMove(moved); });
    if (!presenter->document()) {
        if (error)
            *error = Error(QStringLiteral("com.vantaworks.vantatavlo.stencil"), 1,
                           presenter->readProblem().isEmpty()
                               ? QCoreApplication::translate("StencilViewDataSource", "The stencil \"%1\" could not be read.")
                                     .arg(QFileInfo(path).completeBaseName())
                               : presenter->readProblem(),
                           path);
        return nullptr;
    }
    presenter->setWillChange([this](VTIStencilPresenter &changing) { presenterWillChange(changing); });
    GraphDocument *document = presenter->document();
    m_presenters[path] = std::move(presenter);
    return document;
}

VTIStencilPresenter *StencilViewDataSource::presenter(const QString &path) const
{
    const auto found = m_presenters.find(path);
    return found == m_presenters.end() ? nullptr : found->second.get();
}

NotificationToken StencilViewDataSource::observeStencils(std::function<void(const StencilChange &)> observer)
{
    return m_changes.add(std::move(observer));
}

void StencilViewDataSource::presenterWillChange(VTIStencilPresenter &presenter)
{
    const QString path = presenter.presentedItemURL();
    m_changes.notify({true, path, path});
}

void StencilViewDataSource::presenterDidUpdate(VTIStencilPresenter &presenter)
{
    const QString path = presenter.presentedItemURL();
    m_changes.notify({false, path, path});
}

void StencilViewDataSource::presenterDidMove(VTIStencilPresenter &presenter)
{
    // The presenter knows the new place; it is found under it from now on.
    auto found = std::find_if(m_presenters.begin(), m_presenters.end(),
                              [&](const auto &entry) { return entry.second.get() == &presenter; });
    if (found == m_presenters.end())
        return;
    const QString oldPath = found->first;
    std::unique_ptr<VTIStencilPresenter> kept = std::move(found->second);
    m_presenters.erase(found);
    if (!presenter.document()) {
        // Deleted. The presenter is delivering this notice: it stops following at the next turn
        // of the event loop and is kept (doing nothing) while the source lives.
        QMetaObject::invokeMethod(kept.get(), [retired = kept.get()] { retired->invalidate(); }, Qt::QueuedConnection);
        m_retired.push_back(std::move(kept));
        m_changes.notify({false, oldPath, QString()});
        return;
    }
    const QString newPath = presenter.presentedItemURL();
    m_presenters[newPath] = std::move(kept);
    m_changes.notify({false, oldPath, newPath});
}
