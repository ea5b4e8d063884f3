/*
 * Keeps the preference pages as a list of records, builds the window from them on demand, and
 * reads and writes the application's settings through the shared preference wrapper. Records come
 * from the built-in list, from plug-in bundles and from addClientRecord(); the pages themselves
 * are made when preferencesWindow() walks the list. m_currentIdentifier remembers the chosen page
 * while there is no window. Making a controller also registers the defaults that several of the
 * typed accessors rely on.
 */
#include "PreferencesController.h"

#include "AppearancePreferences.h"
#include "CanvasPreferences.h"
#include "GeneralPreferences.h"
#include "MultiTouchPreferences.h"
#include "PreferenceClient.h"
#include "PreferenceControls.h"
#include "PreferencesWindow.h"
#include "VTModePreferences.h"

#include <TavloShapes/Model/VTManualGuide.h>

#include <Vanta/Error.h>
#include <Vanta/VFBundle.h>
#include <Vanta/VFBundleRegistry.h>
#include <Vanta/VFBundledClass.h>
#include <Vanta/VFEnumNameTable.h>
#include <Vanta/VFPreference.h>
#include <Vanta/VFPreferenceWrapper.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QApplication>

namespace {

// Translates in the context of PreferencesController, for builtIn(), which is not a member and so
// has no tr() of its own.
QString tr(const char *text)
{
    return QCoreApplication::translate("PreferencesController", text);
}

VFPreferenceWrapper &defaults()
{
    return VFPreferenceWrapper::sharedPreferenceWrapper();
}

/// A colour in the stored form of the colour preferences.
QString storedColor(const QColor &color)
{
    return ColorButton::valueFromColor(color).toString();
}

// Describes a compiled-in page without making it. Page needs its own Q_OBJECT, or staticMetaObject
// would be its base's and two pages could share an identifier. The title is translated here, so a
// translator installed later does not change it.
template<class Page>
PreferenceClientRecord builtIn(const char *title, QStringList keys)
{
    PreferenceClientRecord record;
    record.identifier = PreferenceClient::identifierForClassName(QString::fromLatin1(Page::staticMetaObject.className()));
    record.title = tr(title);
    record.defaultsKeys = std::move(keys);
    record.make = [](Error *) -> std::unique_ptr<PreferenceClient> { return std::make_unique<Page>(); };
    return record;
}

} // namespace

PreferencesController &PreferencesController::sharedPreferenceController()
{
    // Made before its defaults are registered, so that observers of those defaults that ask
    // for the shared controller find it.
    static PreferencesController *shared = nullptr;
    if (!shared) {
        // This constructor registers nothing, so `shared` is already set when setUpTavloDefaults()
        // runs below. The public constructor registers the defaults itself; an observer asking for
        // the shared controller during that would find the pointer still null and start a second
        // one.
        shared = new PreferencesController(DeferredSetUp {});
        shared->m_records = builtInClientRecords();
        // The built-in list is a fixed five records, so front() exists. The pages, the current
        // page and the registry are all in place before the defaults are registered, for callers
        // that come back in during that step.
        shared->m_currentIdentifier = shared->m_records.front().identifier;
        shared->m_pluginRegistry = &VFBundleRegistry::shared();
        shared->setUpTavloDefaults();
    }
    return *shared;
}

PreferencesController::PreferencesController(DeferredSetUp) {}

PreferencesController::PreferencesController(std::vector<PreferenceClientRecord> clientRecords, QObject *parent)
    : QObject(parent), m_records(std::move(clientRecords))
{
    // A controller made directly registers the defaults too, so it does not depend on the shared
    // one having been made.
    setUpTavloDefaults();
    if (!m_records.empty())
        m_currentIdentifier = m_records.front().identifier;
}

PreferencesController::~PreferencesController()
{
    // The window is made without a parent, so it is deleted here. If it has already been destroyed
    // the QPointer is null and the delete does nothing.
    delete m_window.data();
}

