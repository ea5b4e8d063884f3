#pragma once
// Helpers for the styled-text tests: readable failure output and a GUI application for fonts.

#include <TavloShapes/Text/AttributedString.h>

#include <ostream>

/// Lets GoogleTest print styled text when a comparison fails.
void PrintTo(const AttributedString &text, std::ostream *out);

/// Creates the QGuiApplication that fonts and layouts need (once per test program).
void ensureGuiApplication();
