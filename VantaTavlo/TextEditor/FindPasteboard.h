#pragma once
// The text the application looks for: one string shared by every window's find bar, which
// "Use Selection for Find" fills from the text being typed.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QObject>
#include <QtCore/QString>

class VANTATAVLOAPP_EXPORT FindPasteboard : public QObject
{
    Q_OBJECT

public:
    static FindPasteboard &shared();

    QString string() const { return m_string; }
    /// Changes the string; every find bar shows it.
    void setString(const QString &string);

signals:
    void stringChanged(const QString &string);

private:
    QString m_string;
};
