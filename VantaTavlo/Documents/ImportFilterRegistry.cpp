/*
 * Maps type identifiers to plug-in classes and makes a new filter object for each import.
 * Registration fills a hash with VFBundledClass records; importFilterForType() looks one up by
 * type, then by another type derived from the path, and asks the record to create its object. The
 * ImportFilterInstance it answers owns that object and can later pass the filter's warnings to the
 * document.
 */
#include "ImportFilterRegistry.h"

#include "VTTavloDocument.h"

#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/Import/VTImportFilter.h>

#include <Vanta/Error.h>
#include <Vanta/VBAssertions.h>
#include <Vanta/VFBundle.h>
#include <Vanta/VFBundleRegistry.h>
#include <Vanta/VFBundledClass.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include <algorithm>

namespace {

const QString VisioStencilType = QStringLiteral("com.vantaworks.foreign-types.ms-visio.stencil");
const QString VectorScriptTypes[] = {QStringLiteral("com.barebones.bbedit.vectorscript-source"),
                                     QStringLiteral("net.nemetschek.vectorworks.vectorscript")};

QString tr(const char *text)
{
    return QCoreApplication::translate("ImportFilterRegistry", text);
}

} // namespace

// `filter` must be the same object as `object`, seen through its VTImportFilter base. It is not
// owned separately and is valid only as long as this instance.
ImportFilterInstance::ImportFilterInstance(std::unique_ptr<QObject> object, VTImportFilter *filter)
    : m_object(std::move(object)), m_filter(filter)
{
}

ImportFilterInstance::~ImportFilterInstance() = default;

void ImportFilterInstance::reportWarningsTo(GraphDocument *document) const
{
    // Only a VTTavloDocument takes load warnings. For another kind of document, or null, the cast
    // gives null and the warnings are dropped.
    auto *drawing = dynamic_cast<VTTavloDocument *>(document);
    if (!drawing || !m_filter || m_filter->warnings().isEmpty())
        return;
    QList<Error> warnings;
    for (const QString &warning : m_filter->warnings())
        warnings << Error(TavloErrors::Domain, TavloErrors::ReadOrConvertFailed, warning);
    drawing->possiblyCreateLoadWarning(warnings);
}

ImportFilterRegistry &ImportFilterRegistry::shared()
{
    static ImportFilterRegistry registry;
    return registry;
}

void ImportFilterRegistry::registerItemName(const QString &itemName, const std::shared_ptr<VFBundle> &bundle,
                                            const QVariantMap &description)
{
    // One record is shared by all types of the description: three types give three hash entries
    // pointing to the same VFBundledClass. Without a "types" list the loop does not run and
    // nothing is registered.
    auto record = VFBundledClass::createBundledClassWithName(itemName, bundle, description);
    for (const QVariant &type : description.value(QStringLiteral("types")).toList()) {
        const QString identifier = type.toString();
        if (!identifier.isEmpty())
            m_classes.insert(identifier, record);
    }
}

int ImportFilterRegistry::registerBundles(const VFBundleRegistry &bundles)
{
    int count = 0;
    for (const VFBundleRegistration &registration : bundles.registrationsForKind(Kind)) {
        registerItemName(registration.itemName, registration.bundle, registration.description);
        // Counts registrations, not types, so an item without usable types still adds one.
        ++count;
    }
    return count;
}

std::shared_ptr<VFBundledClass> ImportFilterRegistry::bundledClassForType(const QString &typeIdentifier) const
{
    return m_classes.value(typeIdentifier);
}

std::unique_ptr<ImportFilterInstance> ImportFilterRegistry::importFilterForType(const QString &typeIdentifier,
                                                                                const QString &path,
                                                                                Error *error) const
{
    // Ends up as the identifier the record was found under, which may differ from the one asked
    // for; the filter is told this one.
    QString matched = typeIdentifier;
    std::shared_ptr<VFBundledClass> record = m_classes.value(typeIdentifier);
    if (!record) {
        // suffix() is the part after the last dot: "plan.v2.abc" gives "abc".
        const QString extension = QFileInfo(path).suffix();
        if (!extension.isEmpty()) {
            matched = VFUTIForFileExtensionPreferringNative(extension);
        } else if (std::find(std::begin(VectorScriptTypes), std::end(VectorScriptTypes), typeIdentifier) !=
                   std::end(VectorScriptTypes)) {
            // A VectorScript file without an extension is looked up through the Visio stencil
            // type: its preferred extension is turned back into an identifier, which finds a
            // filter only if one is registered for it.
            matched = VFUTIForFileExtensionPreferringNative(
                VFTypeRegistry::shared().preferredExtension(VisioStencilType));
        } else {
            NOTREACHED("a file without extension and of no registered type");
            return nullptr;
        }
        // No identifier or no record ends here with `error` untouched, which lets a caller tell a
        // missing filter from one that failed to start.
        record = matched.isEmpty() ? nullptr : m_classes.value(matched);
        if (!record)
            return nullptr;
    }

    // A broken plug-in must not take the application down: it answers an error instead.
    Error problem;
    std::unique_ptr<QObject> object = record->create(&problem);
    VTImportFilter *filter = object ? dynamic_cast<VTImportFilter *>(object.get()) : nullptr;
    if (!filter) {
        // `problem` can still be null here, for instance when an object was made but is no
        // VTImportFilter, so a cause is supplied for the wrapping error.
        if (problem.isNull())
            problem = Error(TavloErrors::Domain, TavloErrors::ReadOrConvertFailed,
                            tr("The import filter \"%1\" could not be started.").arg(record->className()),
                            tr("The plug-in does not provide an import filter of that name."));
        // The outer error names the file and shows the cause as its detail; the cause also stays
        // attached as the underlying error, so its domain and code can still be found.
        Error wrapped(TavloErrors::Domain, TavloErrors::ReadOrConvertFailed,
                      tr("The file \"%1\" cannot be imported.").arg(QFileInfo(path).fileName()),
                      problem.localizedDescription());
        wrapped.setUnderlyingError(problem);
        setError(error, std::move(wrapped));
        return nullptr;
    }
    filter->setFileType(matched);
    // Moving the unique_ptr hands over ownership without moving the object, so `filter` still
    // points to it.
    return std::make_unique<ImportFilterInstance>(std::move(object), filter);
}
