#pragma once
// Text formatters of the forms: web addresses shown as absolute URLs, and number fields that
// refuse typing without any number character.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtGui/QValidator>

/// Shows a typed address as an absolute URL; an address that starts with "www" or ends with
/// "com" and names no scheme gets "http://" in front.
class TAVLOUI_EXPORT VTURLFormatter
{
public:
    enum class AddressType { WebAddress = 0, Other = 2 };

    /// The text itself is the value.
    static QVariant objectValueForString(const QString &text) { return text; }
    /// Every partial text is accepted.
    static bool isPartialStringValid(const QString &) { return true; }
    /// The URL text to show for a value; null for anything but a non-empty string, and for
    /// text that does not make a URL.
    static QString stringForObjectValue(const QVariant &value);
    static AddressType detectType(const QString &text);
};

/// Accepts partial input of a number field only when it is empty or holds at least one of the
/// digits, "-", "%", "." and ",".
class TAVLOUI_EXPORT UnitFormatter : public QValidator
{
    Q_OBJECT

public:
    explicit UnitFormatter(QObject *parent = nullptr);
    static bool isPartialStringValid(const QString &partial);
    State validate(QString &input, int &pos) const override;
};
