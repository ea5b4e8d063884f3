#pragma once
// Property lists shared by the property-list tests.

#include <Vanta/Plist.h>

/// A value holding every type: nested and empty containers, non-ASCII text, extreme integers,
/// reals, dates, data and booleans.
Plist everyTypeSample();
