#include "VFTypeRegistry.h"

#include "Error.h"
#include "VFTypeTable_p.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>

Q_LOGGING_CATEGORY(lcVantaTypes, "vanta.types", QtWarningMsg)

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("VFTypeRegistry", text);
}

// Identifiers, extensions and MIME types end up in desktop files and glob patterns, so
// they are limited to plain tokens.
bool isToken(const QString &text, const QRegularExpression &pattern)
{
    return !text.isEmpty() && text.size() <= 255 && pattern.match(text).hasMatch();
}

const QRegularExpression &identifierPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z0-9][A-Za-z0-9.\\-]*\\z"));
    return pattern;
}

const QRegularExpression &extensionPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\A[a-z0-9][a-z0-9_\\-]*\\z"));
    return pattern;
}

const QRegularExpression &mimePattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\A[a-z0-9][a-z0-9.+\\-]*/[A-Za-z0-9][A-Za-z0-9.+\\-]*\\z"));
    return pattern;
}

Error invalidType(const QString &reason)
{
    return Error(QString::fromLatin1(VantaErrors::Domain), VantaErrors::TypeInvalid,
                 tr("The file type could not be registered."), reason);
}

} // namespace

VFTypeRegistry &VFTypeRegistry::shared()
{
    static VFTypeRegistry registry;
    return registry;
}

VFTypeRegistry::VFTypeRegistry()
{
    for (const VFType &type : detail::builtInTypes()) {
        Error error;
        if (!registerType(type, &error))
            error.log(QStringLiteral("built-in type table"));
    }
}

bool VFTypeRegistry::registerType(const VFType &declared, Error *error)
{
    if (!isToken(declared.identifier, identifierPattern()))
        return setError(error, invalidType(tr("The identifier \"%1\" is not valid.").arg(declared.identifier)));
    VFType type = declared;
    for (QString &extension : type.extensions) {
        extension = extension.toLower();
        if (!isToken(extension, extensionPattern()))
            return setError(error, invalidType(tr("The extension \"%1\" of \"%2\" is not valid.")
                                                   .arg(extension, type.identifier)));
    }
    for (const QString &mime : std::as_const(type.mimeTypes))
        if (!isToken(mime, mimePattern()))
            return setError(error, invalidType(tr("The MIME type \"%1\" of \"%2\" is not valid.")
                                                   .arg(mime, type.identifier)));
    for (const QString &parent : std::as_const(type.conformsTo))
        if (!isToken(parent, identifierPattern()))
            return setError(error, invalidType(tr("The parent type \"%1\" of \"%2\" is not valid.")
                                                   .arg(parent, type.identifier)));

    QWriteLocker locker(&m_lock);
    if (m_byIdentifier.contains(type.identifier))
        return setError(error, Error(QString::fromLatin1(VantaErrors::Domain), VantaErrors::TypeDuplicate,
                                     tr("The file type could not be registered."),
                                     tr("A type with the identifier \"%1\" is already registered.")
                                         .arg(type.identifier)));
    m_types.push_back(std::move(type));
    const VFType *stored = &m_types.back();
    m_byIdentifier.insert(stored->identifier, stored);
    for (const QString &extension : stored->extensions)
        m_byExtension[extension].push_back(stored);
    return true;
}

const VFType *VFTypeRegistry::typeForIdentifier(const QString &identifier) const
{
    QReadLocker locker(&m_lock);
    return m_byIdentifier.value(identifier);
}

const VFType *VFTypeRegistry::typeForExtension(const QString &extension, VFItemKind kind) const
{
    return lookUpExtension(extension, kind, {});
}

QString VFTypeRegistry::identifierForExtension(const QString &extension, VFItemKind kind,
                                               const QString &conformingTo) const
{
    const VFType *type = lookUpExtension(extension, kind, conformingTo);
    return type ? type->identifier : QString();
}

