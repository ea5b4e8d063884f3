#pragma once
// Whether script actions attached to objects may run (the browse tool and presentation mode ask
// before running one), and the scripts the user marked as trusted. Both are stored preferences,
// so the user's choice outlives the session.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>

class TAVLOSHAPES_EXPORT AppleScriptTrust
{
public:
    /// The key of the stored switch; off unless the user turned it on.
    static inline const QString AllowRunningActionsKey = QStringLiteral("AllowRunningScriptActionsOnObjects");
    /// The key of the list of trusted scripts.
    static inline const QString TrustedScriptsKey = QStringLiteral("TrustedObjectScripts");

    static bool allowRunningActionsOnObjects();
    static void setAllowRunningActionsOnObjects(bool allow);
    /// Forgets every script the user marked as trusted.
    static void resetTrustedScripts();
};
