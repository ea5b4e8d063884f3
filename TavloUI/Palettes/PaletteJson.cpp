#include "PaletteJson.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonParseError>
#include <QtCore/QRegularExpression>

#include <cmath>
#include <limits>

namespace PaletteJson {

QByteArray string(const QString &text)
{
    // The document writer escapes the text; the array's brackets are taken off again.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return json.mid(1, json.size() - 2);
}

QString uuidText(const QUuid &id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QByteArray uuid(const QUuid &id)
{
    return string(uuidText(id));
}

QByteArray boolean(bool value)
{
    return value ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
}

QByteArray integer(qint64 value)
{
    return QByteArray::number(value);
}

QByteArray number(double value)
{
    if (!std::isfinite(value))
        value = 0;
    const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return json.mid(1, json.size() - 2);
}

QByteArray array(const QList<QByteArray> &elements)
{
    QByteArray out = "[";
    for (qsizetype i = 0; i < elements.size(); ++i) {
        if (i)
            out += ',';
        out += elements[i];
    }
    out += ']';
    return out;
}

QByteArray object(const QList<std::pair<QByteArray, QByteArray>> &members)
{
    QByteArray out = "{";
    bool first = true;
    for (const auto &[key, value] : members) {
        if (!first)
            out += ',';
        first = false;
        out += string(QString::fromUtf8(key));
        out += ':';
        out += value;
    }
    out += '}';
    return out;
}

QByteArray object(std::initializer_list<std::pair<const char *, QByteArray>> members)
{
    QList<std::pair<QByteArray, QByteArray>> list;
    for (const auto &[key, value] : members)
        list.append({QByteArray(key), value});
    return object(list);
}

QJsonValue parse(const QByteArray &data)
{
    if (data.size() > maximumDataSize)
        throw PaletteDecodeError{QStringLiteral("the value is larger than %1 bytes").arg(maximumDataSize)};
    // The document reader only takes arrays and objects at the top; a bare value is wrapped.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson("[" + data + "]", &error);
    if (error.error != QJsonParseError::NoError || !document.isArray() || document.array().size() != 1)
        throw PaletteDecodeError{QStringLiteral("the value is not JSON: %1").arg(error.errorString())};
    return document.array().first();
}

QJsonObject asObject(const QJsonValue &value, const char *what)
{
    if (!value.isObject())
        throw PaletteDecodeError{QStringLiteral("%1 is not an object").arg(QLatin1String(what))};
    return value.toObject();
}

QJsonArray asArray(const QJsonValue &value, const char *what)
{
    if (!value.isArray())
        throw PaletteDecodeError{QStringLiteral("%1 is not an array").arg(QLatin1String(what))};
    QJsonArray array = value.toArray();
    if (array.size() > maximumArrayCount)
        throw PaletteDecodeError{
            QStringLiteral("%1 holds more than %2 elements").arg(QLatin1String(what)).arg(maximumArrayCount)};
    return array;
}

QJsonValue require(const QJsonObject &object, const char *key)
{
    const auto found = object.constFind(QLatin1String(key));
    if (found == object.constEnd())
        throw PaletteDecodeError{QStringLiteral("\"%1\" is missing").arg(QLatin1String(key))};
    return *found;
}

QString requireString(const QJsonObject &object, const char *key)
{
    const QJsonValue value = require(object, key);
    if (!value.isString())
        throw PaletteDecodeError{QStringLiteral("\"%1\" is not a string").arg(QLatin1String(key))};
    return value.toString();
}

bool requireBool(const QJsonObject &object, const char *key)
{
    const QJsonValue value = require(object, key);
    if (!value.isBool())
        throw PaletteDecodeError{QStringLiteral("\"%1\" is not a Boolean").arg(QLatin1String(key))};
    return value.toBool();
}

qint64 requireInteger(const QJsonObject &object, const char *key)
{
    const QJsonValue value = require(object, key);
    const double number = value.toDouble(std::numeric_limits<double>::quiet_NaN());
    // Whole numbers only, within the range a 64-bit integer keeps exactly.
    if (!value.isDouble() || !std::isfinite(number) || std::trunc(number) != number || std::fabs(number) > 9.0e15)
        throw PaletteDecodeError{QStringLiteral("\"%1\" is not an integer").arg(QLatin1String(key))};
    return qint64(number);
}

QUuid uuidFromText(const QString &text, const char *what)
{
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$"));
    if (!form.match(text).hasMatch())
        throw PaletteDecodeError{QStringLiteral("%1 is not a UUID").arg(QLatin1String(what))};
    return QUuid::fromString(text);
}

QUuid requireUuid(const QJsonObject &object, const char *key)
{
    return uuidFromText(requireString(object, key), key);
}

QJsonArray requireArray(const QJsonObject &object, const char *key)
{
    return asArray(require(object, key), key);
}

} // namespace PaletteJson
