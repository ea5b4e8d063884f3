#pragma once
// Key-based access to the same preferences VFPreference reads: every write made here is seen by
// the key's VFPreference observers and ObservablePreference values.

#include <Vanta/VantaExport.h>

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtCore/QVariantMap>

class VANTA_EXPORT VFPreferenceWrapper
{
public:
    static VFPreferenceWrapper &sharedPreferenceWrapper();

    /// The stored value, else the registered default, else an invalid QVariant.
    QVariant objectForKey(const QString &key) const;
    qint64 integerForKey(const QString &key) const;
    double doubleForKey(const QString &key) const;
    bool boolForKey(const QString &key) const;
    QString stringForKey(const QString &key) const;

    /// Stores `value` under `key`; an invalid QVariant removes it.
    void setObject(const QVariant &value, const QString &key);
    void removeObjectForKey(const QString &key);
    void registerDefaults(const QVariantMap &defaults);

private:
    VFPreferenceWrapper() = default;
};
