// fuzz-links: VisioFormats
// Feeds arbitrary bytes to the property-set parser as each of the three sets and reads
// every common property ID: bounded allocations, no crash.
#include <Formats/PropertySet.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), qsizetype(size));
    for (PropertyStreamType set : {PropertyStreamType::SummaryInformation, PropertyStreamType::DocumentSummaryInformation,
                                   PropertyStreamType::UserDefined}) {
        PropertySet parsed;
        (void)PropertySet::parse(data, propertySetFormatId(set), &parsed);
        for (quint32 id = 0; id <= 20; ++id) {
            PropertyValue value;
            (void)parsed.property(id, &value);
        }
        (void)parsed.dictionary();
    }
    return 0;
}
