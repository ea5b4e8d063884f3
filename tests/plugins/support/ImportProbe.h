#pragma once
// Runs the import-probe program on a file and reads what it printed.

#include <Vanta/Plist.h>

#include <QtCore/QRectF>
#include <QtCore/QString>

#include <optional>

namespace ImportProbe {

struct Result
{
    int exitCode = -1;
    bool timedOut = false;
    QString errorOutput;
    /// The printed property list (null unless the import succeeded).
    Plist document;
};

/// Imports `path` through the built plug-ins, waiting at most `timeoutMs`. `environment`
/// entries ("NAME=value") are added to the probe's environment.
Result run(const QString &path, int timeoutMs = 180000, const QStringList &environment = {});

/// The graphics listed for the first canvas (empty when there is none).
PlistArray graphics(const Plist &document);

/// A graphic entry's bounds ("{{x, y}, {w, h}}").
QRectF bounds(const Plist &graphic);

} // namespace ImportProbe
