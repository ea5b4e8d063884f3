/*
 * Builds click actions, stores them as property lists and carries them out. followLinkForGraphic()
 * is where a click arrives: it picks by link type, sends URL and file targets to the controller's
 * openURL() or, without a controller, to the static one, and hands everything else to the
 * controller. The static openURL() lets LinkTargets judge the target, then launches it, passes it
 * to the confirmer or refuses it. The openers, the confirmer and the script checker are
 * process-wide slots filled through the setters; without a confirmer or checker, what depends on
 * them fails with an error.
 */
#include "Link.h"

#include "LinkWindowController.h"
#include "ScriptActionTrust.h"

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/ModelErrors.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/Error.h>

#include <QtGui/QDesktopServices>

LinkWindowController::~LinkWindowController() = default;

// Runs nothing and only fills in an error, which followLinkForGraphic() then reports as the
// reason.
bool LinkWindowController::runScriptAction(const QString &, Graphic *, Error *error)
{
    return setError(error, Error(QString::fromLatin1(TavloShapesErrors::Domain), TavloShapesErrors::LinkCannotRun,
                                 UndoStrings::tr("The action cannot be performed."),
                                 UndoStrings::tr("Scripts need a document window.")));
}

namespace {

// 1 << 20 is 1,048,576 UTF-16 units. Longer text is cut rather than rejected, also when a link is
// read from a property list.
constexpr qsizetype MaxTextLength = 1 << 20;

// A static inside the function is created on first use, so a setter works even if it is called
// during static initialization elsewhere. The function returns a reference, which lets
// setURLOpener() assign through it; the three slots below work the same way.
std::function<bool(const QUrl &)> &urlOpener()
{
    static std::function<bool(const QUrl &)> opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return opener;
}

Link::ApplicationURLOpener &applicationURLOpener()
{
    static Link::ApplicationURLOpener opener;
    return opener;
}

Link::Confirmer &confirmer()
{
    static Link::Confirmer confirm;
    return confirm;
}

Link::ScriptChecker &scriptChecker()
{
    static Link::ScriptChecker checker;
    return checker;
}

Error cannotRun(const QString &reason)
{
    return Error(QString::fromLatin1(TavloShapesErrors::Domain), TavloShapesErrors::LinkCannotRun,
                 UndoStrings::tr("The action cannot be performed."), reason);
}

} // namespace

// Goes through text so that URL links have a single stored form, which url() parses again on each
// call.
Link Link::withURL(const QUrl &url)
{
    return withURLString(url.toString());
}

Link Link::withURLString(const QString &text)
{
    Link link;
    link.m_type = VTLinkType::URL;
    link.m_urlString = text.left(MaxTextLength);
    return link;
}

Link Link::withFileReference(const VTFileReference &reference)
{
    Link link;
    link.m_type = VTLinkType::File;
    link.m_file = reference;
    return link;
}

// Does not check the source itself; passing one that has been checked is up to the caller.
Link Link::withScript(const QString &checkedSource, const QString &language)
{
    Link link;
    link.m_type = VTLinkType::Script;
    link.m_script = checkedSource.left(MaxTextLength);
    link.m_scriptLanguage = language.left(100);
    return link;
}

Link Link::withScriptSource(const QString &source, const QString &language)
{
    Link link;
    link.m_type = VTLinkType::ScriptSource;
    link.m_script = source.left(MaxTextLength);
    link.m_scriptLanguage = language.left(100);
    return link;
}

Link Link::withJavascriptPlugin(const QString &identifier, const QString &action)
{
    Link link;
    link.m_type = VTLinkType::AutomationAction;
    link.m_plugin = {{QString::fromLatin1(javascriptPluginIdentifierKey), identifier.left(MaxTextLength)},
                     {QString::fromLatin1(javascriptPluginActionKey), action.left(MaxTextLength)}};
    return link;
}

Link Link::withDocumentJump(const DocumentJump &jump)
{
    Link link;
    link.m_type = VTLinkType::Jump;
    link.m_jump = jump;
    return link;
}

Link Link::withLayersActionLink(const LayersActionLink &layers)
{
    Link link;
    link.m_type = VTLinkType::Layers;
    link.m_layers = layers;
    return link;
}

