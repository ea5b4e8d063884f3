/*
 * Turns typed link text into a URL and sorts URLs by how a click may treat them: open, ask first,
 * program, or refuse. parseURLText screens and completes the text; assess takes a finished URL,
 * looks at its scheme, and for local files asks isProgram. Nothing here opens a link: the caller
 * gets a treatment and a reason to show. No state is kept between calls apart from constant
 * tables, but files are looked up on disk each time, so an answer can change when the file does.
 */
#include "LinkTargets.h"

#include <TavloShapes/UndoStrings.h>

#include <QtCore/QFileInfo>
#include <QtCore/QMimeDatabase>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

namespace LinkTargets {

namespace {

// A scheme needs a leading letter and a colon before any other punctuation than plus, dot or
// hyphen: "mailto:a" has one, "example.org/a:b" has none because the slash ends the match.
bool hasScheme(const QString &text)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    return scheme.match(text).hasMatch();
}

/// Whether `text` cannot be a URL: control characters anywhere, or white space before its
/// path (in the scheme or the host). Spaces in a path are taken as typed, encoded.
bool holdsNoURLCharacters(const QString &text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    qsizetype start = text.indexOf(QLatin1String("://"));
    start = start < 0 ? 0 : start + 3;
    qsizetype end = text.size();
    for (const QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = text.indexOf(stop, start);
        if (at >= 0 && at < end)
            end = at;
    }
    for (qsizetype i = 0; i < end; ++i)
        if (text[i].isSpace())
            return true;
    return false;
}

// The display form leaves out a password, so it does not reach a message. Long URLs, such as those
// with large queries, are cut to 200 characters and an ellipsis.
QString shown(const QUrl &url)
{
    QString text = url.toDisplayString();
    if (text.size() > 200)
        text = text.left(200) + QChar(0x2026);
    return text;
}

} // namespace

std::optional<QUrl> parseURLText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || holdsNoURLCharacters(trimmed))
        return std::nullopt;
    // Parsed without a scheme, "example.org" would be a relative path and not a host, hence the
    // prefix.
    const bool schemeTyped = hasScheme(trimmed);
    QUrl url(schemeTyped ? trimmed : QStringLiteral("https://") + trimmed, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return std::nullopt;
    // A bare host name is its site's front page.
    if (!schemeTyped && url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    if (url.scheme() == QLatin1String("https") && url.host().isEmpty()) {
        // "https:example.org/a": the first part of the path is the host.
        QStringList parts = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        // The path "example.org/a" splits into the host "example.org" and the new path "/a"; a
        // text such as "https:" leaves no part to use as host.
        if (parts.isEmpty())
            return std::nullopt;
        url.setHost(parts.takeFirst());
        url.setPath(QLatin1Char('/') + parts.join(QLatin1Char('/')));
        // Checked again because the first part of a path may hold characters that a host name
        // cannot.
        if (!url.isValid() || url.host().isEmpty())
            return std::nullopt;
    }
    return url;
}

bool isProgram(const QString &path)
{
    const QFileInfo info(path);
    // Folders go first: they usually carry the execute permission, and one named "tools.run" would
    // match a suffix below.
    if (info.isDir())
        return false;
    static const QSet<QString> suffixes = {
        "desktop", "sh",  "bash", "zsh", "csh", "ksh", "fish", "py",  "pl",  "rb",       "php",  "command", "run",
        "bin",     "appimage", "jar", "exe", "bat", "cmd", "com", "ps1", "vbs", "msi", "deb", "rpm", "flatpakref", "scpt"};
    // The suffix counts even without execute permission, since a desktop may hand such a file to
    // an interpreter or installer. Lower case makes "Setup.EXE" match "exe".
    if (suffixes.contains(info.suffix().toLower()))
        return true;
    if (info.isFile() && info.isExecutable())
        return true;
    static const QStringList kinds = {"application/x-executable", "application/x-pie-executable",
                                      "application/x-sharedlib",  "application/x-shellscript",
                                      "application/x-desktop",    "application/x-ms-dos-executable",
                                      "application/x-msdownload", "text/x-python",
                                      "application/x-perl",       "application/x-ruby"};
    // Catches programs that neither name nor permission gives away, such as a script without a
    // suffix. Inheritance also covers types derived from the listed ones.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    for (const QString &kind : kinds)
        if (type.inherits(kind))
            return true;
    return false;
}

bool isApplicationURL(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("vantatavlo") || scheme == QLatin1String("com.vantaworks.vantatavlo");
}

// The order of the tests matters: the first match decides, and a scheme that no test names ends at
// Ask, so a new scheme is never opened silently.
Assessment assess(const QUrl &url)
{
    if (!url.isValid() || url.scheme().isEmpty())
        return {Treatment::Refuse, UndoStrings::tr("\u201c%1\u201d is not a web address or a file.").arg(url.toString())};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (url.host().isEmpty())
            return {Treatment::Refuse, UndoStrings::tr("\u201c%1\u201d names no web site.").arg(shown(url))};
        return {Treatment::Open, {}};
    }
    if (scheme == QLatin1String("mailto"))
        return {Treatment::Open, {}};
    if (scheme == QLatin1String("javascript") || scheme == QLatin1String("vbscript") || scheme == QLatin1String("data"))
        return {Treatment::Refuse,
                UndoStrings::tr("Links of the kind \u201c%1:\u201d run code where they open, so actions never open them.")
                    .arg(scheme)};
    if (url.isLocalFile()) {
        const QString path = url.toLocalFile();
        const QFileInfo info(path);
        // Existence is tested before isProgram so that a missing "a.sh" is reported as missing and
        // not as a program.
        if (!info.exists())
            return {Treatment::Refuse, UndoStrings::tr("The file \u201c%1\u201d does not exist.").arg(path)};
        if (isProgram(path))
            return {Treatment::Program,
                    UndoStrings::tr("\u201c%1\u201d is a program, a launcher or a script. Actions never run programs.")
                        .arg(info.fileName())};
        return {Treatment::Open, {}};
    }
    if (isApplicationURL(url))
        return {Treatment::Ask,
                UndoStrings::tr("This action gives VantaTavlo the command \u201c%1\u201d.").arg(shown(url))};
    return {Treatment::Ask,
            UndoStrings::tr("This action opens \u201c%1\u201d, a link of the kind \u201c%2:\u201d that another "
                            "application handles.")
                .arg(shown(url), scheme)};
}

} // namespace LinkTargets
