#pragma once
// The list editor of the document data palette: one row per item of a metadata list, edited
// in place; a row is handed to its owner when its edit is committed (Return, or the focus
// leaving it), and Copy, Paste, Delete and Select All work on the selected rows. The row under
// the pointer shows a button that deletes that row alone.

#include <TavloUI/Inspectors/DocumentData/DocumentMetadata.h>
#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QListWidget>

#include <QtCore/QUuid>

#include <functional>

class QToolButton;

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
    /// The delete button of the row under the pointer (hidden while there is none).
    QToolButton *rowDeleteButton() const { return m_rowDelete; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    std::vector<MetadataItem> selectedItems() const;
    void commit(QListWidgetItem *item);
    void showRowDelete(const QPoint &at);

    QToolButton *m_rowDelete = nullptr;
    QUuid m_hoveredRow;

    DocumentMetadata &m_metadata;
    bool m_reloading = false;
};
