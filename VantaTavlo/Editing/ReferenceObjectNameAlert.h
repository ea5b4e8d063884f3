#pragma once
// The sheet that asks for the name of a new symbol. The Create button is enabled exactly when
// the name holds something besides white space; every keystroke updates the name.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtWidgets/QDialog>

class QLineEdit;
class QPushButton;

class VANTATAVLOAPP_EXPORT ReferenceObjectNameAlert : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString referenceObjectName READ referenceObjectName WRITE setReferenceObjectName NOTIFY referenceObjectNameChanged)
    Q_PROPERTY(bool enableCreateButton READ enableCreateButton WRITE setEnableCreateButton NOTIFY enableCreateButtonChanged)

public:
    explicit ReferenceObjectNameAlert(QWidget *parent = nullptr);

    QString referenceObjectName() const { return m_name; }
    /// Also decides whether Create is enabled.
    void setReferenceObjectName(const QString &name);
    bool enableCreateButton() const { return m_enableCreate; }
    void setEnableCreateButton(bool enable);

    QLineEdit *nameField() const { return m_field; }
    QPushButton *createButton() const { return m_create; }

signals:
    void referenceObjectNameChanged(const QString &name);
    void enableCreateButtonChanged(bool enable);

private:
    QString m_name;
    bool m_enableCreate = false;
    QLineEdit *m_field = nullptr;
    QPushButton *m_create = nullptr;
};
