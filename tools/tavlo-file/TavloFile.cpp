/*
 * Edits a document in place from the command line, or prints its index terms or metadata.
 * `tavloFileMain` makes one `TavloFileRun`, which parses the options, reads the document into a
 * property list, does the printing and then the edits. An edit passes the property list through
 * functions that return a changed copy and raise a shared `changed` flag; the result is written in
 * the same form, or built anew as a package folder or a flat file. New content is encoded before
 * the old document is replaced, and failures are reported on the error stream with status 1.
 */
#include "TavloFile.h"

#include "IndexTermSplitter.h"

#include <DocumentWalker/DocumentWalker.h>
#include <DocumentWalker/TavloDocumentReader.h>

#include <Vanta/Error.h>
#include <Vanta/VFCompression.h>
#include <Vanta/VFFileUtilities.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QIODevice>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#include <getopt.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The failure hooks exist only in the tests' build of the tool's library (TAVLO_FILE_TESTING);
// the installed program always writes and compresses for real.
#ifdef TAVLO_FILE_TESTING
std::atomic<qint64> s_writeFailureAfter{-1};
std::atomic<bool> s_compressionFails{false};
// A negative value means that writes are real; 0 or more is the number of bytes let through before
// a write is made to fail.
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

// The values start at 256, above the character codes that short options return, so one switch can
// handle both kinds without a clash: 'c', for example, is 99.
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

// An optional argument is taken only when joined by "=": `--compress=bzip2` names bzip2, while
// `--compress bzip2` leaves the word as an operand and `optarg` null. The zeroed last entry ends
// the table.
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

// Unlike the long form, -c must have a word, as in `-c bzip2`.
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
    // In the options -1 also stands for "not chosen", so the caller has to reject it at once.
    return -1;
}

// The bytes live only in the returned array: the pointer from `localText(...).constData()` is
// valid until the statement that uses it ends.
QByteArray localText(const QString &text)
{
    return text.toLocal8Bit();
}

bool writeAll(const QByteArray &bytes, FILE *out)
{
    // `errno` is cleared so that `systemErrorText` does not report an older error when the stream
    // fails without setting it; it then falls back to EIO.
    errno = 0;
    const bool written = std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out) == size_t(bytes.size());
    // Flushing is part of the test: `fwrite` may only fill the stream's buffer, and a full disk
    // shows up when the buffer is written out.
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

