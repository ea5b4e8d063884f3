/*
 * Reads and writes both settings straight through the stored preferences and keeps no copy here,
 * so each call looks its preference up by key.
 */
#include "AppleScriptTrust.h"

#include <Vanta/VFPreference.h>

bool AppleScriptTrust::allowRunningActionsOnObjects()
{
    return VFPreference::preferenceForKey(AllowRunningActionsKey, false)->boolValue();
}

void AppleScriptTrust::setAllowRunningActionsOnObjects(bool allow)
{
    VFPreference::preferenceForKey(AllowRunningActionsKey, false)->setBoolValue(allow);
}

void AppleScriptTrust::resetTrustedScripts()
{
    VFPreference::preferenceForKey(TrustedScriptsKey)->restoreDefaultValue();
}
