#pragma once
// The application's controller: the class set-up (type identifiers, the user's measurement
// units), the default text style, the launch steps (shape libraries, commands, recovery of
// autosaves), activation and termination, the application-wide commands, the colour caches,
// and the URLs and document links the application is asked to open.

#include "CommandRouter.h"
#include "TemplatePicker.h"
#include "URLSchemeHandler.h"

#include "Documents/DocumentAutosaver.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/NotificationToken.h>
#include <Vanta/VFColorValue.h>

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ConnectedFolderRegistry;
class ConnectedFoldersWindow;
class Error;
class NotesToolTips;
class TavloWindowController;
class ToolTipCanvas;
class VTAbstractDocument;
class VTDocumentController;
class VTStylesDocument;
class VTTavloDocument;
struct VantaLinkTarget;

class VANTATAVLOAPP_EXPORT TavloAppDelegate : public QObject, public TemplatePickerDelegate
{
    Q_OBJECT

public:
    /// Status-bar elements shown in document windows, by user default.
    static inline const QString ZoomStatusBarElementShownKey = QStringLiteral("ZoomStatusBarElementShown");
    static inline const QString StatusTextStatusBarElementShownKey = QStringLiteral("StatusTextStatusBarElementShown");
    static inline const QString StyleTrayStatusBarElementShownKey = QStringLiteral("StyleTrayStatusBarElementShown");
    static inline const QString ShapeSearchPathsKey = QStringLiteral("ShapeSearchPaths");
    static inline const QString MeasurementUnitsKey = QStringLiteral("AppleMeasurementUnits");
    static inline const QString ShapeLibraryExtension = QStringLiteral("tavloshapes");
    static inline const QString PresentationPreferencesIdentifier =
        QStringLiteral("com.vantaworks.VantaTavlo.VTPresentationPreferences.Basic");
    /// The page of the key-recorder project the about panel thanks (a setting).
    static inline const QString KeyRecorderCreditURLKey = QStringLiteral("KeyRecorderCreditURL");
    /// Posted (no object) when the desktop's colours or theme change.
    static inline const QString AppearanceDidChangeNotification = QStringLiteral("VTAppearanceDidChangeNotification");

    /// The user interface's parts of launch and of the URLs; all optional.
    struct Hooks
    {
        std::function<void()> showOpenPanel;
        /// Offered the autosaves a crashed process left; headless, they stay for the next start.
        std::function<void(const QList<AutosaveEntry> &entries)> offerRecovery;
        /// Offered the crash log an earlier process left (once; headless, it stays pending).
        std::function<void(const QString &reportPath)> offerCrashReport;
        /// Shows the canvas and selects the graphics a document link names.
        std::function<void(VTTavloDocument &document, const VantaLinkTarget &target)> showLinkTarget;
        /// Asks for the file of a link whose document is not where the link says; empty: none.
        std::function<QString(const QUrl &link)> promptForLinkedFile;
        std::function<void(const Error &error)> presentError;
        std::function<void()> showAboutPanel;
        /// The notes tool tips follow activation.
        std::function<void(bool enabled)> setToolTipsEnabled;
        /// The canvas of the front document window, for the notes tool tips; null: none.
        std::function<ToolTipCanvas *()> frontToolTipCanvas;
        /// The selected graphics of the front document window, in selection order; none
        /// without a document window.
        std::function<GraphicList()> inspectableGraphics;
        /// Tells every document window that the application ends.
        std::function<void()> windowsWillTerminate;
        /// Before Quit: the edited documents are saved or asked about; false keeps the
        /// application running (the person cancelled, or a document could not be saved).
        std::function<bool()> reviewDocumentsBeforeQuitting;
        /// Hands a URL (a mail to write) to the desktop; by default QDesktopServices.
        std::function<bool(const QUrl &url)> openExternalURL;
        /// Shows the message of the day (rich text).
        std::function<void(const QString &message)> showMessageOfTheDay;
        /// The controller of the front document window; null: none.
        std::function<TavloWindowController *()> frontWindowController;
    };

    /// The clipboard format of copied magnets: the text form of {"magnets": ("{x, y}", ...)}.
    static inline const QString GraphicMagnetType = QStringLiteral("application/x-vantatavlo-magnets");

    /// The single instance (the first one made), or null.
    static TavloAppDelegate *sharedController();

    /// Class set-up, once per process: type identifiers, the units default.
    static void initialize();
    /// The type identifiers cached by the class set-up, in their fixed order.
    static const QStringList &cachedTypeIdentifiers();
    /// "Inches" or "Centimeters" for the user's measurement system (the stored
    /// "AppleMeasurementUnits" when it is one of those, else the locale's).
    static QString userMeasurementUnits();

    explicit TavloAppDelegate(VTDocumentController &documents, QObject *parent = nullptr);
    ~TavloAppDelegate() override;

    VTDocumentController &documentController() const { return m_documents; }
    CommandRouter &router() { return m_router; }
    CommandContext &commands() { return m_commands; }
    URLSchemeHandler &urlHandler() { return m_urls; }
    Hooks &hooks() { return m_hooks; }

