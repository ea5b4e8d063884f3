#include "VTModePreferences.h"

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreferenceWrapper.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMimeData>
#include <QtGui/QBrush>
#include <QtGui/QDrag>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

Q_LOGGING_CATEGORY(lcModePreferences, "vantatavlo.preferences.tools", QtWarningMsg)

namespace {

std::function<void()> &keyboardPreferences()
{
    static std::function<void()> show;
    return show;
}

/// The row numbers a drag of the table carries; empty when the data is not a list of numbers.
QList<int> rowsFromDragData(const QByteArray &data)
{
    QList<int> rows;
    for (const QByteArray &part : data.split(',')) {
        bool ok = false;
        const int row = part.trimmed().toInt(&ok);
        if (!ok)
            return {};
        rows.append(row);
    }
    return rows;
}

QButtonGroup *radioMatrix(QWidget *owner, QVBoxLayout *layout, const QStringList &titles)
{
    auto *group = new QButtonGroup(owner);
    for (qsizetype i = 0; i < titles.size(); ++i) {
        auto *button = new QRadioButton(titles[i]);
        group->addButton(button, int(i));
        layout->addWidget(button);
    }
    return group;
}

void selectRow(QButtonGroup *matrix, int row)
{
    if (QAbstractButton *button = matrix->button(row))
        button->setChecked(true);
}

} // namespace

// The table ----------------------------------------------------------------------------------------------

ToolTableModel::ToolTableModel(QObject *parent) : QAbstractTableModel(parent) {}

ToolManagerInterface *ToolTableModel::manager() const
{
    return ToolManagerInterface::sharedToolManager();
}

int ToolTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !manager())
        return 0;
    return int(manager()->allTools().size());
}

int ToolTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

bool ToolTableModel::isRowInConflict(int row) const
{
    if (row < 0 || row >= rowCount())
        return false;
    const QList<ToolPtr> &tools = manager()->allTools();
    const char16_t hotKey = tools[row]->hotKey;
    if (hotKey == 0)
        return false;
    for (qsizetype i = 0; i < tools.size(); ++i)
        if (i != row && tools[i]->hotKey == hotKey)
            return true;
    return false;
}

QVariant ToolTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const ToolDescription &tool = *manager()->allTools()[index.row()];
    switch (index.column()) {
    case NameColumn:
        return role == Qt::DisplayRole ? QVariant(tool.localizedLabel) : QVariant();
    case EnabledColumn:
        if (role == Qt::CheckStateRole)
            return manager()->enabledTools().contains(tool.className) ? Qt::Checked : Qt::Unchecked;
        return {};
    case ImageColumn:
        return role == Qt::DecorationRole ? QVariant(tool.image) : QVariant();
    case HotKeyColumn:
        if (role == Qt::DisplayRole)
            return tool.hotKeyString();
        // A selected row draws its hot key in the selection's text colour unless it clashes.
        if (role == Qt::ForegroundRole && isRowInConflict(index.row()))
            return QBrush(Qt::red);
        return {};
    default:
        return {};
    }
}

QVariant ToolTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case NameColumn:
        return tr("Tool");
    case EnabledColumn:
        return tr("On");
    case HotKeyColumn:
        return tr("Key");
    default:
        return {};
    }
}

bool ToolTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.column() != EnabledColumn || role != Qt::CheckStateRole || index.row() >= rowCount())
        return false;
    const QString className = manager()->allTools()[index.row()]->className;
    QSet<QString> enabled = manager()->enabledTools();
    if (value.toInt() == Qt::Checked)
        enabled.insert(className);
    else
        enabled.remove(className);
    manager()->setEnabledTools(enabled);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit toolsChanged(-1);
    return true;
}

Qt::ItemFlags ToolTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (index.column() == EnabledColumn)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QStringList ToolTableModel::mimeTypes() const
{
    return {RowDragType};
}

