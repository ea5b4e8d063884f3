#include "StartupSequence.h"

#include "ConsentDialog.h"
#include "InspectorsMenu.h"
#include "CrashReporter.h"
#include "LaunchOffers.h"
#include "WelcomeWindow.h"
#include "LinkOpening.h"
#include "LoadActions.h"
#include "MainWindow.h"
#include "OpenPanel.h"
#include "SingleInstance.h"
#include "TavloAppDelegate.h"
#include "URLSchemeHandler.h"
#include "VantaLink.h"

#include "Scripting/ApplicationScriptHost.h"
#include "Scripting/ScriptActions.h"
#include "Scripting/ScriptContexts.h"
#include "Scripting/ScriptRunner.h"
#include "Scripting/ScriptService.h"
#include "Scripting/ScriptingCommands.h"

#include "Canvas/GraphicViewController.h"
#include "Documents/ImportFilterRegistry.h"
#include "Documents/ThemeFilter.h"
#include "Documents/VTAbstractDocument.h"
#include "Documents/VTDocumentController.h"
#include "Shortcuts/KeyboardShortcutsWindow.h"
#include "Stencils/Library/StencilScriptTrust.h"
#include "Stencils/Library/StencilSearchManager.h"
#include "Stencils/StencilWarningBar.h"
#include "Tools/VTToolManager.h"
#include "Documents/VTTavloDocument.h"
#include "Window/DocumentWindows.h"
#include "Window/SessionDocuments.h"
#include "Window/TavloWindowController.h"
#include "Window/VTWindow.h"
#include "Window/WindowRestoration.h"
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Document/DocumentTreeReading.h>
#include <TavloShapes/Document/DocumentTypes.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/Error.h>
#include <Vanta/VFBundleRegistry.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <TavloShapes/Text/AttributedTextLayout.h>
#include <TavloShapes/Text/TextHyphenator.h>

#include <QtWidgets/QFileDialog>
#include <QtWidgets/QMessageBox>

#include <cmath>
#include <cstdio>
#include <memory>
#include <system_error>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

void print(FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

void setUpApplicationIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("vantaworks"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("vantaworks.com"));
    QCoreApplication::setApplicationName(QStringLiteral("VantaTavlo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VT_APP_VERSION));
}

/// Plug-ins live in the installation only (never in folders the user can write to freely).
void registerImportFilters()
{
    VFBundleRegistry &bundles = VFBundleRegistry::shared();
    const QDir executable(QCoreApplication::applicationDirPath());
    bundles.addSearchPath(executable.absoluteFilePath(QStringLiteral(VT_PLUGINS_FROM_PROGRAMS)));
    QList<Error> problems;
    bundles.scan(&problems);
    ImportFilterRegistry::shared().registerBundles(bundles);
}

/// The Open panel and error messages of the user interface.
void installWindowHooks(TavloAppDelegate &delegate, DocumentWindows &windows)
{
    auto presentError = [&windows](const Error &error) {
        TavloWindowController *front = windows.frontController();
        // Not modal for the application: start-up and other windows go on.
        auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("VantaTavlo"), error.localizedDescription(),
                                    QMessageBox::Ok, front ? front->window() : nullptr);
        box->setInformativeText(error.localizedFailureReason());
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    };
    delegate.hooks().presentError = presentError;
    delegate.documentController().hooks().presentError = presentError;
    KeyboardShortcutsWindow::installApplicationHooks(delegate.documentController());
    ThemeFilter::install(delegate);
    delegate.hooks().inspectableGraphics = [&windows]() -> GraphicList {
        TavloWindowController *front = windows.frontController();
        GraphicViewController *canvasArea = front && front->window() ? front->window()->graphicViewController() : nullptr;
        return canvasArea ? canvasArea->inspectableGraphics() : GraphicList();
    };
    // A set-mask URL from outside opens its group in the front window (the group-editing
    // badge's own links go to the handler of their window).
    windows.installURLActions(delegate.urlHandler());
    delegate.hooks().showLinkTarget = [&windows](VTTavloDocument &document, const VantaLinkTarget &target) {
        windows.showCanvas(document, target.canvas,
                           target.hasSelection ? std::optional<GraphicList>(target.graphics) : std::nullopt);
    };
    delegate.hooks().promptForLinkedFile = [](const QUrl &link) {
        return QFileDialog::getOpenFileName(nullptr, QObject::tr("Where is the document of the link %1?")
                                                         .arg(link.toDisplayString()));
    };
    delegate.hooks().showAboutPanel = [] {
        QMessageBox box(QMessageBox::Information, QObject::tr("About VantaTavlo"), TavloAppDelegate::aboutPanelText());
        box.setTextFormat(Qt::RichText);
        box.setTextInteractionFlags(Qt::TextBrowserInteraction);
        box.exec();
    };
    delegate.hooks().showMessageOfTheDay = [](const QString &message) {
        auto *box = new QMessageBox(QMessageBox::NoIcon, QObject::tr("VantaTavlo"), message, QMessageBox::Ok);
        box->setTextFormat(Qt::RichText);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal); // a greeting, not a question
        box->show();
    };
    delegate.hooks().frontWindowController = [&windows] { return InspectorsMenu::frontController(windows); };
    delegate.hooks().showOpenPanel = [&delegate] { OpenPanel::begin(delegate); };
}

