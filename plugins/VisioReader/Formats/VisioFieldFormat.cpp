/*
 * Turns a stored field value into the text shown for it by applying a number or date picture in
 * the value's unit. Values arrive in internal units: inches, radians or days. The main function
 * settles picture and unit first, then hands the number to the date writer or to one of the number
 * writers, and sets the picture's literal text around the result. The factor that scales a number
 * and the abbreviation printed beside it come from one table entry, so they agree. Smaller lookups
 * translate format numbers and cell types into pictures and unit names.
 */
#include "VisioFieldFormat.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace VisioFieldFormat {

namespace {

/// How a unit shows a value kept in internal units: the factor to multiply by and the
/// abbreviation the picture's "u" stands for.
struct Unit
{
    // The kind picks the writer in display(). FeetInches and DegreesMinutesSeconds produce several
    // numbers with their own signs, so they cannot be handled by one factor and one abbreviation
    // like the rest.
    enum Kind { Plain, Length, Angle, Time, DateKind, FeetInches, DegreesMinutesSeconds };
    Kind kind = Plain;
    double factor = 1;
    const char *abbreviation = "";
};

constexpr double Pi = 3.14159265358979323846;
/// The format number of the short date.
constexpr int ShortDateFormat = 200;

// Keys are upper case, as unitNamed() looks them up. Factors start from one inch, one radian or
// one day: 0.5 in MM is 0.5 * 25.4 = 12.7, and 14 days in EW are 14 / 7 = 2. DL, PG and DP count
// as inches here and are replaced in display() when the page names a length unit of its own.
const QHash<QString, Unit> &units()
{
    static const QHash<QString, Unit> table {
        {QStringLiteral("IN"), {Unit::Length, 1, "in"}},
        {QStringLiteral("IN_F"), {Unit::Length, 1, "in"}},
        {QStringLiteral("FT"), {Unit::Length, 1.0 / 12, "ft"}},
        {QStringLiteral("F_I"), {Unit::FeetInches, 1, "ft"}},
        {QStringLiteral("MI"), {Unit::Length, 1.0 / 63360, "mi"}},
        {QStringLiteral("MI_F"), {Unit::Length, 1.0 / 63360, "mi"}},
        {QStringLiteral("MM"), {Unit::Length, 25.4, "mm"}},
        {QStringLiteral("CM"), {Unit::Length, 2.54, "cm"}},
        {QStringLiteral("M"), {Unit::Length, 0.0254, "m"}},
        {QStringLiteral("KM"), {Unit::Length, 0.0000254, "km"}},
        {QStringLiteral("YD"), {Unit::Length, 1.0 / 36, "yd"}},
        {QStringLiteral("NM"), {Unit::Length, 1 / 72913.386, "nm."}},
        {QStringLiteral("PT"), {Unit::Length, 72, "pt"}},
        {QStringLiteral("P"), {Unit::Length, 6, "p"}},
        {QStringLiteral("P_PT"), {Unit::Length, 6, "p"}},
        {QStringLiteral("D"), {Unit::Length, 12 * 5.644444444444, "d"}},
        {QStringLiteral("C"), {Unit::Length, 5.644444444444, "c"}},
        {QStringLiteral("C_D"), {Unit::Length, 5.644444444444, "c"}},
        {QStringLiteral("DL"), {Unit::Length, 1, "in"}},
        {QStringLiteral("PG"), {Unit::Length, 1, "in"}},
        {QStringLiteral("DP"), {Unit::Length, 1, "in"}},
        {QStringLiteral("DEG"), {Unit::Angle, 180 / Pi, "deg"}},
        {QStringLiteral("DA"), {Unit::Angle, 180 / Pi, "deg"}},
        {QStringLiteral("RAD"), {Unit::Angle, 1, "rad"}},
        {QStringLiteral("MIN"), {Unit::Angle, 60 * 180 / Pi, "'"}},
        {QStringLiteral("SEC"), {Unit::Angle, 3600 * 180 / Pi, "\""}},
        {QStringLiteral("DMS"), {Unit::DegreesMinutesSeconds, 180 / Pi, ""}},
        {QStringLiteral("DATE"), {Unit::DateKind, 1, ""}},
        {QStringLiteral("ED"), {Unit::Time, 1, "ed."}},
        {QStringLiteral("EW"), {Unit::Time, 1.0 / 7, "ew."}},
        {QStringLiteral("EH"), {Unit::Time, 24, "eh."}},
        {QStringLiteral("EM"), {Unit::Time, 24 * 60, "em."}},
        {QStringLiteral("ES"), {Unit::Time, 24 * 60 * 60, "es."}},
        {QStringLiteral("PER"), {Unit::Plain, 100, "%"}},
    };
    return table;
}

Unit unitNamed(const QString &name)
{
    // An unknown or empty name gives a default Unit: Plain, factor 1, no abbreviation. Callers
    // rely on that instead of testing for a missing entry.
    return units().value(name.trimmed().toUpper());
}

/// The unit a picture's "<,NAME>" prefix asks for, or the value's own.
QString overriddenUnit(QString *picture, const QString &unit)
{
    if (!picture->startsWith(QLatin1String("<,")))
        return unit;
    const qsizetype end = picture->indexOf(QLatin1Char('>'));
    // Without a closing bracket the text is no prefix and stays in the picture.
    if (end < 0)
        return unit;
    // For "<,rad>0.#### u" the bracket is at 5, so three characters from position 2 give "RAD" and
    // the picture becomes "0.#### u". The prefix is cut off even when the name turns out to be
    // unknown; the value's own unit then applies.
    const QString name = picture->mid(2, end - 2).trimmed().toUpper();
    *picture = picture->mid(end + 1);
    if (name == QLatin1String("FEET/INCH"))
        return QStringLiteral("F_I");
    if (name == QLatin1String("DEG") || name == QLatin1String("RAD") || units().contains(name))
        return name;
    return unit;
}

/// The number part of a picture: digits before and after the point, a thousands separator,
/// a fraction.
struct NumberPicture
{
    // Count of "0" before the point; shorter numbers are padded to it. "#" adds nothing, so "#.##"
    // can drop a lone leading zero.
    int minimumIntegerDigits = 0;
    int minimumDecimals = 0;
    int maximumDecimals = 0;
    bool thousands = false;
    bool fraction = false;
    // False when the whole part has no "0": a fraction below one then shows as "1/2" and not as "0
    // 1/2".
    bool wholeShown = true;
    // Number of characters in the denominator, at most 4, which keeps the search in formatNumber()
    // to denominators up to 9999.
    int denominatorDigits = 0;
    // Set when the denominator is written as a number, as in "#/16"; 0 means the best denominator
    // is searched for.
    int fixedDenominator = 0;
};

bool isDigitPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

/// Reads the number part beginning at `at`; moves `at` past it.
NumberPicture readNumberPicture(const QString &picture, qsizetype *at)
{
    NumberPicture number;
    qsizetype i = *at;
    bool sawDigit = false;
    // Commas are taken anywhere among the digits and only switch grouping on: "#,##0" gives one
    // minimum digit and thousands.
    while (i < picture.size() && (isDigitPlaceholder(picture[i]) || picture[i] == QLatin1Char(','))) {
        if (picture[i] == QLatin1Char('0'))
            ++number.minimumIntegerDigits;
        if (picture[i] == QLatin1Char(','))
            number.thousands = true;
        sawDigit = true;
        ++i;
    }
    number.wholeShown = number.minimumIntegerDigits > 0;
    // A fraction without a whole part: the digits read are its numerator.
    if (sawDigit && i < picture.size() && picture[i] == QLatin1Char('/')) {
        // Goes back to the start so that the fraction branch below can read the same digits again
        // as the numerator.
        i = *at;
        sawDigit = false;
        number.minimumIntegerDigits = 0;
        number.wholeShown = false;
    }
    if (i < picture.size() && picture[i] == QLatin1Char('.')) {
        ++i;
        // "0" demands a decimal and "#" permits one: ".0##" gives a minimum of 1 and a maximum of
        // 3.
        while (i < picture.size() && isDigitPlaceholder(picture[i])) {
            if (picture[i] == QLatin1Char('0'))
                ++number.minimumDecimals;
            ++number.maximumDecimals;
            ++i;
        }
        number.minimumDecimals = std::min(number.minimumDecimals, number.maximumDecimals);
    } else {
        // A fraction: "0 #/##", "# #/#" or "#/16".
        qsizetype j = i;
        // Looks ahead with j and leaves i alone until a whole fraction is found. In "0 u" the
        // space is therefore not consumed and stays with the text after the number.
        while (j < picture.size() && picture[j] == QLatin1Char(' '))
            ++j;
        qsizetype numerator = j;
        while (j < picture.size() && isDigitPlaceholder(picture[j]))
            ++j;
        if (j > numerator && j < picture.size() && picture[j] == QLatin1Char('/')) {
            ++j;
            const qsizetype denominator = j;
            while (j < picture.size() && (isDigitPlaceholder(picture[j]) || picture[j].isDigit()))
                ++j;
            const QString digits = picture.mid(denominator, j - denominator);
            if (!digits.isEmpty()) {
                number.fraction = true;
                number.denominatorDigits = int(std::min<qsizetype>(digits.size(), 4));
                bool fixed = false;
                // "16" converts and fixes the denominator; "##" does not convert and leaves it at
                // 0, so only its length counts.
                number.fixedDenominator = digits.toInt(&fixed);
                if (!fixed)
                    number.fixedDenominator = 0;
                i = j;
            }
        } else if (!sawDigit) {
            ++i;
        }
    }
    *at = i;
    return number;
}

// Expects bare digits: formatNumber() takes the sign off before and adds the decimals after. A
// comma goes where the digits left are a multiple of three, except at the very start: "1234567"
// gives "1,234,567" and "123456" gives "123,456".
QString groupedThousands(const QString &digits)
{
    QString result;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += QLatin1Char(',');
        result += digits[i];
    }
    return result;
}

