#pragma once
// Whether script actions attached to objects may run (the browse and action tools and
// presentation mode run them on a click), and the scripts the user marked as trusted: a trusted
// script runs without being shown for confirmation again. Both are stored preferences, so the
// user's choice outlives the session.
//
// Besides, the scripts written in this session (typed into the Action inspector, or set by a
// script that was running already) run unasked until the application quits: the person wrote
// them. Every other script (from a file, a template, a stencil, the clipboard or a drag) is
// asked about until the person allows it, whatever document it is in now.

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
    /// Forgets every script the user marked as trusted, and those written in this session.
    static void resetTrustedScripts();

    /// Notes `source` as written in this session.
    static void noteWrittenHere(const QString &source);
    /// Whether the person may run `source` without being asked: written in this session, or
    /// trusted.
    static bool mayRunUnasked(const QString &source);
};
