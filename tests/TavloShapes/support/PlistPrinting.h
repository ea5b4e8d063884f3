#pragma once
// GoogleTest printers for property lists: failures show the value in text form.

#include <Vanta/Plist.h>

#include <ostream>

void PrintTo(const Plist &value, std::ostream *out);
void PrintTo(const PlistDictionary &value, std::ostream *out);