// `canvas` comes back as it was unless at least one layer has a name. A layer that is not a
// dictionary is passed over and kept in the list.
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
    // Writes `data` as the new file `path` (inside an item being made: nothing is there yet).
    static bool writeNew(const QString &path, const QByteArray &data, Error *error)
    {
        QFile file(path);
        const qint64 failAfter = writeFailureAfter();
        // `NewOnly` makes an existing file an error, so two files given the same name cannot
        // overwrite one another.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return setError(error, Error(VantaErrors::Domain, VantaErrors::FileWrite, file.errorString()));
        // The simulated failure comes after the first `failAfter` bytes: with 10 and 100 bytes of
        // data, 10 are written; with 0, none. It is reported even when the data is shorter than
        // the limit.
        if (failAfter >= 0) {
            file.write(data.left(failAfter));
            return setError(error, Error(VantaErrors::Domain, VantaErrors::FileWrite,
                                         QStringLiteral("No space left on device")));
        }
        if (file.write(data) != data.size() || !file.flush())
            return setError(error, Error(VantaErrors::Domain, VantaErrors::FileWrite, file.errorString()));
        return true;
    }

    // Replaces `path` with `data`; a failure leaves the old file and no temporary.
    static bool write(const QString &path, const QByteArray &data, Error *error)
    {
        const qint64 failAfter = writeFailureAfter();
        if (failAfter < 0)
            return VFWriteFileAtomically(path, data, error);
        // The simulated failure is raised inside the writer callback, after up to `failAfter`
        // bytes have gone to the device, so the atomic write itself has to deal with a
        // half-written file.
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

// The Quick Look pictures, as a package stores them and as a flat document names them.
struct QuickLookPicture
{
    const char *fileName;
    const char *key;
};
// The thumbnail must stay first: other code takes entry 0 for it and compares addresses with the
// start of the array to recognise it.
constexpr QuickLookPicture quickLookPictures[] = {{"Thumbnail.png", "QuickLookThumbnail"},
                                                  {"Preview.pdf", "QuickLookPreview"}};

// What of a package its flat form holds in the property list: the image files by their names,
// the Quick Look pictures by the keys they take.
struct PackageContent
{
    std::vector<std::pair<QString, QByteArray>> images;
    std::vector<std::pair<QString, QByteArray>> previews;
};

// The pointer refers into `files` and is valid while that vector is unchanged. With a repeated
// name the first entry is returned.
const QByteArray *findBytes(const std::vector<std::pair<QString, QByteArray>> &files, const QString &name)
{
    const auto found = std::find_if(files.begin(), files.end(), [&](const auto &file) { return file.first == name; });
    return found == files.end() ? nullptr : &found->second;
}

// The size of the thumbnail the application stores with a document.
constexpr int storedThumbnailSize = 256;

// A name that stays inside the package folder: no folder part, not hidden, not "." or "..".
bool isPlainFileName(const QString &name)
{
    // The test for a leading dot covers hidden names, "." and ".." together. "image1.png" passes
    // and "a/b.png" does not. A zero character is refused because file system calls would end the
    // name there.
    return !name.isEmpty() && !name.startsWith(u'.') && !name.contains(u'/') && !name.contains(QChar(0));
}

// The bytes of a regular file (never through a link); none when it is no such file.
std::optional<QByteArray> regularFileBytes(const QString &path, QString *failure)
{
    const QFileInfo info(path);
    // `isFile` looks through a link to its target, so links are tested for on their own.
    if (info.isSymLink() || !info.isFile()) {
        *failure = QStringLiteral("%1 is not a regular file").arg(path);
        return std::nullopt;
    }
    // The size is checked before reading, so that an oversized file is not loaded into memory.
    if (info.size() > TavloDocumentMaximumFileSize) {
        *failure = QStringLiteral("%1 is too large").arg(path);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *failure = QStringLiteral("%1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    return file.readAll();
}

// The program `name` installed beside this one (the build tree and an installation alike).
QString companionProgram(const char *name)
{
    // Resolving the process's own link gives the real path of the running program, whatever
    // `argv[0]` or the search path says.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString companion = QFileInfo(self).dir().filePath(QLatin1String(name));
    return QFileInfo(companion).isExecutable() ? companion : QString();
}

// Runs `program` with `arguments`, its messages going to this process's standard error;
// answers whether it ended with status 0.
bool runProgram(const QString &program, const QStringList &arguments)
{
    // `argv` holds pointers into `storage`, so the strings are all encoded first and `storage`
    // lives until the child is started. A null pointer ends the list, as `posix_spawn` requires.
    // No shell is involved, so spaces in a path need no quoting.
    std::vector<QByteArray> storage {QFile::encodeName(program)};
    for (const QString &argument : arguments)
        storage.push_back(QFile::encodeName(argument));
    std::vector<char *> argv;
    for (QByteArray &argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // `program` has to be a path: `posix_spawn`, unlike `posix_spawnp`, does not search for it.
    if (::posix_spawn(&child, argv.front(), nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    // A signal can interrupt the wait; it is then repeated, since the child has not been collected
    // yet.
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return false;
    }
    // A child ended by a signal has no exit status and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// One run of the program: the command line's choices and where messages go.
class TavloFileRun
{
public:
    TavloFileRun(const char *program, const TavloFileStreams &streams) : m_program(program), m_streams(streams) {}

    // The checks come before the work: options, number of operands, access rights, then reading.
    // Printing uses the document as it was read, before any edit, and a failed print ends the run
    // before the document is touched.
    int run(int argc, char **argv)
    {
        if (const int status = parseOptions(argc, argv); status >= 0)
            return status;
        // `getopt_long` moves operands behind the options, so `argv[optind]` is the document even
        // when it was typed first.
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
        // An edit also needs write permission, asked for here so that a read-only document is
        // refused before anything is printed or built.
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
            // Opposing switches are accepted and the last one wins: `--quicklook --no-quicklook`
            // leaves mode 2, and so does `--package --flat` for the package mode.
            case QuickLookOption: m_options.quickLookMode = 1; break;
            case NoQuickLookOption: m_options.quickLookMode = 2; break;
            case 'c':
                // Unlike the other choices, a compression may be given only once: `--compress=no
                // -c gzip` finds the first choice stored and prints the usage.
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

    // The order matters. The thumbnail is drawn from the document on disk and the package's files
    // are read before anything is altered; then the property list is changed step by step in
    // memory; last comes one of three ends, `expand`, `flatten` or `write`. The two conversions
    // write whatever `changed` says.
    int edit(PlistDictionary document, bool isPackage, int readCompression)
    {
        // Asking for the form the document already has is no conversion: `--package` on a package
        // leaves both flags false and goes the way of a plain `write`.
        const bool toPackage = m_options.packageMode == 1 && !isPackage;
        const bool toFlat = m_options.packageMode == 2 && isPackage;
        // What could fail without writing comes first, so a refused run changes nothing.
        std::optional<QByteArray> thumbnail;
        if (m_options.quickLookMode == 1 && !(thumbnail = makeThumbnail()))
            return 1;
        PackageContent packageContent;
        if (toFlat && !readPackageContent(document, &packageContent))
            return 1;
        bool changed = false;
        if (m_options.quickLookMode == 2) {
            // A package made flat takes no previews along; one that stays loses its folder.
            if (isPackage && !toFlat && !removeQuickLookFolder())
                return 1;
            // This runs before `expand`, which therefore finds no previews to turn into files
            // under `--no-quicklook`.
            document = removeQuickLookPreviews(document, &changed);
        }
        if (m_options.stripCanvasNames || m_options.stripLayerNames)
            document = stripCanvasAndLayerNames(document, m_options, &changed);
        if (m_options.stripCreator || m_options.stripModifier)
            document = stripCreatorAndModifier(document, m_options, &changed);
        if (m_options.store)
            document = storeSaveOptions(document, m_options, &changed);
        if (toPackage)
            return expand(document, readCompression, thumbnail);
        if (toFlat)
            return flatten(document, readCompression, packageContent, thumbnail);
        // A flat document carries the thumbnail in its property list, so it takes part in the
        // ordinary write below.
        if (thumbnail && !isPackage)
            document = withLeadingPreviews(document, {{QLatin1String(quickLookPictures[0].key), *thumbnail}}, &changed);
        // A package's thumbnail is a file of its own, written once the property list is: the
        // package changes even when its property list stays as it was.
        const bool thumbnailFile = thumbnail && isPackage;
        // If the property list cannot be written, the thumbnail file is left alone. With a
        // thumbnail still to come, "no change to plist" is not reported.
        if (write(document, isPackage, readCompression, changed, !thumbnailFile) != 0)
            return 1;
        return thumbnailFile && !writeQuickLookThumbnail(*thumbnail) ? 1 : 0;
    }

    // The first canvas drawn by the desktop thumbnailer at the size the application stores.
    std::optional<QByteArray> makeThumbnail()
    {
        const QString thumbnailer = companionProgram("vantatavlo-thumbnailer");
        // The folder is removed when this object goes out of scope, so the picture is read into
        // memory before returning.
        QTemporaryDir folder;
        const QString output = folder.filePath(QStringLiteral("Thumbnail.png"));
        if (thumbnailer.isEmpty()) {
            std::fprintf(m_streams.err, "%s: cannot make the Quick Look thumbnail: vantatavlo-thumbnailer is not installed\n",
                         m_program);
            return std::nullopt;
        }
        QString failure;
        std::optional<QByteArray> png;
        if (folder.isValid()
            && runProgram(thumbnailer, {QStringLiteral("-s"), QString::number(storedThumbnailSize), m_path, output}))
            png = regularFileBytes(output, &failure);
        // A zero exit status is not enough: the output has to exist as a regular file and begin
        // with the first four bytes of the PNG signature.
        if (!png || !png->startsWith("\x89PNG")) {
            std::fprintf(m_streams.err, "%s: cannot make the Quick Look thumbnail of %s\n", m_program,
                         localText(m_path).constData());
            return std::nullopt;
        }
        return png;
    }

    bool writeQuickLookThumbnail(const QByteArray &png)
    {
        const QString folder = QDir(m_path).filePath(QLatin1String(TavloPackageQuickLookFolderName));
        Error error;
        // An existing link to a folder would satisfy `mkpath` and send the picture outside the
        // package, so a link is refused.
        if ((QFileInfo(folder).isSymLink() || !QDir().mkpath(folder))
            || !DocumentWriter::write(QDir(folder).filePath(QLatin1String(quickLookPictures[0].fileName)), png, &error)) {
            // A null error means that the folder step failed, as that step fills in no error;
            // otherwise the file write has set it.
            std::fprintf(m_streams.err, "%s: Could not write result to '%s': %s", m_program, localText(m_path).constData(),
                         localText(error.isNull() ? QStringLiteral("cannot make the QuickLook folder")
                                                  : error.localizedDescription())
                             .constData());
            return false;
        }
        std::fprintf(m_streams.err, "%s: wrote the Quick Look thumbnail\n", m_program);
        return true;
    }

    // The image files the package's image list names, and its Quick Look pictures that are to
    // stay; false after a message when one cannot be read or the package holds files that a
    // flat document cannot keep.
    bool readPackageContent(const PlistDictionary &document, PackageContent *content)
    {
        // `known` gathers the names that the flat form can account for, and the loop at the end
        // compares the folder's entries with it. If the image list names only image1.png, a stray
        // notes.txt makes the run refuse.
        QStringList known {QLatin1String(TavloPackagePlistName)};
        QString failure;
        for (const Plist &entry : document.value(u"ImageList").isArray() ? document.value(u"ImageList").toArray() : PlistArray()) {
            const QString name = entry.isDictionary() ? entry.toDictionary().stringValue(u"File") : QString();
            // An entry without a file name has nothing to fetch; `flatten` later leaves it as it
            // is.
            if (name.isEmpty())
                continue;
            if (!isPlainFileName(name))
                return refuseFlattening(QStringLiteral("the image file name \"%1\" leads out of the package").arg(name));
            const std::optional<QByteArray> bytes = regularFileBytes(QDir(m_path).filePath(name), &failure);
            if (!bytes)
                return refuseFlattening(failure);
            content->images.emplace_back(name, *bytes);
            known << name;
        }
        const QString quickLook = QDir(m_path).filePath(QLatin1String(TavloPackageQuickLookFolderName));
        // When the Quick Look folder is a link, it is not added to `known`, so the loop at the end
        // refuses the package instead of following it.
        if (QFileInfo(quickLook).isDir() && !QFileInfo(quickLook).isSymLink()) {
            known << QLatin1String(TavloPackageQuickLookFolderName);
            for (const QuickLookPicture &picture : quickLookPictures) {
                // --no-quicklook takes none along; --quicklook makes the thumbnail anew.
                const QString path = QDir(quickLook).filePath(QLatin1String(picture.fileName));
                if (m_options.quickLookMode == 2 || (m_options.quickLookMode == 1 && &picture == quickLookPictures)
                    || !QFileInfo::exists(path))
                    continue;
                std::optional<QByteArray> bytes = regularFileBytes(path, &failure);
                if (!bytes)
                    return refuseFlattening(failure);
                content->previews.emplace_back(QLatin1String(picture.key), *bytes);
            }
        }
        // Anything else in the package (a version-control folder, a file of another program)
        // has no place in a flat document: the package stays as it is.
        for (const QString &name : QDir(m_path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            if (!known.contains(name))
                return refuseFlattening(QStringLiteral("the package holds \"%1\", which a flat document cannot keep").arg(name));
        return true;
    }

    bool refuseFlattening(const QString &failure)
    {
        std::fprintf(m_streams.err, "%s: cannot flatten %s: %s\n", m_program, localText(m_path).constData(),
                     localText(failure).constData());
        return false;
    }

    // The property list in the target compression; none after a message when it fails.
    std::optional<QByteArray> encoded(const PlistDictionary &document, int compression)
    {
        const QByteArray xml = PlistIO::write(Plist(document), PlistIO::Format::XML);
        Error error;
        // Starting from the plain XML means that `None` needs no branch; a compressor's result
        // replaces it and is empty on failure.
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
        if (!data)
            std::fprintf(m_streams.err, "%s: could not compress: %s\n", m_program,
                         localText(error.localizedDescription()).constData());
        return data;
    }

    // `writer` gets the path at which to build the new item, not `m_path`. It answers false, with
    // the error set, to give up the replacement.
    int replaceDocument(const VFItemWriter &writer)
    {
        Error error;
        if (!VFReplaceItemAtomically(m_path, writer, &error)) {
            std::fprintf(m_streams.err, "%s: Could not write result to '%s': %s", m_program, localText(m_path).constData(),
                         localText(error.localizedDescription()).constData());
            return 1;
        }
        return 0;
    }

    // The flat document as a package: its embedded images become files of their own, its
    // previews files of the "QuickLook" folder.
    int expand(PlistDictionary document, int readCompression, const std::optional<QByteArray> &thumbnail)
    {
        std::vector<std::pair<QString, QByteArray>> files;
        if (document.value(u"ImageList").isArray()) {
            PlistArray images = document.value(u"ImageList").toArray();
            for (size_t index = 0; index < images.size(); ++index) {
                if (!images[index].isDictionary() || !images[index].toDictionary().value(u"Data").isData())
                    continue;
                PlistDictionary &image = images[index].dictionary();
                // The number is the position in the list, so names are unique and skipped entries
                // leave gaps: if the second of three images has no data, the files are image1 and
                // image3.
                QString name = QStringLiteral("image%1").arg(index + 1);
                const QString extension = image.stringValue(u"Extension");
                static const QRegularExpression plainExtension(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
                // The extension comes from the document and ends up in a path, so it is used only
                // when it matches: "png" gives "image1.png", while "a/b" or an empty one leaves
                // "image1".
                if (plainExtension.match(extension).hasMatch())
                    name += u'.' + extension;
                // The bytes are taken before the `Data` entry is removed; `File` then names them
                // in its place.
                files.emplace_back(name, image.value(u"Data").toData());
                image.remove(u"Data");
                image.insert(QStringLiteral("File"), name);
            }
            document.insert(QStringLiteral("ImageList"), Plist(std::move(images)));
        }
        std::vector<std::pair<QString, QByteArray>> previews;
        for (const QuickLookPicture &picture : quickLookPictures) {
            const QString key = QLatin1String(picture.key);
            const Plist &stored = document.value(key);
            // A new thumbnail takes the place of the stored one, which is left out here:
            // `writeNew` would fail on a second file of the same name.
            if (stored.isData() && !(thumbnail && &picture == quickLookPictures))
                previews.emplace_back(QLatin1String(picture.fileName), stored.toData());
            document.remove(key);
        }
        if (thumbnail)
            previews.emplace_back(QLatin1String(quickLookPictures[0].fileName), *thumbnail);
        const int compression = m_options.compression != -1 ? m_options.compression : readCompression;
        // Encoding comes before the replacement starts, so a compression failure leaves the flat
        // file as it is.
        const std::optional<QByteArray> data = encoded(document, compression);
        if (!data)
            return 1;
        return replaceDocument([&](const QString &package, Error *error) {
            if (!QDir().mkdir(package))
                return setError(error, Error(VantaErrors::Domain, VantaErrors::FileWrite,
                                             QStringLiteral("Cannot make the package folder")));
            if (!DocumentWriter::writeNew(QDir(package).filePath(QLatin1String(TavloPackagePlistName)), *data, error))
                return false;
            for (const auto &[name, bytes] : files)
                if (!DocumentWriter::writeNew(QDir(package).filePath(name), bytes, error))
                    return false;
            // Without previews the package gets no Quick Look folder at all.
            if (previews.empty())
                return true;
            const QString folder = QDir(package).filePath(QLatin1String(TavloPackageQuickLookFolderName));
            if (!QDir().mkdir(folder))
                return setError(error, Error(VantaErrors::Domain, VantaErrors::FileWrite,
                                             QStringLiteral("Cannot make the QuickLook folder")));
            for (const auto &[name, bytes] : previews)
                if (!DocumentWriter::writeNew(QDir(folder).filePath(name), bytes, error))
                    return false;
            return true;
        });
    }

    // The package as a flat document: its image files embedded in the image list, its
    // previews at the head of the property list.
    int flatten(PlistDictionary document, int readCompression, const PackageContent &content,
                const std::optional<QByteArray> &thumbnail)
    {
        if (document.value(u"ImageList").isArray()) {
            PlistArray images = document.value(u"ImageList").toArray();
            for (Plist &entry : images) {
                if (!entry.isDictionary())
                    continue;
                PlistDictionary &image = entry.dictionary();
                const QByteArray *bytes = findBytes(content.images, image.stringValue(u"File"));
                if (!bytes)
                    continue;
                // An entry gives up its `File` name only once the bytes have been found and
                // embedded.
                image.insert(QStringLiteral("Data"), *bytes);
                image.remove(u"File");
            }
            document.insert(QStringLiteral("ImageList"), Plist(std::move(images)));
        }
        std::vector<std::pair<QString, QByteArray>> previews = content.previews;
        // `readPackageContent` left the old thumbnail out in this case, so the key appears once,
        // and ahead of the preview.
        if (thumbnail)
            previews.insert(previews.begin(), {QLatin1String(quickLookPictures[0].key), *thumbnail});
        bool changed = false;
        document = withLeadingPreviews(document, previews, &changed);
        const int compression = m_options.compression != -1 ? m_options.compression : readCompression;
        const std::optional<QByteArray> data = encoded(document, compression);
        if (!data)
            return 1;
        return replaceDocument([&](const QString &flat, Error *error) { return DocumentWriter::writeNew(flat, *data, error); });
    }

    // The document with `previews` as its first entries, as the application writes them, so
    // that thumbnailers find them without reading the rest.
    static PlistDictionary withLeadingPreviews(const PlistDictionary &document,
                                               const std::vector<std::pair<QString, QByteArray>> &previews, bool *changed)
    {
        if (previews.empty())
            return document;
        // The new previews go in first, then the other entries in their old order, skipping keys
        // already there. With a new thumbnail, the entries preview, sheets, old thumbnail become
        // new thumbnail, preview, sheets.
        PlistDictionary ordered;
        for (const auto &[key, bytes] : previews)
            ordered.append(key, Plist(bytes));
        for (const auto &[key, value] : document)
            if (!ordered.contains(key))
                ordered.append(key, value);
        if (ordered != document)
            *changed = true;
        return ordered;
    }

    bool removeQuickLookFolder()
    {
        const QString folder = QDir(m_path).filePath(QLatin1String(TavloPackageQuickLookFolderName));
        const QFileInfo info(folder);
        // `exists` is false for a link whose target is gone, so the link test keeps such a link
        // from being taken for an absent folder. A folder that is absent counts as removed.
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

    // Writes the property list when it or its compression changed; an unchanged one is
    // reported as such when `reportsNoChange` (nothing else of the document is written).
    int write(const PlistDictionary &document, bool isPackage, int readCompression, bool changed, bool reportsNoChange)
    {
        // In a package only the property list file is replaced; the images beside it are not
        // touched.
        const QString target = isPackage ? QDir(m_path).filePath(QLatin1String(TavloPackagePlistName)) : m_path;
        const int compression = m_options.compression != -1 ? m_options.compression : readCompression;
        // A write is needed when either the content or the compression differs. A gzip document
        // with no edits and `--compress=gzip` stops here; with `--compress=no` it is rewritten
        // even though `changed` is false.
        if (compression == readCompression && !changed) {
            if (reportsNoChange)
                std::fprintf(m_streams.err, "%s: no change to plist\n", m_program);
            return 0;
        }
        const std::optional<QByteArray> data = encoded(document, compression);
        if (!data)
            return 1;
        Error error;
        if (!DocumentWriter::write(target, *data, &error)) {
            std::fprintf(m_streams.err, "%s: Could not write result to '%s': %s", m_program,
                         localText(m_path).constData(), localText(error.localizedDescription()).constData());
            return 1;
        }
        return 0;
    }

    // The string is not copied and has to outlive the run.
    const char *m_program;
    TavloFileStreams m_streams;
    // Filled by `parseOptions` and not reset, so an object serves one run: after a run with
    // `--compress`, a second such run would find a compression already chosen.
    TavloFileOptions m_options;
    QString m_path;
};

} // namespace

int tavloFileMain(int argc, char **argv, const TavloFileStreams &streams)
{
    const char *program = argc > 0 && argv[0] ? argv[0] : "tavlo-file";
    return TavloFileRun(program, streams).run(argc, argv);
}

// Returns 1 in all cases, so that callers can pass the result on as the exit status. `message` may
// be null, and then only the usage is printed.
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
    std::fputs("\tThe file is rewritten whole beside itself and then replaces it, so an error leaves the old file\n", err);
    std::fprintf(err, "\n%s\n", "tavlo-file (VantaTavlo) " VT_PROJECT_VERSION);
    return 1;
}

// A term is an array: the key, when there is one, followed by the words of the value. Key "Title"
// with the text "Red box, blue" gives Title, Red, box, blue. `failure` may be null and is written
// only when the splitter cannot be used; the result is then empty.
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
        // This is 0 or 1, and an entry that has not grown beyond it found no words: a key alone,
        // or a value that is not a string, adds no term.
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
    // The totals are read after the walk, because `counts` is filled while the document is gone
    // through.
    metadata.insert(QStringLiteral("CanvasCount"), Plist::fromUnsigned(counts.canvases));
    metadata.insert(QStringLiteral("LayerCount"), Plist::fromUnsigned(counts.layers));
    metadata.insert(QStringLiteral("GraphicCount"), Plist::fromUnsigned(counts.graphics));
    return metadata;
}

bool printIndexTerms(const PlistDictionary &document, const char *program, FILE *out, FILE *err)
{
    QString failure;
    const PlistArray terms = documentIndexTerms(document, &failure);
    // An empty list of terms is no failure and is printed as an empty array; only the message
    // tells the two apart.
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

// `changed` is only ever raised, here and in the other editing functions, so one flag can gather
// the outcome of several steps. The caller must set it to false first.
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
    // Without a `Sheets` array the document itself is treated as the one canvas, and its own title
    // and layer names are stripped.
    if (!sheets.isArray())
        return stripCanvasNames(document, options, changed);
    PlistArray canvases = sheets.toArray();
    // A flag of its own tells whether a canvas changed; if none did, the original document is
    // returned and the caller's flag stays as it was.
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

// Records this run's Quick Look and package choices in the document itself. A choice that was not
// made leaves its entry as it is, and the compression is not recorded.
PlistDictionary storeSaveOptions(const PlistDictionary &document, const TavloFileOptions &options, bool *changed)
{
    PlistDictionary copy = document;
    if (options.quickLookMode == 2)
        copy.insert(QStringLiteral("saveQuickLookFiles"), Plist(QStringLiteral("NO")));
    else if (options.quickLookMode == 1)
        copy.remove(u"saveQuickLookFiles"); // the application's default: it writes them
    if (options.packageMode == 1)
        copy.insert(QStringLiteral("FileType"), Plist(QStringLiteral("package")));
    else if (options.packageMode == 2)
        copy.insert(QStringLiteral("FileType"), Plist(QStringLiteral("flat")));
    // Comparing the whole dictionaries, instead of noting each insert, keeps a value that was
    // already stored from counting as a change: storing "flat" over "flat" causes no write.
    if (copy != document)
        *changed = true;
    return copy;
}

#ifdef TAVLO_FILE_TESTING
// The setting stays in force for later writes in the process until it is set again; a negative
// number turns it off.
void TavloFileTesting::setWriteFailureAfter(qint64 bytes)
{
    s_writeFailureAfter.store(bytes);
}

void TavloFileTesting::setCompressionFails(bool fails)
{
    s_compressionFails.store(fails);
}
#endif
