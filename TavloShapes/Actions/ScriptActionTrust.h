#pragma once
// Whether script actions attached to objects may run (the browse and action tools and
// presentation mode run them on a click), and the scripts the user marked as trusted: a trusted
// script runs without being shown for confirmation again. Both are stored preferences, so the
// user's choice outlives the session.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>

class TAVLOSHAPES_EXPORT ScriptActionTrust
{
public:
    /// The key of the stored switch; off unless the user turned it on.
    static inline const QString AllowRunningActionsKey = QStringLiteral("AllowRunningScriptActionsOnObjects");
    /// The key of the list of trusted scripts (digests of their text, never the text).
    static inline const QString TrustedScriptsKey = QStringLiteral("TrustedObjectScripts");

    static bool allowRunningActionsOnObjects();
    static void setAllowRunningActionsOnObjects(bool allow);
    /// Whether the user trusted this very text (any change makes it another script).
    static bool isTrustedScript(const QString &source);
    static void trustScript(const QString &source);
    /// Forgets every script the user marked as trusted.
    static void resetTrustedScripts();
};
