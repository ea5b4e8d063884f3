#pragma once
// The "PdfReader" string table: the texts the PDF import shows.

#include <QtCore/QCoreApplication>
#include <QtCore/QString>

struct PdfReaderStrings
{
    static QString tr(const char *text) { return QCoreApplication::translate("PdfReader", text); }
};
