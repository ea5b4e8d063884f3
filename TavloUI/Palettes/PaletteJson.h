#pragma once
// The compact JSON of the stored palette layout: a writer that keeps keys in the order given (so
// stored layouts read as they were written), and checked readers for the nested objects. Readers
// throw PaletteDecodeError inside the palette code and catch it at its edges: the records'
// fromJson functions, the model's storage readers and the drop targets.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QByteArray>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QUuid>

#include <initializer_list>
#include <utility>

struct TAVLOUI_EXPORT PaletteDecodeError
{
    QString message;
};

namespace PaletteJson {

/// The largest stored value a reader takes, and the most elements of one array.
inline constexpr qsizetype maximumDataSize = 8 * 1024 * 1024;
inline constexpr qsizetype maximumArrayCount = 4096;

// Writing: each function answers the compact text of one JSON value.
TAVLOUI_EXPORT QByteArray string(const QString &text);
TAVLOUI_EXPORT QByteArray uuid(const QUuid &id);
TAVLOUI_EXPORT QByteArray boolean(bool value);
TAVLOUI_EXPORT QByteArray integer(qint64 value);
TAVLOUI_EXPORT QByteArray number(double value);
TAVLOUI_EXPORT QByteArray array(const QList<QByteArray> &elements);
TAVLOUI_EXPORT QByteArray object(std::initializer_list<std::pair<const char *, QByteArray>> members);
TAVLOUI_EXPORT QByteArray object(const QList<std::pair<QByteArray, QByteArray>> &members);
/// The canonical 36-character upper-case text of a UUID.
TAVLOUI_EXPORT QString uuidText(const QUuid &id);

// Reading: each throws PaletteDecodeError naming the key when the value is missing or of the
// wrong type.
/// Parses one JSON value of at most maximumDataSize bytes.
TAVLOUI_EXPORT QJsonValue parse(const QByteArray &data);
TAVLOUI_EXPORT QJsonObject asObject(const QJsonValue &value, const char *what);
TAVLOUI_EXPORT QJsonValue require(const QJsonObject &object, const char *key);
TAVLOUI_EXPORT QString requireString(const QJsonObject &object, const char *key);
TAVLOUI_EXPORT bool requireBool(const QJsonObject &object, const char *key);
TAVLOUI_EXPORT qint64 requireInteger(const QJsonObject &object, const char *key);
TAVLOUI_EXPORT QUuid requireUuid(const QJsonObject &object, const char *key);
/// An array of at most maximumArrayCount elements.
TAVLOUI_EXPORT QJsonArray requireArray(const QJsonObject &object, const char *key);
TAVLOUI_EXPORT QJsonArray asArray(const QJsonValue &value, const char *what);
/// Reads UUID text (any case, no braces).
TAVLOUI_EXPORT QUuid uuidFromText(const QString &text, const char *what);

} // namespace PaletteJson
