#pragma once
// A plug-in library known by its metadata. The metadata is read from the file without
// loading it; the library is loaded the first time one of its classes is needed and stays
// loaded for the life of the process.

#include "Error.h"
#include "VFTypeRegistry.h"

#include <Vanta/VantaExport.h>

#include <QtCore/QJsonObject>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVersionNumber>

#include <memory>
#include <optional>
#include <vector>

class QPluginLoader;
class VFPluginFactory;

/// What a plug-in declares in its JSON metadata: "Identifier", "Version",
/// "CompatibleHostVersion", "Kind", "ClassName", "Priority" and "Types". Each entry of
/// "Types" is a type identifier, or an object with "Identifier" and optionally
/// "Description", "Extensions", "MIMETypes", "ConformsTo" and "IsPackage" for a type the
/// type registry does not know yet.
struct VANTA_EXPORT VFBundleMetadata
{
    QString identifier;
    QVersionNumber version;
    QVersionNumber compatibleHostVersion; ///< the oldest host the plug-in works with
    QString kind;
    QString className;
    int priority = 0;
    QStringList types;                    ///< every type identifier handled, in order
    std::vector<VFType> declaredTypes;    ///< the entries that carried a declaration

    /// Reads the metadata object (the contents of the plug-in's JSON file). Missing or
    /// wrongly typed fields fail with VantaErrors::PluginMetadataInvalid.
    static std::optional<VFBundleMetadata> fromJson(const QJsonObject &object, Error *error = nullptr);

    static constexpr int MaximumTypes = 256;
    static constexpr int MaximumTypeFields = 64; ///< extensions, MIME types or parents per type
};

class VANTA_EXPORT VFBundle
{
public:
    VFBundle(VFBundleMetadata metadata, QString filePath);
    ~VFBundle();
    VFBundle(const VFBundle &) = delete;
    VFBundle &operator=(const VFBundle &) = delete;

    /// Reads the metadata of the library at `filePath` without loading it. A file that is
    /// not a plug-in of ours, or whose metadata is bad, fails with an error.
    static std::shared_ptr<VFBundle> bundleAtPath(const QString &filePath, Error *error = nullptr);

    const VFBundleMetadata &metadata() const { return m_metadata; }
    const QString &identifier() const { return m_metadata.identifier; }
    const QString &filePath() const { return m_filePath; }

    bool isLoaded() const;

    /// Loads the library and checks its root object; VantaErrors::PluginLoadFailed when the
    /// library cannot be loaded or its root object is not a VFPluginFactory. A failed load
    /// is remembered: later calls answer the same error without trying again.
    bool load(Error *error = nullptr);

    /// The root object of the loaded library (loading it first); null with an error on failure.
    VFPluginFactory *factory(Error *error = nullptr);

private:
    VFBundleMetadata m_metadata;
    QString m_filePath;
    std::unique_ptr<QPluginLoader> m_loader;
    VFPluginFactory *m_factory = nullptr;
    std::optional<Error> m_loadError;
};
