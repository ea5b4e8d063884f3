/*
 * Turns a bundle and a class name into live objects, putting off the library load until `load` or
 * `create` needs it. `create` goes through `load`, then asks the bundle's factory for the class;
 * `createAs` in the header adds the interface cast and ends in `reportWrongInterface` when that
 * fails. Failures raised here share the code PluginLoadFailed and differ in their reason text.
 */
#include "VFBundledClass.h"

#include "Error.h"
#include "VFBundle.h"
#include "VFPluginFactory.h"

#include <QtCore/QCoreApplication>

namespace {

// Copes with a record that has no bundle by leaving the identifier empty, so `load` can use it to
// report exactly that case.
Error loadError(const VFBundledClass &record, const QString &reason)
{
    return Error(QString::fromLatin1(VantaErrors::Domain), VantaErrors::PluginLoadFailed,
                 QCoreApplication::translate("VFBundledClass", "The plug-in \"%1\" could not be loaded.")
                     .arg(record.bundle() ? record.bundle()->identifier() : QString()),
                 reason);
}

} // namespace

VFBundledClass::VFBundledClass(std::shared_ptr<VFBundle> bundle, QString className, QVariantMap description)
    : m_bundle(std::move(bundle))
    , m_className(std::move(className))
    , m_description(std::move(description))
{
}

std::shared_ptr<VFBundledClass> VFBundledClass::createBundledClassWithName(const QString &name,
                                                                           std::shared_ptr<VFBundle> bundle,
                                                                           const QVariantMap &description)
{
    return std::make_shared<VFBundledClass>(std::move(bundle), name, description);
}

bool VFBundledClass::isLoaded() const
{
    return m_bundle && m_bundle->isLoaded();
}

bool VFBundledClass::load(Error *error)
{
    if (!m_bundle)
        return setError(error, loadError(*this, QCoreApplication::translate("VFBundledClass", "No plug-in is named.")));
    return m_bundle->load(error);
}

std::unique_ptr<QObject> VFBundledClass::create(Error *error)
{
    // Must come before the factory call: it rules out a null bundle and loads the library, and it
    // has already been given `error` to fill on failure.
    if (!load(error))
        return nullptr;
    std::unique_ptr<QObject> object = m_bundle->factory()->createObject(m_className);
    if (!object)
        setError(error, loadError(*this, QCoreApplication::translate("VFBundledClass", "The plug-in has no class \"%1\".")
                                             .arg(m_className)));
    return object;
}

void VFBundledClass::reportWrongInterface(Error *error) const
{
    setError(error, loadError(*this, QCoreApplication::translate("VFBundledClass",
                                                                 "The class \"%1\" is not of the expected kind.")
                                         .arg(m_className)));
}
