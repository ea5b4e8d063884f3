#pragma once
// A window's source of stencils for its stencil palettes: the stencil files of the user's and
// the installation's stencil folders, each kept open by a presenter that follows the file on
// disk (changed, renamed, deleted) while the source lives, and the reference-objects canvas,
// theme and canvas appearance the previews are drawn with.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloUI/ViewModel/StencilViewDataSourceProtocol.h>

#include "Menus/StencilInfoDisplay.h"

#include <Vanta/CallbackList.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <map>
#include <memory>
#include <vector>

class CanvasAppearanceSettings;
class Error;
class GraphDocument;
class StencilGraphicSearch;
class VTIStencilPresenter;
class VTModel;

class VANTATAVLOAPP_EXPORT StencilViewDataSource : public StencilViewDataSourceProtocol
{
public:
    /// Any of the three may be null.
    StencilViewDataSource(const std::shared_ptr<VTModel> &referenceGraphicModel, VTModel *theme,
                          const std::shared_ptr<CanvasAppearanceSettings> &canvasAppearanceSettings);
    ~StencilViewDataSource() override;

    VTModel *referenceGraphicModel() const { return m_referenceModel.lock().get(); }
    VTModel *theme() const { return m_theme; }
    const std::shared_ptr<CanvasAppearanceSettings> &canvasAppearanceSettings() const { return m_settings; }
    void setTheme(VTModel *theme) override { m_theme = theme; }
    void setCanvasAppearanceSettings(const std::shared_ptr<CanvasAppearanceSettings> &settings) override
    {
        m_settings = settings;
    }

    /// The stencil files of the stencil folders (the user's first, then the built-in ones and
    /// those of connected folders), sorted by name in each.
    static QStringList stencilFiles();
    /// The window's search of the stencil library (made on first use, with the window's
    /// reference objects).
    StencilGraphicSearch &graphicSearch();
    /// The stencil document at `path`, read on first request and followed from then on; null
    /// with `error` set when it cannot be read (asked again, it is read again).
    GraphDocument *stencilDocument(const QString &path, Error *error);
    /// The presenter keeping the stencil at `path` open, or null when it was not asked for.
    VTIStencilPresenter *presenter(const QString &path) const;

    /// A stencil file that changed on disk, as observers are told of it.
    struct StencilChange
    {
        /// Before: the document is about to be reverted, replaced or closed, and views showing
        /// it let go of it. After: it changed; after a rename the paths differ, after a
        /// deletion `newPath` is empty.
        bool before = false;
        QString oldPath;
        QString newPath;
    };
    [[nodiscard]] NotificationToken observeStencils(std::function<void(const StencilChange &change)> observer);

    /// Tells the views showing the stencil at `path` to show it again (its sections changed).
    void reloadStencil(const QString &path)
    {
        m_changes.notify({true, path, path});
        m_changes.notify({false, path, path});
    }
    /// What the palette shows information about.
    StencilInfoDisplay &infoDisplay() { return m_infoDisplay; }

private:
    void presenterWillChange(VTIStencilPresenter &presenter);
    void presenterDidUpdate(VTIStencilPresenter &presenter);
    void presenterDidMove(VTIStencilPresenter &presenter);

    std::weak_ptr<VTModel> m_referenceModel;
    VTModel *m_theme = nullptr;
    std::shared_ptr<CanvasAppearanceSettings> m_settings;
    std::map<QString, std::unique_ptr<VTIStencilPresenter>> m_presenters;
    /// Presenters of deleted stencils (they follow nothing any more).
    std::vector<std::unique_ptr<VTIStencilPresenter>> m_retired;
    CallbackList<const StencilChange &> m_changes;
    std::unique_ptr<StencilGraphicSearch> m_search;
    StencilInfoDisplay m_infoDisplay;
};
