#pragma once
// The failures a script sees: each has a number (the values scripts test for) and a text. Code
// behind the scripting objects raises a ScriptError; the bridge turns it, and anything else
// thrown below it, into a JavaScript Error whose "number" property carries the number.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

#include <exception>
#include <string>

namespace Scripting {
/// The texts scripts see are translated in one context, "Scripting".
inline QString tr(const char *text)
{
    return QCoreApplication::translate("Scripting", text);
}
}

namespace ScriptErrors {
enum Number {
    CannotEvaluate = 3,     ///< an argument names nothing (no such template)
    CannotHandle = 4,       ///< the object cannot do this (a template set on an open document)
    MissingValue = 5,       ///< a required argument is missing
    WrongType = 6,          ///< an argument or value of the wrong kind
    NotAList = -10001,      ///< a list was required
    WrongPointCount = -10024,
    NoSuchObject = -1728,   ///< the object is gone, or an index or name finds nothing
    Stopped = -128,         ///< the script was stopped: its time ran out, or it was cancelled
    ScriptFailed = -2700,   ///< the script itself failed (a syntax error, a failed statement)
    NotAllowed = -1003,     ///< the user did not agree to run the script
};
}

class VANTATAVLOAPP_EXPORT ScriptError : public std::exception
{
public:
    ScriptError(int number, QString message) : m_number(number), m_message(std::move(message)),
        m_what(m_message.toStdString()) {}

    int number() const { return m_number; }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

    /// "Attempted to set KEY to a value of type TYPE (must be CLASS)": error 6.
    static ScriptError wrongType(const QString &key, const QString &type, const QString &mustBe);

private:
    int m_number;
    QString m_message;
    std::string m_what;
};
