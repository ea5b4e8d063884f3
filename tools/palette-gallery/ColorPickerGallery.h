#pragma once
// Sheets of the colour controls: the well, the swatches popover and each tab of the picker, in
// the three inspected states, light and dark.

#include <QtCore/QDir>

bool renderColorPickerSheets(const QDir &folder);
