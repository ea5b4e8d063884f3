#pragma once
// The "XCDataModelFilter" string table: the texts the data-model import shows.

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

struct XCDataModelFilterStrings
{
    static QString tr(const char *text) { return QCoreApplication::translate("XCDataModelFilter", text); }
};
