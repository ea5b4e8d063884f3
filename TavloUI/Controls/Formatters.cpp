#include "Formatters.h"

#include <QtCore/QUrl>

namespace {

// Percent-encodes what may not stand in a URI reference, leaving reserved characters and
// existing escapes as typed.
QByteArray encodeAsURIReference(const QString &text)
{
    static const QByteArray kept = QByteArrayLiteral("!#$&'()*+,/:;=?@[]~-._%");
    return QUrl::toPercentEncoding(text, kept);
}

} // namespace

VTURLFormatter::AddressType VTURLFormatter::detectType(const QString &text)
{
    if (text.size() < 4)
        return AddressType::Other;
    if (text.startsWith(QLatin1String("www")) || text.endsWith(QLatin1String("com")))
        return AddressType::WebAddress;
    return AddressType::Other;
}

QString VTURLFormatter::stringForObjectValue(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return {};
    const QString text = value.toString();
    if (text.isEmpty())
        return {};
    const QByteArray encoded = encodeAsURIReference(text);
    QUrl url = QUrl::fromEncoded(encoded, QUrl::TolerantMode);
    if (!url.isValid())
        return {};
    if (detectType(text) == AddressType::WebAddress && url.scheme().isEmpty()) {
        url = QUrl::fromEncoded("http://" + encoded, QUrl::TolerantMode);
        if (!url.isValid())
            return {};
    }
    return QString::fromLatin1(url.toEncoded(QUrl::FullyEncoded));
}

UnitFormatter::UnitFormatter(QObject *parent) : QValidator(parent) {}

bool UnitFormatter::isPartialStringValid(const QString &partial)
{
    if (partial.isEmpty())
        return true;
    for (const QChar c : partial) {
        if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('%') || c == QLatin1Char('.')
            || c == QLatin1Char(','))
            return true;
    }
    return false;
}

QValidator::State UnitFormatter::validate(QString &input, int &) const
{
    return isPartialStringValid(input) ? Acceptable : Invalid;
}
