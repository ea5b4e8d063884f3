#include "VFLocalization.h"

#include <QtCore/QCoreApplication>

QString VFLocalizedString(const char *table, const char *key, const char *disambiguation, int n)
{
    if (!key)
        return {};
    // translate() is safe without an application object and then answers the key.
    return QCoreApplication::translate(table ? table : "", key, disambiguation, n);
}
