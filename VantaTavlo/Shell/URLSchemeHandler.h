#pragma once
// URLs of the application's own schemes ("vantatavlo", "com.vantaworks.vantatavlo"): the
// scheme test, and the dispatch of a URL's path to one action. Actions that would run or
// install a script, change a preference or send the front document away happen only after
// the user agreed through the consent interface; without agreement nothing happens.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>

class Error;

/// What a URL asks to do, shown to the user before it happens.
struct VANTATAVLOAPP_EXPORT ConsentRequest
{
    /// The longest script a link may carry (shown whole when the user is asked); a longer one
    /// is neither run nor installed.
    static constexpr int MaximumShownScript = 4000;

    enum class Kind { RunScript, InstallScript, ChangePreference, SendFeedback };

    Kind kind;
    QUrl url;
    QString sender;   ///< the requesting program when known; empty otherwise
    QString summary;  ///< one line: what will happen
    QString detail;   ///< the script, or the preference and its new value
};

/// Asks the user. The user interface implements it; headless, every request is refused.
class VANTATAVLOAPP_EXPORT ConsentProvider
{
public:
    virtual ~ConsentProvider() = default;
    virtual bool askConsent(const ConsentRequest &request) = 0;
};

class VANTATAVLOAPP_EXPORT RefusingConsentProvider : public ConsentProvider
{
public:
    bool askConsent(const ConsentRequest &) override { return false; }
};

namespace URLErrors {
inline const QString Domain = QStringLiteral("com.vantaworks.vantatavlo.url");
enum Code {
    UnsupportedURL = -1002,
    NotAllowed = -1003,  ///< the user did not agree, or the preference may not be changed
};
} // namespace URLErrors

class VANTATAVLOAPP_EXPORT URLSchemeHandler
{
public:
    static inline const QString Scheme = QStringLiteral("vantatavlo");
    static inline const QString LongScheme = QStringLiteral("com.vantaworks.vantatavlo");
    static inline const QString BundleIdentifier = QStringLiteral("com.vantaworks.vantatavlo");

    static inline const QString ContactPath = QStringLiteral("/contact-vanta");
    static inline const QString HelpPath = QStringLiteral("/help");
    static inline const QString ChangePreferencePath = QStringLiteral("/change-preference");
    static inline const QString RunScriptPath = QStringLiteral("/run");
    static inline const QString InstallScriptPath = QStringLiteral("/install");
    static inline const QString ScriptCallbackPath = QStringLiteral("/vantajs-callback");
    static inline const QString SetMaskPath = QStringLiteral("/set-mask");
    static inline const QString OpenCanvasSettingsPath = QStringLiteral("/open-canvas-settings");
    static inline const QString CanvasPreferencesIdentifier =
        QStringLiteral("com.vantaworks.VantaTavlo.CanvasPreferences.Basic");

    /// What the URLs do; each is optional (a missing action does nothing).
    struct Actions
    {
        std::function<void()> sendFeedback;
        /// Whether sending feedback offers to attach a copy of a document (a document window is
        /// in front).
        std::function<bool()> feedbackOffersDocument;
        std::function<void(const QString &query)> showHelp;
        std::function<bool(const QString &key, const QString &value, Error *error)> changePreference;
        std::function<void(const QUrl &url)> runScript;
        /// Installs the link's script (its "script") under its "name" in the scripts folder;
        /// false with `error` when it could not be written.
        std::function<bool(const QUrl &url, Error *error)> installScript;
        std::function<void(const QUrl &url)> scriptCallback;
        /// Answers false when no document window is there to take it.
        std::function<bool(const QUrl &url)> setMask;
        std::function<void(const QString &paneIdentifier)> showPreferences;
        /// Opens a document link; returns at once.
        std::function<void(const QUrl &url)> openVantaLink;
    };

    /// The preference keys "/change-preference" may set (after consent).
    static QSet<QString> defaultChangeablePreferences();

    URLSchemeHandler();
    ~URLSchemeHandler();

    void setActions(Actions actions) { m_actions = std::move(actions); }
    Actions &actions() { return m_actions; }
    /// The provider asked before unsafe actions (not owned); null refuses everything.
    void setConsentProvider(ConsentProvider *provider) { m_consent = provider; }
    void setChangeablePreferences(QSet<QString> keys) { m_changeable = std::move(keys); }

    static bool isVantaTavloURLScheme(const QString &scheme);

    /// Handles the URL; false with `error` (when given) for an URL that is not ours or not
    /// understood, and for an action the user did not allow.
    bool openURL(const QUrl &url, const QString &sender, Error *error);

    static bool handleUnsupportedURL(const QUrl &url, const QString &reason, Error *error);

private:
    bool ask(ConsentRequest::Kind kind, const QUrl &url, const QString &sender, const QString &summary,
             const QString &detail, Error *error);

    Actions m_actions;
    ConsentProvider *m_consent = nullptr;
    QSet<QString> m_changeable;
};
