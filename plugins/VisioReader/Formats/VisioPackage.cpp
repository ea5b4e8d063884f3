/*
 * Opens a zip archive held in memory and hands out its entries by name, uncompressed and within
 * fixed limits. `open` builds the name index once, `read` looks entries up there, and
 * `relationships` uses `read` for the ".rels" entry beside a part and `resolve` for the targets it
 * lists. The libzip handle works on the package's own copy of the bytes. What `read` delivers adds
 * up over the object's whole life, so reading one part twice counts twice.
 */
#include "VisioPackage.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QXmlStreamReader>

#include <zip.h>

namespace {
// Passes on the result of `setError`, so that a caller can report and fail in one statement.
bool packageError(Error *out, int code, const QString &reason)
{
    return setError(out, Error(QString::fromLatin1(VisioPackageErrors::Domain), code,
                               QCoreApplication::translate("VisioReader", "Could not read the drawing package"), reason));
}
}

// Owns the libzip handle. The archive is only read, so it is discarded rather than closed, which
// would be the call that writes changes back.
struct VisioPackage::Zip
{
    zip_t *archive = nullptr;
    ~Zip()
    {
        if (archive)
            zip_discard(archive);
    }
};

// Defined here because `Zip` is complete only in this file, and deleting the unique pointer needs
// the complete type.
VisioPackage::~VisioPackage() = default;

std::unique_ptr<VisioPackage> VisioPackage::open(const QByteArray &zipBytes, Error *error)
{
    std::unique_ptr<VisioPackage> package(new VisioPackage);
    package->m_bytes = zipBytes;
    package->m_zip = std::make_unique<Zip>();
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 tells libzip not to free the buffer: it borrows the bytes of `m_bytes`, which must
    // stay unchanged while the archive is open.
    zip_source_t *source = zip_source_buffer_create(package->m_bytes.constData(), zip_uint64_t(package->m_bytes.size()), 0, &zipError);
    if (!source) {
        zip_error_fini(&zipError);
        packageError(error, VisioPackageErrors::NotAPackage, QStringLiteral("The data cannot be read as a zip archive."));
        return nullptr;
    }
    package->m_zip->archive = zip_open_from_source(source, ZIP_RDONLY, &zipError);
    if (!package->m_zip->archive) {
        const QString reason = QString::fromUtf8(zip_error_strerror(&zipError));
        // libzip takes over the source only when opening succeeds, so after a failure it is freed
        // here. The reason above is copied before the error object that holds its text is
        // finished.
        zip_source_free(source);
        zip_error_fini(&zipError);
        packageError(error, VisioPackageErrors::NotAPackage, QStringLiteral("Not a zip archive: %1").arg(reason));
        return nullptr;
    }
    zip_error_fini(&zipError);
    const zip_int64_t count = zip_get_num_entries(package->m_zip->archive, 0);
    // Directory entries count too: 20000 entries pass, 20001 are refused.
    if (count < 0 || count > MaximumParts) {
        packageError(error, VisioPackageErrors::LimitExceeded, QStringLiteral("The package has %1 parts.").arg(count));
        return nullptr;
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        // An entry whose name cannot be had is left out of the index. When two entries share a
        // name, the later one replaces the earlier.
        const char *name = zip_get_name(package->m_zip->archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (name)
            package->m_index.insert(QString::fromUtf8(name), i);
    }
    return package;
}

bool VisioPackage::contains(const QString &part) const { return m_index.contains(part); }

// On failure `out` is empty, never a partial part. Chunks taken before the failure still count in
// `m_totalRead`.
bool VisioPackage::read(const QString &part, QByteArray *out, Error *error)
{
    out->clear();
    const auto found = m_index.constFind(part);
    if (found == m_index.constEnd())
        return packageError(error, VisioPackageErrors::PartMissing, QStringLiteral("The package has no part \"%1\".").arg(part));
    zip_file_t *file = zip_fopen_index(m_zip->archive, zip_uint64_t(*found), 0);
    if (!file)
        return packageError(error, VisioPackageErrors::PartUnreadable, QStringLiteral("Part \"%1\" cannot be opened.").arg(part));
    // The sizes in the archive's directory are not trusted: read in chunks and stop at the limits.
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            ok = packageError(error, VisioPackageErrors::PartUnreadable, QStringLiteral("Part \"%1\" is damaged.").arg(part));
            break;
        }
        if (n == 0)
            break;
        // Tested before the chunk is appended, so neither limit is ever passed: a part of exactly
        // 64 MiB is accepted, one byte more is refused.
        if (out->size() + n > MaximumPartSize || m_totalRead + n > MaximumTotalSize) {
            ok = packageError(error, VisioPackageErrors::LimitExceeded, QStringLiteral("Part \"%1\" is too large.").arg(part));
            break;
        }
        out->append(buffer, qsizetype(n));
        m_totalRead += n;
    }
    zip_fclose(file);
    if (!ok)
        out->clear();
    return ok;
}

// Example: "visio/pages/page1.xml" with "../media/image1.png" starts from [visio, pages], the ".."
// drops "pages", and the result is "visio/media/image1.png". A target with a leading slash starts
// from the package root instead.
QString VisioPackage::resolve(const QString &sourcePart, const QString &target)
{
    QStringList parts;
    if (!target.startsWith(QLatin1Char('/'))) {
        parts = sourcePart.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (!parts.isEmpty())
            parts.removeLast();
    }
    for (const QString &segment : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (segment == QLatin1String("."))
            continue;
        if (segment == QLatin1String("..")) {
            if (parts.isEmpty())
                return {};
            parts.removeLast();
            continue;
        }
        parts << segment;
    }
    return parts.join(QLatin1Char('/'));
}

// The entry name is built from folder and file: "visio/document.xml" looks in
// "visio/_rels/document.xml.rels", and "" in "_rels/.rels". XML that breaks off ends the loop and
// keeps the relationships read so far.
QHash<QString, VisioPackage::Relationship> VisioPackage::relationships(const QString &sourcePart)
{
    QHash<QString, Relationship> result;
    const int slash = int(sourcePart.lastIndexOf(QLatin1Char('/')));
    const QString folder = slash < 0 ? QString() : sourcePart.left(slash + 1);
    const QString file = slash < 0 ? sourcePart : sourcePart.mid(slash + 1);
    QByteArray bytes;
    if (!read(folder + QStringLiteral("_rels/") + file + QStringLiteral(".rels"), &bytes, nullptr))
        return result;
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Relationship"))
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        Relationship relationship;
        relationship.type = attributes.value(QLatin1String("Type")).toString();
        relationship.external = attributes.value(QLatin1String("TargetMode")) == QLatin1String("External");
        // An external target stays as written, since `resolve` would merge double slashes and drop
        // dot segments.
        relationship.target = relationship.external ? attributes.value(QLatin1String("Target")).toString()
                                                    : resolve(sourcePart, attributes.value(QLatin1String("Target")).toString());
        // A repeated Id keeps its last entry.
        result.insert(attributes.value(QLatin1String("Id")).toString(), relationship);
    }
    return result;
}
