#pragma once
// The format pane of the export sheet: the name of the output format (a label, or a popup
// when the type offers several), and under it the options of that format: the file form and
// native options of a native-document copy, compression of an outline, notes of a PDF and
// a transparent background for most other formats.

#include "ExportPanes.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Export/VTExportSettings.h>

#include <QtWidgets/QWidget>

#include <optional>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QToolButton;

/// A format option of an export type: its title and, for native copies, the file extension
/// of the kind it writes.
struct ExportFormatOption
{
    QString title;
    std::optional<QString> extension;
};

namespace ExportFormatOptions {
/// At least one option for every type; native copies offer one per file kind.
VANTATAVLOAPP_EXPORT std::vector<ExportFormatOption> formatOptionTitles(ExportType type);
/// The file forms of a native copy, in popup order: (title, raw value).
VANTATAVLOAPP_EXPORT std::vector<std::pair<QString, VTDocumentFormat>> documentFormats();
} // namespace ExportFormatOptions

class VANTATAVLOAPP_EXPORT ExportFormatView : public QWidget, public ExportDefining, public ExportTypeDifferentiable
{
    Q_OBJECT

public:
    explicit ExportFormatView(QWidget *parent = nullptr);

    const std::function<void()> &settingsDidChange() const override { return m_settingsDidChange; }
    void setSettingsDidChange(std::function<void()> callback) override { m_settingsDidChange = std::move(callback); }

    bool compressOnDisk() const;
    void setCompressOnDisk(bool on);
    bool readOnly() const;
    void setReadOnly(bool on);
    bool copyLinkedImages() const;
    void setCopyLinkedImages(bool on);
    VTDocumentFormat flatOption() const { return m_flatOption; }
    void setFlatOption(VTDocumentFormat format) { m_flatOption = format; }
    /// Off while its box is hidden.
    bool includeNotes() const;
    void setIncludeNotes(bool on);
    TavloFileExtension tavloSubTypeExtension() const { return m_tavloSubTypeExtension; }
    void setTavloSubTypeExtension(TavloFileExtension extension) { m_tavloSubTypeExtension = extension; }
    bool artboardExport() const { return m_artboardExport; }
    void setArtboardExport(bool on) { m_artboardExport = on; }
    /// Off while its box is hidden.
    bool useTransparency() const;
    void setUseTransparency(bool on);
    std::optional<HTMLImageMapImageType> htmlImageType() const { return m_htmlImageType; }
    /// Relabels the format label.
    void setHtmlImageType(std::optional<HTMLImageMapImageType> type);
    std::optional<ExportType> exportType() const { return m_exportType; }

    void somethingChanged();
    void differentiateForExportType(ExportType type) override;

    QLabel *staticFormatLabel() const { return m_staticFormatLabel; }
    QComboBox *formatPopUp() const { return m_formatPopUp; }
    QToolButton *infoButton() const { return m_infoButton; }
    QCheckBox *copyLinkedImagesCheckbox() const { return m_copyLinkedImagesCheckbox; }
    QCheckBox *readOnlyCheckBox() const { return m_readOnlyCheckBox; }
    QComboBox *flatFilePopUp() const { return m_flatFilePopUp; }
    QCheckBox *compressCheckBox() const { return m_compressCheckBox; }
    QCheckBox *includeNotesCheckBox() const { return m_includeNotesCheckBox; }
    QWidget *formatDetailsStackView() const { return m_formatDetailsStackView; }
    QCheckBox *transparencyCheckbox() const { return m_transparencyCheckbox; }

private:
    std::function<void()> m_settingsDidChange = [] {};
    VTDocumentFormat m_flatOption = VTDocumentFormat::Format3;
    TavloFileExtension m_tavloSubTypeExtension = TavloFileExtension::Document;
    bool m_artboardExport = false;
    std::optional<HTMLImageMapImageType> m_htmlImageType;
    QLabel *m_staticFormatLabel;
    QComboBox *m_formatPopUp;
    QToolButton *m_infoButton;
    QCheckBox *m_copyLinkedImagesCheckbox;
    QCheckBox *m_readOnlyCheckBox;
    QComboBox *m_flatFilePopUp;
    QCheckBox *m_compressCheckBox;
    QCheckBox *m_includeNotesCheckBox;
    QWidget *m_formatDetailsStackView;
    QCheckBox *m_transparencyCheckbox;
    std::optional<ExportType> m_exportType;
};
