#pragma once
// A small sheet that asks for a name: a prompt ("Style Name:" unless set otherwise), a text
// field, Cancel and Save. It ends with response 1 when the user saves and 0 otherwise.

#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class TAVLOUI_EXPORT NamePanelController : public QDialog
{
    Q_OBJECT

public:
    static constexpr int SaveResponse = 1;

    explicit NamePanelController(QWidget *parent = nullptr);

    /// The entered name, as typed.
    QString name() const;
    void setName(const QString &name);
    QString label() const;
    void setLabel(const QString &label);
    QLineEdit *nameField() const { return m_field; }
    QPushButton *saveButton() const { return m_save; }

    /// Shows the panel as a sheet on `window` and calls `completion` with the response when it
    /// ends. The panel deletes itself afterwards.
    void beginSheetModalForWindow(QWidget *window, std::function<void(int response)> completion);

private:
    QLabel *m_label;
    QLineEdit *m_field;
    QPushButton *m_save;
};
