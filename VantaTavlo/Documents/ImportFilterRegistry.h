#pragma once
// The process-wide registry of import filters: type identifiers mapped to lazily loaded
// filter classes of plug-ins. A plug-in library is loaded only when a file of one of its
// types is opened. Main thread only.
//
// An import plug-in's factory answers, for its class name, a QObject that also derives from
// VTImportFilter (the registry reaches the filter with dynamic_cast).

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <memory>

class Error;
class GraphDocument;
class VFBundle;
class VFBundledClass;
class VFBundleRegistry;
class VTImportFilter;

/// One filter object made for one import; owns the plug-in's object.
class VANTATAVLOAPP_EXPORT ImportFilterInstance
{
public:
    ImportFilterInstance(std::unique_ptr<QObject> object, VTImportFilter *filter);
    ~ImportFilterInstance();
    ImportFilterInstance(const ImportFilterInstance &) = delete;
    ImportFilterInstance &operator=(const ImportFilterInstance &) = delete;

    VTImportFilter *filter() const { return m_filter; }
    VTImportFilter *operator->() const { return m_filter; }
    QObject *object() const { return m_object.get(); }
    /// Queues the filter's warnings of its import as load warnings of `document`, shown once
    /// its window is up.
    void reportWarningsTo(GraphDocument *document) const;

private:
    std::unique_ptr<QObject> m_object;
    VTImportFilter *m_filter;
};

class VANTATAVLOAPP_EXPORT ImportFilterRegistry
{
public:
    /// The plug-in kind of import filters in the bundle registry.
    static inline const QString Kind = QStringLiteral("ImportFilter");

    static ImportFilterRegistry &shared();

    ImportFilterRegistry() = default;
    ImportFilterRegistry(const ImportFilterRegistry &) = delete;
    ImportFilterRegistry &operator=(const ImportFilterRegistry &) = delete;

    /// Records the class `itemName` of `bundle` under every type identifier of the
    /// description's "types" array; a later registration of a type replaces the earlier one.
    void registerItemName(const QString &itemName, const std::shared_ptr<VFBundle> &bundle,
                          const QVariantMap &description);
    /// Registers every import filter the bundle registry knows, lowest priority first, so the
    /// highest priority wins a shared type. Answers the number of registrations.
    int registerBundles(const VFBundleRegistry &bundles);

    /// The lazy class registered for exactly `typeIdentifier`, or null.
    std::shared_ptr<VFBundledClass> bundledClassForType(const QString &typeIdentifier) const;

    /// A new filter for the file at `path`: found by `typeIdentifier`, else by the type of the
    /// path's extension. Its file type is the identifier that matched. Null when no filter is
    /// registered (`error` untouched) or when the plug-in cannot make one (`error` set).
    std::unique_ptr<ImportFilterInstance> importFilterForType(const QString &typeIdentifier, const QString &path,
                                                              Error *error = nullptr) const;

    void clear() { m_classes.clear(); }

private:
    QHash<QString, std::shared_ptr<VFBundledClass>> m_classes;
};
