/*
 * Converts between script values and C++ types: points, rectangles, colours, texts, numbers,
 * records and coded words. The require functions return a checked value or throw a ScriptError, so
 * a caller that converts before it changes anything leaves its object as it was on bad input.
 * pointValue, rectValue and colorValue go the other way and make the lists that requirePoint,
 * requireRect and requireColor read. Numbers must be finite, and a text is not parsed as one.
 */
#include "ScriptValues.h"

#include "ScriptEngine.h"
#include "ScriptError.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QColor>
#include <QtQml/QJSEngine>
#include <QtQml/QJSValueIterator>

#include <cmath>

namespace ScriptValues {

namespace {

using Scripting::tr;

/// A number a document can hold: NaN and the infinities are none.
bool isFiniteNumber(const QJSValue &value)
{
    return value.isNumber() && std::isfinite(value.toNumber());
}

std::optional<double> numberAt(const QJSValue &list, quint32 index)
{
    const QJSValue item = list.property(index);
    // No conversion is tried: a text such as "3", a hole in the list or an index past its end,
    // which reads as undefined, gives nothing.
    if (!isFiniteNumber(item))
        return std::nullopt;
    return item.toNumber();
}

} // namespace

QString typeName(const QJSValue &value)
{
    if (isMissing(value))
        return QStringLiteral("missing value");
    if (value.isBool())
        return QStringLiteral("boolean");
    if (value.isNumber())
        return isFiniteNumber(value) ? QStringLiteral("number") : QStringLiteral("number that is not finite");
    if (value.isString())
        return QStringLiteral("text");
    // Lists and functions are objects too, so they are told apart before the search for a script
    // object and the last resort, record.
    if (value.isArray())
        return QStringLiteral("list");
    if (value.isCallable())
        return QStringLiteral("function");
    if (const ScriptEngine *engine = ScriptEngine::running())
        if (const ScriptObject *object = engine->objectOf(value))
            return object->scriptClass().name();
    return QStringLiteral("record");
}

bool isMissing(const QJSValue &value)
{
    return value.isUndefined() || value.isNull();
}

std::optional<QPointF> pointFromValue(const QJSValue &value)
{
    if (value.isArray()) {
        if (value.property(QStringLiteral("length")).toInt() != 2)
            return std::nullopt;
        const auto x = numberAt(value, 0);
        const auto y = numberAt(value, 1);
        if (!x || !y)
            return std::nullopt;
        return QPointF(*x, *y);
    }
    if (value.isObject() && !value.isCallable() && !value.isQObject()) {
        const QJSValue x = value.property(QStringLiteral("x"));
        const QJSValue y = value.property(QStringLiteral("y"));
        if ((!x.isUndefined() && !isFiniteNumber(x)) || (!y.isUndefined() && !isFiniteNumber(y)))
            return std::nullopt;
        // One coordinate is enough: {x: 5} is (5, 0). A record with neither is no point, and nor
        // is one whose x is a text.
        if (x.isUndefined() && y.isUndefined())
            return std::nullopt;
        return QPointF(x.isNumber() ? x.toNumber() : 0.0, y.isNumber() ? y.toNumber() : 0.0);
    }
    return std::nullopt;
}

QPointF requirePoint(const QJSValue &value, const QString &key)
{
    // Lists of points can be long: a script stopped meanwhile ends here.
    ScriptEngine::throwIfStopped();
    if (const auto point = pointFromValue(value))
        return *point;
    throw ScriptError::wrongType(key, typeName(value), QStringLiteral("point"));
}

QJSValue pointValue(QJSEngine &engine, const QPointF &point)
{
    QJSValue list = engine.newArray(2);
    list.setProperty(0, point.x());
    list.setProperty(1, point.y());
    return list;
}

QRectF requireRect(const QJSValue &value, const QString &key)
{
    if (value.isArray() && value.property(QStringLiteral("length")).toInt() == 4) {
        double v[4];
        for (quint32 i = 0; i < 4; ++i) {
            const auto n = numberAt(value, i);
            if (!n)
                throw ScriptError::wrongType(key, typeName(value), QStringLiteral("rectangle"));
            v[i] = *n;
        }
        return QRectF(v[0], v[1], v[2], v[3]);
    }
    // Unlike a point, a rectangle needs each of its four numbers. A list of another length is kept
    // out here, so it reaches the error at the end.
    if (value.isObject() && !value.isArray() && !value.isCallable()) {
        const QStringList names {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("width"), QStringLiteral("height")};
        double v[4];
        for (int i = 0; i < 4; ++i) {
            const QJSValue n = value.property(names[i]);
            if (!isFiniteNumber(n))
                throw ScriptError::wrongType(key, typeName(value), QStringLiteral("rectangle"));
            v[i] = n.toNumber();
        }
        return QRectF(v[0], v[1], v[2], v[3]);
    }
    throw ScriptError::wrongType(key, typeName(value), QStringLiteral("rectangle"));
}

QJSValue rectValue(QJSEngine &engine, const QRectF &rect)
{
    QJSValue list = engine.newArray(4);
    list.setProperty(0, rect.x());
    list.setProperty(1, rect.y());
    list.setProperty(2, rect.width());
    list.setProperty(3, rect.height());
    return list;
}

double colorChannel(double channel)
{
    // A channel beyond 1 is taken on a 16-bit scale: 65535 becomes 1.0 and 13107 becomes 0.2. 1
    // itself is full strength, not 1/65535.
    if (channel > 1.0)
        return channel / 65535.0;
    if (channel < -1.0)
        return (32767.0 - channel) / 65535.0;
    return channel;
}

VTColor requireColor(const QJSValue &value)
{
    if (value.isArray()) {
        const int count = value.property(QStringLiteral("length")).toInt();
        if (count != 3 && count != 4)
            throw ScriptError(ScriptErrors::WrongType, tr("Not correct number of color elements"));
        // Alpha starts at 1, so three elements give an opaque colour. A fourth is taken as a
        // fraction without colorChannel: [65535, 0, 0, 0.5] is half-transparent red.
        double channels[4] = {0, 0, 0, 1.0};
        for (int i = 0; i < count; ++i) {
            const auto n = numberAt(value, quint32(i));
            if (!n)
                throw ScriptError(ScriptErrors::WrongType, tr("Can't convert into color"));
            channels[i] = i < 3 ? colorChannel(*n) : *n;
        }
        return VTColor::srgb(channels[0], channels[1], channels[2], channels[3]);
    }
    if (value.isString()) {
        // Names are matched without case and spaces, so "Light Blue" is lightblue. QColor would
        // read a text with # as well, but of eight digits it takes the first two as alpha, so
        // those texts are left to VTColor::fromHexString.
        const QColor named(value.toString().trimmed().toLower().remove(QLatin1Char(' ')));
        if (named.isValid() && !value.toString().startsWith(QLatin1Char('#')))
            if (const auto color = VTColor::fromQColor(named))
                return *color;
        if (value.toString().startsWith(QLatin1Char('#')))
            if (const auto color = VTColor::fromHexString(value.toString()))
                return *color;
    }
    throw ScriptError(ScriptErrors::WrongType, tr("Can't convert into color"));
}

QJSValue colorValue(QJSEngine &engine, const VTColor &color)
{
    // An opaque colour is a list of three, any other a list of four; requireColor reads both and
    // fills in the alpha of 1.
    const bool opaque = color.alphaComponent() == 1.0;
    QJSValue list = engine.newArray(opaque ? 3 : 4);
    list.setProperty(0, color.redComponent());
    list.setProperty(1, color.greenComponent());
    list.setProperty(2, color.blueComponent());
    if (!opaque)
        list.setProperty(3, color.alphaComponent());
    return list;
}

QString requireText(const QJSValue &value, const QString &key)
{
    if (value.isString())
        return value.toString();
    // A missing value passes as empty text, so a caller to whom the two differ has to ask
    // isMissing first.
    if (isMissing(value))
        return QString();
    // A styled text (a graphic's text or notes) gives its characters.
    if (const ScriptEngine *engine = ScriptEngine::running())
        if (const ScriptObject *object = engine->unwrap(value))
            if (const std::optional<QString> text = object->textValue())
                return *text;
    throw ScriptError::wrongType(key, typeName(value), QStringLiteral("text"));
}

double requireNumber(const QJSValue &value, const QString &key)
{
    if (isFiniteNumber(value))
        return value.toNumber();
    throw ScriptError::wrongType(key, typeName(value), QStringLiteral("number"));
}

int requireWholeNumber(const QJSValue &value, const QString &key, int minimum, int maximum)
{
    const double number = requireNumber(value, key);
    // The range is checked before the conversion to int, which would be undefined for a number too
    // large for it. With 1 to 10 allowed, 2.5 and 11 are refused and 3.0 passes.
    if (number < minimum || number > maximum || number != std::floor(number))
        throw ScriptError::wrongType(key, typeName(value),
                                     Scripting::tr("a whole number from %1 to %2").arg(minimum).arg(maximum));
    return int(number);
}

bool requireBool(const QJSValue &value, const QString &key)
{
    if (value.isBool())
        return value.toBool();
    // Numbers count as in C, with 0 for false; a text such as "false" is refused, not taken as
    // true.
    if (value.isNumber())
        return value.toNumber() != 0;
    throw ScriptError::wrongType(key, typeName(value), QStringLiteral("boolean"));
}

QJSValue userDataValue(QJSEngine &engine, const PlistDictionary &userData)
{
    QJSValue record = engine.newObject();
    for (const auto &[key, value] : userData)
        record.setProperty(key, value.isString() ? QJSValue(value.toString()) : QJSValue(value.toString()));
    return record;
}

PlistDictionary requireUserData(const QJSValue &value, const QString &key)
{
    if (isMissing(value))
        return PlistDictionary();
    if (!value.isObject() || value.isArray() || value.isCallable())
        throw ScriptError::wrongType(key, typeName(value), QStringLiteral("record"));
    PlistDictionary data;
    QJSValueIterator it(value);
    while (it.hasNext()) {
        ScriptEngine::throwIfStopped();
        it.next();
        // The items are gathered in a local dictionary, so one that is not text fails the whole
        // record and nothing of it is kept.
        if (!it.value().isString())
            throw ScriptError::wrongType(QStringLiteral("value"), typeName(it.value()), QStringLiteral("text"));
        data.insert(it.name(), it.value().toString());
    }
    return data;
}

PlistDictionary userDataWithItem(const PlistDictionary &userData, const QString &name, const QJSValue &value)
{
    ScriptEngine::throwIfStopped();
    if (!isMissing(value) && !value.isString())
        throw ScriptError::wrongType(QStringLiteral("value"), typeName(value), QStringLiteral("text"));
    // The caller's dictionary stays as it is; a missing value takes the item out of the copy.
    PlistDictionary changed = userData;
    if (isMissing(value))
        changed.remove(name);
    else
        changed.insert(name, value.toString());
    return changed;
}

int requireCode(std::span<const Code> codes, const QJSValue &value, const QString &key)
{
    if (value.isString()) {
        const QString text = value.toString();
        // Word and code are compared exactly, case included: with ImageSizings "tiled" and "VTI2"
        // both give 2, while "Tiled" and the number 2 are refused with the list of words.
        for (const Code &code : codes)
            if (text == QLatin1String(code.word) || text == QLatin1String(code.code))
                return code.value;
    }
    QStringList words;
    for (const Code &code : codes)
        words << QString::fromLatin1(code.word);
    throw ScriptError::wrongType(key, value.isString() ? QStringLiteral("\"%1\"").arg(value.toString()) : typeName(value),
                                 words.join(QLatin1String(", ")));
}

QString wordForCode(std::span<const Code> codes, int value)
{
    for (const Code &code : codes)
        if (code.value == value)
            return QString::fromLatin1(code.word);
    // A number the table lacks gives the first entry's word, so the order of a table matters. Only
    // an empty table gives empty text.
    return codes.empty() ? QString() : QString::fromLatin1(codes.front().word);
}

} // namespace ScriptValues
