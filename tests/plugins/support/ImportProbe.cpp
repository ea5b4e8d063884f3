/*
 * Runs the importer as a separate process, so a crash or hang there becomes a result instead of
 * ending the test, then picks graphics and bounds out of the property list it printed.
 */
#include "ImportProbe.h"

#include <Vanta/Error.h>

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>

namespace ImportProbe {

Result run(const QString &path, int timeoutMs, const QStringList &environment)
{
    Result result;
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString &entry : environment) {
        // Splitting at the first equals sign lets a value contain others.
        const qsizetype equals = entry.indexOf(u'=');
        env.insert(entry.left(equals), entry.mid(equals + 1));
    }
    probe.setProcessEnvironment(env);
    probe.start(QStringLiteral(VT_BINARY_DIR "/bin/import-probe"), {path});
    if (!probe.waitForStarted(10000))
        return result;
    if (!probe.waitForFinished(timeoutMs)) {
        probe.kill();
        probe.waitForFinished(5000);
        result.timedOut = true;
        return result;
    }
    // A crash gives -1, as does a probe that never started; a timeout also leaves -1 but sets
    // timedOut.
    result.exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    result.errorOutput = QString::fromUtf8(probe.readAllStandardError());
    if (result.exitCode == 0) {
        Error error;
        result.document = PlistIO::read(probe.readAllStandardOutput(), &error);
    }
    return result;
}

PlistArray graphics(const Plist &document)
{
    const PlistArray canvases = document.toDictionary().value(u"Canvases").toArray();
    if (canvases.empty())
        return {};
    return canvases.front().toDictionary().value(u"Graphics").toArray();
}

QRectF bounds(const Plist &graphic)
{
    // The exponent belongs to the number: 1e-05 split in two would make five values, and anything
    // but four gives an empty rectangle.
    static const QRegularExpression number(QStringLiteral("-?[0-9.]+(?:e-?[0-9]+)?"));
    QList<double> values;
    for (const QRegularExpressionMatch &match : number.globalMatch(graphic.toDictionary().value(u"Bounds").toString()))
        values.append(match.captured().toDouble());
    return values.size() == 4 ? QRectF(values[0], values[1], values[2], values[3]) : QRectF();
}

} // namespace ImportProbe
