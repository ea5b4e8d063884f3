// fuzz-links: TavloShapes
// Reads arbitrary bytes as a property list and gives it to the text-style reader as a
// document's "TextStyles". A refusal must say why; styles that were read must answer every
// attribute, and writing them and reading that again must give the same property list.

#include <TavloShapes/TextStyles/VSStyleContext.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    Error error;
    PlistIO::ReadOptions options;
    options.maximumDepth = 64;
    const Plist value = PlistIO::read(bytes, PlistIO::Format::XML, &error, options);
    if (!value.isDictionary())
        return 0;

    VSStyleContext context;
    QStringList warnings;
    Error styleError;
    if (!context.loadPropertyListRepresentation(value.toDictionary(), &styleError, &warnings)) {
        if (styleError.isNull() || !context.isEmpty())
            abort();
        return 0;
    }
    for (const VSNamedStylePtr &style : context.namedStyles()) {
        for (const VSStyleAttribute *attribute : VSStyleAttribute::attributes())
            (void)style->valueForAttribute(attribute);
        (void)style->textAttributes();
    }
    // A graphic's style naming the first styles read.
    VSStylePtr graphicStyle = VSStyle::create();
    const QStringList cascade = VSStyleContext::loadStyle(*graphicStyle, value.toDictionary(), &warnings);
    graphicStyle->setCascadeStyles(context.resolveCascade(cascade, &warnings));
    (void)graphicStyle->textAttributes();

    const PlistDictionary written = context.propertyListRepresentation();
    VSStyleContext again;
    Error againError;
    if (!again.loadPropertyListRepresentation(written, &againError) || !(again.propertyListRepresentation() == written))
        abort();
    return 0;
}
