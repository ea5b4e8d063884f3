// fuzz-links: TavloShapes
// Feeds arbitrary bytes to the RTF reader, then writes what it read and reads that again: the
// second reading must succeed and give back the same attributed text and style names.

#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/RTFReader.h>
#include <TavloShapes/Text/RTFWriter.h>

#include <Vanta/Error.h>

#include <QtCore/QByteArray>
#include <QtCore/QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    AttributedString text;
    Error error;
    QStringList styleNames;
    RTFReader::read(input, &text, &error);
    RTFReader::read(QString::fromUtf8(input), &text, &error, &styleNames);

    const QByteArray written = RTFWriter::write(text, styleNames);
    AttributedString again;
    QStringList namesAgain;
    if (!RTFReader::read(written, &again, &error, &namesAgain) || !(again == text) || namesAgain != styleNames)
        abort();
    return 0;
}
