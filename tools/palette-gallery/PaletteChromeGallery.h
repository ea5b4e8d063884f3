#pragma once
// Sheets of the palette chrome, one per display mode and appearance.

#include <QtCore/QDir>

bool renderChromeSheets(const QDir &folder);
