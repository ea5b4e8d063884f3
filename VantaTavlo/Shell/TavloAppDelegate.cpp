#include "TavloAppDelegate.h"

#include "ApplicationLinks.h"

#include "StartupSequence.h"

#include "ConnectedFolderRegistry.h"
#include "CrashReporter.h"
#include "InsertMenu.h"
#include "NotesToolTips.h"
#include "VantaLink.h"

#include "Documents/DocumentErrors.h"
#include "Documents/DocumentTypeNames.h"
#include "Documents/ResourceFolders.h"
#include "Documents/VTAbstractDocument.h"
#include "Documents/ImportSettingsDialog.h"
#include "Documents/VTDocumentController.h"
#include "Documents/VTStylesDocument.h"
#include "Documents/VTTavloDocument.h"
#include "Help/HelpWindow.h"
#include "Preferences/GeneralPreferences.h"

#include <TavloUI/Controls/ApplicationHelp.h>
#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/Palettes/PaletteModel.h>

#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Scale/VTScale.h>
#include <TavloShapes/Shapes/LoadableShape.h>
#include <TavloShapes/Styles/StylesManager.h>
#include <TavloShapes/TextStyles/TextTag.h>

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <TavloUI/Pasteboard/PasteboardTypes.h>

#include <mutex>

Q_LOGGING_CATEGORY(lcShell, "vantatavlo.shell", QtWarningMsg)

namespace {

TavloAppDelegate *sharedInstance = nullptr;

QString expandTilde(const QString &path)
{
    if (path == QLatin1String("~"))
        return QDir::homePath();
    if (path.startsWith(QLatin1String("~/")))
        return QDir::homePath() + path.mid(1);
    return path;
}

} // namespace

TavloAppDelegate *TavloAppDelegate::sharedController()
{
    return sharedInstance;
}

const QStringList &TavloAppDelegate::cachedTypeIdentifiers()
{
    static const QStringList identifiers {
        DocumentTypes::Stencil,        DocumentTypes::StencilPackage,      DocumentTypes::Template,
        DocumentTypes::TemplatePackage, DocumentTypes::DiagramStyle,       DocumentTypes::DiagramStylePackage,
        DocumentTypes::Tavlo,          DocumentTypeNames::VisioTemplate,   DocumentTypeNames::VisioXMLTemplate,
        DocumentTypeNames::VisioStencil, DocumentTypeNames::VisioXMLStencil,
    };
    return identifiers;
}

QString TavloAppDelegate::userMeasurementUnits()
{
    const QString stored = VFPreference::preferenceForKey(MeasurementUnitsKey)->stringValue();
    if (stored == QLatin1String("Inches") || stored == QLatin1String("Centimeters"))
        return stored;
    if (!stored.isEmpty())
        return {};
    return QLocale::system().measurementSystem() == QLocale::MetricSystem ? QStringLiteral("Centimeters")
                                                                          : QStringLiteral("Inches");
}

void TavloAppDelegate::initialize()
{
    static std::once_flag once;
    std::call_once(once, [] {
        (void)cachedTypeIdentifiers();
        const QString units = userMeasurementUnits();
        if (!units.isEmpty())
            VFPreference::registerDefaults({{QString::fromLatin1(UnitsKey), units}});
        // The connected folders serve links, templates and themes from the start.
        (void)ConnectedFolderRegistry::applicationRegistry();
        initializeAppIntentEnvironment();
    });
}

TavloAppDelegate::TavloAppDelegate(VTDocumentController &documents, QObject *parent)
    : QObject(parent), m_documents(documents)
{
    initialize();
    if (!sharedInstance)
        sharedInstance = this;
    m_router.addApplicationContext(&m_commands);
    registerCommands();
    if (sharedInstance == this) {
        // Help buttons, help links and the Help menu show the help window.
        HelpWindow::install();
        // The general preferences' "Template Folders..." button.
        GeneralPreferences::setOpenConnectedFoldersForTemplates([delegate = QPointer<TavloAppDelegate>(this)] {
            if (delegate)
                delegate->openConnectedFoldersWindow(ConnectedFolderUse::Templates);
        });
    }
    if (!m_documents.hooks().showTemplateChooser) {
        m_documents.hooks().showTemplateChooser = [delegate = QPointer<TavloAppDelegate>(this)] {
            if (delegate)
                delegate->showResourceBrowserWithCompletionHandler({});
        };
    }

    URLSchemeHandler::Actions &actions = m_urls.actions();
    actions.openVantaLink = [this](const QUrl &url) { handleOpenVantaLink(url); };
    // The query names the topic, as help buttons do ("anchor:exporting").
    actions.showHelp = [](const QString &topic) { ApplicationHelp::show(topic, QApplication::activeWindow()); };
    actions.changePreference = [](const QString &key, const QString &value, Error *) {
        VFPreference::preferenceForKey(key)->setObjectValue(value);
        return true;
    };
}

