#pragma once
// Reading Visio 2003 XML element trees: children by local name, character data, and the
// cell readings every section uses. Cells whose text is not a finite number read as their
// default, so hostile values ("INF", "NaN", 1e400) never reach geometry.

#include <QtCore/QString>

#include <libxml/tree.h>

#include <cstdint>

namespace VisioCells {

/// Whether the node is an element of that local name (prefixes ignored).
bool isElement(const xmlNode *node, const char *name);
/// The first child element of that name, or null.
xmlNode *child(const xmlNode *node, const char *name);
/// The next sibling element of that name after `node`, or null.
xmlNode *nextSibling(const xmlNode *node, const char *name);
/// The element's concatenated character data; empty when null.
QString text(const xmlNode *node);
/// Whether the element exists and has a non-empty text.
bool hasText(const xmlNode *node);
/// The attribute's value; a null string when absent.
QString attribute(const xmlNode *node, const char *name);
bool hasAttribute(const xmlNode *node, const char *name);
/// The element's local name.
QString name(const xmlNode *node);

/// The leading signed integer of a text ("1.7" reads 1, nothing parseable reads 0).
int64_t leadingInteger(const QString &text);
/// A text read as a number; `ok` false when it is not a finite number.
double finiteNumber(const QString &text, bool *ok);

/// Cell `name` of `section` (either may be null): inches to points at `scale`, rounded to
/// five decimals; `fallback` (already in points) when missing, empty or not finite.
double lengthCell(const xmlNode *section, const char *name, double fallback, double scale = 1.0);
/// The cell's leading integer, `fallback` when missing or empty.
int64_t integerCell(const xmlNode *section, const char *name, int64_t fallback);
/// The cell in single precision widened to double, `fallback` when missing, empty or not finite.
double numberCell(const xmlNode *section, const char *name, double fallback);
/// The cell's text; a null string when the cell element is missing.
QString stringCell(const xmlNode *section, const char *name);

/// Inches (a length already read) to points at `scale`, with the rounding of length cells.
double pointsFromInches(double inches, double scale);
/// A drawing or page scale made safe: non-finite or non-positive values read as 1.
double saneScale(double scale);

} // namespace VisioCells