    // Launch, activation, termination ------------------------------------------------------------
    bool isFinishingLaunch() const { return m_finishingLaunch; }
    void applicationWillFinishLaunching();
    void applicationDidFinishLaunching();
    /// No untitled document: the Open panel instead, unless one is up. Always true.
    bool applicationOpenUntitledFile();
    /// Tool tips on, and every document looks for changes of its file.
    void applicationWillBecomeActive();
    void applicationWillResignActive();
    /// The desktop's colours changed: every shown window draws again.
    void systemColorsChanged();
    /// Every document window's canvas draws itself again in full.
    void redisplayAllDocumentGraphicViews();
    /// The about panel's text (rich text): version, tag line and the thanks.
    static QString aboutPanelText();
    /// Follows the application's activation from now on.
    void observeActivation();
    bool openPanelInProgress() const { return m_openPanelInProgress; }
    void setOpenPanelInProgress(bool inProgress) { m_openPanelInProgress = inProgress; }
    /// A clean shutdown: edited documents keep an autosave, clean ones leave nothing behind.
    void applicationWillTerminate();
    /// The autosaves found at launch that were offered for recovery.
    const QList<AutosaveEntry> &offeredRecoveries() const;
    /// The folder whose crash logs are offered at launch (CrashReporter's by default).
    void setCrashReportFolder(const QString &folder) { m_crashReportFolder = folder; }
    /// Starts a mail of the crash log to the crash-report address.
    bool sendCrashReport(const QString &reportPath);

    /// Opens files, folders and URLs given on the command line or by a later start.
    void openArguments(const QStringList &arguments);
    /// A start (or a later start handed over) with nothing to open asks for a document with
    /// the Open panel, as reopening does; otherwise opens what was given.
    void openArgumentsOrReopen(const QStringList &arguments);

    // Shape libraries -----------------------------------------------------------------------------
    /// The libraries in load order: the installation's, then those of "ShapeSearchPaths".
    static QStringList shapeLibraryPaths();
    /// Loads one library; an invalid one is logged ("Invalid shape file - %1") and skipped.
    static bool loadShapesInFile(const QString &path);
    /// Loads every library; answers how many loaded.
    int loadAllShapes();
    /// Lets the Insert menu list the model's text tags.
    static void setupInsertMenu();

    // Text, font and magnet commands --------------------------------------------------------------
    /// The graphics the text, font and magnet commands act on.
    GraphicList inspectableGraphics() const;
    void copyMagnets();
    void pasteMagnets();
    void deleteMagnets();

    /// Where feedback mail goes.
    static inline const QString FeedbackAddress = QStringLiteral("feedback@vantaworks.com");
    /// Starts a feedback mail in the user's mail program.
    void sendFeedback();

    // Message of the day ----------------------------------------------------------------------------
    /// The user default holding a checksum of the message last shown.
    static inline const QString MessageOfTheDayShownKey = QStringLiteral("MessageOfTheDayShown");
    /// The installed "MessageOfTheDay.html", empty when there is none.
    static QString messageOfTheDay();
    /// Shows the message of the day (when there is one) and remembers it as shown.
    void showMessageOfTheDay();
    /// A plain launch (no documents opened): shows the message when it is new to the user.
    /// Answers whether it was shown.
    bool checkMessageOfTheDay();

    // Help documents ------------------------------------------------------------------------------
    /// Opens the installed "Tutorial.tavlo" (nothing while a modal window is up or a window
    /// is full screen, as in a presentation).
    void openTutorialDocument();
    /// The welcome document is the tutorial.
    void openWelcomeDocument() { openTutorialDocument(); }
    /// Opens the user's copy of the installed "Keyboard Shortcuts.tavlo", read-only (copied
    /// anew when the user's copy is gone).
    void showKeyboardShortcuts();
    /// Opens the user's copy of the installed document `name` (".tavlo"), made from the installed
    /// one when missing; answers the document, read-only, or null (logged).
    std::shared_ptr<VTAbstractDocument> openResourceDocumentWithName(const QString &name);

    // Status bar -------------------------------------------------------------------------------------
    /// Negates the user default and answers the new value.
    static bool toggleStatusBarElement(const QString &key);

    // Resource browser answers -------------------------------------------------------------------------
    /// The user default "ApplicationSupportDirectoryName"; empty when unset.
    static inline const QString ApplicationSupportDirectoryNameKey = QStringLiteral("ApplicationSupportDirectoryName");
    static inline const QString IsPaletteVisibleKey = QStringLiteral("IsPaletteVisible");
    QString applicationSupportDirectoryName() const;
    /// Whether stencils are to be shown: the user default "IsPaletteVisible".
    bool willDisplayStencils() const;

    // Colours --------------------------------------------------------------------------------------------
    VFColorValue guidesColor();
    VFColorValue smartGuidesColor();
    VFColorValue bezierControlHandlesColor();
    void clearGuidesColorCache() { m_guideColorCache.reset(); }
    void clearSmartGuidesColorCache() { m_smartGuidesColorCache.reset(); }
    void clearBezierControlHandlesColorCache() { m_bezierControlHandlesColorCache.reset(); }