TavloAppDelegate::~TavloAppDelegate()
{
    // The picker window asks its delegate for everything: it does not outlive it.
    if (auto *picker = qobject_cast<TemplatePicker *>(sharedPickerWindow()); picker && &picker->delegate() == this)
        delete picker;
    if (sharedInstance == this) {
        sharedInstance = nullptr;
        GeneralPreferences::setOpenConnectedFoldersForTemplates({});
        ApplicationHelp::setPresenter({});
    }
    // The style manager outlives the delegate: it forgets the delegate's document and calls.
    if (m_stylesObserver >= 0) {
        StylesManager &styles = StylesManager::shared();
        styles.removeChangeObserver(m_stylesObserver);
        styles.setDocumentReloader({});
        if (styles.stylesDocument() == m_stylesDocument)
            styles.adoptStylesDocument(nullptr);
    }
}

void TavloAppDelegate::present(const Error &error) const
{
    error.log(QStringLiteral("VantaTavlo"));
    if (m_hooks.presentError && !DocumentErrors::isUserCancellation(error))
        m_hooks.presentError(error);
}

// Launch, activation, termination ---------------------------------------------------------------------

void TavloAppDelegate::applicationWillFinishLaunching()
{
    m_finishingLaunch = true;
    PaletteModel::registerDefaults();
    VFPreference::registerDefaults({{ZoomStatusBarElementShownKey, true},
                                    {StatusTextStatusBarElementShownKey, true},
                                    {StyleTrayStatusBarElementShownKey, true},
                                    {ShapeSearchPathsKey, QStringList()}});
    // Import filters ask for their settings in a dialog over the front window.
    ImportSettingsDialog::install();
    setupInsertMenu();
    loadAllShapes();
    loadThemes();
    loadStyles();
}

void TavloAppDelegate::setupInsertMenu()
{
    // The Insert menu offers the model's text tags; an item carries its tag's string.
    InsertMenu::setTextTagSource([] {
        QList<TextTagEntry> entries;
        for (const std::shared_ptr<const TextTag> &tag : TextTag::allTextTags())
            entries.append({tag->name(), tag->tagOrder(), tag->tagString()});
        return entries;
    });
}

void TavloAppDelegate::applicationDidFinishLaunching()
{
    auto observe = [this](const char *key, void (TavloAppDelegate::*clear)()) {
        m_observers.push_back(VFPreference::addObserverForPreference(
            VFPreference::preferenceForKey(QString::fromLatin1(key)), [this, clear](VFPreference *) { (this->*clear)(); }));
    };
    observe("GuidesColor", &TavloAppDelegate::clearGuidesColorCache);
    observe("SmartGuidesColor", &TavloAppDelegate::clearSmartGuidesColorCache);
    observe("BezierControlHandlesColor", &TavloAppDelegate::clearBezierControlHandlesColorCache);
    m_finishingLaunch = false;

    // What a process that did not shut down cleanly left behind is offered once.
    const QString crashFolder = m_crashReportFolder.isEmpty() ? CrashReporter::defaultFolder() : m_crashReportFolder;
    if (m_hooks.offerCrashReport) {
        for (const QString &report : CrashReporter::pendingReports(crashFolder))
            m_hooks.offerCrashReport(CrashReporter::markOffered(report));
    }
    m_offeredRecoveries = m_documents.pendingRecoveries();
    if (!m_offeredRecoveries.isEmpty()) {
        qCInfo(lcShell) << "Autosaved documents can be recovered:" << m_offeredRecoveries.size();
        if (m_hooks.offerRecovery)
            m_hooks.offerRecovery(m_offeredRecoveries);
    }
    m_documents.setAutosaveEnabled(true);
    resetTips();
    new ApplicationLinks([this](const QUrl &url, const QString &origin, Error *error) { return openURL(url, origin, error); },
                         this);
}