QString formatNumber(double value, const NumberPicture &picture)
{
    // The sign is set aside so that rounding, padding and grouping work on the magnitude; it
    // returns at the end.
    const bool negative = value < 0;
    value = std::abs(value);
    QString text;
    if (picture.fraction) {
        // The largest denominator tried: the fixed one, or the largest with the given number of
        // digits, so "##" gives 10^2 - 1 = 99.
        const int limit = picture.fixedDenominator > 0 ? picture.fixedDenominator : int(std::pow(10, picture.denominatorDigits)) - 1;
        double whole = std::floor(value);
        const double rest = value - whole;
        // Starts from 0/1, whose error is the whole remainder, so a value close to a whole number
        // needs no fraction.
        int bestNumerator = 0, bestDenominator = 1;
        double bestError = rest;
        // A fixed denominator makes this a single pass. Otherwise denominators rise from 1 and the
        // nearest numerator is tried for each.
        for (int denominator = picture.fixedDenominator > 0 ? limit : 1; denominator <= limit; ++denominator) {
            const int numerator = int(std::lround(rest * denominator));
            const double error = std::abs(rest - double(numerator) / denominator);
            // A later denominator must be better by more than rounding noise, so the smallest one
            // wins: 0.5 becomes 1/2 at denominator 2, and 2/4 does not replace it. With a fixed 16
            // the same value gives 8/16.
            if (error < bestError - 1e-12) {
                bestError = error;
                bestNumerator = numerator;
                bestDenominator = denominator;
            }
        }
        // The remainder was rounded up to one: 2.99 with "0 #/#" finds 1/1 as the nearest fraction
        // and must show as "3", not as "2 1/1".
        if (bestNumerator == bestDenominator) {
            whole += 1;
            bestNumerator = 0;
        }
        const QString wholeText = QString::number(qint64(whole));
        if (bestNumerator == 0)
            text = wholeText;
        else if (whole == 0 && !picture.wholeShown)
            text = QStringLiteral("%1/%2").arg(bestNumerator).arg(bestDenominator);
        else
            text = QStringLiteral("%1 %2/%3").arg(wholeText).arg(bestNumerator).arg(bestDenominator);
    } else {
        text = QString::number(value, 'f', picture.maximumDecimals);
        if (picture.maximumDecimals > picture.minimumDecimals) {
            const qsizetype point = text.indexOf(QLatin1Char('.'));
            qsizetype keep = text.size();
            // Drops trailing zeros down to the required decimals: with "0.####" the text "2.5000"
            // becomes "2.5".
            while (keep > point + 1 + picture.minimumDecimals && text[keep - 1] == QLatin1Char('0'))
                --keep;
            // No decimals are left, so the point goes too: "3.0000" becomes "3".
            if (keep == point + 1)
                keep = point;
            text.truncate(keep);
        }
        qsizetype point = text.indexOf(QLatin1Char('.'));
        QString integer = point < 0 ? text : text.left(point);
        const QString decimals = point < 0 ? QString() : text.mid(point);
        // Lets "#.##" show 0.5 as ".5". With no decimals the zero stays, since the text would
        // otherwise be empty.
        if (integer == QLatin1String("0") && picture.minimumIntegerDigits == 0 && !decimals.isEmpty())
            integer.clear();
        // Padding comes before grouping so that the added zeros are grouped too: 7 with "0,000"
        // becomes "0007" and then "0,007".
        while (integer.size() < picture.minimumIntegerDigits)
            integer.prepend(QLatin1Char('0'));
        if (picture.thousands)
            integer = groupedThousands(integer);
        text = integer + decimals;
        if (text.isEmpty())
            text = QStringLiteral("0");
    }
    // Looks at the digits that are shown, not at the value: -0.001 with "0.00" rounds to "0.00"
    // and gets no minus sign.
    const bool allZero = std::all_of(text.begin(), text.end(), [](QChar c) { return !c.isDigit() || c == QLatin1Char('0'); });
    return negative && !allZero ? QLatin1Char('-') + text : text;
}

