#pragma once
// The "Save Theme As…" sheet of a document window: the theme's name and the folder it is
// saved in. Save stays disabled until the name can name a file and the folder exists; a file
// of that name is replaced only when the person agrees; then the window controller writes it.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtWidgets/QDialog>

#include <functional>

class QLineEdit;
class QPushButton;
class TavloWindowController;

class VANTATAVLOAPP_EXPORT SaveThemeSheet : public QDialog
{
    Q_OBJECT

public:
    SaveThemeSheet(TavloWindowController &controller, const QString &name, QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *folderField() const { return m_folder; }
    QPushButton *saveButton() const { return m_save; }

    /// Opens the sheet on the controller's window for the theme it shows; it deletes itself
    /// when closed. Null when the window shows no single theme.
    static SaveThemeSheet *begin(TavloWindowController &controller);

    void accept() override;

    /// Asked before an existing theme file is replaced; false keeps the file and the sheet.
    std::function<bool(const QString &path)> confirmReplace;

private:
    void chooseFolder();
    void validate();

    TavloWindowController &m_controller;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_folder = nullptr;
    QPushButton *m_save = nullptr;
};