Link Link::withPlaceholderType(VTLinkType type)
{
    Link link;
    link.m_type = type;
    // The jump to the next canvas serves as the placeholder because it is valid without a model or
    // graphic.
    if (type == VTLinkType::Jump)
        link.m_jump = DocumentJump::nextModelJumpWithRegion(CanvasJumpRegion::AsIs);
    // Replaces the whole link to get a plugin dictionary that holds both keys, each with an empty
    // string.
    if (type == VTLinkType::AutomationAction)
        link = withJavascriptPlugin({}, {});
    // A new script is one this system runs.
    if (link.isScript())
        link.m_scriptLanguage = JavaScriptLanguage;
    return link;
}

QUrl Link::url() const
{
    if (m_type != VTLinkType::URL)
        return {};
    // Text that does not parse gives an empty URL. followLinkForGraphic() looks at m_urlString to
    // tell that case from a field left blank.
    return LinkTargets::parseURLText(m_urlString).value_or(QUrl());
}

std::optional<VTFileReference> Link::fileReference() const
{
    return m_type == VTLinkType::File ? std::optional(m_file) : std::nullopt;
}

QUrl Link::fileURL(const QUrl &documentURL) const
{
    return m_type == VTLinkType::File ? m_file.fileURL(documentURL) : QUrl();
}

std::optional<DocumentJump> Link::documentJump() const
{
    // A jump whose target is gone is hidden from the caller but not cleared, so
    // propertyListRepresentation() still saves it.
    if (m_jump && m_jump->isValid())
        return m_jump;
    return std::nullopt;
}

void Link::setURLOpener(std::function<bool(const QUrl &)> opener)
{
    urlOpener() = std::move(opener);
}

void Link::setApplicationURLOpener(ApplicationURLOpener opener)
{
    applicationURLOpener() = std::move(opener);
}

