#pragma once
// The functions of the system's SQLite that the stencil index calls, looked up in its library
// the first time an index is opened, so that no start of a program maps SQLite before then. The
// library is loaded by the name the one found when the tree was configured goes by (its soname).

#include <sqlite3.h>

class QString;

/// The SQLite functions the index uses, by their names without "sqlite3_".
#define VT_SQLITE_FUNCTIONS(X)                                                                       \
    X(open_v2) X(close) X(errmsg) X(exec) X(free) X(busy_timeout) X(get_autocommit)                 \
    X(last_insert_rowid) X(total_changes64) X(prepare_v2) X(finalize) X(step) X(reset)                 \
    X(bind_text) X(bind_int64) X(bind_blob) X(bind_null) X(column_int64) X(column_text)               \
    X(column_blob) X(column_bytes)

struct SQLiteLibrary
{
#define VT_SQLITE_MEMBER(name) decltype(&::sqlite3_##name) name = nullptr;
    VT_SQLITE_FUNCTIONS(VT_SQLITE_MEMBER)
#undef VT_SQLITE_MEMBER

    /// The functions, looked up the first time; none, with why in `problem`, when the library or
    /// one of them cannot be found. The library stays loaded for the life of the process.
    static const SQLiteLibrary *load(QString *problem = nullptr);
};
