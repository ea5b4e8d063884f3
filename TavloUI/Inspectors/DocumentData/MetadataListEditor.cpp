/*
 * Shows the rows of DocumentMetadata in a list widget and turns typing, keys, the context menu and
 * a hover button into changes of them. Each widget row carries the identifier of its metadata row,
 * and edits and deletions find their target by it. Changes are handed to DocumentMetadata, which
 * stores them on a later turn of the event loop and emits metadataListChanged; reload then
 * rebuilds the widget. The identifiers are new after that, so none may be kept across a reload.
 */
#include "MetadataListEditor.h"

#include <QtGui/QClipboard>
#include <QtGui/QContextMenuEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtCore/QMimeData>

#include <algorithm>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <TavloUI/Inspectors/InspectorRows.h>

namespace {
// Item data role for the row's identifier, kept apart from the displayed text because two rows may
// have the same value.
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
    // Without tracking, move events would arrive only while a mouse button is held, and the delete
    // button could not follow the pointer.
    viewport()->setMouseTracking(true);
    // A child of the viewport, so that it shares the coordinates of visualItemRect.
    m_rowDelete = new QToolButton(viewport());
    m_rowDelete->setObjectName(QStringLiteral("metadataRowDelete"));
    m_rowDelete->setAutoRaise(true);
    m_rowDelete->setIcon(InspectorRows::picture(QStringLiteral("xmark.circle")));
    m_rowDelete->setToolTip(tr("Delete"));
    m_rowDelete->hide();
    connect(m_rowDelete, &QToolButton::clicked, this, [this] {
        // The row is looked up by identifier at the moment of the click; if it is no longer in the
        // list, nothing happens.
        for (const MetadataItem &entry : m_metadata.metadataList())
            if (entry.id == m_hoveredRow) {
                const MetadataItem row = entry;
                m_metadata.metadataItemsDeleted({row});
                return;
            }
    });
    reload();
}

// Puts the delete button at the right end of the row under `at`, given in viewport coordinates,
// and remembers that row for the click. Over empty space the button and the remembered row are
// both cleared.
void MetadataListEditor::showRowDelete(const QPoint &at)
{
    QListWidgetItem *row = itemAt(at);
    if (!row) {
        m_rowDelete->hide();
        m_hoveredRow = QUuid();
        return;
    }
    m_hoveredRow = row->data(IdRole).toUuid();
    const QRect rect = visualItemRect(row);
    // At most 18 pixels, less in a lower row. For a row 200 wide and 24 high at the origin, right
    // is 199 and the centre 11, so the button lies at x 199 - 18 - 2 = 179 and y 11 - 9 = 2.
    const int side = std::min(rect.height(), 18);
    m_rowDelete->setGeometry(rect.right() - side - 2, rect.center().y() - side / 2, side, side);
    m_rowDelete->show();
    m_rowDelete->raise();
}

void MetadataListEditor::mouseMoveEvent(QMouseEvent *event)
{
    showRowDelete(event->position().toPoint());
    QListWidget::mouseMoveEvent(event);
}

void MetadataListEditor::leaveEvent(QEvent *event)
{
    m_rowDelete->hide();
    m_hoveredRow = QUuid();
    QListWidget::leaveEvent(event);
}

void MetadataListEditor::reload()
{
    // Setting data and flags on an inserted item emits itemChanged. Without this flag commit would
    // take that for an edit and queue a store, whose reload would start the same again.
    m_reloading = true;
    if (m_rowDelete)
        m_rowDelete->hide();
    clear();
    for (const MetadataItem &entry : m_metadata.metadataList()) {
        auto *item = new QListWidgetItem(entry.value, this);
        item->setData(IdRole, entry.id);
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    m_reloading = false;
}

// Takes an edited text over into m_list before reporting the row. That order matters:
// metadataItemChanged copies m_list and looks for an emptied row there by identifier and value.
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
    // The qualified name is needed because this class's own selectedItems hides the one of
    // QListWidget.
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
    // One value per line, the form that paste splits into rows again: "A" and "B" become "A\nB".
    QGuiApplication::clipboard()->setText(values.join(QLatin1Char('\n')));
}

void MetadataListEditor::paste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    // The new rows go to the end of m_list but not into the widget; they appear with the reload
    // that follows the store.
    for (const QString &value : DocumentMetadata::pastedValues(data->text()))
        m_metadata.metadataList().push_back(MetadataItem {QUuid::createUuid(), value});
    m_metadata.metadataItemChanged(std::nullopt);
}

void MetadataListEditor::deleteSelection()
{
    // With nothing selected the list is queued unchanged; setValues then finds no difference and
    // writes nothing.
    m_metadata.metadataItemsDeleted(selectedItems());
}

void MetadataListEditor::keyPressEvent(QKeyEvent *event)
{
    // While a row is being edited these keys are left to the base class, so that Delete or Paste
    // does not act on whole rows. Otherwise each handled key returns early, which keeps the base
    // class from also acting on it.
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
    // Copy and Delete are offered for a selection, Paste when the clipboard holds text; both are
    // determined once, before the menu opens.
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
