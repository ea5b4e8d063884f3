#pragma once
// Sheets of the sidebar's canvases palette (its list and compact forms) and layers palette,
// light and dark.

#include <QtCore/QDir>

bool renderCanvasPaletteSheets(const QDir &folder);
bool renderLayersPaletteSheets(const QDir &folder);
