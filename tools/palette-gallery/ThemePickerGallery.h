#pragma once
// Sheets of the graphic theme picker, the pop-up menu of the selection's theme style, light and
// dark: a graphic with a variant, a mixed selection, a locked one and a canvas without theme.

#include <QtCore/QDir>

bool renderGraphicThemePickerSheets(const QDir &folder);
