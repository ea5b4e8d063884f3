/*
 * Finds the sample drawings, builds property-set streams byte by byte and runs outside programs
 * for the format tests. The multi-byte fields go through writeU16 and writeU32, which store
 * little-endian at an offset without checking bounds, so a buffer must have its full size before
 * it is patched. propertyStream wraps what callers put into RawProperty, for instance the bytes of
 * countedText, in a header, an offset list and the values.
 */
#include "VisioTestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QtEndian>

namespace VisioTest {

QString testDataDir() { return QStringLiteral(VT_TESTDATA_DIR "/visio"); }

QString testDataFile(const QString &name)
{
    const QString path = testDataDir() + QLatin1Char('/') + name;
    return QFileInfo::exists(path) ? path : QString();
}

QStringList testFiles(const QStringList &suffixes)
{
    QStringList filters;
    for (const QString &suffix : suffixes)
        filters << QStringLiteral("*.") + suffix;
    return QDir(testDataDir()).entryList(filters, QDir::Files, QDir::Name);
}

quint32 readU32(const QByteArray &bytes, qsizetype at) { return qFromLittleEndian<quint32>(bytes.constData() + at); }
void writeU16(QByteArray &bytes, qsizetype at, quint16 value) { qToLittleEndian(value, bytes.data() + at); }
void writeU32(QByteArray &bytes, qsizetype at, quint32 value) { qToLittleEndian(value, bytes.data() + at); }

QByteArray propertyStream(const QByteArray &formatId, const std::vector<RawProperty> &properties)
{
    // The header adds up to 28 + 16 + 4 = 48 bytes with a 16-byte format ID, which is the section
    // offset stored at 44.
    QByteArray stream(28, '\0');
    writeU16(stream, 0, 0xFFFE);
    writeU32(stream, 24, 1);
    stream += formatId;
    stream += QByteArray(4, '\0');
    writeU32(stream, 44, 48);
    // Section: size, count, (id, offset) list, values.
    QByteArray values;
    QByteArray list;
    const quint32 headerSize = 8 + 8 * quint32(properties.size());
    for (const RawProperty &property : properties) {
        QByteArray entry(8, '\0');
        writeU32(entry, 0, property.id);
        // Offsets count from the section's start: with two properties the first value lies at 8 +
        // 16 = 24.
        writeU32(entry, 4, headerSize + quint32(values.size()));
        list += entry;
        QByteArray value(4, '\0');
        writeU32(value, 0, property.type);
        value += property.value;
        while (value.size() % 4)
            value.append('\0');
        // Property 0 goes in without type or padding, so its bytes must keep the next value
        // aligned themselves.
        values += property.id == 0 ? property.value : value;
    }
    QByteArray section(8, '\0');
    writeU32(section, 0, headerSize + quint32(values.size()));
    writeU32(section, 4, quint32(properties.size()));
    return stream + section + list + values;
}

QByteArray countedText(const QByteArray &bytes, quint32 count)
{
    QByteArray value(4, '\0');
    writeU32(value, 0, count);
    return value + bytes;
}

bool programAvailable(const QString &program) { return !QStandardPaths::findExecutable(program).isEmpty(); }

QByteArray runProgram(const QString &program, const QStringList &arguments, int *exitCode)
{
    QProcess process;
    process.start(program, arguments);
    // A timeout or failed start leaves exitCode as the caller set it.
    if (!process.waitForStarted(10000) || !process.waitForFinished(60000))
        return {};
    if (exitCode)
        *exitCode = process.exitCode();
    return process.readAllStandardOutput();
}

}