std::vector<PreferenceClientRecord> PreferencesController::builtInClientRecords()
{
    return {
        builtIn<AppearancePreferences>("Appearance", AppearancePreferences::defaultsKeys()),
        builtIn<CanvasPreferences>("Canvas", CanvasPreferences::defaultsKeys()),
        builtIn<GeneralPreferences>("General", GeneralPreferences::defaultsKeys()),
        builtIn<VTModePreferences>("Tools", VTModePreferences::defaultsKeys()),
        builtIn<MultiTouchPreferences>("Multi-Touch", MultiTouchPreferences::defaultsKeys()),
    };
}

// Appends without looking for duplicates, so a second call with the same registry would list its
// pages twice.
int PreferencesController::addPluginClientRecords(const VFBundleRegistry &registry)
{
    int added = 0;
    // Highest priority first, after the pages already listed.
    for (const std::shared_ptr<VFBundle> &bundle : registry.bundlesForKind(PreferencePaneKind)) {
        const QString className = bundle->metadata().className;
        auto bundled = std::make_shared<VFBundledClass>(bundle, className);
        PreferenceClientRecord record;
        record.identifier = PreferenceClient::identifierForClassName(className);
        // The lambda shares ownership of the bundled class, which therefore lives as long as the
        // record. Title and keys stay empty in the record, and preferencesWindow() then asks the
        // page for them.
        record.make = [bundled](Error *error) { return bundled->createAs<PreferenceClient>(error); };
        m_records.push_back(std::move(record));
        ++added;
    }
    return added;
}

// A record added while the window exists gets no page in it, because pages are made only as the
// window is built.
void PreferencesController::addClientRecord(PreferenceClientRecord record)
{
    // The identifier is read before the record is moved from. Only a record added to an empty list
    // becomes the current page; later ones leave the choice alone.
    if (m_records.empty())
        m_currentIdentifier = record.identifier;
    m_records.push_back(std::move(record));
}

void PreferencesController::setUpTavloDefaults()
{
    // The export file type is registered by its stored name: "auto" is the name that the table in
    // exportTavloPreferredFileTypePreference() gives the value 1. Colours are registered as
    // strings, in the form ColorButton::valueFromColor() leads to.
    VFPreference::registerDefaults({{ExportTavloPreferredFileTypeKey, QStringLiteral("auto")},
                                    {ExportOutlinerCompressKey, false},
                                    {GroupEditingMaskKey, true},
                                    {DisplayRotationControlKey, true},
                                    {AppearancePreferences::ControlPointSizeKey, 1},
                                    {CloseGroupWhenEditingOutsideBoundsKey, true},
                                    {MultiTouchGesturesKey, true},
                                    {MultiTouchZoomGestureKey, true},
                                    {MultiTouchRotationGestureKey, true},
                                    // The colours the canvas draws until others are chosen.
                                    {AppearancePreferences::SmartGuidesColorKey, storedColor(QColor(255, 0, 255))},
                                    {AppearancePreferences::GuidesColorKey, storedColor(VTManualGuide::defaultGuideColor())},
                                    {AppearancePreferences::BezierControlHandlesColorKey, storedColor(QColor(0, 100, 230))}});
    (void)exportTavloPreferredFileTypePreference();
}

namespace {

/// An enumerated preference storing the names given for its values.
VFPreference *namedValuesPreference(const QString &key, int defaultValue,
                                    std::initializer_list<std::pair<const char *, int>> names)
{
    VFEnumNameTable table(defaultValue);
    for (const auto &[name, value] : names)
        table.setName(QString::fromLatin1(name), value);
    return VFPreference::preferenceForKey(key, table);
}

} // namespace

// The static is set on the first call, and later calls answer the same pointer. The names are what
// is stored: "package" reads as 2, and setting 0 stores "flat". Changing a name here would cut off
// values already stored under it.
VFPreference *PreferencesController::exportTavloPreferredFileTypePreference()
{
    static VFPreference *preference =
        namedValuesPreference(ExportTavloPreferredFileTypeKey, 1, {{"auto", 1}, {"flat", 0}, {"package", 2}});
    return preference;
}

