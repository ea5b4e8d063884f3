#pragma once
// The text a Visio text field shows: its value (a shape-sheet number in internal units:
// inches for lengths, radians for angles, days for dates and durations) in the unit its
// Value cell names, written out as its format picture says ("0.00 u", "0 #/## u",
// "<,FEET/INCH>0.000 u", "{{M/d/yyyy}}", "{<201>}", "@"), and the pictures the binary layout
// names by number.

#include <QtCore/QString>

namespace VisioFieldFormat {

/// The Type cell of a field row.
enum FieldType { Text = 0, Number = 2, DateTime = 5, Duration = 6, Currency = 7 };

/// The units a page measures in: its drawing's ("DL" lengths) and its paper's ("DP" or "PG"
/// lengths), as Unit attributes name them; empty for inches.
struct PageUnits
{
    QString drawing, page;
};

/// The most characters a picture has; a longer text shows the value as it is.
constexpr int MaximumPictureLength = 1024;

/// The displayed text of a field. `value` is the Value cell's text, `unit` its Unit
/// attribute, `picture` the Format cell: a picture, a date or time picture in "{{...}}"
/// (which shows any number as a date), or a format number as "{<N>}" or "esc(N)" name it. A
/// text field, an "@" picture or a value that is no number shows the value as it is.
QString display(const QString &value, const QString &unit, const QString &picture, int type,
                const PageUnits &pageUnits = {});

/// The picture the binary layout's format number stands for; empty for numbers it does not
/// know.
QString pictureForFormatNumber(int number);

/// The picture a field of `type` shows in when it names none, or a format number that
/// `pictureForFormatNumber` does not know: a short date for dates, else none (the value in
/// its unit, as stored).
QString defaultPicture(int type);

/// The Unit attribute for a binary cell's unit code; empty for plain numbers.
QString unitForCellType(int cellType);

/// The field type a unit suggests (a date, a duration, a number or text).
int typeForUnit(const QString &unit);

} // namespace VisioFieldFormat
