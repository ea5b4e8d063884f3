/*
 * Finds the example graphs that a Debian package installed, reads them, and asks Graphviz programs
 * what they make of the same bytes. The listing gives paths, reading a path gives bytes, and those
 * bytes are piped to a program whose printed text is parsed into counts or nodes. A program that
 * cannot start, runs too long or fails gives nullopt, which keeps it apart from a graph without
 * nodes.
 */
#include "GraphvizExamples.h"

#include <Vanta/Error.h>
#include <Vanta/VFCompression.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

namespace GraphvizExamples {

namespace {

/// The standard output of `program` run on `input`, or nothing when it fails.
std::optional<QByteArray> run(const QString &program, const QStringList &arguments, const QByteArray &input)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return std::nullopt;
    // Closing the input after the write gives the program its end of file; without it, a program
    // reading standard input to the end would wait until the 120-second limit.
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

/// Splits one line of plain output into fields; quoted fields may hold spaces.
QStringList plainFields(const QString &line)
{
    QStringList fields;
    QString field;
    // inField records that a field has begun even if it has no characters yet. So `a "" b` gives
    // three fields, the middle one empty, while a run of spaces adds none; dropping the empty one
    // would shift the fields after it.
    bool quoted = false, inField = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == u'\\' && i + 1 < line.size())
                field += line.at(++i);
            else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            quoted = inField = true;
        } else if (c == u' ') {
            if (inField)
                fields.append(field);
            field.clear();
            inField = false;
        } else {
            field += c;
            inField = true;
        }
    }
    if (inField)
        fields.append(field);
    return fields;
}

} // namespace

QStringList packagedGraphs()
{
    QProcess dpkg;
    dpkg.start(QStringLiteral("dpkg"), {QStringLiteral("-L"), QStringLiteral("graphviz-doc")});
    if (!dpkg.waitForFinished(30000) || dpkg.exitCode() != 0)
        return {};
    QStringList graphs;
    for (const QString &line : QString::fromUtf8(dpkg.readAllStandardOutput()).split(u'\n')) {
        if (line.endsWith(u".gv") || line.endsWith(u".gv.gz") || line.endsWith(u".dot"))
            graphs.append(line);
    }
    return graphs;
}

QByteArray readGraph(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Compression is judged from the bytes, not the file name; data that fails to decompress comes
    // back empty, like an unreadable file.
    if (!VFDataIsGzipCompressed(bytes))
        return bytes;
    Error error;
    return VFDataCreateUncompressedGzipData(bytes, &error).value_or(QByteArray());
}

bool haveProgram(const QString &name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

std::optional<std::pair<int, int>> graphvizCounts(const QByteArray &bytes)
{
    const std::optional<QByteArray> output = run(QStringLiteral("gc"), {QStringLiteral("-n"), QStringLiteral("-e")}, bytes);
    if (!output)
        return std::nullopt;
    // Collapsing the whitespace first puts the two counts in fields 0 and 1 however the columns
    // are padded.
    const QStringList fields = QString::fromUtf8(*output).simplified().split(u' ', Qt::SkipEmptyParts);
    if (fields.size() < 2)
        return std::nullopt;
    return std::pair{fields.at(0).toInt(), fields.at(1).toInt()};
}

std::optional<QList<PlainNode>> dotPlainNodes(const QByteArray &bytes)
{
    const std::optional<QByteArray> output = run(QStringLiteral("dot"), {QStringLiteral("-Tplain")}, bytes);
    if (!output)
        return std::nullopt;
    constexpr double pointsPerInch = 72.0;
    double height = 0;
    QList<PlainNode> nodes;
    for (const QString &line : QString::fromUtf8(*output).split(u'\n')) {
        const QStringList fields = plainFields(line);
        // The graph line precedes the nodes and must be read first, since its height turns y over.
        // With height 2, a node at y 0.5 lands at (2 - 0.5) * 72 = 108 points from the top.
        if (fields.size() >= 4 && fields.at(0) == u"graph")
            height = fields.at(3).toDouble();
        else if (fields.size() >= 7 && fields.at(0) == u"node")
            nodes.append({fields.at(1),
                          QPointF(fields.at(2).toDouble(), height - fields.at(3).toDouble()) * pointsPerInch,
                          QSizeF(fields.at(4).toDouble(), fields.at(5).toDouble()) * pointsPerInch, fields.at(6)});
    }
    return nodes;
}

} // namespace GraphvizExamples
