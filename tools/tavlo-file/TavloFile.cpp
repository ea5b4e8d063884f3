#include "TavloFile.h"

#include "IndexTermSplitter.h"

#include <DocumentWalker/DocumentWalker.h>
#include <DocumentWalker/TavloDocumentReader.h>

#include <Vanta/Error.h>
#include <Vanta/VFCompression.h>
#include <Vanta/VFFileUtilities.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QIODevice>

#include <atomic>
#include <cerrno>
#include <cstring>

#include <getopt.h>
#include <unistd.h>

namespace {

// The failure hooks exist only in the tests' build of the tool's library (TAVLO_FILE_TESTING);
// the installed program always writes and compresses for real.
#ifdef TAVLO_FILE_TESTING
std::atomic<qint64> s_writeFailureAfter{-1};
std::atomic<bool> s_compressionFails{false};
qint64 writeFailureAfter()
{
    return s_writeFailureAfter.load();
}
bool compressionFails()
{
    return s_compressionFails.load();
}
#else
constexpr qint64 writeFailureAfter()
{
    return -1;
}
constexpr bool compressionFails()
{
    return false;
}
#endif

enum LongOnlyOption {
    QuickLookOption = 256,
    NoQuickLookOption,
    StripCanvasNamesOption,
    StripLayerNamesOption,
    StripCreatorOption,
    StripModifierOption,
    IndexTermsOption,
    DocumentMetadataOption,
};

const option longOptions[] = {
    {"quicklook", optional_argument, nullptr, QuickLookOption},
    {"no-quicklook", optional_argument, nullptr, NoQuickLookOption},
    {"compress", optional_argument, nullptr, 'c'},
    {"package", no_argument, nullptr, 'p'},
    {"flat", no_argument, nullptr, 'f'},
    {"store", no_argument, nullptr, 's'},
    {"strip-canvas-names", no_argument, nullptr, StripCanvasNamesOption},
    {"strip-layer-names", no_argument, nullptr, StripLayerNamesOption},
    {"strip-creator", no_argument, nullptr, StripCreatorOption},
    {"strip-modifier", no_argument, nullptr, StripModifierOption},
    {"index-terms", no_argument, nullptr, IndexTermsOption},
    {"document-metadata", no_argument, nullptr, DocumentMetadataOption},
    {nullptr, 0, nullptr, 0},
};

constexpr const char *shortOptions = "pfc:o:s";

// The compression named by a --compress word (none: gzip), or -1 for an unknown word.
int compressionForWord(const char *word)
{
    if (!word || std::strcmp(word, "gzip") == 0)
        return int(VFCompression::Gzip);
    if (std::strcmp(word, "no") == 0 || std::strcmp(word, "none") == 0)
        return int(VFCompression::None);
    if (std::strcmp(word, "bzip2") == 0)
        return int(VFCompression::Bzip2);
    return -1;
}

QByteArray localText(const QString &text)
{
    return text.toLocal8Bit();
}

bool writeAll(const QByteArray &bytes, FILE *out)
{
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out) == size_t(bytes.size());
    return std::fflush(out) == 0 && written && !std::ferror(out);
}

const char *systemErrorText()
{
    return std::strerror(errno ? errno : EIO);
}

// Removes `key` from `dictionary` when present, copying it first.
void removeKey(PlistDictionary *dictionary, QStringView key, bool *changed)
{
    if (dictionary->remove(key))
        *changed = true;
}

PlistDictionary stripLayerNames(const PlistDictionary &canvas, bool *changed)
{
    const Plist &layers = canvas.value(u"Layers");
    if (!layers.isArray())
        return canvas;
    PlistArray stripped = layers.toArray();
    bool layersChanged = false;
    for (Plist &layer : stripped) {
        if (layer.isDictionary() && layer.toDictionary().contains(u"Name")) {
            layer.dictionary().remove(u"Name");
            layersChanged = true;
        }
    }
    if (!layersChanged)
        return canvas;
    *changed = true;
    PlistDictionary copy = canvas;
    copy.insert(QStringLiteral("Layers"), Plist(std::move(stripped)));
    return copy;
}

class DocumentWriter
{
public:
    // Replaces `path` with `data`; a failure leaves the old file and no temporary.
    static bool write(const QString &path, const QByteArray &data, Error *error)
    {
        const qint64 failAfter = writeFailureAfter();
        if (failAfter < 0)
            return VFWriteFileAtomically(path, data, error);
        return VFWriteFileAtomically(
            path,
            [&data, failAfter](QIODevice *device, Error *failure) {
                device->write(data.left(failAfter));
                return setError(failure, Error(VantaErrors::Domain, VantaErrors::FileWrite,
                                               QStringLiteral("No space left on device")));
            },
            error);
    }
};

