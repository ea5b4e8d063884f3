#include "DataPaletteTable.h"

#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/PaletteColors.h>

#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QToolButton>

#include <algorithm>

namespace {

constexpr int PlaceholderRole = Qt::UserRole + 1;

/// Paints an empty cell's placeholder.
class PlaceholderDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QString placeholder = index.data(PlaceholderRole).toString();
        if (placeholder.isEmpty() || !index.data(Qt::DisplayRole).toString().isEmpty())
            return;
        painter->save();
        painter->setPen(PaletteColors::placeholderText(option.palette));
        painter->drawText(option.rect.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, placeholder);
        painter->restore();
    }
};

} // namespace

DataPaletteTable::DataPaletteTable(std::shared_ptr<MetadataViewModel> model, QWidget *parent)
    : QTableWidget(0, 3, parent), m_model(std::move(model)), m_addFirst(new QPushButton(tr("Click to add custom key/value data"), viewport()))
{
    setObjectName(QStringLiteral("dataTable"));
    setHorizontalHeaderLabels({tr("Key"), tr("Value"), QString()});
    horizontalHeader()->setSectionResizeMode(KeyColumn, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(ValueColumn, QHeaderView::Stretch);
    horizontalHeader()->setSectionResizeMode(RemoveColumn, QHeaderView::Fixed);
    horizontalHeader()->resizeSection(RemoveColumn, 24);
    verticalHeader()->hide();
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setItemDelegate(new PlaceholderDelegate(this));
    m_addFirst->setObjectName(QStringLiteral("dataAddFirst"));
    m_addFirst->setFlat(true);
    QPalette colours = m_addFirst->palette();
    colours.setColor(QPalette::ButtonText, PaletteColors::placeholderText(colours));
    m_addFirst->setPalette(colours);
    connect(m_addFirst, &QPushButton::clicked, this, [this] {
        if (m_model) {
            m_model->editingKey = m_model->addMetadata();
            reloadIfChanged();
        }
    });
    connect(this, &QTableWidget::itemChanged, this, &DataPaletteTable::cellEdited);
    reload();
}

std::vector<Metadata> DataPaletteTable::sortedRows(const std::vector<Metadata> &rows)
{
    std::vector<Metadata> sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Metadata &a, const Metadata &b) {
        return a.key.normalized(QString::NormalizationForm_C) < b.key.normalized(QString::NormalizationForm_C);
    });
    return sorted;
}

void DataPaletteTable::reloadIfChanged()
{
    if (m_handlingEdit) {
        if (!std::exchange(m_reloadQueued, true))
            QTimer::singleShot(0, this, [this] {
                m_reloadQueued = false;
                reloadIfChanged();
            });
        return;
    }
    if (m_model && !metadataListsMatch(m_model->metadata(), m_rows)) {
        if (state() == QAbstractItemView::EditingState)
            setFocus(); // ends the edit in a cell before the rows change under it
        reload();
    }
    placeAddFirstButton();
    if (m_model && m_model->editingKey) {
        const QString key = *std::exchange(m_model->editingKey, std::nullopt);
        for (size_t row = 0; row < m_rows.size(); ++row)
            if (m_rows[row].key == key) {
                window()->activateWindow();
                editItem(item(int(row), KeyColumn));
                break;
            }
    }
}

void DataPaletteTable::reload()
{
    m_reloading = true;
    m_rows = m_model ? sortedRows(m_model->metadata()) : std::vector<Metadata>();
    setRowCount(int(m_rows.size()));
    for (size_t index = 0; index < m_rows.size(); ++index) {
        const Metadata &row = m_rows[index];
        const int r = int(index);
        auto *key = new QTableWidgetItem(row.key);
        setItem(r, KeyColumn, key);
        const bool shared = row.state == MetadataState::shared;
        auto *value = new QTableWidgetItem(shared ? row.value : QString());
        value->setData(PlaceholderRole, shared ? QString() : tr("mixed values"));
        setItem(r, ValueColumn, value);
        auto *remove = new QToolButton;
        remove->setObjectName(QStringLiteral("dataRemoveKey"));
        remove->setAutoRaise(true);
        remove->setIcon(InspectorRows::picture(QStringLiteral("xmark.circle")));
        remove->setToolTip(tr("Remove this key"));
        const QString removed = row.key;
        connect(remove, &QToolButton::clicked, this, [this, removed] {
            if (m_model)
                m_model->removeKey(removed);
            reloadIfChanged();
        });
        setCellWidget(r, RemoveColumn, remove);
        auto *blank = new QTableWidgetItem;
        blank->setFlags(Qt::NoItemFlags);
        setItem(r, RemoveColumn, blank);
    }
    m_reloading = false;
    placeAddFirstButton();
}

void DataPaletteTable::cellEdited(QTableWidgetItem *item)
{
    if (m_reloading || !m_model || item->row() < 0 || size_t(item->row()) >= m_rows.size())
        return;
    const Metadata row = m_rows[size_t(item->row())];
    const QString text = item->text();
    // The model's refresh asks for a reload while this cell's change is being reported.
    m_handlingEdit = true;
    const auto handled = qScopeGuard([this] { m_handlingEdit = false; });
    if (item->column() == KeyColumn) {
        // A text that did not change is not written again.
        if (text == row.key)
            return;
        QString refusal;
        if (!m_model->renameKey(row.key, text, &refusal)) {
            m_reloading = true;
            item->setText(row.key);
            m_reloading = false;
            auto *box = new QMessageBox(QMessageBox::Warning, tr("Rename Key"), refusal, QMessageBox::Ok, window());
            box->setObjectName(QStringLiteral("dataRenameRefusal"));
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setWindowModality(Qt::WindowModal);
            box->open();
            return;
        }
    } else if (item->column() == ValueColumn) {
        const QString shown = row.state == MetadataState::shared ? row.value : QString();
        if (text == shown)
            return;
        m_model->setValue(text, row.key);
    } else {
        return;
    }
    reloadIfChanged();
}

void DataPaletteTable::resizeEvent(QResizeEvent *event)
{
    QTableWidget::resizeEvent(event);
    placeAddFirstButton();
}

void DataPaletteTable::placeAddFirstButton()
{
    const bool shown = m_model && !m_model->disabled() && m_rows.empty();
    m_addFirst->setVisible(shown);
    if (shown) {
        m_addFirst->adjustSize();
        m_addFirst->move((viewport()->width() - m_addFirst->width()) / 2, (viewport()->height() - m_addFirst->height()) / 2);
    }
}
