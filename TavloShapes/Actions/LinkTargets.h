#pragma once
// What a click action may open, decided in one place for the action palette, the Action tool,
// presentations and the link badges: web pages and mail open at once; links of other kinds
// (and the application's own commands) only when the person agrees; files open with the
// desktop's handler, but programs, launchers and scripts are never run (at most shown in the
// file manager); links that run code in their handler, and text that is no URL, never open.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <optional>

namespace LinkTargets {

/// Reads the text of a URL action: a text without a scheme gets "https", and a host typed
/// without the two slashes becomes the host ("example.org/a" is https://example.org/a). Nothing
/// for text that is no URL (spaces, characters a URL cannot hold).
TAVLOSHAPES_EXPORT std::optional<QUrl> parseURLText(const QString &text);

enum class Treatment {
    Open,    ///< opened with the desktop's handler
    Ask,     ///< opened only when the person agrees
    Program, ///< never run: the person may have it shown in the file manager
    Refuse,  ///< never opened
};

struct Assessment
{
    Treatment treatment = Treatment::Refuse;
    /// Why it is asked about or refused, for the person to read.
    QString reason;
};

/// Whether `url` is one of the application's own commands ("vantatavlo:").
TAVLOSHAPES_EXPORT bool isApplicationURL(const QUrl &url);
/// How `url` is treated.
TAVLOSHAPES_EXPORT Assessment assess(const QUrl &url);
/// Whether the local file at `path` is something the desktop would run: an executable, a
/// launcher (.desktop), a script or an installer.
TAVLOSHAPES_EXPORT bool isProgram(const QString &path);

} // namespace LinkTargets
