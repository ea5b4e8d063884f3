/*
 * Builds the general page and keeps its controls and the stored settings in step both ways. A
 * click writes a setting, and observers on the preference keys call updateUI, which reads the
 * stored values back into the controls. Plain check boxes and radios listen to clicked, so
 * updateUI can set them without storing anything; the script box listens to toggled and has its
 * signals blocked there. Script permission goes through ScriptActionTrust and is in no key list,
 * so restoring and comparing defaults handle it separately.
 */
#include "GeneralPreferences.h"

#include "CanvasPreferences.h"

#include <TavloUI/Templates/TemplateSource.h>
#include "Shell/TemplatePicker.h"
#include "Window/SessionDocuments.h"

#include <TavloShapes/Actions/ScriptActionTrust.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

namespace {

std::function<void()> &openConnectedFolders()
{
    // One function shared by every page and empty until set. It is returned by reference so that
    // the setter can replace it in place.
    static std::function<void()> open;
    return open;
}

} // namespace

namespace {

/// Answers the template picker shown as a sheet of the preferences window.
class GeneralPreferencesPickerDelegate : public TemplatePickerDelegate
{
public:
    // The sheet is held by reference, so the delegate must not be used once the sheet is gone;
    // chooseTemplate deletes it on the sheet's destroyed signal. The function is a copy, so one
    // set later does not reach a sheet that is already open.
    GeneralPreferencesPickerDelegate(QDialog &sheet, std::function<void()> openFolders)
        : m_sheet(sheet), m_openFolders(std::move(openFolders))
    {
    }
    const TemplatePickerSource &pickerSourceProvider() const override { return m_source; }
    void choose(const QString &templatePath, const QVariantMap &) override
    {
        // Stored before the sheet closes. Leaving through dismiss skips this, so the default
        // template stays as it was.
        TemplateSource::setDefaultTemplate(templatePath);
        m_sheet.accept();
    }
    void openConnectedFolders() override
    {
        if (m_openFolders)
            m_openFolders();
    }
    void dismiss() override { m_sheet.reject(); }
    QString pickerTitle() const override
    {
        static const QString title = QCoreApplication::translate("GeneralPreferences", "Choose a Template");
        return title;
    }

private:
    QDialog &m_sheet;
    std::function<void()> m_openFolders;
    TemplatePickerSource m_source;
};

} // namespace

// Feeds both the registered defaults and defaultsKeys. A new check box made with checkBox() needs
// its key here too, or it gets no default from this page and is left out of defaultsKeys.
QList<QPair<QString, bool>> GeneralPreferences::booleanKeys()
{
    return {{QStringLiteral("VADisplayMouseTips"), true},
            {QStringLiteral("VADisplayNoteMouseTips"), false},
            {QStringLiteral("ShowGraphicIDs"), false},
            {ShowToolbarsInFullScreenKey, true},
            {QStringLiteral("UseCanvasUnitsForStroke"), false},
            {QStringLiteral("RenameCanvasAndLayerUponCreation"), true},
            {QStringLiteral("AutoClosePopoverPalettes"), true},
            {SessionDocuments::ReopenDocumentsKey, true}};
}

QStringList GeneralPreferences::defaultsKeys()
{
    // The two template keys and the eight boolean ones make ten. The script permission has no key
    // here.
    QStringList keys{TemplateSource::UseDefaultTemplateKey, TemplateSource::DefaultTemplateKey};
    for (const auto &[key, value] : booleanKeys())
        keys << key;
    return keys;
}