/// Feet and inches: whole feet, then the inches in the picture's number part.
QString formatFeetAndInches(double inches, const NumberPicture &picture)
{
    const bool negative = inches < 0;
    inches = std::abs(inches);
    // Works directly on inches, the internal unit. 77 inches give 6 feet and a rest of 5, shown as
    // "6 ft. 5 in." with "0.####".
    double feet = std::floor(inches / 12);
    double rest = inches - feet * 12;
    QString restText = formatNumber(rest, picture);
    // The inches may round up to a full foot only when they are written out, so the finished text
    // is tested. 23.9996 inches with "0.000" give 1 foot and "12.000", which is turned into 2 feet
    // and "0.000".
    if (restText.toDouble() >= 12) {
        feet += 1;
        restText = formatNumber(0, picture);
    }
    const QString text = QStringLiteral("%1 ft. %2 in.").arg(qint64(feet)).arg(restText);
    return negative ? QLatin1Char('-') + text : text;
}

// Takes degrees, already converted from radians by the caller. The picture's digits are not passed
// in and do not shape the result.
QString formatDegreesMinutesSeconds(double degrees)
{
    const bool negative = degrees < 0;
    degrees = std::abs(degrees);
    const double whole = std::floor(degrees);
    const double minutes = std::floor((degrees - whole) * 60);
    const double seconds = std::round(((degrees - whole) * 60 - minutes) * 60);
    const QString text = QStringLiteral("%1\u00B0%2'%3\"").arg(qint64(whole)).arg(qint64(minutes)).arg(qint64(seconds));
    return negative ? QLatin1Char('-') + text : text;
}

