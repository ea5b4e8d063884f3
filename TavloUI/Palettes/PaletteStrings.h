#pragma once
// The string table of the palette chrome and the log category its problems go to. Problems
// of stored layouts, drops and layout operations are debug-level messages; nobody sees them
// but a developer, and the last good state stays in place.

#include <TavloUI/TavloUIExport.h>

#include <Vanta/VFLocalization.h>

#include <QtCore/QLoggingCategory>

VF_STRING_TABLE(PaletteStrings);

TAVLOUI_EXPORT const QLoggingCategory &lcPalettes();
