#pragma once
// The number and duration formatting of outline columns.

#include <Vanta/Plist.h>

#include <QtCore/QString>

/// A number pattern as the outliner stores it ("0", "#,##0.00", "$#,##0.00", "0%"): literal
/// text before and after the digits, grouping when the digits hold ",", as many fraction
/// digits as the pattern has after ".", of which those written "0" always show.
class OutlineNumberFormatter
{
public:
    explicit OutlineNumberFormatter(const QString &pattern);
    QString format(double value) const;

private:
    QString m_prefix;
    QString m_suffix;
    bool m_grouping = false;
    bool m_percent = false;
    int m_minimumFraction = 0;
    int m_maximumFraction = 0;
    int m_minimumInteger = 1;
};

/// A span of time, given in seconds, as months, weeks, days, hours, minutes and seconds of
/// working time ("1w 2d 4h", or verbose "1 week 2 days 4 hours"). Days, weeks and months
/// are counted in working hours (8, 40 and 160 unless set).
class OutlineTimeSpanFormatter
{
public:
    double hoursPerDay = 8;
    double hoursPerWeek = 40;
    double hoursPerMonth = 160;
    bool verbose = false;

    /// Takes the settings of a column's "Formatter" map of class "VFTimeSpanFormatter".
    void applySettings(const PlistDictionary &formatter);
    QString format(double seconds) const;
};
