#pragma once
// The settings file behind VFPreference. A preference write is seen by every read at once; the
// file gets it a moment later, written off the main thread together with the writes made
// meanwhile, so that a write never waits for the disk. The end of the application (the
// destruction of its QCoreApplication) writes what is still waiting, and so does
// VFPreference::setStorageFile() before it changes files.

#include <Vanta/VantaExport.h>

namespace PreferenceFile {

/// Writes every preference change made so far and returns when the settings file holds it.
VANTA_EXPORT void flush();

} // namespace PreferenceFile
