#include "TavloIndexer.h"

#include <DocumentWalker/DocumentWalker.h>
#include <DocumentWalker/PlistDescription.h>
#include <DocumentWalker/TavloDocumentReader.h>

#include <Vanta/Error.h>

#include <QtCore/QLoggingCategory>

#include <exception>

namespace {
Q_LOGGING_CATEGORY(lcTavloIndexer, "vantatavlo.indexer", QtWarningMsg)
}

void addTavloDocumentAttributes(const PlistDictionary &document, PlistDictionary *attributes)
{
    QString text;
    DocumentCounts counts;
    walkDocumentPlist(document, counts, [&](qint32 kind, const std::optional<QString> &key, const Plist &value) {
        if (kind == DocumentInfo && key) {
            attributes->insert(*key, value);
        } else if (key) {
            text += *key + QStringLiteral(" = ") + plistDescription(value) + QLatin1Char('\n');
        } else {
            const QString line = plistDescription(value);
            if (!line.isEmpty())
                text += line + QLatin1Char('\n');
        }
    });
    attributes->insert(QString::fromLatin1(kMDItemTextContent), Plist(text));
    attributes->insert(QString::fromLatin1(TavloIndexerCanvasCountAttribute), Plist::fromUnsigned(counts.canvases));
    attributes->insert(QString::fromLatin1(TavloIndexerLayerCountAttribute), Plist::fromUnsigned(counts.layers));
    attributes->insert(QString::fromLatin1(TavloIndexerGraphicCountAttribute), Plist::fromUnsigned(counts.graphics));
    attributes->insert(QString::fromLatin1(kMDItemNumberOfPages), Plist::fromUnsigned(counts.pages));
    attributes->insert(QString::fromLatin1(kMDItemCreator), Plist(QString::fromLatin1(TavloIndexerCreatorName)));
}

bool importTavloMetadata(PlistDictionary *attributes, const QString &contentType, const QString &path, Error *error)
{
    const std::optional<PlistDictionary> document = readTavloPlistFromPath(contentType, path, nullptr, nullptr, error);
    if (!document)
        return false;
    try {
        addTavloDocumentAttributes(*document, attributes);
    } catch (const std::exception &exception) {
        // Running out of memory on a huge document; attributes already set stay set.
        qCWarning(lcTavloIndexer, "Tavlo importer: got exception %s for path %s", exception.what(),
                  qPrintable(path));
        return false;
    }
    return true;
}

int tavloIndexerMain(int argc, char **argv, FILE *out, FILE *err)
{
    const char *program = argc > 0 && argv[0] ? argv[0] : "tavlo-indexer";
    if (argc != 2) {
        std::fprintf(err, "Usage:\t%s tavlofile\n", program);
        return 1;
    }
    PlistDictionary attributes;
    Error error;
    if (!importTavloMetadata(&attributes, QString(), QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(err, "%s: cannot read %s: %s\n", program, argv[1],
                     error.localizedDescription().toLocal8Bit().constData());
        return 1;
    }
    const QByteArray xml = PlistIO::write(Plist(attributes), PlistIO::Format::XML);
    if (std::fwrite(xml.constData(), 1, size_t(xml.size()), out) != size_t(xml.size()) || std::fflush(out) != 0) {
        std::fprintf(err, "%s: cannot write attributes\n", program);
        return 1;
    }
    return 0;
}
