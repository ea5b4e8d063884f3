#pragma once
// The tools page: every drawing tool in palette order, with its enabled switch, icon and hot
// key (a hot key two tools share is shown in red); rows reorder by dragging. Below, how tools
// stay chosen after use and what a double-click does while drawing and editing lines.

#include "PreferenceClient.h"
#include "ToolManagerInterface.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationToken.h>
#include <Vanta/Property.h>

#include <QtCore/QAbstractTableModel>
#include <QtWidgets/QTableView>

#include <functional>

class QButtonGroup;
class QLabel;

/// The table of tools over the shared tool manager.
class VANTATAVLOAPP_EXPORT ToolTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NameColumn, EnabledColumn, ImageColumn, HotKeyColumn, ColumnCount };
    /// The drag type of the table's own rows; its data is the dragged row numbers as text.
    static inline const QString RowDragType = QStringLiteral("MyPrivateTableViewDataType");

    explicit ToolTableModel(QObject *parent = nullptr);

    ToolManagerInterface *manager() const;
    /// Whether the row's tool shares its hot key with any other tool, enabled or not.
    bool isRowInConflict(int row) const;
    /// Writes the class names of all tools, in order, under "Tool Ordering".
    void saveOrderPreferences() const;
    /// Moves the first row of `rows` to just above `row`; false (nothing moved) when no row
    /// is given or it is out of range.
    bool moveFirstRow(const QList<int> &rows, int row);
    void reload();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent) override;

    /// The drop position a drop at (row, parent) means: a drop on row r is a drop above r + 1.
    int dropRow(int row, const QModelIndex &parent) const;

signals:
    /// The tools' order or enabled set changed here; `row` is the moved tool's row or -1.
    void toolsChanged(int row);
};

/// The tools table: takes row drags only from itself.
class VANTATAVLOAPP_EXPORT ToolTableView : public QTableView
{
    Q_OBJECT

public:
    explicit ToolTableView(QWidget *parent = nullptr);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
};

class VANTATAVLOAPP_EXPORT VTModePreferences : public PreferenceClient
{
    Q_OBJECT

public:
    static inline const QString ToolOrderingKey = QStringLiteral("Tool Ordering");
    static inline const QString StickyBehaviorKey = QStringLiteral("Sticky Behavior");
    static inline const QString DoubleClickEndsLineKey = QStringLiteral("DoubleClickEndsLine");
    static inline const QString DoubleClickCreatesLabelKey = QStringLiteral("DoubleClickCreatesLabel");

    explicit VTModePreferences(QWidget *parent = nullptr);

    static QStringList defaultsKeys();
    /// Opens the keyboard-shortcut editor; without it the button is disabled.
    static void setShowKeyboardPreferences(std::function<void()> show);

    ToolTableModel *toolModel() const { return m_model; }
    ToolTableView *toolTable() const { return m_table; }
    QButtonGroup *persistentMatrix() const { return m_persistent; }
    QButtonGroup *lineCreationMatrix() const { return m_lineCreation; }
    QButtonGroup *lineEditingMatrix() const { return m_lineEditing; }

    /// The hint under the line-creation choice.
    Property<QString> &lineCreationText() { return m_lineCreationText; }
    /// The hint under the line-editing choice.
    Property<QString> &lineEditingText() { return m_lineEditingText; }

    void persistentMatrixAction();
    void lineCreationMatrixAction();
    void labelCreationMatrixAction();
    void showKeyboardPreferences();

    void updateUI() override;
    void valuesHaveChanged() override;
    void restoreDefaultsNoPrompt() override;
    bool wantsAutosizing() const override { return true; }

private:
    void updateHintTexts();

    ToolTableModel *m_model;
    ToolTableView *m_table;
    QButtonGroup *m_persistent;
    QButtonGroup *m_lineCreation;
    QButtonGroup *m_lineEditing;
    Property<QString> m_lineCreationText;
    Property<QString> m_lineEditingText;
    NotificationToken m_toolsObserver;
    std::vector<NotificationToken> m_textObservers;
};
