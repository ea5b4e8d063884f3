#pragma once
// The export sizes pane: a short table of output sizes, each row one more output of every
// exported canvas at its own scale and with its own file-name suffix.

#include "ExportPanes.h"

#include "Export/ExportSizes.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtWidgets/QWidget>

#include <memory>

class QButtonGroup;
class QLineEdit;
class QTableWidget;

class VANTATAVLOAPP_EXPORT ExportSizesView : public QWidget, public ExportDefining
{
    Q_OBJECT

public:
    static constexpr int MaximumRows = 10;

    explicit ExportSizesView(QWidget *parent = nullptr);
    ~ExportSizesView() override;

    ExportSizes exports() const;
    void setExports(const ExportSizes &exports);

    const std::function<void()> &settingsDidChange() const override { return m_settingsDidChange; }
    /// Also starts a fresh model with one 100 % row.
    void setSettingsDidChange(std::function<void()> callback) override;
    ExportSizesViewModel *exportViewModel() const { return m_model.get(); }
    QTableWidget *tableview() const { return m_table; }

    /// 0: scaled rows, 1: fit-to-size rows (every row is replaced by one fresh row).
    void toggleSizeVsScale(int segment);
    /// The add button: ends editing first, then adds a scaled row.
    void addRow();
    void deleteRow(int row);
    void addScaledExport();
    void addFitToSizeExport();
    void updateDisplay(bool scrollToFinalRow = false);
    void scaleChanged(int row, float scale);
    /// The typed suffix, with "/" stored as ":".
    void suffixChanged(int row, const QString &text);
    /// The typed target of a fit-to-size row ("1024", "1024px" or empty for a side not set).
    void targetSizeChanged(int row, const QString &width, const QString &height);
    /// Refuses a suffix holding ":" with an alert.
    bool textShouldEndEditing(const QString &text);

    QSize sizeHint() const override;

private:
    void makeModel();

    std::function<void()> m_settingsDidChange = [] {};
    std::unique_ptr<ExportSizesViewModel> m_model;
    QTableWidget *m_table;
    QButtonGroup *m_segments;
    bool m_reloading = false;
};