/// A date picture's tokens (d, M, y, h, H, m, s, tt, AM/PM, T) written with `moment`.
QString formatDate(const QDateTime &moment, QString picture)
{
    // Day and month names come out in English whatever the system's locale is.
    const QLocale english = QLocale::c();
    if (picture.trimmed().isEmpty() || picture.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0) {
        // The general form: the date and the time, the date alone for a whole day, the time
        // alone for a time of day 0.
        const bool timeOfDay = moment.time() != QTime(0, 0);
        // Day 2.5 has a time and a date after day 0, so it shows as "1/1/1900 12:00:00 PM"; day 2
        // shows as "1/1/1900" and 0.5 as "12:00:00 PM".
        picture = !timeOfDay ? QStringLiteral("M/d/yyyy")
                  : moment.date() == QDate(1899, 12, 30) ? QStringLiteral("h:mm:ss tt")
                                                         : QStringLiteral("M/d/yyyy h:mm:ss tt");
    } else if (picture == QLatin1String("T"))
        picture = QStringLiteral("h:mm:ss tt");
    const QDate date = moment.date();
    const QTime time = moment.time();
    // Decided for the whole picture before the loop, because the marker normally stands after the
    // hours it affects. Without a marker "h" counts to 23: "h:mm" shows 15:05 as it is.
    const bool twelveHours = picture.contains(QLatin1String("tt"), Qt::CaseInsensitive)
                             || picture.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive)
                             || picture.contains(QLatin1String("A/P"), Qt::CaseInsensitive);
    QString out;
    bool afterHours = false;
    for (qsizetype i = 0; i < picture.size();) {
        const QChar c = picture[i];
        // The length of a run of one character selects the form, as in d, dd, ddd and dddd.
        qsizetype run = 1;
        while (i + run < picture.size() && picture[i + run] == c)
            ++run;
        const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
        if (c == QLatin1Char('"')) {
            const qsizetype end = picture.indexOf(QLatin1Char('"'), i + 1);
            // Quoted text is copied without its quotes; when the closing quote is missing, it
            // reaches to the end of the picture.
            out += picture.mid(i + 1, (end < 0 ? picture.size() : end) - i - 1);
            i = end < 0 ? picture.size() : end + 1;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < picture.size()) {
            out += picture[i + 1];
            i += 2;
            continue;
        }
        // Must be tested before the single letters, or the M in the marker would be read as a
        // month.
        if (picture.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            const QString marker = time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += picture[i].isLower() ? marker.toLower() : marker;
            i += 5;
            continue;
        }
        if (c == QLatin1Char('d')) {
            // Longer runs stand for complete dates. The pictures used in these calls hold at most
            // four d in a row, so the recursion stops after one level.
            if (run >= 6)
                out += formatDate(moment, QStringLiteral("dddd, MMMM dd, yyyy"));
            else if (run == 5)
                out += formatDate(moment, QStringLiteral("M/d/yyyy"));
            else if (run == 4)
                out += english.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (run == 3)
                out += english.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else
                out += run == 2 ? two(date.day()) : QString::number(date.day());
        } else if (c == QLatin1Char('M')) {
            if (run >= 4)
                out += english.monthName(date.month(), QLocale::LongFormat);
            else if (run == 3)
                out += english.monthName(date.month(), QLocale::ShortFormat);
            else
                out += run == 2 ? two(date.month()) : QString::number(date.month());
        } else if (c == QLatin1Char('y')) {
            // One or two letters give the last two digits, so 2007 shows as "07"; three or more
            // give the full year.
            out += run >= 3 ? QString::number(date.year()) : two(date.year() % 100);
        } else if (c == QLatin1Char('h') || c == QLatin1Char('H')) {
            int hour = time.hour();
            if (c == QLatin1Char('h') && twelveHours) {
                // The twelve-hour clock has no zero: 0 and 12 both show as 12, and 13 shows as 1.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += run >= 2 ? two(hour) : QString::number(hour);
            afterHours = true;
            // Continues past the reset at the end of the loop, so that a following "m" still knows
            // it comes after hours. Literal characters do the same, which carries the flag over
            // the colon in "h:mm".
            i += run;
            continue;
        } else if (c == QLatin1Char('m')) {
            // Minutes after hours or before seconds, else the month.
            const bool minutes = afterHours || picture.indexOf(QLatin1Char('s'), i) >= 0;
            const int n = minutes ? time.minute() : date.month();
            out += run >= 2 ? two(n) : QString::number(n);
        } else if (c == QLatin1Char('s')) {
            out += run >= 2 ? two(time.second()) : QString::number(time.second());
        } else if (c == QLatin1Char('t') || c == QLatin1Char('T')) {
            const QString marker = time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += run >= 2 ? marker : marker.left(1);
        } else {
            // Other characters stand for themselves.
            out += QString(run, c);
            i += run;
            continue;
        }
        // A date part, minutes or seconds end the stretch in which "m" means minutes because of
        // the hours before it.
        afterHours = false;
        i += run;
    }
    return out;
}

