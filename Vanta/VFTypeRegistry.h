#pragma once
// The process-wide registry of file types: identifiers with their descriptions, file
// extensions, MIME types and conformance (parent types). It answers which type a file
// name or a path has, and whether one type is a kind of another. The built-in table
// lives in VFTypeTable.cpp; plug-ins add the foreign types they read.

#include <Vanta/VantaExport.h>

#include <QtCore/QHash>
#include <QtCore/QReadWriteLock>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <deque>
#include <vector>

class Error;

/// One declared type. Extensions are stored in lower case; the first is the preferred one.
struct VANTA_EXPORT VFType
{
    QString identifier;
    QString description;
    QStringList extensions;
    QStringList mimeTypes;   ///< the first is the preferred one
    QStringList conformsTo;  ///< direct parents; conformance is transitive
    bool isPackage = false;  ///< stored as a folder on disk
    bool isNative = false;   ///< declared by this application (not a foreign or public type)
    bool opensInApplication = false; ///< the application opens files of this type
    bool declaresMimeType = false;   ///< the MIME type is ours to describe to the desktop

    QString preferredExtension() const { return extensions.value(0); }
    QString preferredMimeType() const { return mimeTypes.value(0); }
};

/// Whether a path names a file or a folder, for lookups that depend on it.
enum class VFItemKind { File, Folder };

class VANTA_EXPORT VFTypeRegistry
{
public:
    /// The registry of the process, filled with the built-in table on first use.
    static VFTypeRegistry &shared();

    /// A registry holding only the built-in table (for tools and tests).
    VFTypeRegistry();
    VFTypeRegistry(const VFTypeRegistry &) = delete;
    VFTypeRegistry &operator=(const VFTypeRegistry &) = delete;

    /// Adds a type. An empty or already registered identifier, or an extension or MIME type
    /// that is not a plain token, fails with an error and changes nothing. The registry keeps
    /// every type for its whole life, so returned pointers stay valid.
    bool registerType(const VFType &type, Error *error = nullptr);

    /// The type with exactly this identifier, or null.
    const VFType *typeForIdentifier(const QString &identifier) const;

    /// The type an extension (without the dot, any case) belongs to, preferring native types,
    /// then the given item kind, then table order; null when no type claims the extension.
    const VFType *typeForExtension(const QString &extension, VFItemKind kind = VFItemKind::File) const;

    /// Every type that lists this MIME type, in registration order.
    std::vector<const VFType *> typesForMIMEType(const QString &mimeType) const;

    /// Whether `identifier` is `parentIdentifier` or descends from it through the
    /// conformance lists. Unknown identifiers conform only to themselves.
    bool conformsTo(const QString &identifier, const QString &parentIdentifier) const;

    /// The preferred extension and MIME type of a type; empty for unknown types.
    QString preferredExtension(const QString &identifier) const;
    QString mimeType(const QString &identifier) const;

    /// Every registered type in registration order (the built-in table first).
    std::vector<const VFType *> allTypes() const;

    /// The identifier for an extension as `typeForExtension` finds it, limited to types
    /// conforming to `conformingTo` when that is not empty; empty when nothing matches.
    QString identifierForExtension(const QString &extension, VFItemKind kind,
                                   const QString &conformingTo = {}) const;

private:
    const VFType *lookUpExtension(const QString &extension, VFItemKind kind, const QString &conformingTo) const;
    bool conformsUnlocked(const QString &identifier, const QString &parentIdentifier) const;

    mutable QReadWriteLock m_lock;
    std::deque<VFType> m_types;
    QHash<QString, const VFType *> m_byIdentifier;
    QHash<QString, std::vector<const VFType *>> m_byExtension;
};

/// The generic types that every file and every folder conform to; the answers for items
/// whose extension no type claims.
namespace VFTypeIdentifiers {
inline constexpr const char *Item = "public.item";
inline constexpr const char *Data = "public.data";
inline constexpr const char *Directory = "public.directory";
inline constexpr const char *Folder = "public.folder";
inline constexpr const char *Package = "com.apple.package";
}

/// The type identifier of an extension in the shared registry, preferring this application's
/// own types; limited to types conforming to `conformingTo` when it is not empty. Empty when
/// no registered type claims the extension.
VANTA_EXPORT QString VFUTIForFileExtensionPreferringNative(const QString &extension,
                                                           const QString &conformingTo = {},
                                                           VFItemKind kind = VFItemKind::File);

/// The type identifier of an existing file or folder: its extension's type for the item's
/// kind ("x.tavlo" as a folder is the package type), else the generic data or folder type.
/// A path that does not exist fails with an error and answers empty.
VANTA_EXPORT QString VFUTIForFileURLPreferringNative(const QString &path, Error *error = nullptr);