    // URLs and document links ----------------------------------------------------------------------------
    bool openURL(const QUrl &url, const QString &sender, Error *error);
    /// Opens the link on the next turn of the event loop; errors are presented.
    void handleOpenVantaLink(const QUrl &url);
    /// Opens the document a link names (asking for the file when it is not there).
    std::shared_ptr<VTTavloDocument> openDocumentForVantaLink(const QUrl &url, Error *error);
    /// Opens the document and shows the link's canvas and graphics.
    bool openVantaLink(const QUrl &url, Error *error);

    // Notes tool tips -----------------------------------------------------------------------------------
    void enableToolTips();
    void disableToolTips();
    NotesToolTips &toolTips();

    // Styles, themes and single stencils ---------------------------------------------------------------
    /// The built-in themes at once; the custom themes (connected folders serving themes, then
    /// the user's themes file) on the next turn of the event loop.
    void loadThemes();
    /// The custom-theme scan that loadThemes schedules; answers how many documents it found.
    int loadCustomThemes();
    /// Opens the user's styles document, or makes it when it is missing or unreadable.
    void loadStyles();
    /// Makes the user's styles document from the built-in default template and saves it.
    void createStylesDocument();
    /// Where the user's styles document lives.
    static QString stylesDocumentURL();
    /// Makes `document` the styles document: the style manager reads its styles from it, and
    /// every change of the styles is saved into it.
    void adoptStylesDocument(const std::shared_ptr<VTStylesDocument> &document);
    /// Writes the styles into the styles document and saves it.
    void saveStylesDocument();
    /// The styles document in use, or null before loadStyles.
    const std::shared_ptr<VTStylesDocument> &stylesDocument() const { return m_stylesDocument; }
    /// Opens the stencil as a palette of the front document window: shown again where it is
    /// already, else in a floating palette window where new ones go; without a document window,
    /// in a stencil window. The point is not used.
    void showIndividualStencil(const QString &stencilPath, const QPointF &point = {});

    // Connected folders and the template picker ---------------------------------------------------------
    /// The application's connected-folder registry.
    static ConnectedFolderRegistry &connectedFolderRegistry();
    /// The connected-folders window; new folders get `proposedUseForNewFolders`.
    ConnectedFoldersWindow *openConnectedFoldersWindow(int proposedUseForNewFolders = 0);
    /// The picker window, once shown (kept when closed, so the same window comes back).
    static QWidget *sharedPickerWindow();
    void closeSharedPickerWindow();
    /// Shows the template picker on the next turn of the event loop, then calls `completion`
    /// with a null error (or the error when it could not be shown).
    void showResourceBrowserWithCompletionHandler(std::function<void(const Error *error)> completion);

    const TemplatePickerSource &pickerSourceProvider() const override { return m_templateSource; }
    void choose(const QString &templatePath, const QVariantMap &userSettings) override;
    void openConnectedFolders() override;
    void dismiss() override;
    QString pickerTitle() const override;

    // New documents ---------------------------------------------------------------------------------------
    /// New: from the default template when the user chose that and it is reachable, else the picker.
    void newDocument();
    /// Makes and shows an untitled document from a template; errors are presented.
    void newDocumentFromTemplate(const QString &templatePath);
    static QString defaultTemplateWithFallback();
    static QString fallbackTemplateURL();

    // Tips and app intents (no counterpart here) -----------------------------------------------------------
    static inline const QString ResetTipsDataStoreOnLaunchKey = QStringLiteral("ResetTipsDataStoreOnLaunch");
    /// Reads "ResetTipsDataStoreOnLaunch"; there is no tips store on this system to reset or
    /// configure, so nothing else happens.
    void resetTips();
    /// There is no app-intent system here: nothing is installed.
    static void initializeAppIntentEnvironment();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void registerCommands();
    void registerTextCommands();
    void registerDebugCommands();
    void present(const Error &error) const;
    VFColorValue cachedColor(std::optional<VFColorValue> &cache, const QString &key);

    VTDocumentController &m_documents;
    CommandRouter m_router;
    CommandContext m_commands;
    URLSchemeHandler m_urls;
    Hooks m_hooks;
    bool m_finishingLaunch = false;
    bool m_openPanelInProgress = false;
    QList<AutosaveEntry> m_offeredRecoveries;
    QString m_crashReportFolder;
    std::optional<VFColorValue> m_guideColorCache;
    std::optional<VFColorValue> m_smartGuidesColorCache;
    std::optional<VFColorValue> m_bezierControlHandlesColorCache;
    std::vector<NotificationToken> m_observers;
    std::unique_ptr<NotesToolTips> m_toolTips;
    std::shared_ptr<VTStylesDocument> m_stylesDocument;
    int m_stylesObserver = -1;
    TemplatePickerSource m_templateSource;
};
