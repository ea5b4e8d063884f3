#include "StencilViewData.h"

#include "StencilBookmark.h"
#include "StencilWritability.h"

#include "Preferences/VTIStencilPresenter.h"

#include <TavloUI/ViewModel/GraphicCollectionViewModel.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/GraphicsChangeQueries.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>

#include <QtCore/QLoggingCategory>

Q_LOGGING_CATEGORY(lcStencilViewData, "vantatavlo.stencils.viewdata", QtWarningMsg)

StencilViewData::StencilViewData(std::unique_ptr<VTIStencilPresenter> presenter, const ModelPtr &theme,
                                 const SettingsPtr &settings, QObject *parent)
    : QObject(parent), m_presenter(std::move(presenter))
{
    setTheme(theme);
    setCanvasAppearanceSettings(settings);
    if (!m_presenter)
        return;
    // Views let go of the canvases before the document is read again or closed.
    m_presenter->setWillChange([this](VTIStencilPresenter &) { setFilteredModels({}); });
    m_viewMode = StencilViewModes::storedViewMode(m_presenter.get());
    // A mode chosen for the file in any window reaches this one.
    m_bookmarkObserver = StencilViewModes::observe([this] {
        if (m_presenter)
            setViewMode(StencilViewModes::storedViewMode(m_presenter.get()));
    });
}

StencilViewData::StencilViewData(const ModelPtr &referenceGraphicModel, const ModelPtr &theme, const SettingsPtr &settings,
                                 QObject *parent)
    : QObject(parent), m_referenceModel(referenceGraphicModel)
{
    setTheme(theme);
    setCanvasAppearanceSettings(settings);
    cacheStencils();
    if (!m_referenceModel)
        return;
    VTPortfolio *portfolio = m_referenceModel->portfolio();
    NotificationCenter *center = portfolio && portfolio->notificationCenter() ? portfolio->notificationCenter()
                                                                              : &NotificationCenter::defaultCenter();
    const auto graphicsAddedOrRemoved = [this](const Notification &) { dropPreviews(); };
    m_referenceObservers.push_back(center->addObserver(QString::fromLatin1(ModelNotifications::ModelRemovedGraphicsNotification),
                                                       m_referenceModel.get(), graphicsAddedOrRemoved));
    m_referenceObservers.push_back(center->addObserver(QString::fromLatin1(ModelNotifications::ModelAddedGraphicsNotification),
                                                       m_referenceModel.get(), graphicsAddedOrRemoved));
    if (portfolio)
        m_referenceObservers.push_back(center->addObserver(
            QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification), portfolio, [this](const Notification &notification) {
                if (m_referenceModel && GraphicsDidChangeNotificationAffectsModel(notification, *m_referenceModel))
                    dropPreviews();
            }));
}

StencilViewData::StencilViewData(const QString &path, const QString &problem, QObject *parent)
    : QObject(parent), m_failedPath(path), m_loadError(problem)
{
}

StencilViewData::~StencilViewData()
{
    invalidate();
}

std::optional<QString> StencilViewData::url() const
{
    if (m_presenter && !m_presenter->fileURL().isEmpty())
        return m_presenter->fileURL();
    if (!m_failedPath.isEmpty())
        return m_failedPath;
    return std::nullopt;
}

GraphDocument *StencilViewData::document() const
{
    return m_presenter ? m_presenter->document() : nullptr;
}

const VTStencilWarning *StencilViewData::warning() const
{
    return m_presenter ? m_presenter->warning() : nullptr;
}

bool StencilViewData::isWritable() const
{
    return m_presenter && isStencilURLWritable(url());
}

void StencilViewData::setTheme(const ModelPtr &theme)
{
    m_theme = theme;
    for (const auto &[canvas, preview] : graphicCollectionViewModels())
        preview->setTheme(m_theme);
    emit themeChanged();
}

void StencilViewData::setCanvasAppearanceSettings(const SettingsPtr &settings)
{
    m_settings = settings;
    if (m_settings)
        for (const auto &[canvas, preview] : graphicCollectionViewModels())
            preview->setAppearanceSettings(m_settings);
    emit canvasAppearanceSettingsChanged();
}

void StencilViewData::setFilteredModels(std::vector<ModelPtr> models)
{
    m_models = std::move(models);
    emit filteredModelsChanged();
    dropPreviews();
}

const StencilViewData::PreviewModels &StencilViewData::graphicCollectionViewModels()
{
    if (m_previews)
        return *m_previews;
    m_previews.emplace();
    for (const ModelPtr &canvas : m_models)
        (*m_previews)[canvas.get()] = std::make_shared<GraphicCollectionViewModel>(canvas, m_theme, m_settings);
    return *m_previews;
}

void StencilViewData::dropPreviews()
{
    m_previews.reset();
    emit graphicCollectionViewModelsChanged();
}

void StencilViewData::setViewMode(VTStencilViewMode mode)
{
    if (mode == m_viewMode)
        return;
    m_viewMode = mode;
    emit viewModeChanged();
}

void StencilViewData::setTitle(const std::optional<QString> &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}

void StencilViewData::cacheStencils()
{
    if (m_referenceModel) {
        setFilteredModels({m_referenceModel});
        return;
    }
    const GraphDocument *document = this->document();
    if (document && document->portfolio()) {
        setFilteredModels(document->portfolio()->models());
        return;
    }
    setFilteredModels({});
}

void StencilViewData::forceSaveAndReloadCache()
{
    if (!m_presenter)
        return;
    Error error;
    if (!m_presenter->forceSave(&error))
        qCWarning(lcStencilViewData).noquote() << "error saving stencil" << error.toString();
    cacheStencils();
}

void StencilViewData::invalidate()
{
    m_referenceModel.reset();
    m_referenceObservers.clear();
    if (m_presenter) {
        m_presenter->invalidate();
        m_presenter.reset();
    }
    m_bookmarkObserver = NotificationToken();
}
