#pragma once
// The Workspaces panel: a small floating window listing the built-in and the custom palette
// workspaces, with buttons to make a workspace from the current layout, delete the selected
// custom one, apply the selected one and open the help on workspaces. The selected custom
// workspace's row turns into its name field: Return renames it (an empty name is ignored).
// Every list comes from the application's workspace model and every change goes through it.
// The panel keeps its frame under "com.vantaworks.VantaTavlo.Workspaces".

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "PaletteWorkspace.h"

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

#include <optional>

class PaletteWindow;
class PaletteWorkspaceModel;

class QLabel;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

/// The panel's content: the explanatory text, the two sections of workspaces and the buttons.
class VANTATAVLOAPP_EXPORT PaletteWorkspacesView : public QWidget
{
    Q_OBJECT

public:
    explicit PaletteWorkspacesView(PaletteWorkspaceModel &workspaces, QWidget *parent = nullptr);

    const std::optional<PaletteWorkspace> &selectedWorkspace() const { return m_selected; }
    /// Selects the row showing exactly `workspace` (none: no selection).
    void select(const std::optional<PaletteWorkspace> &workspace);
    QTreeWidget *list() const { return m_list; }
    /// The name field of the selected custom row, or null.
    QLineEdit *nameField() const { return m_nameField; }
    QToolButton *newButton() const { return m_new; }
    QToolButton *deleteButton() const { return m_delete; }
    QToolButton *applyButton() const { return m_apply; }
    QWidget *helpButton() const { return m_help; }

    void newWorkspace();
    void deleteSelected();
    void applySelected();

    /// How long after a new workspace its name field takes the keyboard, in milliseconds.
    static constexpr int NameFocusDelay = 200;

protected:
    void changeEvent(QEvent *event) override;

private:
    /// The explanation in the secondary label colour of the current palette, the apply
    /// button's picture in its button text colour.
    void updateColors();
    void rebuild();
    void selectionChanged();
    void updateButtons();
    void showNameField(QTreeWidgetItem *item);

    PaletteWorkspaceModel &m_workspaces;
    NotificationToken m_customToken;
    std::optional<PaletteWorkspace> m_selected;
    QLabel *m_explanation;
    QTreeWidget *m_list;
    QTreeWidgetItem *m_builtinSection = nullptr;
    QTreeWidgetItem *m_customSection = nullptr;
    QPointer<QLineEdit> m_nameField;
    QToolButton *m_new;
    QToolButton *m_delete;
    QToolButton *m_apply;
    QWidget *m_help;
    bool m_rebuilding = false;
};

/// The floating window that holds the view.
class VANTATAVLOAPP_EXPORT PaletteWorkspacesPanel : public QWidget
{
    Q_OBJECT

public:
    static inline const QString FrameAutosaveName = QStringLiteral("com.vantaworks.VantaTavlo.Workspaces");
    static constexpr int InitialWidth = 292;
    static constexpr int InitialHeight = 500;

    explicit PaletteWorkspacesPanel(PaletteWorkspaceModel &workspaces);
    PaletteWorkspacesView *view() const { return m_view; }
    /// Closed, and about to go.
    bool isClosing() const { return m_closing; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void saveFrame();

    PaletteWorkspacesView *m_view;
    bool m_closing = false;
    bool m_restoring = true;
};

namespace PaletteWorkSpacesWindow {

/// Makes the panel for the model and brings it to the front.
VANTATAVLOAPP_EXPORT PaletteWorkspacesPanel *open(PaletteWorkspaceModel &workspaces);
/// The application's help reference on workspaces ("VIWorkspacesHelpURL").
VANTATAVLOAPP_EXPORT QString workspacesHelpURL();
/// Whether the floating palette window shows the group of `record`.
VANTATAVLOAPP_EXPORT bool windowShowsPaletteGroup(const PaletteWindow *window, const PaletteWindowData &record);

} // namespace PaletteWorkSpacesWindow