// The window ---------------------------------------------------------------------------------------

PreferencesWindow *PreferencesController::preferencesWindow()
{
    // The QPointer clears itself if the window is destroyed elsewhere; the next call then builds a
    // new window with new pages from the same records.
    if (m_window)
        return m_window;
    // Qt aborts when a widget is made without a QApplication, so a process running on a plain
    // QCoreApplication gets null instead.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    // The shared controller takes the plug-in pages found by the time the window is first shown.
    if (m_pluginRegistry) {
        addPluginClientRecords(*m_pluginRegistry);
        // Cleared so that a window built again later does not append the plug-in records a second
        // time. Controllers other than the shared one have it null from the start.
        m_pluginRegistry = nullptr;
    }
    m_window = new PreferencesWindow;
    for (const PreferenceClientRecord &record : m_records) {
        Error error;
        std::unique_ptr<PreferenceClient> client = record.make ? record.make(&error) : nullptr;
        // A page that cannot be made, or a record without a make function, is passed over and the
        // remaining pages still go in.
        if (!client) {
            if (!error.isNull())
                error.log(QStringLiteral("Preferences"));
            continue;
        }
        // What the record says wins, and what the page says fills the gaps, as for plug-ins. Both
        // values are copied out before configure() replaces the page's own.
        const QString title = record.title.isEmpty() ? client->title() : record.title;
        const QStringList keys = record.defaultsKeys.isEmpty() ? client->defaultsKeys() : record.defaultsKeys;
        // The window is asked for pages by the record's identifier, so the page must carry that
        // one rather than the one derived from its class name.
        client->setIdentifier(record.identifier);
        client->configure(title, keys, this);
        // The unique_ptr gives the page up here, so from now on it belongs to the window.
        m_window->addClient(client.release());
    }
    m_window->selectClient(m_currentIdentifier);
    return m_window;
}

bool PreferencesController::setCurrentClientRecord(const QString &identifier)
{
    for (const PreferenceClientRecord &record : m_records) {
        if (record.identifier == identifier) {
            m_currentIdentifier = identifier;
            // Without a window the choice waits in m_currentIdentifier, and preferencesWindow()
            // applies it once the pages are in.
            if (m_window)
                m_window->selectClient(identifier);
            return true;
        }
    }
    return false;
}

bool PreferencesController::showPreferencesPanel(const QString &identifier)
{
    // Done before the window is asked for, so that one built just below opens on the chosen page.
    // The answer is ignored because the window is shown in either case.
    if (!identifier.isEmpty())
        setCurrentClientRecord(identifier);
    PreferencesWindow *window = preferencesWindow();
    if (!window)
        return false;
    window->show();
    // show() does nothing for a window that is already visible, so raising and activating bring it
    // to the front.
    window->raise();
    window->activateWindow();
    return true;
}

// Typed preferences ----------------------------------------------------------------------------------

QVariant PreferencesController::measurementUnits() const
{
    return defaults().objectForKey(RulerUnitsKey);
}

float PreferencesController::compressionFactor() const
{
    return float(defaults().doubleForKey(JPEGCompressionKey));
}

void PreferencesController::setCompressionFactor(float factor)
{
    defaults().setObject(factor, JPEGCompressionKey);
}

bool PreferencesController::interlacePNG() const
{
    return defaults().boolForKey(InterlacePNGKey);
}

bool PreferencesController::ditherGIFS() const
{
    return defaults().boolForKey(DitherGIFSKey);
}

QStringList PreferencesController::shapeSearchPaths() const
{
    // toStringList() turns an invalid variant into an empty list and a single string into a list
    // of one.
    return defaults().objectForKey(ShapeSearchPathsKey).toStringList();
}

QVariant PreferencesController::exportResolutionUnits() const
{
    return defaults().objectForKey(ExportResolutionUnitsKey);
}

void PreferencesController::setExportResolutionUnits(const QVariant &units)
{
    defaults().setObject(units, ExportResolutionUnitsKey);
}