QMimeData *ToolTableModel::mimeData(const QModelIndexList &indexes) const
{
    QList<int> rows;
    for (const QModelIndex &index : indexes)
        if (!rows.contains(index.row()))
            rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QByteArrayList parts;
    for (int row : rows)
        parts.append(QByteArray::number(row));
    auto *data = new QMimeData;
    data->setData(RowDragType, parts.join(','));
    return data;
}

int ToolTableModel::dropRow(int row, const QModelIndex &parent) const
{
    if (parent.isValid())
        return parent.row() + 1;
    return row < 0 ? rowCount() : row;
}

bool ToolTableModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int, int, const QModelIndex &) const
{
    return data && action == Qt::MoveAction && data->hasFormat(RowDragType);
}

bool ToolTableModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int, const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, 0, parent))
        return false;
    const QList<int> rows = rowsFromDragData(data->data(RowDragType));
    if (rows.isEmpty())
        qCWarning(lcModePreferences, "preference mode unarchive error %s", "no row numbers in the drag");
    moveFirstRow(rows, dropRow(row, parent));
    // The drop is taken even when nothing could be moved.
    return true;
}

bool ToolTableModel::moveFirstRow(const QList<int> &rows, int row)
{
    const int count = rowCount();
    if (rows.isEmpty() || rows.first() < 0 || rows.first() >= count || row < 0 || row > count)
        return false;
    const int from = rows.first();
    const int to = from < row ? row - 1 : row;
    beginResetModel();
    QList<ToolPtr> &tools = manager()->allTools();
    const ToolPtr tool = tools.takeAt(from);
    tools.insert(to, tool);
    endResetModel();
    saveOrderPreferences();
    // The registry takes up the stored order, so palettes and hot keys follow at once.
    manager()->reloadTools(false);
    emit toolsChanged(to);
    return true;
}

void ToolTableModel::saveOrderPreferences() const
{
    QStringList names;
    if (manager())
        for (const ToolPtr &tool : manager()->allTools())
            names.append(tool->className);
    VFPreferenceWrapper::sharedPreferenceWrapper().setObject(names, VTModePreferences::ToolOrderingKey);
}

void ToolTableModel::reload()
{
    beginResetModel();
    endResetModel();
}

ToolTableView::ToolTableView(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    verticalHeader()->hide();
}

void ToolTableView::startDrag(Qt::DropActions)
{
    // The rows move inside the model's drop; nothing is removed when the drag ends.
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    if (rows.isEmpty() || !model())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(model()->mimeData(rows));
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

void ToolTableView::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTableView::dragEnterEvent(event);
}

void ToolTableView::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTableView::dragMoveEvent(event);
}

void ToolTableView::dropEvent(QDropEvent *event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    QTableView::dropEvent(event);
}

// The page -------------------------------------------------------------------------------------------------