const VFType *VFTypeRegistry::lookUpExtension(const QString &extension, VFItemKind kind,
                                              const QString &conformingTo) const
{
    QString key = extension.toLower();
    if (key.startsWith(QLatin1Char('.')))
        key.remove(0, 1);
    QReadLocker locker(&m_lock);
    const auto found = m_byExtension.constFind(key);
    if (found == m_byExtension.constEnd())
        return nullptr;
    // Rank: a native type beats a foreign one, and the asked-for kind beats the other kind;
    // the kind matters more, so a flat "tavlo" never answers the package type.
    const VFType *best = nullptr;
    int bestRank = -1;
    for (const VFType *type : *found) {
        if (!conformingTo.isEmpty() && !conformsUnlocked(type->identifier, conformingTo))
            continue;
        const bool kindMatches = type->isPackage == (kind == VFItemKind::Folder);
        const int rank = (kindMatches ? 2 : 0) + (type->isNative ? 1 : 0);
        if (rank > bestRank) {
            best = type;
            bestRank = rank;
        }
    }
    return best;
}

std::vector<const VFType *> VFTypeRegistry::typesForMIMEType(const QString &mimeType) const
{
    std::vector<const VFType *> result;
    QReadLocker locker(&m_lock);
    for (const VFType &type : m_types)
        if (type.mimeTypes.contains(mimeType, Qt::CaseInsensitive))
            result.push_back(&type);
    return result;
}

bool VFTypeRegistry::conformsTo(const QString &identifier, const QString &parentIdentifier) const
{
    QReadLocker locker(&m_lock);
    return conformsUnlocked(identifier, parentIdentifier);
}

bool VFTypeRegistry::conformsUnlocked(const QString &identifier, const QString &parentIdentifier) const
{
    if (identifier == parentIdentifier)
        return true;
    // Plug-ins may declare parents in any order, even in a cycle; visit each type once.
    QSet<QString> visited{identifier};
    QStringList pending{identifier};
    while (!pending.isEmpty()) {
        const VFType *type = m_byIdentifier.value(pending.takeLast());
        if (!type)
            continue;
        for (const QString &parent : type->conformsTo) {
            if (parent == parentIdentifier)
                return true;
            if (!visited.contains(parent)) {
                visited.insert(parent);
                pending.append(parent);
            }
        }
    }
    return false;
}

QString VFTypeRegistry::preferredExtension(const QString &identifier) const
{
    const VFType *type = typeForIdentifier(identifier);
    return type ? type->preferredExtension() : QString();
}

QString VFTypeRegistry::mimeType(const QString &identifier) const
{
    const VFType *type = typeForIdentifier(identifier);
    return type ? type->preferredMimeType() : QString();
}

std::vector<const VFType *> VFTypeRegistry::allTypes() const
{
    QReadLocker locker(&m_lock);
    std::vector<const VFType *> result;
    result.reserve(m_types.size());
    for (const VFType &type : m_types)
        result.push_back(&type);
    return result;
}

QString VFUTIForFileExtensionPreferringNative(const QString &extension, const QString &conformingTo, VFItemKind kind)
{
    return VFTypeRegistry::shared().identifierForExtension(extension, kind, conformingTo);
}

QString VFUTIForFileURLPreferringNative(const QString &path, Error *error)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        setError(error, Error(QString::fromLatin1(VantaErrors::Domain), VantaErrors::FileRead,
                              tr("The type of the file could not be determined."),
                              tr("The file \"%1\" does not exist.").arg(info.fileName())));
        return {};
    }
    const VFItemKind kind = info.isDir() ? VFItemKind::Folder : VFItemKind::File;
    // A folder only takes a package type and a file only a flat one: "Photos.png" as a
    // folder is still a folder.
    const VFType *type = VFTypeRegistry::shared().typeForExtension(info.suffix(), kind);
    if (type && type->isPackage == (kind == VFItemKind::Folder))
        return type->identifier;
    return QString::fromLatin1(kind == VFItemKind::Folder ? VFTypeIdentifiers::Folder : VFTypeIdentifiers::Data);
}
