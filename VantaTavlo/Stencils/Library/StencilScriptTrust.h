#pragma once
// Which stencils' script actions the user accepted. Acceptance is kept in the preferences
// ("AcceptedStencilScripts": the stencil's path and a digest of its script actions), so it holds
// for those scripts only: a stencil whose scripts change, or another file put in its place, is
// not accepted until the user accepts it again. Installed as the stencil presenters' policy, so
// a stencil with scripts nobody accepted shows its warning bar; the search leaves its script
// actions out.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QString>

#include <functional>

class Error;
class GraphDocument;

namespace StencilScriptTrust {

inline const QString AcceptedScriptsKey = QStringLiteral("AcceptedStencilScripts");

/// Whether the user accepted the script actions the stencil at `path` has now.
VANTATAVLOAPP_EXPORT bool isAccepted(const QString &path);
/// What the user has accepted now, as a question any thread may ask: whether the stencil at a
/// path has the script actions accepted (its file is read when asked).
VANTATAVLOAPP_EXPORT std::function<bool(const QString &path)> acceptance();
/// Accepts the script actions the stencil at `path` has now; false with `error` when it has none
/// or cannot be read.
VANTATAVLOAPP_EXPORT bool accept(const QString &path, Error *error = nullptr);
/// Whether a graphic of the document (groups' members included) runs a script.
VANTATAVLOAPP_EXPORT bool containsScriptActions(const GraphDocument &document);
/// Takes every script action out of the document (not undoable; the caller saves).
VANTATAVLOAPP_EXPORT void stripScriptActions(GraphDocument &document);
/// Makes this the stencil presenters' policy.
VANTATAVLOAPP_EXPORT void install();

} // namespace StencilScriptTrust
