#pragma once
// The texts of the outliner import, looked up in its string table "OutlineReader" by their
// English text.

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

namespace OutlineStrings {

inline QString tr(const char *text)
{
    return QCoreApplication::translate("OutlineReader", text);
}

inline QString asIs() { return tr("<as is>"); }
inline QString notes() { return tr("<Notes>"); }
inline QString blank() { return tr("<blank>"); }
inline QString encryptedDescription() { return tr("Unable to open document."); }
inline QString encryptedReason() { return tr("This document is encrypted."); }
inline QString passwordCancelled() { return tr("No password was given for the encrypted document."); }
inline QString passwordRequest() { return tr("The document \"%1\" requires a password to open."); }
inline QString vagueFailure() { return tr("Importing Treelane file %1 unexpectedly failed."); }
inline QString readFailure() { return tr("Could not read the outline"); }

} // namespace OutlineStrings
