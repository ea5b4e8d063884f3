#pragma once
// The export area pane: what part of the document an export covers (the selection, all
// objects of the current canvas, the current canvas, or the entire document), and below the
// area popup the option rows that apply to that area and export type: non-printing layers,
// one image per artboard, and a margin around the exported area.

#include "ExportPanes.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Export/CanvasDescriptor.h>
#include <TavloShapes/Export/VTExportSettings.h>

#include <QtCore/QSet>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLineEdit;
class VTModel;
class VTScale;
class UnitTextField;

/// How many of something a canvas holds.
enum class Plurality { None = 0, One = 1, Several = 2 };

namespace ExportAreas {
VANTATAVLOAPP_EXPORT Plurality add(Plurality a, Plurality b);
/// The artboards the canvas shows: graphics on its visible artboard layers.
VANTATAVLOAPP_EXPORT Plurality artboardPlurality(const VTModel &canvas);
VANTATAVLOAPP_EXPORT int graphicCount(const CanvasDescriptor &descriptor);
/// The popup title of an area (empty for the canvas range, which is not offered).
VANTATAVLOAPP_EXPORT QString title(VTExportAreaType area);
} // namespace ExportAreas

/// The area popup. Its items are validated each time it opens.
class VANTATAVLOAPP_EXPORT AreaPopupView : public QWidget, public ExportTypeDifferentiable
{
    Q_OBJECT

public:
    explicit AreaPopupView(QWidget *parent = nullptr);

    QComboBox *popup() const { return m_popup; }
    std::function<void(VTExportAreaType)> didSetExportArea;
    VTModel *currentModel() const { return m_currentModel; }
    void setCurrentModel(VTModel *model) { m_currentModel = model; }
    std::optional<ExportType> exportType() const { return m_exportType; }
    const std::optional<std::vector<CanvasDescriptor>> &portfolioDescriptor() const { return m_portfolioDescriptor; }
    void setPortfolioDescriptor(std::optional<std::vector<CanvasDescriptor>> descriptor)
    {
        m_portfolioDescriptor = std::move(descriptor);
    }

    /// The tag of the selected item (the entire document when none is selected).
    VTExportAreaType selectedArea() const;
    void selectArea(VTExportAreaType area);
    void areaOptionSelected(int index);
    void differentiateForExportType(ExportType type) override;
    /// Whether the item at `index` is enabled; may select the entire document instead.
    bool validateMenuItem(int index);
    /// Validates every item, as before the popup opens.
    void validateMenuItems();

private:
    QComboBox *m_popup;
    VTModel *m_currentModel = nullptr;
    std::optional<ExportType> m_exportType;
    std::optional<std::vector<CanvasDescriptor>> m_portfolioDescriptor;
};

/// The margin row: a check box and the margin's length in the canvas's units.
class VANTATAVLOAPP_EXPORT MarginOptionView : public QWidget
{
    Q_OBJECT

public:
    explicit MarginOptionView(QWidget *parent = nullptr);

    QCheckBox *checkbox() const { return m_checkbox; }
    UnitTextField *stepper() const { return m_stepper; }
    std::function<void()> settingsDidChange = [] {};

    /// The field's value in points.
    double marginPoints() const;
    void setMarginPoints(double points);
    /// Shows and parses the margin in the units of the canvas's display scale; in points
    /// without a canvas, or for a canvas set to "No Scale".
    void formatMarginString();
    /// The canvas whose units the margin is shown in (null: none).
    void setCanvas(VTModel *canvas);

private:
    QCheckBox *m_checkbox;
    UnitTextField *m_stepper;
    std::shared_ptr<VTScale> m_scale;
    VTModel *m_canvas = nullptr;
};

class VANTATAVLOAPP_EXPORT ExportAreaView : public QWidget, public ExportDefining, public ExportTypeDifferentiable
{
    Q_OBJECT

public:
    explicit ExportAreaView(QWidget *parent = nullptr);

    const std::function<void()> &settingsDidChange() const override { return m_settingsDidChange; }
    void setSettingsDidChange(std::function<void()> callback) override;

    VTExportAreaType exportArea() const;
    /// Selects the area, shows its rows and reports the change.
    void setExportArea(VTExportAreaType area);
    /// On only while the artboards box is shown, enabled and on.
    bool useArtboards() const;
    void setUseArtboards(bool use);
    bool includeNonPrintingLayers() const;
    void setIncludeNonPrintingLayers(bool include);
    /// On only while the margin row is shown and its box is on.
    bool includeMargin() const;
    void setIncludeMargin(bool include);
    /// The margin in points; 0 while it is not included.
    float marginAmount() const;
    void setMarginAmount(float points);
    QSet<int> canvasesToExport;

    AreaPopupView *exportAreaPopupOneRow() const { return m_popupRow; }
    QCheckBox *includeNonPrintingLayersCheckbox() const { return m_nonPrintingCheckbox; }
    QCheckBox *slicesCheckbox() const { return m_slicesCheckbox; }
    MarginOptionView *marginOptionView() const { return m_marginRow; }
    QWidget *rangeView() const { return m_rangeView; }

    const std::optional<std::vector<CanvasDescriptor>> &portfolioDescriptor() const { return m_portfolioDescriptor; }
    void setPortfolioDescriptor(std::optional<std::vector<CanvasDescriptor>> descriptor);
    std::optional<ExportType> exportType() const { return m_exportType; }

    void differentiateForExportType(ExportType type) override;
    void areaChosen(VTExportAreaType area);
    /// The change handling: the margin row follows the artboards box, then the callback.
    void somethingChanged();
    /// Which option rows show for the area under the current export type.
    void updateOptions(VTExportAreaType area);
    bool artboardsAvailable(VTExportAreaType area) const;

private:
    std::function<void()> m_settingsDidChange = [] {};
    AreaPopupView *m_popupRow;
    QCheckBox *m_nonPrintingCheckbox;
    QCheckBox *m_slicesCheckbox;
    MarginOptionView *m_marginRow;
    QWidget *m_rangeView;
    std::optional<std::vector<CanvasDescriptor>> m_portfolioDescriptor;
    std::optional<ExportType> m_exportType;
};
