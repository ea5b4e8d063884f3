/*
 * Builds the WrongType error, filling all three placeholders in one step so that a "%2" inside a
 * key stays literal.
 */
#include "ScriptError.h"

#include <QtCore/QCoreApplication>

ScriptError ScriptError::wrongType(const QString &key, const QString &type, const QString &mustBe)
{
    return ScriptError(ScriptErrors::WrongType,
                       Scripting::tr("Attempted to set %1 to a value of type %2 (must be %3)")
                           .arg(key, type, mustBe));
}
