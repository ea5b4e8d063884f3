/*
 * Turns each "\r\n" into "\n"; a lone "\r" stays.
 */
#include "PastedPlainText.h"

namespace PastedPlainText {

QString withUnixLineBreaks(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

} // namespace PastedPlainText
