#pragma once
// The general page: what New Document starts from, help tags, object ID numbers, toolbars in
// full screen, stroke units, the sidebar's naming and popovers, whether the documents open at
// quit open again at the next start, and whether script actions
// attached to objects may run (switched on only after a confirmation). Every control stores its
// setting at once.

#include "PreferenceClient.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>

#include <functional>
#include <vector>

class QCheckBox;
class QDialog;
class QLabel;
class QMessageBox;
class QPushButton;
class QRadioButton;

class VANTATAVLOAPP_EXPORT GeneralPreferences : public PreferenceClient
{
    Q_OBJECT

public:
    /// Posted (no object) after the page's defaults were restored, and when "ShowGraphicIDs"
    /// changes on the page.
    static inline const QString ListViewPreferencesDidChangeNotification = QStringLiteral("ListPreferencesChangedNotification");
    /// Whether a window in full screen keeps its toolbar.
    static inline const QString ShowToolbarsInFullScreenKey = QStringLiteral("ShowToolbarsInFullScreen");
    static inline const QString ShowToolbarsInFullScreenDidChangeNotification =
        QStringLiteral("ShowToolbarsInFullScreenDidChangeNotification");
    static inline const QString UseCanvasScaleForStrokeDidChangeNotification =
        QStringLiteral("UseCanvasScaleForStrokeDidChangeNotification");

    explicit GeneralPreferences(QWidget *parent = nullptr);

    /// The boolean preferences the page shows, in order, with their defaults.
    static QList<QPair<QString, bool>> booleanKeys();
    static QStringList defaultsKeys();

    /// Opens the connected-folders window for templates; without it the button is disabled.
    static void setOpenConnectedFoldersForTemplates(std::function<void()> open);
    QPushButton *connectedFoldersButton() const { return m_connectedFolders; }

    QCheckBox *checkBoxForKey(const QString &key) const;
    QRadioButton *openPickerButton() const { return m_openPicker; }
    QRadioButton *useTemplateButton() const { return m_useTemplate; }
    QPushButton *chooseTemplateButton() const { return m_chooseTemplate; }
    QCheckBox *scriptActionsCheckBox() const { return m_allowScripts; }
    QPushButton *resetTrustedScriptsButton() const { return m_resetScripts; }
    /// The confirmation shown while the script box is being switched on, else null.
    QMessageBox *scriptAlert() const;
    /// The template picker shown by "Choose...", else null.
    QDialog *templateSheet() const;
    /// "Use Template: " and the default template's name.
    QString templateLabel() const;

    void updateUI() override;
    void restoreDefaultsNoPrompt() override;
    bool haveAnyDefaultsChanged() const override;

private:
    QCheckBox *checkBox(const QString &key, const QString &title, const QString &notification = {});
    void scriptBoxChanged(bool on);
    void chooseTemplate();

    QList<QPair<QString, QCheckBox *>> m_checkBoxes;
    QRadioButton *m_openPicker;
    QRadioButton *m_useTemplate;
    QPushButton *m_chooseTemplate;
    QPushButton *m_connectedFolders;
    QCheckBox *m_allowScripts;
    QPushButton *m_resetScripts;
    QPointer<QMessageBox> m_scriptAlert;
    QPointer<QDialog> m_templateSheet;
    std::vector<NotificationToken> m_tokens;
};