int PreferencesController::exportTavloPreferredFileType() const
{
    return exportTavloPreferredFileTypePreference()->enumeratedValue();
}

void PreferencesController::setExportTavloPreferredFileType(int fileType)
{
    exportTavloPreferredFileTypePreference()->setEnumeratedValue(fileType);
}

bool PreferencesController::exportOutlinerCompress() const
{
    return defaults().boolForKey(ExportOutlinerCompressKey);
}

void PreferencesController::setExportOutlinerCompress(bool compress)
{
    defaults().setObject(compress, ExportOutlinerCompressKey);
}

bool PreferencesController::exportTavloNotes() const
{
    return defaults().boolForKey(ExportTavloNotesKey);
}

void PreferencesController::setExportTavloNotes(bool notes)
{
    defaults().setObject(notes, ExportTavloNotesKey);
}

bool PreferencesController::continuallyCheckSpelling() const
{
    return defaults().boolForKey(ContinuallyCheckSpellingKey);
}

void PreferencesController::setContinuallyCheckSpelling(bool check)
{
    // Comparing first keeps a key that has no stored value from being given one equal to what it
    // already reads.
    if (check != continuallyCheckSpelling())
        defaults().setObject(check, ContinuallyCheckSpellingKey);
}

bool PreferencesController::automaticQuoteSubstitutionEnabled() const
{
    return defaults().boolForKey(AutomaticQuoteSubstitutionKey);
}

void PreferencesController::setAutomaticQuoteSubstitutionEnabled(bool enabled)
{
    defaults().setObject(enabled, AutomaticQuoteSubstitutionKey);
}

bool PreferencesController::automaticDashSubstitutionEnabled() const
{
    return defaults().boolForKey(AutomaticDashSubstitutionKey);
}

void PreferencesController::setAutomaticDashSubstitutionEnabled(bool enabled)
{
    defaults().setObject(enabled, AutomaticDashSubstitutionKey);
}

bool PreferencesController::automaticTextReplacementEnabled() const
{
    return defaults().boolForKey(AutomaticTextReplacementKey);
}

void PreferencesController::setAutomaticTextReplacementEnabled(bool enabled)
{
    defaults().setObject(enabled, AutomaticTextReplacementKey);
}

bool PreferencesController::singleClickTogglesSelectionHUD() const
{
    return defaults().boolForKey(SingleClickTogglesHUDKey);
}

void PreferencesController::setSingleClickTogglesSelectionHUD(bool toggles)
{
    defaults().setObject(toggles, SingleClickTogglesHUDKey);
}

bool PreferencesController::isGroupEditingMaskEnabled() const
{
    // No default is named in this call; the true comes from setUpTavloDefaults().
    return defaults().boolForKey(GroupEditingMaskKey);
}

VFPreference *PreferencesController::inspectorHUDActivationPreference()
{
    // The key is not among those setUpTavloDefaults() registers; its default of 1, "onSelection",
    // is given here with the names.
    static VFPreference *preference = namedValuesPreference(
        InspectorHUDActivationKey, 1, {{"never", 0}, {"onSelection", 1}, {"whenSelectionIsClicked", 2}});
    return preference;
}

bool PreferencesController::displayRotationControl() const
{
    // The true repeats the default registered in setUpTavloDefaults(), as it does for the gestures
    // and for closing groups below; change both places together.
    return VFPreference::preferenceForKey(DisplayRotationControlKey, true)->boolValue();
}

bool PreferencesController::isMultiTouchGestureEnabled(const QString &gestureKey) const
{
    // The general switch overrules the single ones without altering them: with it off and zoom on,
    // zoom answers false, and it answers true again once the general switch is back on.
    return VFPreference::preferenceForKey(MultiTouchGesturesKey, true)->boolValue()
        && VFPreference::preferenceForKey(gestureKey, true)->boolValue();
}

bool PreferencesController::closeGroupWhenEditingOutsideBounds() const
{
    return VFPreference::preferenceForKey(CloseGroupWhenEditingOutsideBoundsKey, true)->boolValue();
}