GeneralPreferences::GeneralPreferences(QWidget *parent)
    : PreferenceClient(parent), m_openPicker(new QRadioButton(tr("Open Template Picker"))),
      m_useTemplate(new QRadioButton), m_chooseTemplate(new QPushButton(tr("Choose..."))),
      m_connectedFolders(new QPushButton(tr("Template Folders..."))),
      m_allowScripts(new QCheckBox(tr("Allow invoking JavaScript object actions"))),
      m_resetScripts(new QPushButton(tr("Reset Trusted JavaScripts")))
{
    // Registered before any box is made, so the fallbacks are in place when updateUI first reads
    // the preferences.
    QVariantMap defaults;
    for (const auto &[key, value] : booleanKeys())
        defaults.insert(key, value);
    VFPreference::registerDefaults(defaults);

    PreferenceGrid grid(this);
    // New documents: the picker, or the default template without asking.
    auto *templates = new QWidget;
    auto *templateColumn = new QVBoxLayout(templates);
    templateColumn->setContentsMargins(0, 0, 0, 0);
    // Makes the two radios exclusive, which updateUI relies on when it checks one of them and
    // leaves the other to clear itself.
    auto *choice = new QButtonGroup(templates);
    choice->addButton(m_openPicker);
    choice->addButton(m_useTemplate);
    auto *useRow = new QHBoxLayout;
    useRow->addWidget(m_useTemplate);
    useRow->addWidget(m_chooseTemplate);
    useRow->addStretch(1);
    templateColumn->addWidget(m_openPicker);
    templateColumn->addLayout(useRow);
    templateColumn->addWidget(m_connectedFolders, 0, Qt::AlignLeft);
    grid.addRow(tr("New Documents:"), templates);
    // Clicked comes from the user and not from setChecked, so updateUI can move the choice without
    // writing it back.
    connect(m_openPicker, &QRadioButton::clicked, this, [] { TemplateSource::setUseDocumentTemplate(false); });
    connect(m_useTemplate, &QRadioButton::clicked, this, [] { TemplateSource::setUseDocumentTemplate(true); });
    connect(m_chooseTemplate, &QPushButton::clicked, this, &GeneralPreferences::chooseTemplate);
    // A template setting changed outside these radios, such as by the picker sheet, also has to
    // refresh the label and the "Choose..." button.
    for (const QString &key : {TemplateSource::UseDefaultTemplateKey, TemplateSource::DefaultTemplateKey})
        m_tokens.push_back(VFPreference::addObserverForPreference(VFPreference::preferenceForKey(key),
                                                                  [this](VFPreference *) { updateUI(); }));

    grid.addStack(tr("Help Tags:"),
                  {checkBox(QStringLiteral("VADisplayMouseTips"),
                            tr("Display position and size tags during object manipulation")),
                   checkBox(QStringLiteral("VADisplayNoteMouseTips"),
                            tr("Display note and metadata tags when mousing over objects"))},
                  8);
    grid.addRow(tr("Object ID Numbers:"), checkBox(QStringLiteral("ShowGraphicIDs"),
                                                   tr("Show object ID numbers in the Layers tab of the Sidebar"),
                                                   ListViewPreferencesDidChangeNotification));
    grid.addRow(tr("Full Screen:"), checkBox(ShowToolbarsInFullScreenKey, tr("Show toolbars"),
                                             ShowToolbarsInFullScreenDidChangeNotification));
    grid.addRow(tr("Inspectors:"), checkBox(QStringLiteral("UseCanvasUnitsForStroke"),
                                            tr("Use canvas units for stroke width"),
                                            UseCanvasScaleForStrokeDidChangeNotification));
    grid.addStack(tr("Sidebar:"),
                  {checkBox(QStringLiteral("RenameCanvasAndLayerUponCreation"),
                            tr("Edit the names of canvases and layers when created")),
                   checkBox(QStringLiteral("AutoClosePopoverPalettes"), tr("Auto-close popover palettes"))},
                  8);
    grid.addRow(tr("Documents:"), checkBox(SessionDocuments::ReopenDocumentsKey,
                                           tr("Reopen the documents that were open when VantaTavlo quit")));
    // Set before toggled is connected. The other way round, a stored permission would run
    // scriptBoxChanged(true) and open the alert while the page is being built.
    m_allowScripts->setChecked(ScriptActionTrust::allowRunningActionsOnObjects());
    grid.addStack(tr("Object Actions:"), {m_allowScripts, m_resetScripts}, 8);
    connect(m_allowScripts, &QCheckBox::toggled, this, &GeneralPreferences::scriptBoxChanged);
    connect(m_resetScripts, &QPushButton::clicked, this, [] { ScriptActionTrust::resetTrustedScripts(); });
    // Rows count from zero, so rowCount() is the index just past the last one: with rows 0 to 6,
    // row 7 takes the spare height and the controls stay at the top.
    grid.layout()->setRowStretch(grid.layout()->rowCount(), 1);

    // Decided once, here: the function has to be set before the page is made for the button to be
    // enabled. The click itself reads whatever function is set at that moment.
    m_connectedFolders->setEnabled(bool(openConnectedFolders()));
    connect(m_connectedFolders, &QPushButton::clicked, this, [] {
        if (openConnectedFolders())
            openConnectedFolders()();
    });
    // Runs last because it touches controls from all the rows above.
    updateUI();
    setFixedSize(500, 400);
}