bool Link::launchURL(const QUrl &url, const QString &origin, Error *error)
{
    // The application's own links go to its handler first, the only opener that is given the
    // origin and the error. If none is installed, they fall through to the URL opener.
    if (const ApplicationURLOpener &application = applicationURLOpener(); application && LinkTargets::isApplicationURL(url))
        return application(url, origin, error);
    const auto &opener = urlOpener();
    // setURLOpener() accepts an empty function, and calling one would throw, so the desktop's
    // handler is used then.
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

void Link::setConfirmer(Confirmer confirm)
{
    confirmer() = std::move(confirm);
}

bool Link::openURL(const QUrl &url, Error *error, const QString &origin)
{
    const LinkTargets::Assessment assessment = LinkTargets::assess(url);
    switch (assessment.treatment) {
    case LinkTargets::Treatment::Open: {
        if (launchURL(url, origin, error))
            return true;
        return setError(error, cannotRun(UndoStrings::tr("\"%1\" could not be opened.").arg(url.toDisplayString())));
    }
    case LinkTargets::Treatment::Ask:
    case LinkTargets::Treatment::Program:
        // The confirmer's answer is returned as it is and nothing is launched here afterwards, so
        // opening a target the person agreed to is the confirmer's job, for which launchURL()
        // exists.
        if (const Confirmer &confirm = confirmer())
            return confirm(url, assessment, origin, error);
        // Without a confirmer nobody can be asked, so the target ends up with the refused ones and
        // gets the assessment's reason as its error.
        break;
    case LinkTargets::Treatment::Refuse:
        break;
    }
    return setError(error, cannotRun(assessment.reason));
}

void Link::setScriptChecker(ScriptChecker checker)
{
    scriptChecker() = std::move(checker);
}

bool Link::checkScriptSyntax(const QString &source, Error *error)
{
    // A missing checker counts as a failure, so that a script nobody looked at is not reported as
    // correct.
    if (!scriptChecker())
        return setError(error, cannotRun(UndoStrings::tr("Scripts cannot be checked here.")));
    return scriptChecker()(source, error);
}

bool Link::followLinkForGraphic(Graphic *graphic, LinkWindowController *controller, Error *error) const
{
    // Shared exit for failures: the error is shown in the window and also handed to the caller.
    // Without a controller only the caller learns of it.
    auto fail = [&](const Error &failure) {
        if (controller)
            controller->displayError(failure);
        return setError(error, failure);
    };
    auto open = [&](const QUrl &target) {
        // Text that was entered but could not be parsed is quoted in the message, cut to 200
        // characters. Blank text such as two spaces goes on to the next test, which says that
        // there is no location.
        if (m_type == VTLinkType::URL && target.isEmpty() && !m_urlString.trimmed().isEmpty())
            return fail(cannotRun(UndoStrings::tr("\u201c%1\u201d is not a web address.").arg(m_urlString.left(200))));
        if (!target.isValid() || target.isEmpty())
            return fail(cannotRun(UndoStrings::tr("The action has no location to open.")));
        // The failure is collected locally because it may need a reason added before it is shown,
        // and because the caller may have passed no error object.
        Error failure;
        if (controller ? controller->openURL(target, &failure) : openURL(target, &failure))
            return true;
        if (failure.isNull()) {
            // A window opens through openURL() too: say why it did not.
            const LinkTargets::Assessment assessment = LinkTargets::assess(target);
            // Only a refused target takes its reason from the assessment. For the other treatments
            // the target was allowed or put to the person, so the message just says that it did
            // not open.
            failure = cannotRun(assessment.treatment == LinkTargets::Treatment::Refuse
                                    ? assessment.reason
                                    : UndoStrings::tr("\"%1\" could not be opened.").arg(target.toDisplayString()));
        }
        return fail(failure);
    };
    // Set before anything runs, because openURL(), performJump() and performHideShowLayers() are
    // not passed the graphic.
    if (controller)
        controller->setActivatedLinkGraphic(graphic);
    switch (m_type) {
    case VTLinkType::URL:
        return open(url());
    case VTLinkType::File:
        return open(fileURL());
    case VTLinkType::Script:
    case VTLinkType::ScriptSource: {
        // The order of the three tests decides which message appears. A script in another language
        // is reported as such even while the preference is off, since turning it on would not make
        // that script run.
        if (!isJavaScript())
            return fail(cannotRun(UndoStrings::tr("The script is written in another scripting language and cannot run "
                                                  "here; only JavaScript actions run. The script is kept as it is.")));
        if (!ScriptActionTrust::allowRunningActionsOnObjects())
            return fail(cannotRun(UndoStrings::tr("JavaScript actions of objects are turned off. To run them, turn on "
                                                  "\u201cAllow invoking JavaScript object actions\u201d in the "
                                                  "General preferences.")));
        if (!controller)
            return fail(cannotRun(UndoStrings::tr("Scripts need a document window.")));
        Error failure;
        if (controller->runScriptAction(m_script, graphic, &failure))
            return true;
        // A failed run, or one the person declined, is reported with its reason; a failure
        // that gives none passes on without a message.
        return failure.isNull() ? setError(error, failure) : fail(failure);
    }
    case VTLinkType::Jump:
        if (!controller)
            return fail(cannotRun(UndoStrings::tr("Jumps need a document window.")));
        // Empty both when no jump is stored and when its target is gone, so the dereference below
        // is reached only with a jump that is present and valid.
        if (!documentJump())
            return fail(cannotRun(UndoStrings::tr("The target of the jump no longer exists.")));
        controller->performJump(*m_jump);
        return true;
    case VTLinkType::Layers:
        if (!controller)
            return fail(cannotRun(UndoStrings::tr("Showing and hiding layers needs a document window.")));
        // Gives no result back, so handing the layers over counts as success, as it does for a
        // jump.
        controller->performHideShowLayers(m_layers);
        return true;
    case VTLinkType::AutomationAction: {
        if (!controller)
            return fail(cannotRun(UndoStrings::tr("Automation actions need a document window.")));
        Error failure;
        if (controller->performPluginAction(m_plugin.stringValue(QString::fromLatin1(javascriptPluginIdentifierKey)),
                                            m_plugin.stringValue(QString::fromLatin1(javascriptPluginActionKey)),
                                            graphic, &failure))
            return true;
        return fail(failure);
    }
    case VTLinkType::None:
        break;
    }
    return fail(cannotRun(UndoStrings::tr("The graphic has no action.")));
}

PlistDictionary Link::propertyListRepresentation() const
{
    // The type is written for every link, followed only by the fields that belong to it;
    // fromPropertyList() reads the same keys back.
    PlistDictionary plist{{QStringLiteral("LinkType"), int(m_type)}};
    switch (m_type) {
    case VTLinkType::URL:
        plist.insert(QStringLiteral("URL"), m_urlString);
        break;
    case VTLinkType::File:
        plist.insert(QStringLiteral("File"), m_file.propertyListRepresentation());
        break;
    case VTLinkType::Script:
    case VTLinkType::ScriptSource:
        plist.insert(QStringLiteral("Script"), m_script);
        // An empty language is left out instead of being filled in, so saving does not turn a
        // script stored without a language into a JavaScript one.
        if (!m_scriptLanguage.isEmpty())
            plist.insert(QStringLiteral("ScriptLanguage"), m_scriptLanguage);
        break;
    case VTLinkType::Jump:
        if (m_jump)
            plist.insert(QStringLiteral("Jump"), m_jump->propertyListRepresentation());
        break;
    case VTLinkType::Layers:
        plist.insert(QStringLiteral("Layers"), m_layers.propertyListRepresentation());
        break;
    case VTLinkType::AutomationAction:
        plist.insert(QStringLiteral("Plugin"), m_plugin);
        break;
    case VTLinkType::None:
        break;
    }
    return plist;
}

std::optional<Link> Link::fromPropertyList(const PlistDictionary &plist, VTPortfolio *portfolio)
{
    // A missing type has to differ from -1, which is the stored value of None: -1 gives an empty
    // link, while -2 reaches the default case and gives nothing. The case numbers are the raw
    // values of VTLinkType.
    const qint64 type = plist.integerValue(u"LinkType", -2);
    switch (type) {
    case -1:
        return Link();
    case 0:
        return withURLString(plist.stringValue(u"URL"));
    case 1:
        return withScript(plist.stringValue(u"Script"), plist.stringValue(u"ScriptLanguage"));
    case 2:
        return withScriptSource(plist.stringValue(u"Script"), plist.stringValue(u"ScriptLanguage"));
    case 3: {
        Link link = withPlaceholderType(VTLinkType::Jump);
        // Overwrites the placeholder even when the stored jump cannot be read. The link then has
        // no jump and reports a missing target when followed, instead of moving to the next
        // canvas.
        link.m_jump = DocumentJump::fromPropertyList(plist.dictionaryValue(u"Jump"), portfolio);
        return link;
    }
    case 4:
        return withFileReference(VTFileReference::fromPropertyList(plist.dictionaryValue(u"File")));
    case 5: {
        auto find = [portfolio](int identifier) -> VTLayerPtr {
            // Without a portfolio no layer is found, so every entry is skipped and the result is a
            // layers link without items.
            if (!portfolio)
                return nullptr;
            // Ordinary models are searched before master models, and the first layer with the
            // identifier wins. The search runs again for each stored entry that passes its checks.
            for (const auto *list : {&portfolio->models(), &portfolio->masterModels()})
                for (const VTModelPtr &model : *list)
                    for (const VTLayerPtr &layer : model->layers())
                        if (layer->identifier() == identifier)
                            return layer;
            return nullptr;
        };
        return withLayersActionLink(LayersActionLink::fromPropertyList(plist.arrayValue(u"Layers"), find));
    }
    case 6: {
        const PlistDictionary &plugin = plist.dictionaryValue(u"Plugin");
        // Takes over just these two values; other entries of the stored dictionary are not kept.
        return withJavascriptPlugin(plugin.stringValue(QString::fromLatin1(javascriptPluginIdentifierKey)),
                                    plugin.stringValue(QString::fromLatin1(javascriptPluginActionKey)));
    }
    default:
        return std::nullopt;
    }
}

// Compares all fields whatever the type is. This works because each factory leaves the fields of
// other types at their defaults, so two links built alike do not differ in unused ones. A new
// field has to be added here too, or links that differ only in it would count as equal.
bool Link::operator==(const Link &other) const
{
    return m_type == other.m_type && m_urlString == other.m_urlString && m_file == other.m_file &&
           m_script == other.m_script && m_scriptLanguage == other.m_scriptLanguage && m_plugin == other.m_plugin && m_jump == other.m_jump &&
           m_layers == other.m_layers;
}
