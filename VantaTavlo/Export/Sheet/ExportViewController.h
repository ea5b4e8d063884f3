#pragma once
// The export sheet: one toggle button per export format, the settings column that stacks the
// option panes of the chosen format, and the preview of the file those options give. Every
// change is written at once into the document's export settings and, a tenth of a second
// after the last one, a preview export runs on the export queue into the sheet's own private
// folder. Export moves that finished preview into the place the user picks; it never exports
// a second time, but it waits for a fresh preview when the options changed since the last.

#include "ExportPanes.h"

#include "Export/ExportHelper.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Export/CanvasDescriptor.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>
#include <QtWidgets/QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Error;
class ExportPreviewView;
class ExportSettingsView;
class QAbstractButton;
class QHBoxLayout;
class QPushButton;
class QScrollArea;
class TavloWindowController;
class VTAbstractDocument;
class VTModel;

class VANTATAVLOAPP_EXPORT ExportViewController : public QDialog, public ExportTypeDifferentiable
{
    Q_OBJECT

public:
    static constexpr int SheetHeight = 440;
    static constexpr int PreviewDelayMilliseconds = 100;
    static inline const QString HelpAnchor = QStringLiteral("anchor:exporting");

    /// Asks where to put the export: the suggested name and the name filters (empty: any);
    /// answers the chosen path, or nothing to cancel. Without one: a window-modal file dialog.
    using SavePanel = std::function<void(ExportViewController &sheet, const QString &suggestedName,
                                         const QStringList &filters, std::function<void(std::optional<QString>)> done)>;
    static void setSavePanel(SavePanel panel);

    explicit ExportViewController(QWidget *parent = nullptr);
    ~ExportViewController() override;

    /// What the document window's Export command does: makes the sheet for its document,
    /// canvas and selection and begins it on the window.
    static ExportViewController *beginSheet(TavloWindowController &window);
    /// The same on the document's front window; null when it has none.
    static ExportViewController *beginSheetForDocument(VTAbstractDocument &document);

    // Binding ----------------------------------------------------------------------------------
    VTAbstractDocument *document() const { return m_document.get(); }
    void setDocument(const std::shared_ptr<VTAbstractDocument> &document);
    void setWithModel(VTModel *model, const GraphicList &selection);
    const std::optional<std::vector<CanvasDescriptor>> &portfolioExportDescriptor() const
    {
        return m_portfolioExportDescriptor;
    }
    void setPortfolioExportDescriptor(std::optional<std::vector<CanvasDescriptor>> descriptor);
    const std::optional<std::vector<CanvasDescriptor>> &selectedModelsExportDescriptor() const
    {
        return m_selectedModelsExportDescriptor;
    }

    // State ------------------------------------------------------------------------------------
    ExportHelper *exportHelper() const { return m_exportHelper.get(); }
    ExportType exportFileType() const { return m_exportFileType; }
    const std::optional<QString> &exportURL() const { return m_exportURL; }
    QWidget *exportTypeButtons() const { return m_exportTypeButtons; }
    QAbstractButton *exportTypeButton(ExportType type) const;
    QAbstractButton *selectedExportButton() const { return m_selectedExportButton; }
    ExportSettingsView *settingsPane() const { return m_settingsPane; }
    ExportPreviewView *previewPane() const { return m_previewPane; }
    QPushButton *exportButton() const { return m_exportButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QAbstractButton *helpButton() const { return m_helpButton; }
    bool isRestoring() const { return m_isRestoring; }
    /// The pending one-shot preview timer; inactive when nothing is pending.
    QTimer &previewTimer() { return m_previewTimer; }
    /// Whether a preview export is queued or running.
    bool isPreviewRunning() const { return m_previewRunning; }
    /// The sheet's private folder of preview exports.
    QString temporaryFolder() const { return m_temporaryFolder.path(); }

    // Operations -------------------------------------------------------------------------------
    void closeExportWindow(QObject *sender);
    void finishExport(QObject *sender);
    void selectLastUsedExportType();
    void restoreViewFromDocumentSettings();
    void differentiateForExportType(ExportType type) override;
    void toolbarItemExportTypeChange(QAbstractButton *button);
    void setupExportTypeButtons();
    /// Where a preview export is written: the private folder, under the document's name with
    /// the type's extension.
    QString tempExportURL(ExportType type) const;
    void saveExportSettings();
    void beginTempExportOperation();
    void delayedUpdatePreviewPane();
    void setNeedsRefreshSettings();
    void presentError(const Error &error);

    void reject() override;

signals:
    void previewExportStarted();
    void previewExportFinished();
    /// The finished export was moved to `path` (or the move failed: `moved` false).
    void exportMoved(const QString &path, bool moved);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void previewFinished(int serial, const QStringList &urls, const std::optional<QString> &url, int count,
                         int countPerSize);
    void removeOtherPreviews();
    bool commitEditing();
    void runSavePanel(QObject *sender);
    void markSelected(QAbstractButton *button, bool selected);

    std::unique_ptr<ExportHelper> m_exportHelper;
    ExportType m_exportFileType = ExportType::PNG;
    QAbstractButton *m_selectedExportButton = nullptr;
    std::optional<QString> m_exportURL;
    std::shared_ptr<VTAbstractDocument> m_document;
    VTModel *m_currentModel = nullptr;
    std::optional<std::vector<CanvasDescriptor>> m_portfolioExportDescriptor;
    std::optional<std::vector<CanvasDescriptor>> m_selectedModelsExportDescriptor;
    QWidget *m_exportTypeButtons;
    QHBoxLayout *m_exportTypeButtonsLayout;
    QHBoxLayout *m_panes;
    QScrollArea *m_settingsScroll;
    ExportPreviewView *m_previewPane;
    ExportSettingsView *m_settingsPane;
    QPushButton *m_exportButton;
    QPushButton *m_cancelButton;
    QAbstractButton *m_helpButton;
    bool m_isRestoring = false;
    QTimer m_previewTimer;
    QTemporaryDir m_temporaryFolder;
    int m_previewSerial = 0;
    bool m_previewRunning = false;
    bool m_exportAfterPreview = false;
    bool m_appeared = false;
    bool m_moving = false;
};
