/*
 * Fills placeholders in one pass over the format, so text from an argument is copied as it is and
 * not searched for placeholders.
 */
#include "DotStrings.h"

#include <QtCore/QRegularExpression>

QString dotFormat(const QString &format, const QStringList &arguments)
{
    static const QRegularExpression placeholder(QStringLiteral("%@|%lu"));
    QString result;
    qsizetype from = 0;
    qsizetype next = 0;
    auto match = placeholder.globalMatch(format);
    while (match.hasNext()) {
        const QRegularExpressionMatch found = match.next();
        result += QStringView(format).mid(from, found.capturedStart() - from);
        // A placeholder beyond the last argument becomes empty text; surplus arguments are
        // ignored.
        result += next < arguments.size() ? arguments.at(next) : QString();
        ++next;
        from = found.capturedEnd();
    }
    result += QStringView(format).mid(from);
    return result;
}
