/*
 * Keeps no values of its own: a call by key looks up that key's shared VFPreference object anew
 * and forwards to it, so the thread rules of VFPreference hold here too.
 */
#include "VFPreferenceWrapper.h"

#include "VFPreference.h"

// The wrapper goes through the preference objects, so typed reads convert in one place.

VFPreferenceWrapper &VFPreferenceWrapper::sharedPreferenceWrapper()
{
    // Built on the first call; the language makes that initialisation safe when several threads
    // arrive at once.
    static VFPreferenceWrapper wrapper;
    return wrapper;
}

QVariant VFPreferenceWrapper::objectForKey(const QString &key) const
{
    return VFPreference::preferenceForKey(key)->objectValue();
}

qint64 VFPreferenceWrapper::integerForKey(const QString &key) const
{
    return VFPreference::preferenceForKey(key)->integerValue();
}

double VFPreferenceWrapper::doubleForKey(const QString &key) const
{
    return VFPreference::preferenceForKey(key)->doubleValue();
}

bool VFPreferenceWrapper::boolForKey(const QString &key) const
{
    return VFPreference::preferenceForKey(key)->boolValue();
}

QString VFPreferenceWrapper::stringForKey(const QString &key) const
{
    return VFPreference::preferenceForKey(key)->stringValue();
}

void VFPreferenceWrapper::setObject(const QVariant &value, const QString &key)
{
    VFPreference::preferenceForKey(key)->setObjectValue(value);
}

void VFPreferenceWrapper::removeObjectForKey(const QString &key)
{
    // Only the stored value goes: a registered default stays, so later reads answer it rather than
    // an invalid QVariant.
    VFPreference::preferenceForKey(key)->restoreDefaultValue();
}

void VFPreferenceWrapper::registerDefaults(const QVariantMap &defaults)
{
    VFPreference::registerDefaults(defaults);
}
