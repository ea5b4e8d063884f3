/*
 * Turns a URL of the application's own schemes into a call of one of the handler's actions.
 * openURL checks the scheme, compares the path with the fixed ones in turn, and tries a document
 * link last. Feedback, preference changes and scripts pass through ask() first, which succeeds
 * only if a consent provider is set and agrees. A missing action for running, installing or a
 * script callback is reported as an error; for the other paths the URL still counts as handled.
 */
#include "URLSchemeHandler.h"

#include "VantaLink.h"

#include "Scripting/ScriptPlugIns.h"

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QUrlQuery>

namespace {

// The handler is no QObject and has no tr() of its own; this one looks texts up under the context
// "URLSchemeHandler".
QString tr(const char *text)
{
    return QCoreApplication::translate("URLSchemeHandler", text);
}

} // namespace

QSet<QString> URLSchemeHandler::defaultChangeablePreferences()
{
    return {QStringLiteral("PresentationHighlightBehavior"), QStringLiteral("PresentationHighlightColor"),
            QStringLiteral("PresentationHighlightWidth"), QStringLiteral("PresentationHighlightBadge"),
            QStringLiteral("TemplatePicker:UseDefaultTemplateForNewDocuments")};
}

// Starts with the default keys; setChangeablePreferences replaces this set rather than adding to
// it.
URLSchemeHandler::URLSchemeHandler() : m_changeable(defaultChangeablePreferences()) {}
URLSchemeHandler::~URLSchemeHandler() = default;

bool URLSchemeHandler::isVantaTavloURLScheme(const QString &scheme)
{
    if (scheme.isEmpty())
        return false;
    // Schemes are compared without regard to case, so both sides are lowered first.
    const QString lower = scheme.toLower();
    const QString bundle = BundleIdentifier.toLower();
    if (lower == Scheme || lower == LongScheme || lower == bundle)
        return true;
    // The bundle identifier may carry a suffix after a plus sign: "com.vantaworks.vantatavlo+x" is
    // accepted, "com.vantaworks.vantatavlox" is not.
    return lower.startsWith(bundle + QLatin1Char('+'));
}

bool URLSchemeHandler::handleUnsupportedURL(const QUrl &, const QString &reason, Error *error)
{
    // The error is optional. The answer is false either way, so callers can return this call
    // directly.
    if (!error)
        return false;
    Error unsupported(URLErrors::Domain, URLErrors::UnsupportedURL, QStringLiteral("Invalid URL"), reason);
    unsupported.setUserInfoValue(QStringLiteral("NSLocalizedRecoverySuggestion"), reason);
    *error = std::move(unsupported);
    return false;
}

bool URLSchemeHandler::ask(ConsentRequest::Kind kind, const QUrl &url, const QString &sender, const QString &summary,
                           const QString &detail, Error *error)
{
    const ConsentRequest request {kind, url, sender, summary, detail};
    // Having no provider counts as a refusal. Both cases give the same NotAllowed error, with the
    // summary telling what was refused.
    if (m_consent && m_consent->askConsent(request))
        return true;
    return setError(error, Error(URLErrors::Domain, URLErrors::NotAllowed,
                                 tr("The request was not allowed."), summary));
}

