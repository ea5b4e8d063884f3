#pragma once
// A number as the palettes write it: the shortest decimal text that reads back as the same
// number, whole numbers with one decimal ("50.0", "125.0", "0.1"). Never an exponent for the
// numbers people type ("150.0", not "1.5e+02").

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QString>

TAVLOUI_EXPORT QString shortestDecimal(double value);
/// The same for a single-precision number: its own shortest text ("12.1", not "12.1000003").
TAVLOUI_EXPORT QString shortestDecimal(float value);
