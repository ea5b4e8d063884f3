#pragma once
// The action palette: what a click with the Action tool does on the selected objects. A row
// with the action kind pop-up and the gear menu of the kind's commands, and below it the
// editor of the one kind gathered: the URL, the file (dropped or chosen), the script, the jump
// destination and view adjustment, the layer table, or the automation plug-in and action.
// The script and layer editors open in a larger sheet whose size is kept when "Done" closes it.
//
// The palette reads and writes only the window's ActionViewModel; the editor area is made
// anew when what it shows changes shape (another kind, another file, other layers).

#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/PaletteControls/PaletteTextEditors.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>
#include <Vanta/Property.h>

#include <QtCore/QPointer>
#include <QtCore/QSizeF>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>

class ActionViewModel;
class QDialog;
class QMenu;
class QTableWidget;
class QToolButton;
class TavloViewModel;
class VTLayer;

class TAVLOUI_EXPORT ActionPalette : public QWidget
{
    Q_OBJECT

public:
    ActionPalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent = nullptr);

    static void registerContent();

    /// Fills `menu` with the commands of the gathered kind.
    void fillGearMenu(QMenu &menu);
    void refresh();
    /// Text a sample script item hands to the script editor, inserted at its caret.
    void insertScript(const QString &text);
    /// The sample script named `name` ("SetFill", "DisplayAlert"); empty when there is none.
    static QString sampleScript(const QString &name);

    /// Opens the larger editor of the script or layer editor shown; "Done" closes it.
    void showZoomedEditor();
    QDialog *zoomedEditor() const { return m_zoomedEditor; }
    /// The larger editors' sizes: "ScriptSourceZoomedEditorSize" (360 by 260) and
    /// "LayerActionsZoomedEditorSize" (310 by 360) until "Done" stores another.
    static QSizeF scriptSourceZoomedEditorSize();
    static QSizeF layerActionsZoomedEditorSize();
    static void setScriptSourceZoomedEditorSize(const QSizeF &size);
    static void setLayerActionsZoomedEditorSize(const QSizeF &size);

    /// Starts a mail to the application's support with a body; answers false when no mail
    /// program could be started. The application installs it.
    using SupportMailer = std::function<bool(const QString &body)>;
    static void setSupportMailer(SupportMailer mailer);

    /// Shows why a command could not do what it was asked.
    void showMessage(const QString &title, const QString &message);
    /// "Check Syntax" of the gear menu, the script editor's Enter and the larger editor's
    /// button: checks the script when there is one to check, and says what is wrong with it.
    void checkScriptSyntax();

private:
    QString shapeOfEditor() const;
    void rebuildEditor();
    QWidget *makeEditor();
    QWidget *urlEditor();
    QWidget *fileEditor();
    QWidget *jumpEditor();
    QWidget *scriptEditor(bool zoomed);
    QWidget *layerEditor(bool zoomed);
    QWidget *automationEditor();
    QToolButton *zoomButton(bool withBackground);
    QTableWidget *layerTable(bool zoomed);
    void showPreview();
    void contactSupport();
    ControlBinding<ScriptText> scriptBinding();
    static SupportMailer &supportMailer();

    TavloViewModel *m_window = nullptr;
    std::shared_ptr<ActionViewModel> m_model;
    DisplayMode m_mode;
    QWidget *m_kindRow = nullptr;
    QToolButton *m_gear = nullptr;
    QWidget *m_editor = nullptr;
    QString m_editorShape;
    QPointer<QDialog> m_zoomedEditor;
    Property<ScriptText> m_script {ScriptText{}};
    std::optional<QString> m_scriptInsertion;
    NotificationToken m_refreshToken;
};
