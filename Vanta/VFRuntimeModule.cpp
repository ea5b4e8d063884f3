/*
 * Finds a module beside this library, loads it and hands out its function table once the version
 * matches. Each failure logs a warning and answers null, so callers must check before using the
 * table.
 */
#include "VFRuntimeModule.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <dlfcn.h>

namespace VFRuntimeModule {

const void *table(const char *fileName, const char *entryName, int version, const QLoggingCategory &category,
                  const char *unavailable)
{
    // Looking up this function's own address gives the path of the library holding it, not that of
    // the executable.
    Dl_info self {};
    if (!::dladdr(reinterpret_cast<const void *>(&table), &self) || !self.dli_fname) {
        qCWarning(category).noquote() << "The folder of the foundation library is unknown:" << unavailable;
        return nullptr;
    }
    const QString path = QFileInfo(QFile::decodeName(self.dli_fname)).absoluteDir().filePath(QFile::decodeName(fileName));
    // RTLD_NOW resolves every symbol here, so an unresolved one fails the load instead of a later
    // call.
    void *handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        qCWarning(category).noquote() << QString::fromLatin1(unavailable) + QLatin1Char(':') << QString::fromLocal8Bit(::dlerror());
        return nullptr;
    }
    using Entry = const void *(*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(handle, entryName));
    // A missing entry leaves this null, which ends in the same warning as a differing version.
    const void *functions = entry ? entry() : nullptr;
    // Every table starts with the version it was built with.
    if (!functions || *static_cast<const int *>(functions) != version) {
        qCWarning(category).noquote() << QString::fromLatin1(unavailable) + QLatin1Char(':') << path << "is of another version";
        return nullptr;
    }
    return functions; // kept loaded for the life of the process
}

} // namespace VFRuntimeModule