/// A start's request, or one a later start handed over: the desktop entry's actions, files.
void handleRequest(TavloAppDelegate &delegate, const LaunchOptions &request)
{
    if (request.newDocument)
        delegate.newDocument();
    if (request.openPanel)
        delegate.applicationOpenUntitledFile();
    if (!request.arguments.isEmpty() || !(request.newDocument || request.openPanel))
        delegate.openArgumentsOrReopen(request.arguments);
}

/// A headless run reads, lays out and writes a whole document at once, much of it on helper
/// threads: each of their heaps would otherwise grow a few pages at a time, every step a call
/// that holds up the page faults of all the other threads. The address space is reserved in
/// large steps instead; pages still come only as they are touched.
void reserveHeapsInLargeSteps()
{
#ifdef __GLIBC__
    constexpr int step = 8 << 20;
    mallopt(M_TOP_PAD, step);
#endif
}

/// The font system reads its configuration and the installed fonts the first time text is laid
/// out. A headless run has that done on a thread of its own while it starts and reads its
/// document. The run ends the process without waiting for it: it writes nothing.
void prepareFontsAside()
{
    try {
        std::thread([] { AttributedTextLayout::prepareFonts(); }).detach();
    } catch (const std::system_error &) {
        // No thread to be had: the first text laid out readies the fonts itself.
    }
}

} // namespace

LaunchOptions LaunchOptions::parse(const QStringList &arguments)
{
    LaunchOptions options;
    bool onlyFiles = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (onlyFiles || !argument.startsWith(QLatin1Char('-')) || argument == QLatin1String("-")) {
            options.arguments << argument;
        } else if (argument == QLatin1String("--")) {
            onlyFiles = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.help = true;
        } else if (argument == QLatin1String("--version") || argument == QLatin1String("-v")) {
            options.version = true;
        } else if (argument == QLatin1String("--quit-after-launch")) {
            options.quitAfterLaunch = true;
        } else if (argument == QLatin1String("--new-instance")) {
            options.newInstance = true;
        } else if (argument == QLatin1String("--new-document")) {
            options.newDocument = true;
        } else if (argument == QLatin1String("--open-document")) {
            options.openPanel = true;
        } else if (argument == QLatin1String("--headless")) {
            options.headless = true;
        } else if (argument == QLatin1String("--trust")) {
            options.trustScripts = true;
        } else if (argument == QLatin1String("--run") || argument == QLatin1String("--doc") ||
                   argument == QLatin1String("--save") || argument == QLatin1String("--time-limit")) {
            if (i + 1 >= arguments.size()) {
                options.error = QStringLiteral("%1 needs a value").arg(argument);
                continue;
            }
            const QString value = arguments[++i];
            if (argument == QLatin1String("--run"))
                options.runScript = value;
            else if (argument == QLatin1String("--doc"))
                options.scriptDocument = value;
            else if (argument == QLatin1String("--save"))
                options.scriptSave = value;
            else {
                bool ok = false;
                options.scriptTimeLimit = value.toDouble(&ok);
                // NaN and the infinities are no time; a finite one is any positive number.
                if (!ok || !std::isfinite(options.scriptTimeLimit) || options.scriptTimeLimit <= 0)
                    options.error = QStringLiteral("--time-limit needs a number of seconds");
            }
        } else if (argument.startsWith(QLatin1String("-platform")) || argument.startsWith(QLatin1String("-style"))) {
            ++i; // Qt's own options take a value
        } else {
            options.error = QStringLiteral("unknown option %1").arg(argument);
        }
    }
    const bool scriptOptions = !options.runScript.isEmpty() || !options.scriptDocument.isEmpty() ||
                               !options.scriptSave.isEmpty() || options.trustScripts;
    if (scriptOptions && !options.headless && options.error.isEmpty())
        options.error = QStringLiteral("--run, --doc, --save and --trust go with --headless");
    return options;
}

bool LaunchOptions::isURLArgument(const QString &argument)
{
    const qsizetype colon = argument.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return false;
    const QString scheme = argument.left(colon).toLower();
    return URLSchemeHandler::isVantaTavloURLScheme(scheme) || scheme == QLatin1String("file");
}