// One run of the program: the command line's choices and where messages go.
class TavloFileRun
{
public:
    TavloFileRun(const char *program, const TavloFileStreams &streams) : m_program(program), m_streams(streams) {}

    int run(int argc, char **argv)
    {
        if (const int status = parseOptions(argc, argv); status >= 0)
            return status;
        if (m_options.quickLookMode == 1) {
            std::fputs("QuickLook generation not implemented yet\n", m_streams.err);
            return 1;
        }
        const int remaining = argc - optind;
        if (remaining > 1)
            return tavloFileUsage(m_program, "Too many arguments", m_streams.err);
        if (remaining < 1)
            return tavloFileUsage(m_program, nullptr, m_streams.err);
        m_path = QString::fromLocal8Bit(argv[optind]);
        const QByteArray pathBytes = argv[optind];

        const bool edits = m_options.wantsEdits();
        if (!edits && !m_options.indexTerms && !m_options.documentMetadata) {
            std::fprintf(m_streams.err, "%s: nothing to do\n", m_program);
            return 0;
        }
        if (::access(pathBytes.constData(), edits ? R_OK | W_OK : R_OK) != 0) {
            std::fprintf(m_streams.err, "%s: %s\n", pathBytes.constData(), std::strerror(errno));
            return 1;
        }
        Error error;
        bool isPackage = false;
        int readCompression = 0;
        std::optional<PlistDictionary> document =
            readTavloPlistFromPath(QString(), m_path, &isPackage, &readCompression, &error);
        if (!document) {
            std::fprintf(m_streams.err, "%s: cannot read %s: %s\n", m_program, pathBytes.constData(),
                         localText(error.localizedDescription()).constData());
            return 1;
        }
        if (m_options.indexTerms && !printIndexTerms(*document, m_program, m_streams.out, m_streams.err))
            return 1;
        if (m_options.documentMetadata && !printDocumentMetadata(*document, m_program, m_streams.out, m_streams.err))
            return 1;
        if (!edits)
            return 0;
        return edit(*document, isPackage, readCompression);
    }

private:
    // Answers the exit status when parsing ends the run, else -1.
    int parseOptions(int argc, char **argv)
    {
        optind = 0; // start afresh: glibc then also resets its internal state
        int choice;
        while ((choice = getopt_long(argc, argv, shortOptions, longOptions, nullptr)) != -1) {
            switch (choice) {
            case QuickLookOption: m_options.quickLookMode = 1; break;
            case NoQuickLookOption: m_options.quickLookMode = 2; break;
            case 'c':
                if (m_options.compression != -1)
                    return tavloFileUsage(m_program, nullptr, m_streams.err);
                m_options.compression = compressionForWord(optarg);
                if (m_options.compression == -1)
                    return tavloFileUsage(m_program, "unknown compression type", m_streams.err);
                break;
            case 'p': m_options.packageMode = 1; break;
            case 'f': m_options.packageMode = 2; break;
            case 's': m_options.store = true; break;
            case 'o': break;
            case StripCanvasNamesOption: m_options.stripCanvasNames = true; break;
            case StripLayerNamesOption: m_options.stripLayerNames = true; break;
            case StripCreatorOption: m_options.stripCreator = true; break;
            case StripModifierOption: m_options.stripModifier = true; break;
            case IndexTermsOption: m_options.indexTerms = true; break;
            case DocumentMetadataOption: m_options.documentMetadata = true; break;
            default: return tavloFileUsage(m_program, nullptr, m_streams.err);
            }
        }
        return -1;
    }

    int edit(PlistDictionary document, bool isPackage, int readCompression)
    {
        // Every refusal comes before the first change, so a refused run changes nothing.
        if (m_options.packageMode == 1 && !isPackage) {
            std::fprintf(m_streams.err, "%s: Package expanding not implemented yet\n", m_program);
            return 1;
        }
        if (m_options.packageMode == 2 && isPackage) {
            std::fprintf(m_streams.err, "%s: Package flattening not implemented yet\n", m_program);
            return 1;
        }
        bool changed = false;
        if (m_options.quickLookMode == 2) {
            if (isPackage && !removeQuickLookFolder())
                return 1;
            document = removeQuickLookPreviews(document, &changed);
        }
        if (m_options.stripCanvasNames || m_options.stripLayerNames)
            document = stripCanvasAndLayerNames(document, m_options, &changed);
        if (m_options.stripCreator || m_options.stripModifier)
            document = stripCreatorAndModifier(document, m_options, &changed);
        if (m_options.store)
            document = storeSaveOptions(document, m_options, &changed);
        return write(document, isPackage, readCompression, changed);
    }