const QList<AutosaveEntry> &TavloAppDelegate::offeredRecoveries() const
{
    return m_offeredRecoveries;
}

bool TavloAppDelegate::applicationOpenUntitledFile()
{
    if (!m_openPanelInProgress && m_hooks.showOpenPanel)
        m_hooks.showOpenPanel();
    return true;
}

void TavloAppDelegate::applicationWillBecomeActive()
{
    enableToolTips();
    if (m_hooks.setToolTipsEnabled)
        m_hooks.setToolTipsEnabled(true);
    for (const auto &document : std::vector(m_documents.documents()))
        document->checkForExternalFileUpdates();
}

void TavloAppDelegate::applicationWillResignActive()
{
    disableToolTips();
    if (m_hooks.setToolTipsEnabled)
        m_hooks.setToolTipsEnabled(false);
}

void TavloAppDelegate::observeActivation()
{
    auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    if (!application)
        return;
    application->installEventFilter(this);
    connect(application, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            applicationWillBecomeActive();
        else
            applicationWillResignActive();
    });
}

bool TavloAppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // The desktop's colours or theme changed: whatever draws with appearance-dependent colours
    // hears of it once per change.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) {
        NotificationCenter::defaultCenter().post(AppearanceDidChangeNotification);
        systemColorsChanged();
    }
    return QObject::eventFilter(watched, event);
}

void TavloAppDelegate::systemColorsChanged()
{
    // Every window draws again, the last one first: canvases paint with the system's colours.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (!(*it)->isVisible())
            continue;
        (*it)->update();
        for (QWidget *child : (*it)->findChildren<QWidget *>()) {
            if (auto *canvas = qobject_cast<TavloView *>(child))
                canvas->invalidateAll();
            else
                child->update();
        }
    }
}

QString TavloAppDelegate::aboutPanelText()
{
    const QString credit = QStringLiteral("<a href=\"%1\">ShortcutRecorder</a>")
                               .arg(VFPreference::preferenceForKey(KeyRecorderCreditURLKey, QStringLiteral("https://github.com/Kentzo/ShortcutRecorder"))->stringValue().toHtmlEscaped());
    return QStringLiteral("<p><b>VantaTavlo %1</b></p><p>%2</p><p>%3</p>")
        .arg(QCoreApplication::applicationVersion().toHtmlEscaped(), tr("Diagrams for Linux.").toHtmlEscaped(),
             tr("Thanks to %1.").arg(credit));
}

void TavloAppDelegate::applicationWillTerminate()
{
    // Copied graphics refer to documents that are about to go: the clipboard forgets them.
    // Anything else on it (text, images of other programs) stays.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
        data && data->hasFormat(PasteboardTypes::GraphicsPasteboardType))
        clipboard->clear();
    if (m_hooks.windowsWillTerminate)
        m_hooks.windowsWillTerminate();
    m_documents.setAutosaveEnabled(false);
    // Unsaved work is kept in an autosave; documents without changes leave nothing behind.
    m_documents.autosaveAllDocuments();
    for (const auto &document : std::vector(m_documents.documents())) {
        if (!document->isDocumentEdited())
            m_documents.closeDocument(document);
    }
    m_documents.autosaver().endSession();
    m_observers.clear();
}

void TavloAppDelegate::openArgumentsOrReopen(const QStringList &arguments)
{
    if (arguments.isEmpty())
        applicationOpenUntitledFile();
    else
        openArguments(arguments);
}

void TavloAppDelegate::openArguments(const QStringList &arguments)
{
    for (const QString &path : LaunchOptions::resolvedArguments(arguments, QDir::currentPath())) {
        if (LaunchOptions::isURLArgument(path)) {
            Error error;
            if (!openURL(QUrl(path), {}, &error))
                present(error);
            continue;
        }
        m_documents.openDocumentWithContentsOfURL(
            QUrl::fromLocalFile(path), true,
            [this](const VTDocumentController::DocumentPtr &, bool, const Error &problem) {
                if (!problem.isNull())
                    present(problem);
            });
    }
}

// Shape libraries ----------------------------------------------------------------------------------------

