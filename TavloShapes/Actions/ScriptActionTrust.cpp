#include "ScriptActionTrust.h"

#include <Vanta/VFPreference.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QStringList>

namespace {

VFPreference *trustedScripts()
{
    return VFPreference::preferenceForKey(ScriptActionTrust::TrustedScriptsKey);
}

QString digest(const QString &source)
{
    return QString::fromLatin1(QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace

bool ScriptActionTrust::allowRunningActionsOnObjects()
{
    return VFPreference::preferenceForKey(AllowRunningActionsKey, false)->boolValue();
}

void ScriptActionTrust::setAllowRunningActionsOnObjects(bool allow)
{
    VFPreference::preferenceForKey(AllowRunningActionsKey, false)->setBoolValue(allow);
}

bool ScriptActionTrust::isTrustedScript(const QString &source)
{
    return trustedScripts()->objectValue().toStringList().contains(digest(source));
}

void ScriptActionTrust::trustScript(const QString &source)
{
    QStringList trusted = trustedScripts()->objectValue().toStringList();
    const QString added = digest(source);
    if (trusted.contains(added))
        return;
    trusted << added;
    trustedScripts()->setObjectValue(trusted);
}

void ScriptActionTrust::resetTrustedScripts()
{
    trustedScripts()->restoreDefaultValue();
}
