/*
 * Holds the process-wide search string and signals only when its value really changes.
 */
#include "FindPasteboard.h"

FindPasteboard &FindPasteboard::shared()
{
    static FindPasteboard pasteboard;
    return pasteboard;
}

void FindPasteboard::setString(const QString &string)
{
    if (string == m_string)
        return;
    m_string = string;
    emit stringChanged(m_string);
}
