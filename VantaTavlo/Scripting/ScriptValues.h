#pragma once
// The conversions between script values and the model's values: points and sizes as [x, y]
// (or {x, y}), colours as [r, g, b(, a)] lists whose channels above 1 are read as 16-bit
// values (or a colour name), texts, user data (a record of texts) and enumerations, written
// as words and accepted as their four-character codes too. A value of the wrong kind raises
// error 6 and changes nothing.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Color/VTColor.h>

#include <Vanta/Plist.h>

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtQml/QJSValue>

#include <optional>
#include <span>

class QJSEngine;

namespace ScriptValues {

/// The kind of a value as error texts name it ("number", "text", "list", "record"…).
VANTATAVLOAPP_EXPORT QString typeName(const QJSValue &value);
VANTATAVLOAPP_EXPORT bool isMissing(const QJSValue &value);

/// [x, y] or {x, y} (a record with x alone gives (x, 0)); nothing for any other value.
VANTATAVLOAPP_EXPORT std::optional<QPointF> pointFromValue(const QJSValue &value);
/// A point, or error 6 naming `key`.
VANTATAVLOAPP_EXPORT QPointF requirePoint(const QJSValue &value, const QString &key);
VANTATAVLOAPP_EXPORT QJSValue pointValue(QJSEngine &engine, const QPointF &point);
/// A point value is unset when x or y is below 0.
inline bool isUnsetPoint(const QPointF &point) { return point.x() < 0 || point.y() < 0; }

/// [x, y, width, height] or {x, y, width, height}.
VANTATAVLOAPP_EXPORT QRectF requireRect(const QJSValue &value, const QString &key);
VANTATAVLOAPP_EXPORT QJSValue rectValue(QJSEngine &engine, const QRectF &rect);

/// One colour channel of a list: above 1 a 16-bit value, below -1 offset as stored values are.
VANTATAVLOAPP_EXPORT double colorChannel(double channel);
/// A colour from a list of three or four numbers or a colour name; error 6 otherwise
/// ("Not correct number of color elements", "Can't convert into color").
VANTATAVLOAPP_EXPORT VTColor requireColor(const QJSValue &value);
/// [r, g, b] in sRGB fractions, with the alpha as a fourth item unless it is 1.
VANTATAVLOAPP_EXPORT QJSValue colorValue(QJSEngine &engine, const VTColor &color);

VANTATAVLOAPP_EXPORT QString requireText(const QJSValue &value, const QString &key);
VANTATAVLOAPP_EXPORT double requireNumber(const QJSValue &value, const QString &key);
/// A whole number from `minimum` to `maximum`; error 6 naming `key` and the number given for
/// anything else (a fraction, a number out of range, no number).
VANTATAVLOAPP_EXPORT int requireWholeNumber(const QJSValue &value, const QString &key, int minimum, int maximum);
VANTATAVLOAPP_EXPORT bool requireBool(const QJSValue &value, const QString &key);

/// User data as a record of texts; a value that is not a text raises error 6.
VANTATAVLOAPP_EXPORT QJSValue userDataValue(QJSEngine &engine, const PlistDictionary &userData);
VANTATAVLOAPP_EXPORT PlistDictionary requireUserData(const QJSValue &value, const QString &key);
/// `userData` with `name` set to the text `value`; a missing value removes the name.
VANTATAVLOAPP_EXPORT PlistDictionary userDataWithItem(const PlistDictionary &userData, const QString &name,
                                                      const QJSValue &value);

/// An enumeration value of the model, its script word and its four-character code.
struct Code
{
    int value;
    const char *word;
    const char *code;
};
/// The model value of a word or code of `codes`; error 6 for anything else.
VANTATAVLOAPP_EXPORT int requireCode(std::span<const Code> codes, const QJSValue &value, const QString &key);
/// The word of a model value; the first word for values the table does not know.
VANTATAVLOAPP_EXPORT QString wordForCode(std::span<const Code> codes, int value);

} // namespace ScriptValues
