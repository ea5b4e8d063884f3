#pragma once
// The body shared by the property-list fuzz targets: read one form, and write whatever reads
// in every form so the writers see unusual values too.

#include <Vanta/Error.h>
#include <Vanta/Plist.h>

#include <cstddef>
#include <cstdint>

inline int fuzzPlistReader(const uint8_t *data, size_t size, PlistIO::Format format)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    Error error;
    PlistIO::ReadOptions options;
    options.maximumDepth = 64;
    const Plist value = PlistIO::read(bytes, format, &error, options);
    if (value.isNull()) {
        if (error.isNull())
            __builtin_trap(); // a failure must always say why
        return 0;
    }
    for (PlistIO::Format out : {PlistIO::Format::XML, PlistIO::Format::Binary, PlistIO::Format::ASCII}) {
        Error again;
        const QByteArray written = PlistIO::write(value, out);
        PlistIO::read(written, out, &again);
    }
    return 0;
}
