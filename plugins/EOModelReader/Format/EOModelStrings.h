#pragma once
// The "EOModelFilter" string table: the texts the EOModel import shows.

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

struct EOModelFilterStrings
{
    static QString tr(const char *text) { return QCoreApplication::translate("EOModelFilter", text); }
};
