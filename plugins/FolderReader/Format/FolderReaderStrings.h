#pragma once
// The "FolderReader" string table: the texts the folder import shows.

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

struct FolderReaderStrings
{
    static QString tr(const char *text) { return QCoreApplication::translate("FolderReader", text); }
};
