#include "OutlineArchive.h"

#include "OutlineStrings.h"

#include <TavloShapes/Document/TavloErrors.h>

#include <QtCore/QScopeGuard>
#include <QtCore/QString>

#include <zip.h>

namespace OutlineArchive {

namespace {

Error archiveError(const QString &reason)
{
    return Error(TavloErrors::Domain, TavloErrors::ReadOrConvertFailed, OutlineStrings::readFailure(), reason);
}

} // namespace

bool looksZipped(const QByteArray &bytes)
{
    return bytes.startsWith("PK\x03\x04") || bytes.startsWith("PK\x05\x06");
}

bool unzipOutline(const QByteArray &archiveBytes, qint64 limit, QByteArray *out, Error *error)
{
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t *source =
        zip_source_buffer_create(archiveBytes.constData(), zip_uint64_t(archiveBytes.size()), 0, &zipError);
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY, &zipError) : nullptr;
    if (!archive) {
        const QString reason = QString::fromUtf8(zip_error_strerror(&zipError));
        if (source)
            zip_source_free(source);
        zip_error_fini(&zipError);
        return setError(error, archiveError(QStringLiteral("The archive is damaged: %1").arg(reason)));
    }
    zip_error_fini(&zipError);
    const auto closeArchive = qScopeGuard([archive] { zip_discard(archive); });

    constexpr zip_int64_t MaximumEntries = 10000;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || count > MaximumEntries)
        return setError(error, archiveError(QStringLiteral("The archive holds %1 entries.").arg(count)));
    zip_int64_t chosen = -1;
    zip_int64_t onlyFile = -1;
    int files = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        const QString name = QString::fromUtf8(zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS));
        if (name.isEmpty() || name.endsWith(u'/') || name.startsWith(u"__MACOSX/"))
            continue;
        ++files;
        onlyFile = i;
        if (name == u"contents.xml" || (name.endsWith(u"/contents.xml") && name.count(u'/') == 1)) {
            chosen = i;
            break;
        }
    }
    if (chosen < 0 && files == 1)
        chosen = onlyFile;
    if (chosen < 0)
        return setError(error, archiveError(QStringLiteral("The archive holds no outline.")));

    zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(chosen), 0);
    if (!file)
        return setError(error, archiveError(QStringLiteral("The outline in the archive cannot be opened.")));
    out->clear();
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const zip_int64_t n = zip_fread(file, buffer, sizeof buffer);
        if (n < 0) {
            ok = setError(error, archiveError(QStringLiteral("The outline in the archive is damaged.")));
            break;
        }
        if (n == 0)
            break;
        if (out->size() + n > limit) {
            ok = setError(error, archiveError(QStringLiteral("The outline in the archive is larger than %1 bytes.").arg(limit)));
            break;
        }
        out->append(buffer, qsizetype(n));
    }
    zip_fclose(file);
    return ok;
}

} // namespace OutlineArchive
