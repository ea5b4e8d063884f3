#pragma once
// Sheets of the canvases palette, in its list and compact forms, light and dark.

#include <QtCore/QDir>

bool renderCanvasPaletteSheets(const QDir &folder);
