#pragma once
// The click action of a graphic: a value (equality by content), shared immutable between
// graphics (Graphic::link()). Raw link types are stored in documents.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Actions/DocumentJump.h>
#include <TavloShapes/Actions/LayersActionLink.h>
#include <TavloShapes/Actions/LinkTargets.h>
#include <TavloShapes/Actions/VTFileReference.h>

#include <Vanta/Plist.h>

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <optional>

class Error;
class Graphic;
class LinkWindowController;
class VTPortfolio;

enum class VTLinkType { None = -1, URL = 0, Script = 1, ScriptSource = 2, Jump = 3, File = 4, Layers = 5,
                        AutomationAction = 6 };

class TAVLOSHAPES_EXPORT Link
{
public:
    static constexpr const char *javascriptPluginIdentifierKey = "PluginIdentifier";
    static constexpr const char *javascriptPluginActionKey = "PluginAction";

    Link() = default;
    static Link withURL(const QUrl &url);
    /// Keeps the text as typed; url() answers it parsed leniently.
    static Link withURLString(const QString &text);
    static Link withFileReference(const VTFileReference &reference);
    /// The language of the scripts this system checks and runs.
    static inline const QString JavaScriptLanguage = QStringLiteral("JavaScript");
    /// A script checked (type 1) or as written (type 2), in `language`: JavaScript scripts run
    /// when the graphic is clicked; a script of another language (an empty language: one
    /// stored without it, written for another system) is kept and saved as text, and following
    /// it says that it cannot run here.
    static Link withScript(const QString &checkedSource, const QString &language = {});
    static Link withScriptSource(const QString &source, const QString &language = {});
    static Link withJavascriptPlugin(const QString &identifier, const QString &action);
    static Link withDocumentJump(const DocumentJump &jump);
    static Link withLayersActionLink(const LayersActionLink &layers);
    /// An empty link of `type` (what the inspector sets before the user fills it in).
    static Link withPlaceholderType(VTLinkType type);

    VTLinkType linkType() const { return m_type; }
    /// The URL of a URL link as LinkTargets::parseURLText() reads it; invalid for text that
    /// is no URL.
    QUrl url() const;
    QString urlString() const { return m_urlString; }
    std::optional<VTFileReference> fileReference() const;
    /// The file of a file link, resolved against the document's location.
    QUrl fileURL(const QUrl &documentURL = {}) const;
    QString script() const { return m_type == VTLinkType::Script ? m_script : QString(); }
    QString scriptSource() const { return m_type == VTLinkType::ScriptSource ? m_script : QString(); }
    /// The language of a script link; empty when it was stored without one.
    QString scriptLanguage() const { return isScript() ? m_scriptLanguage : QString(); }
    bool isScript() const { return m_type == VTLinkType::Script || m_type == VTLinkType::ScriptSource; }
    /// Whether this is a script link this system can check and run.
    bool isJavaScript() const { return isScript() && m_scriptLanguage == JavaScriptLanguage; }
    PlistDictionary javascriptPluginReference() const { return m_plugin; }
    const LayersActionLink &layersActionLink() const { return m_layers; }
    /// The jump when it still has a target, else nothing.
    std::optional<DocumentJump> documentJump() const;
    std::optional<DocumentJump> notValidatedDocumentJump() const { return m_jump; }

    /// Performs the action for `graphic`. Without a controller only URL and file links can
    /// run (opened with the desktop's handler); the others answer false with `error`. With a
    /// controller failures are also shown through its displayError().
    bool followLinkForGraphic(Graphic *graphic, LinkWindowController *controller, Error *error = nullptr) const;
    /// How URLs open once allowed (the desktop's handler by default); tests replace it.
    static void setURLOpener(std::function<bool(const QUrl &)> opener);
    /// How the application's own links (LinkTargets::isApplicationURL) open: handed to the
    /// application together with where they come from (`origin`, a document's name; empty
    /// when not known), which it shows when it asks about them; false with `error` when it did
    /// not do what the link asks (the person did not allow it, say). The application installs
    /// it; without one they go to the URL opener like any other link.
    using ApplicationURLOpener = std::function<bool(const QUrl &url, const QString &origin, Error *error)>;
    static void setApplicationURLOpener(ApplicationURLOpener opener);
    /// Hands `url` to its opener without asking anything: for a target already allowed.
    static bool launchURL(const QUrl &url, const QString &origin = {}, Error *error = nullptr);
    /// Asks the person about a target LinkTargets treats as Ask or Program: answers false
    /// only when it failed (with `error`); declining is no failure. The application installs
    /// it; without one such targets are refused.
    using Confirmer = std::function<bool(const QUrl &url, const LinkTargets::Assessment &assessment,
                                         const QString &origin, Error *error)>;
    static void setConfirmer(Confirmer confirmer);
    /// Checks the syntax of a JavaScript source without running it: false with `error` saying
    /// what is wrong. The application installs it; without one nothing can be checked.
    using ScriptChecker = std::function<bool(const QString &source, Error *error)>;
    static void setScriptChecker(ScriptChecker checker);
    static bool checkScriptSyntax(const QString &source, Error *error = nullptr);
    /// Opens `url` as LinkTargets says: at once, after the confirmer agreed, or not at all
    /// (false with `error`). Every click action's target comes here, a window controller's
    /// openURL() too; `origin` (where the link is, a document's name) goes with it to the
    /// application when the link is one of its own.
    static bool openURL(const QUrl &url, Error *error = nullptr, const QString &origin = {});

    PlistDictionary propertyListRepresentation() const;
    /// A link from its property list; unknown types answer nothing. Jumps and layer actions
    /// find their targets in `portfolio` (they stay empty without it).
    static std::optional<Link> fromPropertyList(const PlistDictionary &plist, VTPortfolio *portfolio);

    bool operator==(const Link &other) const;

private:
    VTLinkType m_type = VTLinkType::None;
    QString m_urlString;
    VTFileReference m_file;
    QString m_script;
    QString m_scriptLanguage;
    PlistDictionary m_plugin;
    std::optional<DocumentJump> m_jump;
    LayersActionLink m_layers;
};
