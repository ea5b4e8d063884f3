#pragma once
// Helpers shared by the Visio format tests: test files, byte patches and property streams.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <utility>
#include <vector>

namespace VisioTest {

/// The folder of real Visio drawings.
QString testDataDir();
/// The path of the real drawing `name` in that folder; empty where it is not there (tests of
/// it skip then).
QString testDataFile(const QString &name);
/// File names of the folder with one of the given suffixes ("vsd"), sorted.
QStringList testFiles(const QStringList &suffixes);

quint32 readU32(const QByteArray &bytes, qsizetype at);
void writeU16(QByteArray &bytes, qsizetype at, quint16 value);
void writeU32(QByteArray &bytes, qsizetype at, quint32 value);

/// One property of a hand-built property-set section: ID, variant type and raw value bytes.
struct RawProperty
{
    quint32 id;
    quint32 type;
    QByteArray value;
};
/// A property-set stream with one section of the given format ID and properties.
QByteArray propertyStream(const QByteArray &formatId, const std::vector<RawProperty> &properties);
/// Value bytes of a counted 8-bit text property.
QByteArray countedText(const QByteArray &bytes, quint32 count);

/// Runs a program, returning its standard output; empty when it could not run.
QByteArray runProgram(const QString &program, const QStringList &arguments, int *exitCode = nullptr);
bool programAvailable(const QString &program);

}
