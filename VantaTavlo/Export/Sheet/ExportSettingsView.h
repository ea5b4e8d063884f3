#pragma once
// The settings column of the export sheet: it owns the option panes, shows those that apply
// to the export type, presents their options as one flat set of properties, and turns a
// change in any pane into one call of its own change callback.

#include "ExportPanes.h"

#include "Export/ExportSizes.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Export/CanvasDescriptor.h>
#include <TavloShapes/Export/VTExportSettings.h>

#include <QtWidgets/QWidget>

#include <optional>
#include <utility>
#include <vector>

class CreateOptionsView;
class ExportAreaView;
class ExportFormatView;
class ExportSizesView;
class ImageSettingsView;
class QVBoxLayout;
class VTModel;

class VANTATAVLOAPP_EXPORT ExportSettingsView : public QWidget, public ExportDefining, public ExportTypeDifferentiable
{
    Q_OBJECT

public:
    explicit ExportSettingsView(QWidget *parent = nullptr);

    const std::function<void()> &settingsDidChange() const override { return m_settingsDidChange; }
    void setSettingsDidChange(std::function<void()> callback) override { m_settingsDidChange = std::move(callback); }

    int singleFilePageCount() const { return m_singleFilePageCount; }
    /// Shows the create-options pane for two or more pages, hides it otherwise.
    void setSingleFilePageCount(int count);
    int singlePageFileCount() const { return m_singlePageFileCount; }
    void setSinglePageFileCount(int count);

    ImageSettingsView *imageSettingsView() const { return m_imageSettingsView; }
    ExportSizesView *exportSizesView() const { return m_exportSizesView; }
    ExportAreaView *exportAreaView() const { return m_exportAreaView; }
    ExportFormatView *exportFormatView() const { return m_exportFormatView; }
    CreateOptionsView *createOptionsView() const { return m_createOptionsView; }

    VTModel *currentModel() const { return m_currentModel; }
    void setCurrentModel(VTModel *model);
    ExportType exportType() const { return m_exportType; }
    const std::optional<std::vector<CanvasDescriptor>> &portfolioDescriptor() const { return m_portfolioDescriptor; }
    void setPortfolioDescriptor(std::optional<std::vector<CanvasDescriptor>> descriptor);

    /// Installs the change funnel in every pane and stacks them; once.
    void arrangeViews();
    void differentiateForExportType(ExportType type) override;
    void somethingChanged();

    // The options of all panes ---------------------------------------------------------------
    bool createSinglePDF() const;
    void setCreateSinglePDF(bool single);
    bool compressOnDisk() const;
    void setCompressOnDisk(bool on);
    bool readOnly() const;
    void setReadOnly(bool on);
    bool copyLinkedImages() const;
    void setCopyLinkedImages(bool on);
    VTDocumentFormat flatOption() const;
    void setFlatOption(VTDocumentFormat format);
    TavloFileExtension tavloSubTypeExtension() const;
    void setTavloSubTypeExtension(TavloFileExtension extension);
    VTExportAreaType exportArea() const;
    void setExportArea(VTExportAreaType area);
    bool useArtboards() const;
    void setUseArtboards(bool use);
    HTMLImageMapImageType htmlImageType() const;
    void setHtmlImageType(HTMLImageMapImageType type);
    float pixelsPerPoint() const;
    void setPixelsPerPoint(float pixelsPerPoint);
    ResolutionUnits resolutionUnits() const;
    void setResolutionUnits(ResolutionUnits units);
    float margin() const;
    void setMargin(float points);
    bool includeMargin() const;
    void setIncludeMargin(bool include);
    bool includeNonPrintingLayers() const;
    void setIncludeNonPrintingLayers(bool include);
    bool includeNotes() const;
    void setIncludeNotes(bool include);
    /// The negation of the format pane's transparency.
    bool includeBackgroundGraphic() const;
    void setIncludeBackgroundGraphic(bool include);
    /// The size rows as (scale, suffix) pairs; writing makes one scaled row per pair.
    std::vector<std::pair<float, QString>> exportSizes() const;
    void setExportSizes(const std::vector<std::pair<float, QString>> &sizes);
    /// The rows themselves, as the export driver takes them.
    ExportSizes exportSizeRows() const;

private:
    std::function<void()> m_settingsDidChange = [] {};
    int m_singleFilePageCount = 1;
    int m_singlePageFileCount = 1;
    ImageSettingsView *m_imageSettingsView;
    ExportSizesView *m_exportSizesView;
    ExportAreaView *m_exportAreaView;
    ExportFormatView *m_exportFormatView;
    CreateOptionsView *m_createOptionsView;
    QVBoxLayout *m_stackView;
    VTModel *m_currentModel = nullptr;
    ExportType m_exportType = ExportType::PNG;
    std::optional<std::vector<CanvasDescriptor>> m_portfolioDescriptor;
    bool m_arranged = false;
};
