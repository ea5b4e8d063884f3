#pragma once
// The plug-ins of the process, known by their metadata. `scan` reads the metadata of every
// library in the search paths without loading any of them; lookups by kind and type
// identifier answer bundles and lazily loaded classes. Used on the main thread only.

#include <Vanta/VantaExport.h>

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtCore/QVersionNumber>

#include <memory>
#include <vector>

class Error;
class VFBundle;
class VFBundledClass;
class VFTypeRegistry;

/// One class a plug-in registers for its kind: the item (class) name, its bundle, and a
/// description whose "types" entry lists the type identifiers it handles.
struct VANTA_EXPORT VFBundleRegistration
{
    QString itemName;
    std::shared_ptr<VFBundle> bundle;
    QVariantMap description;

    /// A lazily loaded record of the registered class.
    std::shared_ptr<VFBundledClass> bundledClass() const;
};

class VANTA_EXPORT VFBundleRegistry
{
public:
    static VFBundleRegistry &shared();

    /// A registry that adds the types its plug-ins declare to `types`.
    explicit VFBundleRegistry(VFTypeRegistry &types);
    VFBundleRegistry(const VFBundleRegistry &) = delete;
    VFBundleRegistry &operator=(const VFBundleRegistry &) = delete;

    void addSearchPath(const QString &directory);
    const QStringList &searchPaths() const { return m_searchPaths; }

    /// The host version plug-ins are checked against ("CompatibleHostVersion" must not be
    /// newer). Null (the default) accepts every plug-in.
    void setHostVersion(const QVersionNumber &version) { m_hostVersion = version; }

    /// Reads the metadata of every library in the search paths that has not been read yet.
    /// A library with bad metadata, an incompatible host version, an identifier already
    /// taken or a type declaration that clashes is skipped; each problem is logged and
    /// appended to `problems`. Answers the number of bundles added.
    int scan(QList<Error> *problems = nullptr);

    /// Adds a bundle read elsewhere; fails as `scan` would skip it.
    bool addBundle(const std::shared_ptr<VFBundle> &bundle, Error *error = nullptr);

    const std::vector<std::shared_ptr<VFBundle>> &bundles() const { return m_bundles; }
    std::shared_ptr<VFBundle> bundleWithIdentifier(const QString &identifier) const;

    /// The bundles of a kind, highest priority first (ties in the order they were found).
    std::vector<std::shared_ptr<VFBundle>> bundlesForKind(const QString &kind) const;

    /// The bundle of `kind` with the highest priority that handles `typeIdentifier`; null
    /// when none does.
    std::shared_ptr<VFBundle> bundleForType(const QString &kind, const QString &typeIdentifier) const;

    /// One registration per bundle of the kind, in the order to register them: lowest
    /// priority first, so that a registry where a later registration of a type replaces an
    /// earlier one ends with the same choice as `bundleForType`.
    std::vector<VFBundleRegistration> registrationsForKind(const QString &kind) const;

private:
    VFTypeRegistry &m_types;
    QStringList m_searchPaths;
    QVersionNumber m_hostVersion;
    QSet<QString> m_scannedFiles;
    std::vector<std::shared_ptr<VFBundle>> m_bundles;
};
