#pragma once
// The description string of a property-list value: the stable text the walker reports for
// canvas and graphic user-info values.
//
//   string               the string itself
//   integer              its decimal text ("42", "-7", "18446744073709551615")
//   real                 the shortest decimal text that reads back exactly ("1.5", "3", "1e+100"),
//                        "nan", "inf" or "-inf"
//   boolean              "YES" or "NO"
//   date                 ISO 8601 in UTC to the second ("2026-01-02T03:04:05Z")
//   data, array,         the old-style property-list text on one line, as PlistIO writes it
//   dictionary           without indentation: "<0fbe 1234>", "( a, 2 )", "{ k = v; }"; values
//                        inside are in that writer's untyped form (quoted where needed, dates
//                        as "2026-01-02 03:04:05 +0000")
//   null                 the empty string

#include <TavloDocumentWalker/TavloDocumentWalkerExport.h>

#include <QtCore/QString>

class Plist;

TAVLODOCUMENTWALKER_EXPORT QString plistDescription(const Plist &value);
