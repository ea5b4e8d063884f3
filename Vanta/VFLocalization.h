#pragma once
// The one door through which every user-visible string passes.
//
// A string lives in a named string table (a translation context) under its English text,
// which is also the key: English is the base language and needs no catalogue. Lookups go
// through QCoreApplication::translate(), so whatever QTranslator the application installs
// supplies the other languages.
//
//     // One call:
//     QString title = VFLocalizedString("Undo", "Undo %1").arg(actionName);
//
//     // A per-table helper keeps the table name in one place:
//     VF_STRING_TABLE(UndoStrings);            // struct UndoStrings { static QString tr(...); }
//     QString redo = UndoStrings::tr("Redo");
//
//     // Static tables mark their keys without looking them up; translate at use:
//     static const char *const names[] = { VF_STRING_TABLE_NOOP("Units", "Inches"),
//                                          VF_STRING_TABLE_NOOP("Units", "Centimeters") };
//     QString shown = VFLocalizedString("Units", names[i]);
//
// String extraction: lupdate sees `Table::tr("...")` calls and QT_TRANSLATE_NOOP; give it
// `-tr-function-alias QT_TRANSLATE_NOOP+=VF_STRING_TABLE_NOOP,translate+=VFLocalizedString`
// so it also collects the forms above.

#include <Vanta/VantaExport.h>

#include <QtCore/QString>

/// The string `key` of `table` in the user's language (the key itself when untranslated).
/// `disambiguation` tells apart equal English texts of different meaning; `n` >= 0 picks
/// a plural form and replaces "%n".
VANTA_EXPORT QString VFLocalizedString(const char *table, const char *key, const char *disambiguation = nullptr,
                                       int n = -1);

/// Marks `key` as a string of `table` and yields the key unchanged; usable in static
/// initialisers, translated later with VFLocalizedString(table, key).
#define VF_STRING_TABLE_NOOP(table, key) key

/// Declares `struct Name` whose static tr() looks strings up in the table "Name".
#define VF_STRING_TABLE(Name)                                                                        \
    struct Name                                                                                      \
    {                                                                                                \
        static constexpr const char *tableName = #Name;                                              \
        static QString tr(const char *key, const char *disambiguation = nullptr, int n = -1)         \
        {                                                                                            \
            return VFLocalizedString(tableName, key, disambiguation, n);                             \
        }                                                                                            \
    }
