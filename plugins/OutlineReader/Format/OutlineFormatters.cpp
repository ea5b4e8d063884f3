#include "OutlineFormatters.h"

#include <QtCore/QLocale>

#include <cmath>

OutlineNumberFormatter::OutlineNumberFormatter(const QString &pattern)
{
    // The positive part of a "positive;negative" pattern.
    const QString positive = pattern.section(QLatin1Char(';'), 0, 0);
    const auto isDigitPart = [](QChar c) { return c == u'0' || c == u'#' || c == u',' || c == u'.'; };
    qsizetype first = 0;
    while (first < positive.size() && !isDigitPart(positive[first]))
        ++first;
    qsizetype last = first;
    while (last < positive.size() && isDigitPart(positive[last]))
        ++last;
    m_prefix = positive.left(first);
    m_suffix = positive.mid(last);
    m_percent = m_suffix.contains(u'%');
    const QString digits = positive.mid(first, last - first);
    m_grouping = digits.contains(u',');
    const qsizetype point = digits.indexOf(u'.');
    const QString integer = point < 0 ? digits : digits.left(point);
    m_minimumInteger = int(integer.count(u'0'));
    if (point >= 0) {
        const QString fraction = digits.mid(point + 1);
        m_maximumFraction = int(fraction.count(u'0') + fraction.count(u'#'));
        m_minimumFraction = int(fraction.count(u'0'));
    }
    m_maximumFraction = qMin(m_maximumFraction, 15);
    m_minimumFraction = qMin(m_minimumFraction, m_maximumFraction);
}

QString OutlineNumberFormatter::format(double value) const
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (m_percent)
        value *= 100;
    const QLocale locale;
    const bool negative = value < 0;
    QString text = QString::number(std::fabs(value), 'f', m_maximumFraction);
    // Drop optional trailing fraction digits.
    if (m_maximumFraction > 0) {
        qsizetype keep = text.size();
        const qsizetype point = text.indexOf(u'.');
        while (keep > point + 1 + m_minimumFraction && text[keep - 1] == u'0')
            --keep;
        if (keep == point + 1)
            keep = point;
        text.truncate(keep);
    }
    QString integer = text.section(u'.', 0, 0);
    const QString fraction = text.contains(u'.') ? text.section(u'.', 1) : QString();
    if (integer == u"0" && m_minimumInteger == 0 && !fraction.isEmpty())
        integer.clear();
    while (integer.size() < m_minimumInteger)
        integer.prepend(u'0');
    if (m_grouping) {
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, locale.groupSeparator());
    }
    QString result = integer;
    if (!fraction.isEmpty())
        result += locale.decimalPoint() + fraction;
    return (negative ? QStringLiteral("-") : QString()) + m_prefix + result + m_suffix;
}

void OutlineTimeSpanFormatter::applySettings(const PlistDictionary &formatter)
{
    if (formatter.stringValue(u"Class") != u"VFTimeSpanFormatter")
        return;
    const auto number = [&](QStringView key, double &target) {
        bool ok = false;
        const double value = formatter.value(key).toString().toDouble(&ok);
        if (ok && value > 0 && std::isfinite(value))
            target = value;
    };
    number(u"hoursPerDay", hoursPerDay);
    number(u"hoursPerWeek", hoursPerWeek);
    number(u"hoursPerMonth", hoursPerMonth);
    if (formatter.contains(u"verbose"))
        verbose = formatter.stringValue(u"verbose").compare(u"YES", Qt::CaseInsensitive) == 0;
}

QString OutlineTimeSpanFormatter::format(double seconds) const
{
    if (!std::isfinite(seconds))
        return QString();
    struct Unit
    {
        double seconds;
        const char *abbreviation;
        const char *singular;
        const char *plural;
    };
    const Unit units[] = {
        {hoursPerMonth * 3600, "mo", "month", "months"}, {hoursPerWeek * 3600, "w", "week", "weeks"},
        {hoursPerDay * 3600, "d", "day", "days"},        {3600, "h", "hour", "hours"},
        {60, "m", "minute", "minutes"},                  {1, "s", "second", "seconds"},
    };
    const bool negative = seconds < 0;
    double rest = std::round(std::fabs(seconds));
    QStringList parts;
    for (const Unit &unit : units) {
        if (unit.seconds <= 0 || rest < unit.seconds)
            continue;
        const double count = std::floor(rest / unit.seconds);
        rest -= count * unit.seconds;
        const QString number = QString::number(count, 'f', 0);
        parts << (verbose ? number + u' ' + QLatin1String(count == 1 ? unit.singular : unit.plural)
                          : number + QLatin1String(unit.abbreviation));
    }
    if (parts.isEmpty())
        return verbose ? QStringLiteral("0 hours") : QStringLiteral("0h");
    return (negative ? QStringLiteral("-") : QString()) + parts.join(u' ');
}
