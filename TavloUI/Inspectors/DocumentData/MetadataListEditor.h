#pragma once
// The list editor of the document data palette: one row per item of a metadata list, edited
// in place; a row is handed to its owner when its edit is committed (Return, or the focus
// leaving it), and Copy, Paste, Delete and Select All work on the selected rows.

#include <TavloUI/Inspectors/DocumentData/DocumentMetadata.h>
#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QListWidget>

#include <functional>

class TAVLOUI_EXPORT MetadataListEditor : public QListWidget
{
    Q_OBJECT

public:
    explicit MetadataListEditor(DocumentMetadata &metadata, QWidget *parent = nullptr);

    /// Shows the metadata's rows.
    void reload();
    void copySelection();
    void paste();
    void deleteSelection();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    std::vector<MetadataItem> selectedItems() const;
    void commit(QListWidgetItem *item);

    DocumentMetadata &m_metadata;
    bool m_reloading = false;
};
