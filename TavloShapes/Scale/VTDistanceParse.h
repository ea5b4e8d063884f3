#pragma once
// Reading lengths and arithmetic typed into fields.
//
// A length is a number with an optional unit: "12", "1.5 in", "3/4\"", "1 1/2 in", "12' 6\"",
// "2.5cm", "-3 mm". Decimal points may be "." or the current locale's separator; grouping
// separators are not accepted. Unit words and abbreviations are case-insensitive: in, inch(es),
// ", ft, foot, feet, ', yd, yard(s), mi, mile(s), px, pixel(s), pt, point(s), pc, pica(s), dm, mm,
// cm, m, km and the spelled-out metric names (either spelling of metre). Input longer than
// 1000 characters is refused.

#include "DistanceUnit.h"

#include <TavloShapes/TavloShapesExport.h>

#include <QtCore/QString>

class Error;

/// Reads `text` as a length. On success stores the number (in the unit's own measure) in
/// `value` and, when the text names a unit, that unit in `unit`; `unit` must come in preset to
/// the default unit, which a bare number keeps. Text naming a unit of the inch family (or the
/// foot family) keeps a default unit of the same family, so "2 in" in a field showing 1.5"
/// stays in that kind. "12' 6\"" gives 12.5 in the foot kind. Text that is not a plain length
/// but an expression of lengths ("2 in + 3 cm", "(10 - 2) * 3 mm") is evaluated with
/// VTDistanceExpressionParse and reported in the first unit it names (or the default).
/// On failure `value` and `unit` are left alone, the answer is false and `error` says why.
TAVLOSHAPES_EXPORT bool VTDistanceParse(double *value, DistanceUnit *unit, const QString &text,
                                        Error *error = nullptr);

/// Evaluates plain arithmetic: numbers, + - * / (also × and ÷), unary signs and parentheses,
/// with the usual precedence. "30+15" gives 45. Division by zero, results that overflow,
/// nesting deeper than 100 and input over 4000 characters fail with an error.
TAVLOSHAPES_EXPORT bool VTExpressionParse(double *result, const QString &text, Error *error = nullptr);

/// Evaluates arithmetic whose operands may be lengths ("2 in + 3 cm") and stores the result in
/// points. A bare number added to a length, or a bare result, is taken in `defaultUnit`; a
/// length may be multiplied or divided by a number, and a length divided by a length gives a
/// number; a length times a length fails (UnitMismatch). `firstUnit`, when given, receives the
/// first unit the text names, or `defaultUnit`.
TAVLOSHAPES_EXPORT bool VTDistanceExpressionParse(double *points, DistanceUnit defaultUnit, const QString &text,
                                                  Error *error = nullptr, DistanceUnit *firstUnit = nullptr);