QStringList LaunchOptions::resolvedArguments(const QStringList &arguments, const QString &workingDirectory)
{
    const QDir base(workingDirectory);
    QStringList resolved;
    for (const QString &argument : arguments) {
        if (!isURLArgument(argument)) {
            resolved << QDir::cleanPath(base.absoluteFilePath(argument));
            continue;
        }
        const QUrl url(argument);
        resolved << (url.isLocalFile() ? url.toLocalFile() : argument);
    }
    return resolved;
}

QStringList LaunchOptions::forwardedArguments(const QString &workingDirectory) const
{
    QStringList forwarded;
    if (newDocument)
        forwarded << QStringLiteral("--new-document");
    if (openPanel)
        forwarded << QStringLiteral("--open-document");
    // Files come after "--", so that none is taken for an option.
    const QStringList files = resolvedArguments(arguments, workingDirectory);
    if (!files.isEmpty())
        forwarded << QStringLiteral("--") << files;
    return forwarded;
}

QString LaunchOptions::helpText()
{
    return QStringLiteral("Usage: vantatavlo [options] [file or URL ...]\n"
                          "Draws diagrams. Files and vantatavlo: URLs given are opened; when VantaTavlo runs\n"
                          "already, they are handed to it.\n\n"
                          "Options:\n"
                          "  -h, --help             show this help and exit\n"
                          "  -v, --version          show the version and exit\n"
                          "      --new-instance     run on its own even when VantaTavlo runs already\n"
                          "      --new-document     make a new document\n"
                          "      --open-document    choose documents to open\n"
                          "      --quit-after-launch  start, open what was given, and quit (for checks)\n\n"
                          "Scripts:\n"
                          "  vantatavlo --headless --run FILE.js [--doc IN] [--save OUT] [--trust]\n"
                          "             [--time-limit SECONDS] [-- ARGS...]\n"
                          "                         run a JavaScript file without windows; the result is\n"
                          "                         printed as JSON, a failure as \"error N: text\"\n"
                          "      --doc IN           the document the script works on\n"
                          "      --save OUT         save the document there when the script succeeded\n"
                          "      --trust            allow scripts the script asks to run (vantatavlo:/run)\n"
                          "      --time-limit SECONDS  stop the script after this time (30 unless given)\n");
}

QString LaunchOptions::versionText()
{
    return QStringLiteral("VantaTavlo %1\n").arg(QStringLiteral(VT_APP_VERSION));
}

namespace StartupSequence {

void handleLaunch(TavloAppDelegate &delegate, const LaunchOptions &launch, bool greet)
{
    if (launch.quitAfterLaunch) {
        delegate.openArguments(launch.arguments);
        return;
    }
    // A start that asks for nothing brings back the documents open when the last one quit.
    LaunchOptions options = launch;
    if (options.arguments.isEmpty() && !options.newDocument && !options.openPanel)
        options.arguments = SessionDocuments::documentsToReopen();
    // A launch that opens documents never shows the message of the day.
    const bool messageOfTheDay = options.arguments.isEmpty();
    // The welcome pages greet the first launch that shows windows; what the launch would have
    // put in front of them (the Open panel, the message of the day) waits for them. Documents
    // asked for open at once.
    const bool welcome = greet && WelcomeWindow::isDue();
    const bool holdRequest = welcome && options.arguments.isEmpty() && !options.newDocument;
    if (!holdRequest)
        handleRequest(delegate, options);
    QPointer<TavloAppDelegate> guarded = &delegate;
    auto afterWelcome = [guarded, options, holdRequest, messageOfTheDay] {
        if (!guarded)
            return;
        if (holdRequest)
            handleRequest(*guarded, options);
        if (messageOfTheDay)
            guarded->checkMessageOfTheDay();
    };
    if (welcome)
        QTimer::singleShot(0, &delegate, [afterWelcome] { WelcomeWindow::showAtFirstLaunch(afterWelcome); });
    else
        QTimer::singleShot(0, &delegate, afterWelcome);
}

int run(int argc, char **argv)
{
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    const LaunchOptions options = LaunchOptions::parse(rawArguments);
    if (!options.error.isEmpty()) {
        print(stderr, QStringLiteral("vantatavlo: %1\n%2").arg(options.error, LaunchOptions::helpText()));
        return 2;
    }
    if (options.help || options.version) {
        print(stdout, options.help ? LaunchOptions::helpText() : LaunchOptions::versionText());
        return 0;
    }

    // A headless run draws offscreen: it needs no display and shows no window. The script's
    // document is read while the rest starts, the application object too: the open takes what
    // was read.
    if (options.headless) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        reserveHeapsInLargeSteps();
        if (!options.scriptDocument.isEmpty()
            && DocumentTypes::isNativeType(VFUTIForFileURLPreferringNative(options.scriptDocument)))
            DocumentReadAhead::start(options.scriptDocument);
    }
    QApplication application(argc, argv);
    if (options.headless)
        prepareFontsAside();
    setUpApplicationIdentity();
    // A window never waits for a hyphenation dictionary: its text is drawn again once it is there.
    if (!options.headless)
        TextHyphenator::setLoadsAsideOnMainThread(true);
    if (!CrashReporter::enableCrashCatching())
        qWarning("Crash catching is off: the crash log folder %s cannot be made",
                 qPrintable(CrashReporter::defaultFolder()));
    QGuiApplication::setDesktopFileName(QStringLiteral("vantatavlo")); // the icon and entry of the desktop

