#include "SQLiteLibrary.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <dlfcn.h>

#include <algorithm>

namespace {

struct Loaded
{
    SQLiteLibrary functions;
    bool complete = false;
    QString problem;
};

template <typename Function>
void lookUp(void *handle, const char *name, Function *function, QStringList *missing)
{
    *function = reinterpret_cast<Function>(::dlsym(handle, name));
    if (!*function)
        *missing << QString::fromLatin1(name);
}

Loaded loadLibrary()
{
    Loaded loaded;
    void *handle = ::dlopen(VT_SQLITE_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        loaded.problem = QStringLiteral("SQLite (%1) cannot be loaded: %2")
                             .arg(QLatin1String(VT_SQLITE_SONAME), QString::fromLocal8Bit(::dlerror()));
        return loaded;
    }
    QStringList missing;
#define VT_SQLITE_LOOKUP(name) lookUp(handle, "sqlite3_" #name, &loaded.functions.name, &missing);
    VT_SQLITE_FUNCTIONS(VT_SQLITE_LOOKUP)
#undef VT_SQLITE_LOOKUP
    if (!missing.isEmpty()) {
        // The person is told of a few: a library that is not SQLite lacks every one.
        constexpr qsizetype told = 3;
        QString lacks = missing.first(std::min(told, missing.size())).join(QStringLiteral(", "));
        if (missing.size() > told)
            lacks += QStringLiteral(" and %1 more").arg(missing.size() - told);
        loaded.problem = QStringLiteral("SQLite (%1) lacks %2.").arg(QLatin1String(VT_SQLITE_SONAME), lacks);
        return loaded;
    }
    loaded.complete = true;
    return loaded;
}

} // namespace

const SQLiteLibrary *SQLiteLibrary::load(QString *problem)
{
    static const Loaded loaded = loadLibrary();
    if (!loaded.complete && problem)
        *problem = loaded.problem;
    return loaded.complete ? &loaded.functions : nullptr;
}
