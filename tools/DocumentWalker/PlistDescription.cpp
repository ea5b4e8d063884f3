#include "PlistDescription.h"

#include <Vanta/Plist.h>

#include <QtCore/QLocale>

QString plistDescription(const Plist &value)
{
    switch (value.type()) {
    case Plist::Type::Null:
        return {};
    case Plist::Type::String:
        return value.toString();
    case Plist::Type::Integer:
        return value.isUnsignedBeyondInt64() ? QString::number(value.toUnsigned()) : QString::number(value.toInteger());
    case Plist::Type::Real:
        return QString::number(value.toReal(), 'g', QLocale::FloatingPointShortest);
    case Plist::Type::Boolean:
        return value.toBool() ? QStringLiteral("YES") : QStringLiteral("NO");
    case Plist::Type::Date:
        return value.toDate().toUTC().toString(Qt::ISODate);
    case Plist::Type::Data:
    case Plist::Type::Array:
    case Plist::Type::Dictionary:
        break;
    }
    PlistIO::WriteOptions options;
    options.indent = false;
    QByteArray text = PlistIO::write(value, PlistIO::Format::ASCII, options);
    if (text.endsWith('\n'))
        text.chop(1);
    return QString::fromUtf8(text);
}
