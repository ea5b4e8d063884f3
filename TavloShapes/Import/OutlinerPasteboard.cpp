#include "OutlinerPasteboard.h"

namespace OutlinerPasteboard {

namespace {

/// After a byte-order mark and white space, XML starts with "<".
bool startsLikeXML(const QByteArray &data)
{
    qsizetype i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return i < data.size() && data[i] == '<';
}

} // namespace

std::optional<FileWrapper> FileWrapper::fromSerializedRepresentation(const QByteArray &data)
{
    if (data.isEmpty() || data.size() > MaximumItemsBytes)
        return std::nullopt;
    FileWrapper wrapper;
    wrapper.isZippedPackage = data.startsWith("PK\x03\x04") || data.startsWith("PK\x05\x06");
    const bool compressed = data.startsWith("\x1F\x8B") || data.startsWith("BZh");
    if (!wrapper.isZippedPackage && !compressed && !startsLikeXML(data))
        return std::nullopt;
    wrapper.contents = data;
    return wrapper;
}

} // namespace OutlinerPasteboard
