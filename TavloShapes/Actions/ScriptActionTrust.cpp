/*
 * Decides whether a script attached to an object may run without asking. Scripts are known by a
 * digest of their text, held either in a stored preference (trusted by the user) or in a set that
 * lives as long as the process (written in this session). mayRunUnasked accepts a digest from
 * either place but does not look at the separate switch that allows such actions at all, so a
 * caller has to consult both.
 */
#include "ScriptActionTrust.h"

#include <Vanta/VFPreference.h>

#include <QtCore/QCryptographicHash>
#include <QtCore/QSet>
#include <QtCore/QStringList>

namespace {

VFPreference *trustedScripts()
{
    return VFPreference::preferenceForKey(ScriptActionTrust::TrustedScriptsKey);
}

// The hash covers the exact text, so one added space gives another digest and the trust is gone.
QString digest(const QString &source)
{
    return QString::fromLatin1(QCryptographicHash::hash(source.toUtf8(), QCryptographicHash::Sha256).toHex());
}

/// Digests of the scripts written in this session.
QSet<QString> &writtenHere()
{
    static QSet<QString> written;
    return written;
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
    // Trusting a script twice neither lengthens the list nor writes the preference again.
    if (trusted.contains(added))
        return;
    trusted << added;
    trustedScripts()->setObjectValue(trusted);
}

void ScriptActionTrust::resetTrustedScripts()
{
    trustedScripts()->restoreDefaultValue();
    // Without this, scripts written in the session would go on running unasked after a reset.
    writtenHere().clear();
}

void ScriptActionTrust::noteWrittenHere(const QString &source)
{
    if (!source.isEmpty())
        writtenHere().insert(digest(source));
}

bool ScriptActionTrust::mayRunUnasked(const QString &source)
{
    return writtenHere().contains(digest(source)) || isTrustedScript(source);
}
