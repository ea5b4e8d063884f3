#pragma once
// The key/value table of the data palettes: one row per key of the inspected objects' data,
// sorted by key, the key and its value edited in place and a button that removes the key. A
// key the objects disagree on shows an empty value with "mixed values". An edit is written only
// when its text changed; a rename the view model refuses is reported and the key shown again.

#include <TavloUI/Inspectors/Metadata/MetadataViewModel.h>
#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QTableWidget>

#include <memory>
#include <vector>

class QPushButton;

class TAVLOUI_EXPORT DataPaletteTable : public QTableWidget
{
    Q_OBJECT

public:
    enum Column { KeyColumn = 0, ValueColumn = 1, RemoveColumn = 2 };

    explicit DataPaletteTable(std::shared_ptr<MetadataViewModel> model, QWidget *parent = nullptr);

    /// The view model's rows sorted by key (code-point order, case-sensitive; equal keys keep
    /// their order).
    static std::vector<Metadata> sortedRows(const std::vector<Metadata> &rows);
    /// Shows the view model's rows again when they differ from those shown (an edit running
    /// in a cell ends first), then starts editing the view model's editingKey. Asked while a
    /// cell's change is being handled, it reloads on the next turn of the event loop, so the
    /// cell is not replaced under the signal that reports it.
    void reloadIfChanged();
    const std::vector<Metadata> &shownRows() const { return m_rows; }
    /// The button over an empty table that adds the first key.
    QPushButton *addFirstButton() const { return m_addFirst; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void reload();
    void cellEdited(QTableWidgetItem *item);
    void placeAddFirstButton();

    std::shared_ptr<MetadataViewModel> m_model;
    std::vector<Metadata> m_rows;
    QPushButton *m_addFirst;
    bool m_reloading = false;
    bool m_handlingEdit = false;
    bool m_reloadQueued = false;
};