/// Replaces each unit marker of a literal ("u", or "U" for capitals) with the abbreviation;
/// quoted text and escaped characters stay as they are.
QString literalWithUnit(const QString &literal, const QString &abbreviation)
{
    QString out;
    for (qsizetype i = 0; i < literal.size(); ++i) {
        const QChar c = literal[i];
        if (c == QLatin1Char('"')) {
            const qsizetype end = literal.indexOf(QLatin1Char('"'), i + 1);
            out += literal.mid(i + 1, (end < 0 ? literal.size() : end) - i - 1);
            // Stops on the closing quote; the loop's own step moves past it.
            i = end < 0 ? literal.size() : end;
        } else if (c == QLatin1Char('\\') && i + 1 < literal.size()) {
            out += literal[++i];
        } else if (c == QLatin1Char('u') || c == QLatin1Char('U')) {
            // A run such as "uu" counts as one marker, and its first letter decides about
            // capitals.
            while (i + 1 < literal.size() && literal[i + 1].toLower() == QLatin1Char('u'))
                ++i;
            // A percentage follows the number directly.
            if (abbreviation == QLatin1String("%") && out.endsWith(QLatin1Char(' ')))
                out.chop(1);
            out += c == QLatin1Char('U') ? abbreviation.toUpper() : abbreviation;
        } else {
            out += c;
        }
    }
    return out;
}

/// The moment day 0 begins; days count from there.
QDateTime dayZero()
{
    // UTC has no daylight saving changes, so each day is exactly 86400000 milliseconds and whole
    // day numbers fall on midnight.
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
}

