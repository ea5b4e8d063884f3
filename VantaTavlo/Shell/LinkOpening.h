#pragma once
// How the application lets click actions open what needs the person's agreement (links of
// other kinds, its own commands) and what it never runs (programs, launchers, scripts, which
// it offers to show in the file manager instead). Installed at start-up where the desktop can
// show a question; without it such targets are refused with a message.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Actions/LinkTargets.h>

#include <QtCore/QUrl>

#include <functional>

class Error;

namespace LinkOpening {

struct Hooks
{
    /// Whether the person agrees to `assessment` for `url`; a question on the active window
    /// unless given.
    std::function<bool(const QUrl &url, const LinkTargets::Assessment &assessment)> ask;
    /// Shows a file in the file manager; the desktop's file manager unless given.
    std::function<void(const QString &path)> reveal;
};

/// What the confirmer does: asks, then opens the link (with `origin`, where it is, for the
/// application's own links), or shows the program in the file manager. Declining is no failure.
VANTATAVLOAPP_EXPORT bool confirm(const Hooks &hooks, const QUrl &url, const LinkTargets::Assessment &assessment,
                                  const QString &origin, Error *error);
/// Makes confirm() with `hooks` the confirmer of every click action.
VANTATAVLOAPP_EXPORT void install(Hooks hooks = {});
/// Lets the action palette's "Contact Support" mail the feedback address.
VANTATAVLOAPP_EXPORT void installSupportMail();

} // namespace LinkOpening
