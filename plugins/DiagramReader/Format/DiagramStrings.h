#pragma once
// The "DiagramReader" string table: the texts the Diagram2 import shows.

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

struct DiagramReaderStrings
{
    static QString tr(const char *text) { return QCoreApplication::translate("DiagramReader", text); }
};
