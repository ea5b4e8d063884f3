#pragma once
// A zipped package (the parts of a zipped drawing) read from memory, with limits on the
// number of parts and on the size of every part and of all parts together. Nothing is ever
// extracted to disk, so part names are only looked up, never used as paths.

#include <Vanta/Error.h>

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>

namespace VisioPackageErrors {
inline constexpr const char *Domain = "com.vantaworks.visio.package";
enum Code { NotAPackage = 1, PartMissing = 2, LimitExceeded = 3, PartUnreadable = 4, PartMalformed = 5 };
}

class VisioPackage
{
public:
    static constexpr qint64 MaximumParts = 20000;
    static constexpr qint64 MaximumPartSize = 64ll * 1024 * 1024;
    static constexpr qint64 MaximumTotalSize = 256ll * 1024 * 1024;

    static std::unique_ptr<VisioPackage> open(const QByteArray &zipBytes, Error *error);
    ~VisioPackage();

    bool contains(const QString &part) const;
    /// The uncompressed bytes of a part; counts towards the total limit.
    bool read(const QString &part, QByteArray *out, Error *error);

    struct Relationship
    {
        QString type;   // the relationship type URI
        QString target; // a part name resolved against the source part's folder
        bool external = false;
    };
    /// The relationships of a part ("" for the package), by ID; empty when it has none.
    QHash<QString, Relationship> relationships(const QString &sourcePart);

    /// A part name made of `target` relative to the folder of `sourcePart`; empty when it
    /// climbs above the package root.
    static QString resolve(const QString &sourcePart, const QString &target);

private:
    VisioPackage() = default;
    struct Zip;
    std::unique_ptr<Zip> m_zip;
    QByteArray m_bytes;
    QHash<QString, qint64> m_index; // part name -> zip index
    qint64 m_totalRead = 0;
};
