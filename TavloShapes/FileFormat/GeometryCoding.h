#pragma once
// Points, sizes and rectangles as property-list strings: "{x, y}", "{w, h}" and
// "{{x, y}, {w, h}}", numbers in their shortest exact decimal form.

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>

#include <optional>

namespace GeometryCoding {

/// Room enough for any number writeNumber writes.
constexpr qsizetype longestNumber = 32;
/// Writes `value` at `out` in the form stringFromNumber answers and answers the end.
TAVLOSHAPES_EXPORT char *writeNumber(char *out, double value);
TAVLOSHAPES_EXPORT QString stringFromNumber(double value);
TAVLOSHAPES_EXPORT QString stringFromPoint(const QPointF &point);
TAVLOSHAPES_EXPORT QString stringFromSize(const QSizeF &size);
TAVLOSHAPES_EXPORT QString stringFromRect(const QRectF &rect);

/// A whole decimal number as stringFromNumber and the C locale write it ("+1", "-2.5",
/// "1e-3"), read exactly; none for any other text.
TAVLOSHAPES_EXPORT std::optional<double> numberFromString(QStringView text);

/// The value of a string in the form above; none for any other text, or for numbers
/// that are not finite or beyond +-1e15 points.
TAVLOSHAPES_EXPORT std::optional<QPointF> pointFromString(const QString &text);
TAVLOSHAPES_EXPORT std::optional<QSizeF> sizeFromString(const QString &text);
TAVLOSHAPES_EXPORT std::optional<QRectF> rectFromString(const QString &text);

} // namespace GeometryCoding
