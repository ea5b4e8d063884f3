#include "VFBundleRegistry.h"

#include "Error.h"
#include "VFBundle.h"
#include "VFBundledClass.h"
#include "VFTypeRegistry.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QLibrary>

#include <algorithm>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("VFBundleRegistry", text);
}

Error rejected(int code, const QString &reason)
{
    return Error(QString::fromLatin1(VantaErrors::Domain), code, tr("A plug-in was not added."), reason);
}

// Whether a plug-in's declaration of an already known type says the same about extensions.
bool clashes(const VFType &declared, const VFType &known)
{
    for (const QString &extension : declared.extensions)
        if (!known.extensions.contains(extension.toLower()))
            return true;
    return false;
}

} // namespace

std::shared_ptr<VFBundledClass> VFBundleRegistration::bundledClass() const
{
    return VFBundledClass::createBundledClassWithName(itemName, bundle, description);
}

VFBundleRegistry &VFBundleRegistry::shared()
{
    static VFBundleRegistry registry(VFTypeRegistry::shared());
    return registry;
}

VFBundleRegistry::VFBundleRegistry(VFTypeRegistry &types)
    : m_types(types)
{
}

void VFBundleRegistry::addSearchPath(const QString &directory)
{
    const QString path = QDir::cleanPath(QDir(directory).absolutePath());
    if (!m_searchPaths.contains(path))
        m_searchPaths.append(path);
}

int VFBundleRegistry::scan(QList<Error> *problems)
{
    int added = 0;
    auto report = [problems](const Error &error) {
        error.log(QStringLiteral("plug-in scan"));
        if (problems)
            problems->append(error);
    };
    for (const QString &directory : std::as_const(m_searchPaths)) {
        // Sorted names make the order of equal priorities the same on every start.
        const QFileInfoList entries = QDir(directory).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo &entry : entries) {
            const QString path = entry.canonicalFilePath();
            if (!QLibrary::isLibrary(path) || m_scannedFiles.contains(path))
                continue;
            m_scannedFiles.insert(path);
            Error error;
            const std::shared_ptr<VFBundle> bundle = VFBundle::bundleAtPath(path, &error);
            if (!bundle || !addBundle(bundle, &error)) {
                report(error);
                continue;
            }
            ++added;
        }
    }
    return added;
}

bool VFBundleRegistry::addBundle(const std::shared_ptr<VFBundle> &bundle, Error *error)
{
    const VFBundleMetadata &metadata = bundle->metadata();
    if (const std::shared_ptr<VFBundle> existing = bundleWithIdentifier(metadata.identifier))
        return setError(error, rejected(VantaErrors::PluginDuplicate,
                                        tr("The plug-in \"%1\" at \"%2\" has the same identifier as the one at \"%3\".")
                                            .arg(metadata.identifier, bundle->filePath(), existing->filePath())));
    if (!m_hostVersion.isNull() && metadata.compatibleHostVersion > m_hostVersion)
        return setError(error, rejected(VantaErrors::PluginIncompatible,
                                        tr("The plug-in \"%1\" needs version %2 or later of the application.")
                                            .arg(metadata.identifier, metadata.compatibleHostVersion.toString())));
    // Check every declared type before registering any, so a rejected plug-in leaves no trace.
    std::vector<const VFType *> newTypes;
    for (const VFType &type : metadata.declaredTypes) {
        const VFType *known = m_types.typeForIdentifier(type.identifier);
        if (known && clashes(type, *known))
            return setError(error, rejected(VantaErrors::TypeDuplicate,
                                            tr("The plug-in \"%1\" declares the type \"%2\" differently from the "
                                               "type already known.").arg(metadata.identifier, type.identifier)));
        const bool listedTwice = std::any_of(newTypes.begin(), newTypes.end(), [&type](const VFType *other) {
            return other->identifier == type.identifier;
        });
        if (!known && !listedTwice)
            newTypes.push_back(&type);
    }
    for (const VFType *type : newTypes) {
        Error typeError;
        if (!m_types.registerType(*type, &typeError)) {
            typeError.setLocalizedFailureReason(metadata.identifier + QStringLiteral(": ")
                                                + typeError.localizedFailureReason());
            return setError(error, typeError);
        }
    }
    m_bundles.push_back(bundle);
    return true;
}

std::shared_ptr<VFBundle> VFBundleRegistry::bundleWithIdentifier(const QString &identifier) const
{
    for (const std::shared_ptr<VFBundle> &bundle : m_bundles)
        if (bundle->identifier() == identifier)
            return bundle;
    return nullptr;
}

std::vector<std::shared_ptr<VFBundle>> VFBundleRegistry::bundlesForKind(const QString &kind) const
{
    std::vector<std::shared_ptr<VFBundle>> result;
    for (const std::shared_ptr<VFBundle> &bundle : m_bundles)
        if (bundle->metadata().kind == kind)
            result.push_back(bundle);
    std::stable_sort(result.begin(), result.end(), [](const auto &a, const auto &b) {
        return a->metadata().priority > b->metadata().priority;
    });
    return result;
}

std::shared_ptr<VFBundle> VFBundleRegistry::bundleForType(const QString &kind, const QString &typeIdentifier) const
{
    for (const std::shared_ptr<VFBundle> &bundle : bundlesForKind(kind))
        if (bundle->metadata().types.contains(typeIdentifier))
            return bundle;
    return nullptr;
}

std::vector<VFBundleRegistration> VFBundleRegistry::registrationsForKind(const QString &kind) const
{
    std::vector<VFBundleRegistration> result;
    std::vector<std::shared_ptr<VFBundle>> bundles = bundlesForKind(kind);
    std::reverse(bundles.begin(), bundles.end());
    for (const std::shared_ptr<VFBundle> &bundle : bundles) {
        const VFBundleMetadata &metadata = bundle->metadata();
        QVariantMap description{{QStringLiteral("types"), metadata.types},
                                {QStringLiteral("priority"), metadata.priority},
                                {QStringLiteral("identifier"), metadata.identifier}};
        result.push_back({metadata.className, bundle, std::move(description)});
    }
    return result;
}
