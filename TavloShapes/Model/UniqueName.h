#pragma once
// "Name", then "Name 2", "Name 3"... : the first candidate `isUsed` rejects not.

#include <QtCore/QString>

template<typename IsUsed>
QString uniqueName(const QString &base, IsUsed isUsed)
{
    if (!isUsed(base))
        return base;
    for (int n = 2;; ++n) {
        const QString candidate = base + QLatin1Char(' ') + QString::number(n);
        if (!isUsed(candidate))
            return candidate;
    }
}
