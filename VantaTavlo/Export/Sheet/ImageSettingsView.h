#pragma once
// The bitmap and EPS options of the export sheet: the resolution with its unit, the image
// type of an HTML image map, the JPEG quality and the EPS preview. The last two are the
// user's preferences ("JPEGCompression", "EPSPreview"), which this pane keeps.

#include "ExportPanes.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Export/VTExportSettings.h>

#include <QtWidgets/QWidget>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QSlider;
class VFPreference;

class VANTATAVLOAPP_EXPORT ImageSettingsView : public QWidget, public ExportDefining, public ExportTypeDifferentiable
{
    Q_OBJECT

public:
    /// The resolution field's bounds, in pixels per unit.
    static constexpr double MinimumResolution = 1;
    static constexpr double MaximumResolution = 10000;

    explicit ImageSettingsView(QWidget *parent = nullptr);

    /// The EPS preview kind: "none" 0, "DOS_TIFF" 1, "DOS_WMF" 2, "EPSI" 3.
    static VFPreference *epsPreviewPreference();

    const std::function<void()> &settingsDidChange() const override { return m_settingsDidChange; }
    void setSettingsDidChange(std::function<void()> callback) override { m_settingsDidChange = std::move(callback); }

    ResolutionUnits resolutionUnits() const { return m_resolutionUnits; }
    void setResolutionUnits(ResolutionUnits units) { m_resolutionUnits = units; }
    /// The field's value over the points per unit; 1 when the field holds no number.
    float pixelsPerPoint() const;
    /// Shows the value in the unit, brought within the field's bounds.
    void setPixelsPerPoint(float pixelsPerPoint);
    HTMLImageMapImageType htmlImageType() const;
    void setHtmlImageType(HTMLImageMapImageType type);
    bool showRadioButtons() const { return m_showRadioButtons; }
    void setShowRadioButtons(bool show);
    ExportType exportType() const { return m_exportType; }

    void differentiateForExportType(ExportType type) override;
    void differentiateForImageType(ExportType type);
    /// Stores the sender's preview kind (none given: only shows the stored one).
    void selectEpsPreviewButton(QRadioButton *sender = nullptr);
    void typeButtonClicked(QRadioButton *sender);
    void compressionSliderUpdated();
    /// Cleans the typed resolution and takes it when it changed.
    void resolutionControlDidEndEditing();
    void somethingChanged();

    QWidget *radioButtonsStackView() const { return m_radioButtonsRow; }
    QWidget *compressionControlStackView() const { return m_compressionRow; }
    QWidget *resolutionControl() const { return m_resolutionRow; }
    QLineEdit *resolutionField() const { return m_resolutionField; }
    QComboBox *resolutionUnitsPopUp() const { return m_unitsPopUp; }
    QRadioButton *jpegButton() const { return m_jpegButton; }
    QRadioButton *pngButton() const { return m_pngButton; }
    QRadioButton *tiffButton() const { return m_tiffButton; }
    QSlider *compressionSlider() const { return m_compressionSlider; }
    QWidget *epsPreviewStackView() const { return m_epsPreviewRow; }
    QRadioButton *epsPreviewNoneButton() const { return m_epsNoneButton; }
    QRadioButton *epsPreviewDosTiffButton() const { return m_epsDosTiffButton; }
    float lastResolution() const { return m_lastResolution; }

private:
    void showCompressionPreference();
    float fieldValue() const;

    ResolutionUnits m_resolutionUnits = ResolutionUnits::PixelsPerInch;
    std::function<void()> m_settingsDidChange = [] {};
    bool m_showRadioButtons = true;
    ExportType m_exportType = ExportType::PNG;
    QWidget *m_radioButtonsRow;
    QWidget *m_compressionRow;
    QWidget *m_resolutionRow;
    QLineEdit *m_resolutionField;
    QComboBox *m_unitsPopUp;
    QRadioButton *m_jpegButton;
    QRadioButton *m_pngButton;
    QRadioButton *m_tiffButton;
    QSlider *m_compressionSlider;
    QWidget *m_epsPreviewRow;
    QRadioButton *m_epsNoneButton;
    QRadioButton *m_epsDosTiffButton;
    float m_lastResolution = 72.0f;
};