QStringList TavloAppDelegate::shapeLibraryPaths()
{
    QStringList paths;
    auto addTopLevel = [&](const QString &folder) {
        const QDir dir(folder);
        // Only names whose extension is exactly the library extension, at the top level.
        for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Unsorted)) {
            if (entry.suffix() == ShapeLibraryExtension)
                paths << entry.absoluteFilePath();
        }
    };
    for (const QString &folder : ResourceFolders::installedFolders(QStringLiteral("Shapes")))
        addTopLevel(folder);
    const QStringList searchPaths =
        VFPreference::preferenceForKey(ShapeSearchPathsKey)->objectValue().toStringList();
    for (const QString &folder : searchPaths)
        addTopLevel(expandTilde(folder));
    return paths;
}

bool TavloAppDelegate::loadShapesInFile(const QString &path)
{
    Error error;
    if (LoadableShape::loadShapesInFile(path, &error))
        return true;
    qCWarning(lcShell).noquote() << tr("Invalid shape file - %1").arg(path) << error.toString();
    return false;
}

int TavloAppDelegate::loadAllShapes()
{
    int loaded = 0;
    for (const QString &path : shapeLibraryPaths())
        loaded += loadShapesInFile(path) ? 1 : 0;
    return loaded;
}

bool TavloAppDelegate::toggleStatusBarElement(const QString &key)
{
    VFPreference *preference = VFPreference::preferenceForKey(key);
    const bool shown = !preference->boolValue();
    preference->setBoolValue(shown);
    return shown;
}

// Colours ---------------------------------------------------------------------------------------------------

VFColorValue TavloAppDelegate::cachedColor(std::optional<VFColorValue> &cache, const QString &key)
{
    if (!cache)
        cache = VFPreference::preferenceForKey(key)->colorValue();
    return *cache;
}

QString TavloAppDelegate::applicationSupportDirectoryName() const
{
    return VFPreference::preferenceForKey(ApplicationSupportDirectoryNameKey)->stringValue();
}

bool TavloAppDelegate::willDisplayStencils() const
{
    return VFPreference::preferenceForKey(IsPaletteVisibleKey)->boolValue();
}

VFColorValue TavloAppDelegate::guidesColor()
{
    return cachedColor(m_guideColorCache, QStringLiteral("GuidesColor"));
}

VFColorValue TavloAppDelegate::smartGuidesColor()
{
    return cachedColor(m_smartGuidesColorCache, QStringLiteral("SmartGuidesColor"));
}

VFColorValue TavloAppDelegate::bezierControlHandlesColor()
{
    return cachedColor(m_bezierControlHandlesColorCache, QStringLiteral("BezierControlHandlesColor"));
}

// URLs and document links --------------------------------------------------------------------------------------

bool TavloAppDelegate::openURL(const QUrl &url, const QString &sender, Error *error)
{
    return m_urls.openURL(url, sender, error);
}

void TavloAppDelegate::handleOpenVantaLink(const QUrl &url)
{
    QTimer::singleShot(0, this, [this, url] {
        Error error;
        if (!openVantaLink(url, &error) && !error.isNull())
            present(error);
    });
}

std::shared_ptr<VTTavloDocument> TavloAppDelegate::openDocumentForVantaLink(const QUrl &url, Error *error)
{
    QString path = VantaLink::fileForLink(url, connectedFolderRegistry(), ConnectedFolderUse::LinkedDocuments);
    if (path.isEmpty())
        path = m_hooks.promptForLinkedFile ? m_hooks.promptForLinkedFile(url) : QString();
    if (path.isEmpty())
        return nullptr; // the user gave no file: nothing happens, no error
    Error problem;
    auto document = m_documents.openDocument(path, true, &problem);
    if (!document) {
        if (!problem.isNull())
            setError(error, problem);
        return nullptr;
    }
    return std::dynamic_pointer_cast<VTTavloDocument>(document);
}

bool TavloAppDelegate::openVantaLink(const QUrl &url, Error *error)
{
    Error problem;
    std::shared_ptr<VTTavloDocument> document = openDocumentForVantaLink(url, &problem);
    if (!document)
        return problem.isNull() ? true : setError(error, problem);
    const VantaLinkTarget target = VantaLink::resolveTarget(url, *document);
    // The document's window comes forward also when the link names no canvas it has.
    if (m_hooks.showLinkTarget)
        m_hooks.showLinkTarget(*document, target);
    else if (target.canvas)
        document->setCurrentModelIndex(document->portfolio()->indexOfModel(target.canvas));
    return true;
}
