#include "MetadataListEditor.h"

#include <QtGui/QClipboard>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtCore/QMimeData>
#include <QtWidgets/QMenu>

namespace {
constexpr int IdRole = Qt::UserRole + 1;
}

MetadataListEditor::MetadataListEditor(DocumentMetadata &metadata, QWidget *parent) : QListWidget(parent), m_metadata(metadata)
{
    setObjectName(QStringLiteral("metadataList"));
    setAlternatingRowColors(true);
    setMinimumHeight(130);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    // An edit is committed with Return and when the focus leaves the row: a row being typed
    // is never lost to a reload.
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) { commit(item); });
    connect(&metadata, &DocumentMetadata::metadataListChanged, this, [this] { reload(); });
    reload();
}

void MetadataListEditor::reload()
{
    m_reloading = true;
    clear();
    for (const MetadataItem &entry : m_metadata.metadataList()) {
        auto *item = new QListWidgetItem(entry.value, this);
        item->setData(IdRole, entry.id);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    m_reloading = false;
}

void MetadataListEditor::commit(QListWidgetItem *item)
{
    if (m_reloading)
        return;
    const QUuid id = item->data(IdRole).toUuid();
    for (MetadataItem &entry : m_metadata.metadataList()) {
        if (entry.id == id) {
            entry.value = item->text();
            m_metadata.metadataItemChanged(entry);
            return;
        }
    }
}

std::vector<MetadataItem> MetadataListEditor::selectedItems() const
{
    std::vector<MetadataItem> items;
    for (const QListWidgetItem *item : QListWidget::selectedItems()) {
        const QUuid id = item->data(IdRole).toUuid();
        for (const MetadataItem &entry : m_metadata.metadataList())
            if (entry.id == id)
                items.push_back(entry);
    }
    return items;
}

void MetadataListEditor::copySelection()
{
    QStringList values;
    for (const MetadataItem &item : selectedItems())
        values << item.value;
    QGuiApplication::clipboard()->setText(values.join(QLatin1Char('\n')));
}

void MetadataListEditor::paste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    for (const QString &value : DocumentMetadata::pastedValues(data->text()))
        m_metadata.metadataList().push_back(MetadataItem {QUuid::createUuid(), value});
    m_metadata.metadataItemChanged(std::nullopt);
}

void MetadataListEditor::deleteSelection()
{
    m_metadata.metadataItemsDeleted(selectedItems());
}

void MetadataListEditor::keyPressEvent(QKeyEvent *event)
{
    if (state() != QAbstractItemView::EditingState) {
        if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
            deleteSelection();
            return;
        }
        if (event->matches(QKeySequence::Copy)) {
            copySelection();
            return;
        }
        if (event->matches(QKeySequence::Paste)) {
            paste();
            return;
        }
    }
    QListWidget::keyPressEvent(event);
}

void MetadataListEditor::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(this);
    const bool any = !QListWidget::selectedItems().isEmpty();
    if (any)
        menu.addAction(tr("Copy"), this, [this] { copySelection(); });
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (data && data->hasText())
        menu.addAction(tr("Paste"), this, [this] { paste(); });
    if (any)
        menu.addAction(tr("Delete"), this, [this] { deleteSelection(); });
    menu.addAction(tr("Select All"), this, [this] { selectAll(); });
    menu.exec(event->globalPos());
}
