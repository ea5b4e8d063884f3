#include "PlistSamples.h"

#include <QtCore/QTimeZone>

#include <limits>

Plist everyTypeSample()
{
    const QDateTime date(QDate(2026, 1, 2), QTime(3, 4, 5), QTimeZone::utc());
    PlistDictionary nested{{QStringLiteral("inner"), Plist(PlistArray{Plist(1), Plist(QStringLiteral("two"))})},
                           {QStringLiteral("emptyDict"), Plist(PlistDictionary())},
                           {QStringLiteral("emptyArray"), Plist(PlistArray())}};
    return Plist(PlistDictionary{
        {QStringLiteral("string"), Plist(QStringLiteral("plain"))},
        {QStringLiteral("unicode"), Plist(QStringLiteral("Grüße \u2603 \U0001F600 <&> \"q\" 'a'"))},
        {QStringLiteral("emptyString"), Plist(QString())},
        {QStringLiteral("zero"), Plist(0)},
        {QStringLiteral("negative"), Plist(qint64(-42))},
        {QStringLiteral("int64Min"), Plist(std::numeric_limits<qint64>::min())},
        {QStringLiteral("int64Max"), Plist(std::numeric_limits<qint64>::max())},
        {QStringLiteral("uint64Max"), Plist::fromUnsigned(std::numeric_limits<quint64>::max())},
        {QStringLiteral("real"), Plist(0.1)},
        {QStringLiteral("negativeReal"), Plist(-1.5e300)},
        {QStringLiteral("date"), Plist(date)},
        {QStringLiteral("data"), Plist(QByteArray("\x00\x01\xFE\xFFhello", 9))},
        {QStringLiteral("emptyData"), Plist(QByteArray())},
        {QStringLiteral("yes"), Plist(true)},
        {QStringLiteral("no"), Plist(false)},
        {QStringLiteral("nested"), Plist(std::move(nested))},
        {QStringLiteral("Ключ"), Plist(QStringLiteral("значение"))},
    });
}
