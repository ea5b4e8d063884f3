#pragma once
// A window's source of stencils for its stencil palettes: the stencil files of the user's and
// the installation's stencil folders, each read once and kept while the source lives, and the
// reference-objects canvas, theme and canvas appearance the previews are drawn with.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloUI/ViewModel/StencilViewDataSourceProtocol.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <map>
#include <memory>

class CanvasAppearanceSettings;
class Error;
class GraphDocument;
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

    /// The stencil files of the stencil folders (the user's first), sorted by name in each.
    static QStringList stencilFiles();
    /// The stencil document at `path`, read on first request; null with `error` set when it
    /// cannot be read (asked again, it is read again).
    GraphDocument *stencilDocument(const QString &path, Error *error);

private:
    std::weak_ptr<VTModel> m_referenceModel;
    VTModel *m_theme = nullptr;
    std::shared_ptr<CanvasAppearanceSettings> m_settings;
    std::map<QString, std::unique_ptr<GraphDocument>> m_documents;
};