QDateTime dateFromDays(double days)
{
    const QDateTime origin = dayZero();
    const double msecs = std::round(days * 86400000.0);
    // Written as a negated "less than" so that a NaN is caught as well. The bound keeps the
    // conversion to qint64 within range; anything beyond falls back to day 0.
    if (!(std::abs(msecs) < 1e15))
        return origin;
    return origin.addMSecs(qint64(msecs));
}

/// Whether a format number names a date or time picture.
bool isDateFormatNumber(int number)
{
    // Has to stay in step with pictureForFormatNumber(): a date picture under a number outside
    // these ranges could be printed as literal text. 37 to 39 are left out because they stand for
    // "@", the value as it is.
    return (number >= 20 && number <= 36) || (number >= 40 && number <= 81) || (number >= 200 && number <= 221);
}

/// The picture a format text stands for: the inside of "{{...}}" (always a date or time
/// picture), the picture of the format number "{<N>}" or "esc(N)" names (none for a number no
/// picture is known for), or the text itself. `datePicture` tells whether it is a date or time
/// picture by its form.
QString plainPicture(const QString &picture, bool *datePicture)
{
    if (picture.startsWith(QLatin1String("{{")) && picture.endsWith(QLatin1String("}}")) && picture.size() >= 4) {
        *datePicture = true;
        // "{{}}" leaves an empty picture that is still marked as a date, which formatDate() shows
        // in its general form.
        return picture.mid(2, picture.size() - 4);
    }
    // At most four digits are accepted, so the conversion to int below cannot overflow.
    static const QRegularExpression numbered(QStringLiteral("^(?:\\{<\\s*(\\d{1,4})\\s*>\\}|esc\\(\\s*(\\d{1,4})\\s*\\))$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = numbered.match(picture);
    // The flag is left untouched here, so the caller must have set it beforehand.
    if (!match.hasMatch())
        return picture;
    // Only one of the two groups takes part in a match. "{<22>}" gives 22, a date number with the
    // picture "M/d/yy"; "esc(7)" gives 7 with the picture "0.00 u".
    const int number = (match.capturedLength(1) ? match.captured(1) : match.captured(2)).toInt();
    *datePicture = isDateFormatNumber(number);
    return pictureForFormatNumber(number);
}

} // namespace

// Returns the value unchanged when it is text, is no finite number, or the picture begins with
// "@". Otherwise the number is scaled and written: "0.5" in MM with "0.00 u" becomes 12.7, then
// "12.70", and with the literal " mm" the result is "12.70 mm".
QString display(const QString &value, const QString &unitName, const QString &pictureText, int type,
                const PageUnits &pageUnits)
{
    // No picture is that long: such a text shows the value as it is.
    if (pictureText.size() > MaximumPictureLength)
        return value;
    bool datePicture = false;
    QString picture = plainPicture(pictureText.trimmed(), &datePicture);
    bool numeric = false;
    double number = value.trimmed().toDouble(&numeric);
    // Dates may be written out as a date and time rather than as their day number.
    if (!numeric && type != Text && (type == DateTime || unitNamed(unitName).kind == Unit::DateKind)) {
        const QDateTime written = QDateTime::fromString(value.trimmed(), Qt::ISODate);
        if (written.isValid()) {
            // Turns the written moment into a day number, so that it takes the same path as a
            // stored one: 2007-01-01T12:00:00 becomes 39083.5. Date and time are placed in UTC as
            // written, which keeps the clock time in the text.
            number = double(dayZero().msecsTo(QDateTime(written.date(), written.time(), Qt::UTC))) / 86400000.0;
            numeric = true;
        }
    }
    if (type == Text || picture.startsWith(QLatin1Char('@')) || !numeric || !std::isfinite(number))
        return value;
    // Comes before the tests on the picture, because it removes the unit prefix from it.
    QString unitKey = overriddenUnit(&picture, unitName).trimmed().toUpper();
    // Lengths in the drawing's or the paper's units show in the units the page names.
    const QString &pageUnit = unitKey == QLatin1String("DL") ? pageUnits.drawing
        : unitKey == QLatin1String("DP") || unitKey == QLatin1String("PG") ? pageUnits.page
                                                                            : QString();
    // Also covers values in other units: their page unit is empty, which is found as Plain, and
    // the key stays. A page unit that is no length is ignored in the same way.
    if (const Unit named = unitNamed(pageUnit); named.kind == Unit::Length || named.kind == Unit::FeetInches)
        unitKey = pageUnit;
    const Unit unit = unitNamed(unitKey);
    // Digit placeholders win over the date type, so a date with the picture "0.0" shows its day
    // number, such as "39083.5".
    const bool numericPicture = std::any_of(picture.begin(), picture.end(), isDigitPlaceholder);
    if ((unit.kind == Unit::DateKind || type == DateTime || datePicture) && !numericPicture)
        return formatDate(dateFromDays(number), picture);
    // Without a picture a number shows in its unit; a plain one shows as it is stored.
    if (picture.isEmpty() && unit.kind == Unit::Plain && !unit.abbreviation[0])
        return value;
    if (picture.isEmpty())
        picture = QStringLiteral("0.#### u");
    // Finds where the number begins. Quoted text is stepped over, since a "0" or "#" in it is
    // meant literally.
    const qsizetype numberAt = [&] {
        for (qsizetype i = 0; i < picture.size(); ++i) {
            if (picture[i] == QLatin1Char('"')) {
                const qsizetype end = picture.indexOf(QLatin1Char('"'), i + 1);
                i = end < 0 ? picture.size() : end;
            } else if (isDigitPlaceholder(picture[i])) {
                return i;
            }
        }
        return qsizetype(-1);
    }();
    // The picture has no place for the number, so only its text is shown, with unit markers filled
    // in.
    if (numberAt < 0)
        return literalWithUnit(picture, QLatin1String(unit.abbreviation));
    qsizetype end = numberAt;
    // Moves end past the number part; what lies before numberAt and after end is literal text.
    const NumberPicture numberPicture = readNumberPicture(picture, &end);
    QString shown;
    if (unit.kind == Unit::FeetInches)
        shown = formatFeetAndInches(number, numberPicture);
    else if (unit.kind == Unit::DegreesMinutesSeconds)
        shown = formatDegreesMinutesSeconds(number * unit.factor);
    else
        shown = formatNumber(number * unit.factor, numberPicture);
    // The two compound forms have already written their own unit signs, so a marker in the picture
    // must add nothing.
    const QString abbreviation = unit.kind == Unit::FeetInches || unit.kind == Unit::DegreesMinutesSeconds
                                     ? QString()
                                     : QString::fromLatin1(unit.abbreviation);
    QString suffix = literalWithUnit(picture.mid(end), abbreviation);
    // With the marker gone, " u" leaves a lone space, which is dropped; other text after the
    // number is kept.
    if (abbreviation.isEmpty())
        suffix = suffix.trimmed().isEmpty() ? QString() : suffix;
    // The minus sign belongs to the number and so follows any text before it.
    return literalWithUnit(picture.left(numberAt), abbreviation) + shown + suffix;
}

// An unknown number gives an empty picture, and display() then falls back on the unit alone.
QString pictureForFormatNumber(int number)
{
    switch (number) {
    case 0: return QStringLiteral("0.####");
    case 1: return QStringLiteral("0.#### u");
    case 2: return QStringLiteral("0");
    case 3: return QStringLiteral("0 u");
    case 4: return QStringLiteral("0.0");
    case 5: return QStringLiteral("0.0 u");
    case 6: return QStringLiteral("0.00");
    case 7: return QStringLiteral("0.00 u");
    case 8: return QStringLiteral("0.000");
    case 9: return QStringLiteral("0.000 u");
    // Numbers 10 to 14 name their unit in the picture, so they override the value's own. A quarter
    // turn stored as 1.5708 shows as "90 deg" under number 12.
    case 10: return QStringLiteral("<,FEET/INCH>0.000 u");
    case 11: return QStringLiteral("<,rad>0.#### u");
    case 12: return QStringLiteral("<,deg>0.# u");
    case 13: return QStringLiteral("<,FEET/INCH># #/# u");
    case 14: return QStringLiteral("<,FEET/INCH># #/## u");
    case 15: return QStringLiteral("0 #/#");
    case 16: return QStringLiteral("0 #/# u");
    case 17: return QStringLiteral("0 #/##");
    case 18: return QStringLiteral("0 #/## u");
    case 20: return QStringLiteral("ddd");
    case 21: return QStringLiteral("dddd");
    case 22: return QStringLiteral("M/d/yy");
    case 23: return QStringLiteral("MM/dd/yy");
    case 24: return QStringLiteral("MMM d, yyyy");
    case 25: return QStringLiteral("MMMM d, yyyy");
    case 26: return QStringLiteral("d/M/yy");
    case 27: return QStringLiteral("dd/MM/yy");
    case 28: return QStringLiteral("d MMM, yyyy");
    case 29: return QStringLiteral("d MMMM, yyyy");
    case 30: return QStringLiteral("T");
    case 31: return QStringLiteral("h:mm");
    case 32: return QStringLiteral("hh:mm");
    case 33: return QStringLiteral("H:mm");
    case 34: return QStringLiteral("HH:mm");
    case 35: return QStringLiteral("h:mm tt");
    case 36: return QStringLiteral("HH:mm tt");
    case 37:
    case 38:
    case 39: return QStringLiteral("@");
    case 201: return QStringLiteral("dddd, MMMM dd, yyyy");
    case 202: return QStringLiteral("MMMM d, yyyy");
    case 203: return QStringLiteral("M/d/yy");
    case 204: return QStringLiteral("yyyy-MM-dd");
    case 205: return QStringLiteral("d-MMM-yy");
    case 206: return QStringLiteral("M.d.yyyy");
    case 207: return QStringLiteral("MMM. d, yy");
    case 208: return QStringLiteral("d MMMM yyyy");
    case 209: return QStringLiteral("MMMM yy");
    case 210: return QStringLiteral("MMM-yy");
    case 211: return QStringLiteral("M/d/yyyy h:mm tt");
    case 212: return QStringLiteral("M/d/yyyy h:mm:ss tt");
    case 213: return QStringLiteral("h:mm tt");
    case 214: return QStringLiteral("h:mm:ss tt");
    case 215: return QStringLiteral("HH:mm");
    case 216: return QStringLiteral("HH:mm:ss");
    default:
        // The East Asian date pictures, and the short date itself.
        if ((number >= 40 && number <= 81) || number == ShortDateFormat || (number >= 217 && number <= 221))
            return QStringLiteral("M/d/yyyy");
        return {};
    }
}

QString defaultPicture(int type)
{
    // Other types get no picture, which lets display() choose one from the unit or return a plain
    // number as stored.
    return type == DateTime ? pictureForFormatNumber(ShortDateFormat) : QString();
}

// Each name returned is a key of units(), except "STR", which typeForUnit() recognises by itself.
// Other cell types give an empty name, which counts as a plain number.
QString unitForCellType(int cellType)
{
    switch (cellType) {
    case 33: return QStringLiteral("PER");
    case 40: return QStringLiteral("DATE");
    case 43: return QStringLiteral("EW");
    case 44: return QStringLiteral("ED");
    case 45: return QStringLiteral("EH");
    case 46: return QStringLiteral("EM");
    case 47: return QStringLiteral("ES");
    case 49: return QStringLiteral("P_PT");
    case 50: return QStringLiteral("PT");
    case 51: return QStringLiteral("P");
    case 52: return QStringLiteral("C_D");
    case 53: return QStringLiteral("D");
    case 54: return QStringLiteral("C");
    case 63: return QStringLiteral("PG");
    case 64: return QStringLiteral("DL");
    case 65: return QStringLiteral("IN");
    case 66: return QStringLiteral("FT");
    case 67: return QStringLiteral("F_I");
    case 68: return QStringLiteral("MI");
    case 69: return QStringLiteral("CM");
    case 70: return QStringLiteral("MM");
    case 71: return QStringLiteral("M");
    case 72: return QStringLiteral("KM");
    case 73: return QStringLiteral("IN_F");
    case 74: return QStringLiteral("MI_F");
    case 75: return QStringLiteral("YD");
    case 76: return QStringLiteral("NM");
    case 80: return QStringLiteral("DA");
    case 81: return QStringLiteral("DEG");
    case 82: return QStringLiteral("DMS");
    case 83: return QStringLiteral("RAD");
    case 84: return QStringLiteral("MIN");
    case 85: return QStringLiteral("SEC");
    case 231:
    case 232: return QStringLiteral("STR");
    default: return {};
    }
}

int typeForUnit(const QString &unit)
{
    const Unit found = unitNamed(unit);
    // "STR" is not in the unit table and would pass for a plain number if it were not tested by
    // name.
    if (unit.compare(QLatin1String("STR"), Qt::CaseInsensitive) == 0)
        return Text;
    if (found.kind == Unit::DateKind)
        return DateTime;
    // Elapsed times are kept apart from dates so that display() scales them as numbers: 1.5 days
    // in EH are 36 hours and not a moment in the calendar.
    if (found.kind == Unit::Time)
        return Duration;
    return Number;
}

} // namespace VisioFieldFormat
