#include "VFBundle.h"

#include "VFPluginFactory.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QPluginLoader>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("VFBundle", text);
}

Error metadataError(const QString &reason)
{
    return Error(QString::fromLatin1(VantaErrors::Domain), VantaErrors::PluginMetadataInvalid,
                 tr("The plug-in's description is not valid."), reason);
}

// Field readers: each answers false with an error naming the field when it has the wrong type.
class FieldReader
{
public:
    FieldReader(const QJsonObject &object, QString context, Error *error)
        : m_object(object), m_context(std::move(context)), m_error(error)
    {
    }

    bool string(const char *key, QString *out, bool required)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined() && !required)
            return true;
        if (!value.isString() || value.toString().isEmpty() || value.toString().size() > 1024)
            return fail(key, tr("a non-empty string"));
        *out = value.toString();
        return true;
    }

    bool version(const char *key, QVersionNumber *out)
    {
        QString text;
        if (!string(key, &text, true))
            return false;
        qsizetype suffix = 0;
        *out = QVersionNumber::fromString(text, &suffix);
        if (out->isNull() || suffix != text.size())
            return fail(key, tr("a version such as \"1.2\""));
        return true;
    }

    bool integer(const char *key, int *out)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return true;
        const double number = value.toDouble(0.5);
        if (!value.isDouble() || number != double(int(number)) || number < -1000000 || number > 1000000)
            return fail(key, tr("a whole number"));
        *out = int(number);
        return true;
    }

    bool boolean(const char *key, bool *out)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return true;
        if (!value.isBool())
            return fail(key, tr("true or false"));
        *out = value.toBool();
        return true;
    }

    bool stringList(const char *key, QStringList *out)
    {
        const QJsonValue value = m_object.value(QLatin1String(key));
        if (value.isUndefined())
            return true;
        const QJsonArray array = value.toArray();
        if (!value.isArray() || array.size() > VFBundleMetadata::MaximumTypeFields)
            return fail(key, tr("a list of at most %1 strings").arg(VFBundleMetadata::MaximumTypeFields));
        for (const QJsonValue &item : array) {
            if (!item.isString() || item.toString().isEmpty())
                return fail(key, tr("a list of non-empty strings"));
            out->append(item.toString());
        }
        return true;
    }

    bool fail(const char *key, const QString &expected)
    {
        return setError(m_error, metadataError(tr("%1: \"%2\" must be %3.")
                                                   .arg(m_context, QLatin1String(key), expected)));
    }

private:
    const QJsonObject &m_object;
    QString m_context;
    Error *m_error;
};

bool readTypeEntry(const QJsonValue &entry, VFBundleMetadata *metadata, const QString &context, Error *error)
{
    if (entry.isString() && !entry.toString().isEmpty() && entry.toString().size() <= 255) {
        metadata->types.append(entry.toString());
        return true;
    }
    if (!entry.isObject())
        return setError(error, metadataError(tr("%1: every entry of \"Types\" must be a type identifier or "
                                                "an object with an \"Identifier\".").arg(context)));
    const QJsonObject object = entry.toObject();
    FieldReader reader(object, context, error);
    VFType type;
    if (!reader.string("Identifier", &type.identifier, true) || !reader.string("Description", &type.description, false)
        || !reader.stringList("Extensions", &type.extensions) || !reader.stringList("MIMETypes", &type.mimeTypes)
        || !reader.stringList("ConformsTo", &type.conformsTo) || !reader.boolean("IsPackage", &type.isPackage))
        return false;
    type.opensInApplication = true;
    if (type.conformsTo.isEmpty())
        type.conformsTo.append(QString::fromLatin1(type.isPackage ? VFTypeIdentifiers::Package : VFTypeIdentifiers::Data));
    metadata->types.append(type.identifier);
    metadata->declaredTypes.push_back(std::move(type));
    return true;
}

} // namespace

std::optional<VFBundleMetadata> VFBundleMetadata::fromJson(const QJsonObject &object, Error *error)
{
    VFBundleMetadata metadata;
    FieldReader reader(object, tr("plug-in"), error);
    if (!reader.string("Identifier", &metadata.identifier, true))
        return std::nullopt;
    FieldReader named(object, metadata.identifier, error);
    if (!named.version("Version", &metadata.version) || !named.version("CompatibleHostVersion", &metadata.compatibleHostVersion)
        || !named.string("Kind", &metadata.kind, true) || !named.string("ClassName", &metadata.className, true)
        || !named.integer("Priority", &metadata.priority))
        return std::nullopt;

    const QJsonValue types = object.value(QLatin1String("Types"));
    if (!types.isArray() || types.toArray().isEmpty() || types.toArray().size() > MaximumTypes) {
        named.fail("Types", tr("a list of between 1 and %1 types").arg(MaximumTypes));
        return std::nullopt;
    }
    for (const QJsonValue &entry : types.toArray())
        if (!readTypeEntry(entry, &metadata, metadata.identifier, error))
            return std::nullopt;
    return metadata;
}

VFBundle::VFBundle(VFBundleMetadata metadata, QString filePath)
    : m_metadata(std::move(metadata))
    , m_filePath(std::move(filePath))
    , m_loader(std::make_unique<QPluginLoader>(m_filePath))
{
}

VFBundle::~VFBundle() = default;

std::shared_ptr<VFBundle> VFBundle::bundleAtPath(const QString &filePath, Error *error)
{
    QPluginLoader loader(filePath);
    // metaData() reads the section Qt's build tools embed in the file; nothing is loaded.
    const QJsonObject root = loader.metaData();
    const QString name = QFileInfo(filePath).fileName();
    if (root.isEmpty()) {
        setError(error, metadataError(tr("\"%1\" is not a plug-in: %2").arg(name, loader.errorString())));
        return nullptr;
    }
    if (root.value(QLatin1String("IID")).toString() != QLatin1String(VFPluginFactory_iid)) {
        setError(error, metadataError(tr("\"%1\" is not a plug-in of this application.").arg(name)));
        return nullptr;
    }
    Error parseError;
    std::optional<VFBundleMetadata> metadata =
        VFBundleMetadata::fromJson(root.value(QLatin1String("MetaData")).toObject(), &parseError);
    if (!metadata) {
        parseError.setLocalizedFailureReason(name + QStringLiteral(": ") + parseError.localizedFailureReason());
        setError(error, parseError);
        return nullptr;
    }
    return std::make_shared<VFBundle>(std::move(*metadata), filePath);
}

bool VFBundle::isLoaded() const
{
    return m_factory != nullptr;
}

bool VFBundle::load(Error *error)
{
    if (m_factory)
        return true;
    if (m_loadError)
        return setError(error, *m_loadError);
    QObject *root = m_loader->instance();
    m_factory = qobject_cast<VFPluginFactory *>(root);
    if (m_factory)
        return true;
    const QString reason = root ? tr("The plug-in \"%1\" does not provide its classes.").arg(m_metadata.identifier)
                                : m_loader->errorString();
    m_loadError = Error(QString::fromLatin1(VantaErrors::Domain), VantaErrors::PluginLoadFailed,
                        tr("The plug-in \"%1\" could not be loaded.").arg(m_metadata.identifier), reason);
    return setError(error, *m_loadError);
}

VFPluginFactory *VFBundle::factory(Error *error)
{
    return load(error) ? m_factory : nullptr;
}