    // A later start hands its files and URLs to the running instance and ends.
    auto instance = std::make_unique<SingleInstance>();
    if (!options.newInstance && !options.quitAfterLaunch && !options.headless && instance->isBusAvailable() &&
        !instance->registerAsPrimary()) {
        Error error;
        // The running instance has a working folder of its own: relative names are resolved here.
        if (instance->forwardToPrimary(options.forwardedArguments(QDir::currentPath()), &error))
            return 0;
        error.log(QStringLiteral("Hand-over to the running VantaTavlo failed; starting anew"));
    }

    ShellLoadActions::writeStartupDefaults();
    LoadActionRegistry loadActions;
    ShellLoadActions::registerAll(loadActions);
    loadActions.runAll();
    registerImportFilters();
    if (options.headless)
        ScriptRunner::run({options.runScript, options.scriptDocument, options.scriptSave, options.trustScripts,
                           options.scriptTimeLimit, options.arguments});

    // The tools exist before any window: the Tools preferences list them from the first launch
    // on, also when no document was ever opened.
    VTToolManager::sharedToolManager();
    VTDocumentController &documents = VTDocumentController::shared();
    TavloAppDelegate delegate(documents);
    QObject::connect(instance.get(), &SingleInstance::openRequested, &delegate, [&delegate](const QStringList &forwarded) {
        handleRequest(delegate, LaunchOptions::parse(QStringList {QStringLiteral("vantatavlo")} + forwarded));
    });

    delegate.observeActivation();
    delegate.applicationWillFinishLaunching();
    DocumentWindows windows(documents, delegate.router());
    WindowRestoration::setEnabled(true);
    installWindowHooks(delegate, windows);
    LaunchOffers::install(delegate);
    delegate.hooks().reviewDocumentsBeforeQuitting = [&windows] { return windows.reviewDocumentsBeforeQuitting(); };
    delegate.hooks().windowsWillTerminate = [&windows] {
        for (TavloWindowController *controller : windows.allControllers())
            controller->windowIsClosing();
    };
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate,
                     &TavloAppDelegate::applicationWillTerminate);
    MainWindow window(delegate.router());
    // Without a display to ask on, every request that needs consent is refused.
    ConsentDialog consent(&window);
    if (ConsentDialog::canAsk()) {
        delegate.urlHandler().setConsentProvider(&consent);
        LinkOpening::install();
    }
    LinkOpening::installSupportMail();
    // Scripts: a context per document, vantatavlo:/run links (after the user agreed) and the
    // session bus's RunScript.
    ApplicationScriptHost scriptHost(documents, delegate.urlHandler(), &windows);
    ScriptContexts scripts(scriptHost);
    scripts.installURLActions(delegate.urlHandler(), [](const ScriptResult &result) {
        VTAbstractDocument::presentError(Error(QStringLiteral("com.vantaworks.vantatavlo.script"), result.number,
                                               QObject::tr("The script failed."), result.errorText()),
                                         nullptr);
    });
    // The script consoles, the scripts folder and the automation plug-ins' actions.
    ScriptingCommands scriptingCommands(scripts, delegate.router());
    // Graphics' JavaScript actions run in their document's context; a document from a file
    // asks first, as a run link does.
    ScriptActions scriptActions(scripts, ConsentDialog::canAsk() ? &consent : nullptr);
    ScriptService scriptService(scripts);
    if (instance->isPrimary())
        scriptService.registerOn(instance->connection());
    delegate.applicationDidFinishLaunching();
    handleLaunch(delegate, options, ConsentDialog::canAsk());
    // Stencils with script actions nobody accepted show a warning; an accepted one opens as a document.
    StencilScriptTrust::install();
    StencilWarningBar::setOpenStencil([&documents](const QString &path) {
        Error error;
        if (const auto document = documents.openDocument(path, true, &error))
            document->portfolio()->setLinksVisible(true);
        else
            VTAbstractDocument::presentError(error, nullptr);
    });
    // The stencil index is brought up to date in the background once the first window shows.
    if (!options.quitAfterLaunch)
        QTimer::singleShot(0, &delegate, [] { StencilSearchManager::shared(); });
    windows.setBareWindow(&window);

    if (options.quitAfterLaunch)
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
    return application.exec();
}

} // namespace StartupSequence