    bool removeQuickLookFolder()
    {
        const QString folder = QDir(m_path).filePath(QLatin1String(TavloPackageQuickLookFolderName));
        const QFileInfo info(folder);
        if (!info.exists() && !info.isSymLink())
            return true;
        Error error;
        if (!VFRemoveItem(folder, &error)) {
            std::fprintf(m_streams.err, "%s: error removing QuickLook: %s", m_program,
                         localText(error.localizedDescription()).constData());
            return false;
        }
        std::fprintf(m_streams.err, "%s: removed QuickLook subdirectory\n", m_program);
        return true;
    }

    int write(const PlistDictionary &document, bool isPackage, int readCompression, bool changed)
    {
        const QByteArray xml = PlistIO::write(Plist(document), PlistIO::Format::XML);
        const QString target = isPackage ? QDir(m_path).filePath(QLatin1String(TavloPackagePlistName)) : m_path;
        const int compression = m_options.compression != -1 ? m_options.compression : readCompression;
        if (compression == readCompression && !changed) {
            std::fprintf(m_streams.err, "%s: no change to plist\n", m_program);
            return 0;
        }
        Error error;
        std::optional<QByteArray> data = xml;
        if (compression == int(VFCompression::Gzip))
            data = VFDataCreateCompressedGzipData(xml, VFGzipHeader::Include, 9, &error);
        else if (compression == int(VFCompression::Bzip2))
            data = VFDataCreateCompressedBzip2Data(xml, &error);
        if (data && compression != int(VFCompression::None) && compressionFails()) {
            data.reset();
            error = Error(VantaErrors::Domain, VantaErrors::CompressionFailed, QStringLiteral("compression failed"));
        }
        // A document that cannot be stored as asked is left as it was: writing it uncompressed
        // would change its form and still report success.
        if (!data) {
            std::fprintf(m_streams.err, "%s: could not compress: %s\n", m_program,
                         localText(error.localizedDescription()).constData());
            return 1;
        }
        if (!DocumentWriter::write(target, *data, &error)) {
            std::fprintf(m_streams.err, "%s: Could not write result to '%s': %s", m_program,
                         localText(m_path).constData(), localText(error.localizedDescription()).constData());
            return 1;
        }
        return 0;
    }

    const char *m_program;
    TavloFileStreams m_streams;
    TavloFileOptions m_options;
    QString m_path;
};

} // namespace

int tavloFileMain(int argc, char **argv, const TavloFileStreams &streams)
{
    const char *program = argc > 0 && argv[0] ? argv[0] : "tavlo-file";
    return TavloFileRun(program, streams).run(argc, argv);
}

int tavloFileUsage(const char *program, const char *message, FILE *err)
{
    if (message)
        std::fprintf(err, "%s: %s\n", program, message);
    std::fprintf(err,
                 "Usage:\t%s [--package] [--flat] [--quicklook] [--no-quicklook] [--compress=(no|gzip|bzip2)] [--store] "
                 "tavlofile\n",
                 program);
    std::fprintf(err, "\t%s --index-terms tavlofile\n", program);
    std::fprintf(err, "\t%s --document-metadata tavlofile\n", program);
    std::fputs("\tWarning: Files are modified in-place, and errors can cause the file to be garbled or deleted\n", err);
    std::fprintf(err, "\n%s\n", "tavlo-file (VantaTavlo) " VT_PROJECT_VERSION);
    return 1;
}

PlistArray documentIndexTerms(const PlistDictionary &document, QString *failure)
{
    PlistArray terms;
    IndexTermSplitter splitter;
    if (!splitter.isValid()) {
        if (failure)
            *failure = splitter.failure();
        return terms;
    }
    DocumentCounts counts;
    walkDocumentPlist(document, counts, [&](qint32, const std::optional<QString> &key, const Plist &value) {
        PlistArray entry;
        if (key)
            entry.emplace_back(*key);
        const size_t keyCount = entry.size();
        if (value.isString()) {
            for (QString &word : splitter.words(value.toString()))
                entry.emplace_back(std::move(word));
        }
        if (entry.size() > keyCount)
            terms.emplace_back(std::move(entry));
    });
    return terms;
}

