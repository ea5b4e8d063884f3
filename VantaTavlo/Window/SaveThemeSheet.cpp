/*
 * Collects a theme name and a folder, and passes them to the window controller once they are
 * accepted. Each edit of either field runs the validation, which keeps its result in the enabled
 * state of the Save button. Accepting reads that state again, asks before replacing a file, closes
 * the sheet and only then starts the save.
 */
#include "SaveThemeSheet.h"

#include "TavloWindowController.h"
#include "ThemeSaving.h"
#include "VTWindow.h"

#include <TavloUI/Inspectors/Themes/ThemeFileNames.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

SaveThemeSheet::SaveThemeSheet(TavloWindowController &controller, const QString &name, QWidget *parent)
    : QDialog(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("saveThemeSheet"));
    setWindowTitle(tr("Save Theme As\u2026"));
    auto *form = new QFormLayout(this);
    m_name = new QLineEdit(name, this);
    m_name->setObjectName(QStringLiteral("themeName"));
    form->addRow(tr("Theme Name:"), m_name);
    auto *folderRow = new QHBoxLayout;
    m_folder = new QLineEdit(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), this);
    m_folder->setObjectName(QStringLiteral("themeFolder"));
    m_folder->setMinimumWidth(320);
    auto *choose = new QPushButton(tr("Choose\u2026"), this);
    choose->setObjectName(QStringLiteral("chooseFolder"));
    folderRow->addWidget(m_folder);
    folderRow->addWidget(choose);
    form->addRow(tr("Folder:"), folderRow);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    m_save = buttons->button(QDialogButtonBox::Save);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(choose, &QPushButton::clicked, this, &SaveThemeSheet::chooseFolder);
    connect(m_name, &QLineEdit::textChanged, this, &SaveThemeSheet::validate);
    connect(m_folder, &QLineEdit::textChanged, this, &SaveThemeSheet::validate);
    confirmReplace = [this](const QString &path) { return ThemeFileNames::confirmReplacing(this, path); };
    // The fields got their first texts before the signals were connected, so the button's initial
    // state has to be worked out here.
    validate();
}

void SaveThemeSheet::chooseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Choose a Folder for the Theme"), m_folder->text());
    // A cancelled chooser returns an empty string and the old folder stays; a new text triggers
    // validation through the field's signal.
    if (!folder.isEmpty())
        m_folder->setText(folder);
}

void SaveThemeSheet::validate()
{
    m_save->setEnabled(ThemeSaving::isValidThemeName(m_name->text()) && QFileInfo(m_folder->text()).isDir());
}

void SaveThemeSheet::accept()
{
    // Accepting can also be called directly, without the button, so the button's state is checked
    // here too.
    if (!m_save->isEnabled())
        return;
    const QString name = m_name->text().trimmed();
    const QString folder = m_folder->text();
    const QString path = ThemeSaving::themeFilePath(name, folder);
    // With no confirmation function set, an existing file counts as not to be replaced, and the
    // sheet stays open.
    if (QFileInfo::exists(path) && !(confirmReplace && confirmReplace(path)))
        return;
    // The sheet is closed before the controller saves, using the name and folder copied above.
    QDialog::accept();
    m_controller.saveThemeAs(name, folder);
}

SaveThemeSheet *SaveThemeSheet::begin(TavloWindowController &controller)
{
    const auto viewModel = controller.viewModel();
    VTModel *theme = viewModel ? ThemeSaving::singleTheme(*viewModel) : nullptr;
    if (!theme || !controller.window())
        return nullptr;
    auto *sheet = new SaveThemeSheet(controller, theme->sheetTitle(), controller.window());
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    // Returns at once instead of waiting for an answer, so the returned pointer holds only until
    // the sheet is closed and deletes itself.
    sheet->open();
    return sheet;
}
