/*
 * Prints property lists as ASCII text with sorted keys, so equal dictionaries print alike in
 * failure messages.
 */
#include "PlistPrinting.h"

void PrintTo(const Plist &value, std::ostream *out)
{
    PlistIO::WriteOptions options;
    options.typedASCIIValues = true;
    options.sortKeys = true;
    *out << PlistIO::write(value, PlistIO::Format::ASCII, options).toStdString();
}

void PrintTo(const PlistDictionary &value, std::ostream *out) { PrintTo(Plist(value), out); }