PlistDictionary documentMetadata(const PlistDictionary &document)
{
    PlistDictionary metadata;
    DocumentCounts counts;
    walkDocumentPlist(document, counts, [&](qint32 kind, const std::optional<QString> &key, const Plist &value) {
        if (kind == DocumentInfo && key && !value.isNull())
            metadata.insert(*key, value);
    });
    metadata.insert(QStringLiteral("CanvasCount"), Plist::fromUnsigned(counts.canvases));
    metadata.insert(QStringLiteral("LayerCount"), Plist::fromUnsigned(counts.layers));
    metadata.insert(QStringLiteral("GraphicCount"), Plist::fromUnsigned(counts.graphics));
    return metadata;
}

bool printIndexTerms(const PlistDictionary &document, const char *program, FILE *out, FILE *err)
{
    QString failure;
    const PlistArray terms = documentIndexTerms(document, &failure);
    if (!failure.isEmpty()) {
        std::fprintf(err, "%s: cannot write terms: %s\n", program, localText(failure).constData());
        return false;
    }
    if (!writeAll(PlistIO::write(Plist(terms), PlistIO::Format::XML), out)) {
        std::fprintf(err, "%s: cannot write terms: %s\n", program, systemErrorText());
        return false;
    }
    return true;
}

bool printDocumentMetadata(const PlistDictionary &document, const char *program, FILE *out, FILE *err)
{
    if (!writeAll(PlistIO::write(Plist(documentMetadata(document)), PlistIO::Format::XML), out)) {
        std::fprintf(err, "%s: cannot write info: %s\n", program, systemErrorText());
        return false;
    }
    return true;
}

PlistDictionary removeQuickLookPreviews(const PlistDictionary &document, bool *changed)
{
    if (!document.contains(u"QuickLookThumbnail") && !document.contains(u"QuickLookPreview"))
        return document;
    PlistDictionary copy = document;
    copy.remove(u"QuickLookThumbnail");
    copy.remove(u"QuickLookPreview");
    *changed = true;
    return copy;
}

PlistDictionary stripCanvasAndLayerNames(const PlistDictionary &document, const TavloFileOptions &options,
                                         bool *changed)
{
    const Plist &sheets = document.value(u"Sheets");
    if (!sheets.isArray())
        return stripCanvasNames(document, options, changed);
    PlistArray canvases = sheets.toArray();
    bool canvasesChanged = false;
    for (Plist &canvas : canvases) {
        if (canvas.isDictionary())
            canvas = Plist(stripCanvasNames(canvas.toDictionary(), options, &canvasesChanged));
    }
    if (!canvasesChanged)
        return document;
    *changed = true;
    PlistDictionary copy = document;
    copy.insert(QStringLiteral("Sheets"), Plist(std::move(canvases)));
    return copy;
}

PlistDictionary stripCanvasNames(const PlistDictionary &canvas, const TavloFileOptions &options, bool *changed)
{
    PlistDictionary stripped = canvas;
    if (options.stripCanvasNames)
        removeKey(&stripped, u"SheetTitle", changed);
    if (options.stripLayerNames)
        stripped = stripLayerNames(stripped, changed);
    return stripped;
}

PlistDictionary stripCreatorAndModifier(const PlistDictionary &document, const TavloFileOptions &options,
                                        bool *changed)
{
    PlistDictionary stripped = document;
    if (options.stripCreator) {
        removeKey(&stripped, u"Creator", changed);
        removeKey(&stripped, u"CreationDate", changed);
    }
    if (options.stripModifier) {
        removeKey(&stripped, u"Modifier", changed);
        removeKey(&stripped, u"ModificationDate", changed);
    }
    return stripped;
}

PlistDictionary storeSaveOptions(const PlistDictionary &document, const TavloFileOptions &options, bool *changed)
{
    PlistDictionary copy = document;
    if (options.quickLookMode == 2)
        copy.insert(QStringLiteral("saveQuickLookFiles"), Plist(QStringLiteral("NO")));
    if (options.packageMode == 1)
        copy.insert(QStringLiteral("FileType"), Plist(QStringLiteral("package")));
    else if (options.packageMode == 2)
        copy.insert(QStringLiteral("FileType"), Plist(QStringLiteral("flat")));
    if (copy != document)
        *changed = true;
    return copy;
}

#ifdef TAVLO_FILE_TESTING
void TavloFileTesting::setWriteFailureAfter(qint64 bytes)
{
    s_writeFailureAfter.store(bytes);
}

void TavloFileTesting::setCompressionFails(bool fails)
{
    s_compressionFails.store(fails);
}
#endif