QCheckBox *GeneralPreferences::checkBox(const QString &key, const QString &title, const QString &notification)
{
    auto *box = new QCheckBox(title);
    // The value is stored before the notification is posted, so a receiver that reads the
    // preference gets the new one. An empty notification name means none is posted.
    connect(box, &QCheckBox::clicked, this, [key, notification](bool on) {
        VFPreference::preferenceForKey(key)->setBoolValue(on);
        if (!notification.isEmpty())
            NotificationCenter::defaultCenter().post(notification);
    });
    m_checkBoxes.append({key, box});
    m_tokens.push_back(VFPreference::addObserverForPreference(VFPreference::preferenceForKey(key),
                                                              [this](VFPreference *) { updateUI(); }));
    return box;
}

QCheckBox *GeneralPreferences::checkBoxForKey(const QString &key) const
{
    // Searches the boxes made by checkBox(). The script box is not among them, so it is reached
    // through scriptActionsCheckBox().
    for (const auto &[boxKey, box] : m_checkBoxes)
        if (boxKey == key)
            return box;
    return nullptr;
}

QMessageBox *GeneralPreferences::scriptAlert() const
{
    return m_scriptAlert;
}

QDialog *GeneralPreferences::templateSheet() const
{
    return m_templateSheet;
}

QString GeneralPreferences::templateLabel() const
{
    // With the template switched off the label names "Blank", even if a default template is still
    // stored.
    const QString name = TemplateSource::useDocumentTemplate()
                             ? TemplateSource::defaultTemplateName()
                             : QCoreApplication::translate("TemplateNames", "Blank");
    return QStringLiteral("Use Template: ") + name;
}

void GeneralPreferences::updateUI()
{
    for (const auto &[key, box] : std::as_const(m_checkBoxes))
        box->setChecked(VFPreference::preferenceForKey(key)->boolValue());
    const bool use = TemplateSource::useDocumentTemplate();
    (use ? m_useTemplate : m_openPicker)->setChecked(true);
    m_useTemplate->setText(templateLabel());
    m_chooseTemplate->setEnabled(use);
    // The trust as it stands, unless the alert is still asking whether to switch it on.
    if (!m_scriptAlert) {
        // The box listens to toggled, so without the blocker showing a stored permission would ask
        // for confirmation again, and showing its absence would store it again.
        const QSignalBlocker blocker(m_allowScripts);
        m_allowScripts->setChecked(ScriptActionTrust::allowRunningActionsOnObjects());
    }
    // Follows the box and not the stored permission. It is set here because the blocker keeps
    // scriptBoxChanged from doing it.
    m_resetScripts->setEnabled(m_allowScripts->isChecked());
}

