#pragma once
// Set-up shared by the fuzz targets whose readers measure text or draw: an offscreen GUI
// application, a scratch folder for readers that take files, and the leak suppression for the
// font library's process-long caches. Include it from the target's one source file.

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>

// The font library keeps caches for the life of the process; they are not the reader's leaks.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

/// Makes the offscreen application; call from LLVMFuzzerInitialize.
inline void startGuiFuzzing(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
}

/// A folder that lives as long as the fuzzing process.
inline QString fuzzScratchFolder()
{
    static QTemporaryDir *folder = new QTemporaryDir();
    return folder->path();
}