bool URLSchemeHandler::openURL(const QUrl &url, const QString &sender, Error *error)
{
    if (!isVantaTavloURLScheme(url.scheme()))
        return handleUnsupportedURL(url, tr("VantaTavlo does not handle \"%1\" URLs").arg(url.scheme()), error);

    const QString path = url.path();
    const QUrlQuery query(url);
    if (path == ContactPath) {
        // A document window offers its feedback sheet, where the person chooses whether a copy of
        // the document goes along; without one a plain mail is written.
        const bool offersDocument = m_actions.feedbackOffersDocument && m_actions.feedbackOffersDocument();
        // Settled before asking, so the user agrees to the text that fits the present front
        // window.
        const QString summary =
            offersDocument ? tr("Write feedback to The Vanta Works. The front window then offers to attach a copy of "
                                "its document.")
                           : tr("Write feedback to The Vanta Works in a plain mail, with no document attached.");
        if (!ask(ConsentRequest::Kind::SendFeedback, url, sender, summary, {}, error))
            return false;
        if (m_actions.sendFeedback)
            m_actions.sendFeedback();
        return true;
    }
    if (path == HelpPath) {
        // Help needs no consent. The query is passed on whole, and an empty string stands for a
        // link without one.
        if (m_actions.showHelp)
            m_actions.showHelp(url.hasQuery() ? url.query() : QString());
        return true;
    }
    if (path == ChangePreferencePath) {
        // Both values are decoded once here, so the key that is checked, the text that is shown
        // and the arguments the action gets are the same strings.
        const QString key = query.queryItemValue(QStringLiteral("key"), QUrl::FullyDecoded);
        const QString value = query.queryItemValue(QStringLiteral("value"), QUrl::FullyDecoded);
        // Checked before asking, so a key outside the set is refused without troubling the user.
        // The match is exact, including case.
        if (key.isEmpty() || !m_changeable.contains(key))
            return setError(error, Error(URLErrors::Domain, URLErrors::NotAllowed,
                                         tr("The preference \"%1\" cannot be changed by a link.").arg(key)));
        if (!ask(ConsentRequest::Kind::ChangePreference, url, sender,
                 tr("Change the preference \"%1\" to \"%2\".").arg(key, value), key + QLatin1String(" = ") + value,
                 error))
            return false;
        // The action's own answer and error are passed on; with no action, the agreed change
        // counts as handled.
        return m_actions.changePreference ? m_actions.changePreference(key, value, error) : true;
    }
    if (path == RunScriptPath || path == InstallScriptPath) {
        const bool run = path == RunScriptPath;
        const QString script = query.queryItemValue(QStringLiteral("script"), QUrl::FullyDecoded);
        // The user agrees to what is shown: a script too long to show whole is neither run nor
        // installed.
        if (script.size() > ConsentRequest::MaximumShownScript)
            return setError(error, Error(URLErrors::Domain, URLErrors::NotAllowed,
                                         run ? tr("The script of the link is too long to be shown; it was not run.")
                                             : tr("The script of the link is too long to be shown; it was not "
                                                  "installed.")));
        // Nothing is asked for what would not be done.
        if (!(run ? bool(m_actions.runScript) : bool(m_actions.installScript)))
            return setError(error, Error(URLErrors::Domain, URLErrors::UnsupportedURL,
                                         run ? tr("Running scripts is not supported.") : tr("Installing scripts is not supported.")));
        // Used only in the texts; the consent request still carries the sender as given, even when
        // empty.
        const QString origin = sender.isEmpty() ? tr("an unknown program") : sender;
        if (run) {
            if (!ask(ConsentRequest::Kind::RunScript, url, sender, tr("Run a script sent by %1.").arg(origin), script, error))
                return false;
            // The action returns nothing, so true means that the script was handed over, not that
            // it succeeded.
            m_actions.runScript(url);
            return true;
        }
        if (script.isEmpty())
            return setError(error, Error(URLErrors::Domain, URLErrors::NotAllowed, tr("The link holds no script to install.")));
        Error nameError;
        // The file name is worked out before asking, so the user sees the name ScriptPlugIns
        // answers rather than the raw one in the link. An empty result means the name was refused,
        // and its reason is passed on.
        const QString fileName = ScriptPlugIns::installedFileName(
            query.queryItemValue(QStringLiteral("name"), QUrl::FullyDecoded), &nameError);
        if (fileName.isEmpty())
            return setError(error, Error(URLErrors::Domain, URLErrors::NotAllowed, nameError.localizedDescription()));
        if (!ask(ConsentRequest::Kind::InstallScript, url, sender,
                 tr("Install the script \u201c%1\u201d sent by %2 in the scripts folder.").arg(fileName, origin), script,
                 error))
            return false;
        // The action receives the whole URL, not the strings read here, and its false with an
        // error becomes the result.
        return m_actions.installScript(url, error);
    }
    if (path == ScriptCallbackPath) {
        // Only a script waiting for its callback takes one; none is here to take it.
        if (!m_actions.scriptCallback)
            return setError(error, Error(URLErrors::Domain, URLErrors::UnsupportedURL,
                                         tr("No script is waiting for this callback.")));
        m_actions.scriptCallback(url);
        return true;
    }
    if (path == SetMaskPath) {
        // The action's answer is not used: the URL counts as handled even if no window took the
        // mask.
        if (m_actions.setMask)
            m_actions.setMask(url);
        return true;
    }
    if (path == OpenCanvasSettingsPath) {
        if (m_actions.showPreferences)
            m_actions.showPreferences(CanvasPreferencesIdentifier);
        return true;
    }
    // Comes after the fixed paths, so a URL that matches one of them is never treated as a
    // document link.
    if (VantaLink::isVantaLink(url)) {
        if (m_actions.openVantaLink)
            m_actions.openVantaLink(url);
        return true;
    }
    // Reached when the scheme is ours but nothing above took the URL. The message shows it fully
    // encoded, so escapes and unusual characters stay visible.
    return handleUnsupportedURL(
        url, tr("VantaTavlo does not understand the URL \"%1\".").arg(url.toString(QUrl::FullyEncoded)), error);
}