// Switching off is stored at once. Switching on only opens the alert, so until it is answered the
// box is checked while the stored permission is still off.
void GeneralPreferences::scriptBoxChanged(bool on)
{
    m_resetScripts->setEnabled(on);
    if (!on) {
        ScriptActionTrust::setAllowRunningActionsOnObjects(false);
        valuesHaveChanged();
        return;
    }
    // Switched on only once the user has read what it allows.
    m_scriptAlert = new QMessageBox(QMessageBox::Warning, tr("Allow JavaScript actions?"),
                                    tr("Enabling this will allow running JavaScripts attached to objects by clicking "
                                       "them with the Browse tool active, or while in Presentation mode.\n\n"
                                       "Each script not written in this session (from a file, a template, a stencil or "
                                       "another document) will be presented for confirmation, unless it has "
                                       "previously been marked as trusted.\n\n"
                                       "Scripts can access and edit information in VantaTavlo and should be reviewed "
                                       "carefully before accepting."),
                                    QMessageBox::NoButton, this);
    m_scriptAlert->setObjectName(QStringLiteral("scriptActionsAlert"));
    QPushButton *enable = m_scriptAlert->addButton(tr("Enable JavaScript Actions"), QMessageBox::AcceptRole);
    m_scriptAlert->addButton(QMessageBox::Cancel);
    m_scriptAlert->setDefaultButton(enable);
    // Deletion clears the QPointer, after which updateUI shows the stored permission again.
    m_scriptAlert->setAttribute(Qt::WA_DeleteOnClose);
    m_scriptAlert->setWindowModality(Qt::WindowModal);
    // Anything but the enable button, including Cancel and Escape, counts as a refusal.
    connect(m_scriptAlert, &QMessageBox::finished, this, [this, alert = m_scriptAlert.data(), enable] {
        if (alert->clickedButton() == enable) {
            ScriptActionTrust::setAllowRunningActionsOnObjects(true);
            valuesHaveChanged();
        } else {
            // Unchecking emits toggled, which runs scriptBoxChanged(false); that stores the
            // refusal and reports the change, so neither is repeated here.
            m_allowScripts->setChecked(false);
        }
    });
    m_scriptAlert->open();
}

void GeneralPreferences::chooseTemplate()
{
    // A sheet needs a visible page to belong to, and a second one is not opened while the first
    // exists.
    if (!window() || !isVisible() || m_templateSheet)
        return;
    m_templateSheet = new QDialog(window());
    m_templateSheet->setObjectName(QStringLiteral("templateSheet"));
    m_templateSheet->setWindowModality(Qt::WindowModal);
    m_templateSheet->setAttribute(Qt::WA_DeleteOnClose);
    auto *delegate = new GeneralPreferencesPickerDelegate(*m_templateSheet, openConnectedFolders());
    // The delegate is not a child of the sheet, so its lifetime is tied to the sheet by hand.
    connect(m_templateSheet, &QObject::destroyed, [delegate] { delete delegate; });
    m_templateSheet->setWindowTitle(delegate->pickerTitle());
    auto *layout = new QVBoxLayout(m_templateSheet);
    auto *picker = new TemplatePicker(*delegate, m_templateSheet);
    layout->addWidget(picker);
    // Starts the picker on the current default template.
    picker->selectTemplate(TemplateSource::defaultDocumentTemplateURL());
    m_templateSheet->resize(640, 480);
    m_templateSheet->open();
}

void GeneralPreferences::setOpenConnectedFoldersForTemplates(std::function<void()> open)
{
    openConnectedFolders() = std::move(open);
}

void GeneralPreferences::restoreDefaultsNoPrompt()
{
    // The base class is not given this setting through defaultsKeys, so it is switched off here.
    // Unchecking the box then takes the off path of scriptBoxChanged, which opens no alert.
    ScriptActionTrust::setAllowRunningActionsOnObjects(false);
    m_allowScripts->setChecked(false);
    PreferenceClient::restoreDefaultsNoPrompt();
    // Posted after the restore, so receivers read the restored "ShowGraphicIDs".
    NotificationCenter::defaultCenter().post(ListViewPreferencesDidChangeNotification);
}

bool GeneralPreferences::haveAnyDefaultsChanged() const
{
    // An allowed script permission counts as a change, since its default is off.
    return ScriptActionTrust::allowRunningActionsOnObjects() || PreferenceClient::haveAnyDefaultsChanged();
}
