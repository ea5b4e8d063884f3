#pragma once
// One stencil open in a window's stencil palette: either a stencil file, kept open by a presenter
// that follows the file on disk, or one canvas shown like a stencil (the document's reference
// objects, the search results). It holds the canvases shown, the theme and canvas appearance the
// previews are drawn with, the stencil's view mode and title, and a preview model per canvas.
//
// A stencil file that could not be opened is kept too, as a failed view data: it has the file's
// path and says why (loadError()), and shows no canvas.
//
// Setters tell their signal only when the value changes, except those of the canvases, theme and
// appearance, which tell on every store (the previews are made again).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Document/StencilViewMode.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class CanvasAppearanceSettings;
class GraphDocument;
class GraphicCollectionViewModel;
class VTIStencilPresenter;
class VTModel;
struct VTStencilWarning;

class VANTATAVLOAPP_EXPORT StencilViewData : public QObject
{
    Q_OBJECT

public:
    using ModelPtr = std::shared_ptr<VTModel>;
    using SettingsPtr = std::shared_ptr<CanvasAppearanceSettings>;
    using PreviewModels = std::map<const VTModel *, std::shared_ptr<GraphicCollectionViewModel>>;

    /// A stencil file kept open by `presenter`; its view mode is the one stored for the file.
    /// The canvases are read by cacheStencils().
    StencilViewData(std::unique_ptr<VTIStencilPresenter> presenter, const ModelPtr &theme, const SettingsPtr &settings,
                    QObject *parent = nullptr);
    /// One canvas shown as a stencil; it follows the canvas's graphics.
    StencilViewData(const ModelPtr &referenceGraphicModel, const ModelPtr &theme, const SettingsPtr &settings,
                    QObject *parent = nullptr);
    /// The stencil file at `path`, which could not be opened for `problem`.
    StencilViewData(const QString &path, const QString &problem, QObject *parent = nullptr);
    ~StencilViewData() override;

    /// Two view data are the same only when they are one object (each has its own id).
    const QUuid &id() const { return m_id; }

    VTIStencilPresenter *stencilPresenter() const { return m_presenter.get(); }
    /// The single canvas shown, for a view data of one canvas.
    const ModelPtr &referenceGraphicModel() const { return m_referenceModel; }
    /// The stencil file now (it follows renames); none for one canvas.
    std::optional<QString> url() const;
    /// The open stencil document; none for one canvas, a failed file or a deleted one.
    GraphDocument *document() const;
    /// The warning about script actions the user has not accepted, if any.
    const VTStencilWarning *warning() const;
    /// Whether the stencil file may be changed (drops, edits).
    bool isWritable() const;
    /// Why the stencil file could not be opened; empty otherwise.
    const QString &loadError() const { return m_loadError; }

    const ModelPtr &theme() const { return m_theme; }
    void setTheme(const ModelPtr &theme);
    const SettingsPtr &canvasAppearanceSettings() const { return m_settings; }
    /// A null value leaves the previews as they are.
    void setCanvasAppearanceSettings(const SettingsPtr &settings);

    /// The stencil's canvases, in the order shown.
    const std::vector<ModelPtr> &filteredModels() const { return m_models; }
    void setFilteredModels(std::vector<ModelPtr> models);
    /// The preview model of each shown canvas, made on first request after a change.
    const PreviewModels &graphicCollectionViewModels();

    VTStencilViewMode viewMode() const { return m_viewMode; }
    void setViewMode(VTStencilViewMode mode);
    const std::optional<QString> &title() const { return m_title; }
    void setTitle(const std::optional<QString> &title);

    /// Reads the canvases again: the one canvas, else the document's canvases, else none.
    void cacheStencils();
    /// Saves the stencil document to its file and reads the canvases again.
    void forceSaveAndReloadCache();
    /// Ends the view data's use: the presenter stops following the file and lets go of it.
    void invalidate();

signals:
    void filteredModelsChanged();
    void graphicCollectionViewModelsChanged();
    void themeChanged();
    void canvasAppearanceSettingsChanged();
    void viewModeChanged();
    void titleChanged();

private:
    void dropPreviews();

    QUuid m_id = QUuid::createUuid();
    std::unique_ptr<VTIStencilPresenter> m_presenter;
    ModelPtr m_theme;
    SettingsPtr m_settings;
    std::vector<ModelPtr> m_models;
    VTStencilViewMode m_viewMode = VTStencilViewMode::grid;
    std::optional<QString> m_title;
    NotificationToken m_bookmarkObserver;
    ModelPtr m_referenceModel;
    std::optional<PreviewModels> m_previews;
    std::vector<NotificationToken> m_referenceObservers;
    QString m_failedPath;
    QString m_loadError;
};