VTModePreferences::VTModePreferences(QWidget *parent)
    : PreferenceClient(parent), m_model(new ToolTableModel(this)), m_table(new ToolTableView)
{
    m_table->setModel(m_model);
    m_table->horizontalHeader()->setSectionResizeMode(ToolTableModel::NameColumn, QHeaderView::Stretch);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_table, 1);
    auto *shortcuts = new QPushButton(tr("Keyboard Shortcuts..."));
    shortcuts->setEnabled(bool(keyboardPreferences()));
    connect(shortcuts, &QPushButton::clicked, this, &VTModePreferences::showKeyboardPreferences);
    layout->addWidget(shortcuts, 0, Qt::AlignLeft);

    auto *sticky = new QGroupBox(tr("After using a tool"));
    auto *stickyLayout = new QVBoxLayout(sticky);
    m_persistent = radioMatrix(this, stickyLayout,
                               {tr("Keep it chosen"), tr("Keep it chosen when it was chosen twice"),
                                tr("Return to the selection tool")});
    layout->addWidget(sticky);

    auto *creation = new QGroupBox(tr("While drawing a line"));
    auto *creationLayout = new QVBoxLayout(creation);
    m_lineCreation = radioMatrix(this, creationLayout, {tr("Double-click ends the line"), tr("Double-click adds a point")});
    auto *creationHint = new QLabel;
    creationLayout->addWidget(creationHint);
    layout->addWidget(creation);

    auto *editing = new QGroupBox(tr("While editing a line"));
    auto *editingLayout = new QVBoxLayout(editing);
    m_lineEditing = radioMatrix(this, editingLayout, {tr("Double-click adds a point"), tr("Double-click adds a label")});
    auto *editingHint = new QLabel;
    editingLayout->addWidget(editingHint);
    layout->addWidget(editing);

    m_textObservers.push_back(m_lineCreationText.observe([creationHint](const QString &text) { creationHint->setText(text); }));
    m_textObservers.push_back(m_lineEditingText.observe([editingHint](const QString &text) { editingHint->setText(text); }));

    connect(m_persistent, &QButtonGroup::idClicked, this, &VTModePreferences::persistentMatrixAction);
    connect(m_lineCreation, &QButtonGroup::idClicked, this, &VTModePreferences::lineCreationMatrixAction);
    connect(m_lineEditing, &QButtonGroup::idClicked, this, &VTModePreferences::labelCreationMatrixAction);
    connect(m_model, &ToolTableModel::toolsChanged, this, [this](int row) {
        if (row >= 0)
            m_table->selectRow(row);
        NotificationCenter::defaultCenter().post(ToolManagerInterface::ActiveToolPreferencesDidChangeNotification, this);
    });
    m_toolsObserver = NotificationCenter::defaultCenter().addObserver(
        ToolManagerInterface::ActiveToolPreferencesDidChangeNotification, nullptr, [this](const Notification &notification) {
            // The manager reloading its tools may change the rows; the page's own changes are shown already.
            if (notification.sender != this)
                m_model->reload();
            updateUI();
        });
    updateHintTexts();
}

QStringList VTModePreferences::defaultsKeys()
{
    return {ToolOrderingKey, StickyBehaviorKey, DoubleClickEndsLineKey, DoubleClickCreatesLabelKey};
}

void VTModePreferences::setShowKeyboardPreferences(std::function<void()> show)
{
    keyboardPreferences() = std::move(show);
}

void VTModePreferences::persistentMatrixAction()
{
    defaults().setObject(qint64(m_persistent->checkedId()), StickyBehaviorKey);
    updateUI();
}

void VTModePreferences::lineCreationMatrixAction()
{
    defaults().setObject(m_lineCreation->checkedId() == 0, DoubleClickEndsLineKey);
    valuesHaveChanged();
}

void VTModePreferences::labelCreationMatrixAction()
{
    defaults().setObject(m_lineEditing->checkedId() == 1, DoubleClickCreatesLabelKey);
    valuesHaveChanged();
}

void VTModePreferences::showKeyboardPreferences()
{
    if (keyboardPreferences())
        keyboardPreferences()();
}

void VTModePreferences::updateUI()
{
    selectRow(m_persistent, int(defaults().integerForKey(StickyBehaviorKey)));
    selectRow(m_lineCreation, defaults().boolForKey(DoubleClickEndsLineKey) ? 0 : 1);
    selectRow(m_lineEditing, defaults().boolForKey(DoubleClickCreatesLabelKey) ? 1 : 0);
    // A change of the stored keys from elsewhere also reaches the hints.
    updateHintTexts();
}

void VTModePreferences::valuesHaveChanged()
{
    PreferenceClient::valuesHaveChanged();
    updateHintTexts();
}

void VTModePreferences::updateHintTexts()
{
    m_lineCreationText.set(defaults().boolForKey(DoubleClickEndsLineKey) ? tr("Double-click to end the line")
                                                                          : tr("Alt-click to add a point"));
    m_lineEditingText.set(defaults().boolForKey(DoubleClickCreatesLabelKey) ? tr("Alt-double-click to add a point")
                                                                             : tr("Alt-double-click to add a label"));
}

void VTModePreferences::restoreDefaultsNoPrompt()
{
    PreferenceClient::restoreDefaultsNoPrompt();
    if (ToolManagerInterface *manager = ToolManagerInterface::sharedToolManager())
        manager->reloadTools(true);
    m_model->reload();
    updateUI();
}
