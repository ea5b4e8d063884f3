#include "ScriptingCommands.h"

#include "ScriptConsole.h"
#include "ScriptContexts.h"
#include "ScriptHost.h"
#include "ScriptPlugIns.h"

#include "Documents/VTAbstractDocument.h"
#include "Shell/CommandIds.h"
#include "Window/TavloWindowController.h"
#include "Window/WindowRestoration.h"

#include <TavloUI/Controls/FrameAutosave.h>
#include <TavloUI/Inspectors/Action/ActionViewModel.h>

#include <Vanta/Error.h>

#include <QtCore/QRect>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>

namespace {

const QString ShownKey = QStringLiteral("Shown");
const QString FrameKey = QStringLiteral("Frame");

} // namespace

ScriptingCommands::ScriptingCommands(ScriptContexts &contexts, CommandRouter &router)
    : m_contexts(contexts), m_router(router)
{
    m_commands.addCommand(CommandIds::ShowScriptConsole,
                          [this](const QVariant &) { showConsole(m_contexts.frontDocument()); });
    m_commands.addCommand(CommandIds::OpenScriptsFolder, [this](const QVariant &) {
        Error error;
        if (!openScriptsFolder(&error))
            VTAbstractDocument::presentError(error, nullptr);
    });
    m_router.addApplicationContext(&m_commands);

    ScriptPlugIns::shared().setContexts(&m_contexts);
    ActionViewModel::setPluginQuery([] { return ScriptPlugIns::shared().automationPlugIns(); });
    // The action palette's "Configure Vanta Automation": the plug-ins are the folder's files.
    ActionViewModel::setAutomationConfiguration([this](Error *error) { return openScriptsFolder(error); });

    // A console open when its document's window closes comes back with that window.
    WindowRestoration::setCompanion(
        ConsoleStateKey,
        {[this](const TavloWindowController &controller) -> std::optional<Plist> {
             const ScriptConsole *open = console(controller.document());
             if (!open || !open->isVisible())
                 return std::nullopt;
             PlistDictionary state;
             state.insert(ShownKey, true);
             state.insert(FrameKey, FrameAutosave::frameText(open->geometry()));
             return Plist(state);
         },
         [this](TavloWindowController &controller, const Plist &state) {
             if (!state.isDictionary() || !state.toDictionary().boolValue(ShownKey, false))
                 return;
             const std::optional<QRect> frame = FrameAutosave::parseFrame(state.toDictionary().stringValue(FrameKey));
             const std::weak_ptr<VTAbstractDocument> document = controller.document();
             // Once the document's window is up, the console shows in front of it.
             QTimer::singleShot(0, &controller, [this, document, frame] {
                 if (const auto live = document.lock()) {
                     ScriptConsole *shown = showConsole(live);
                     if (frame)
                         shown->setGeometry(*frame);
                 }
             });
         }});
}

ScriptingCommands::~ScriptingCommands()
{
    WindowRestoration::setCompanion(ConsoleStateKey, {});
    ActionViewModel::setPluginQuery({});
    ActionViewModel::setAutomationConfiguration({});
    ScriptPlugIns::shared().setContexts(nullptr);
    m_router.removeContext(&m_commands);
    for (const Console &console : m_consoles)
        delete console.window.data();
    delete m_applicationConsole.data();
}

ScriptConsole *ScriptingCommands::console(const std::shared_ptr<VTAbstractDocument> &document) const
{
    if (!document)
        return m_applicationConsole.data();
    for (const Console &console : m_consoles)
        if (console.window && console.document.lock() == document)
            return console.window.data();
    return nullptr;
}

ScriptConsole *ScriptingCommands::showConsole(const std::shared_ptr<VTAbstractDocument> &document)
{
    ScriptConsole *shown = console(document);
    if (!shown) {
        std::erase_if(m_consoles, [](const Console &console) { return !console.window || console.document.expired(); });
        shown = new ScriptConsole(m_contexts, document);
        if (document) {
            m_consoles.push_back({document, shown});
            followWindowsOf(*shown, document);
        } else {
            m_applicationConsole = shown;
        }
    }
    shown->show();
    shown->raise();
    shown->activateWindow();
    return shown;
}

void ScriptingCommands::followWindowsOf(ScriptConsole &console, const std::shared_ptr<VTAbstractDocument> &document)
{
    const std::weak_ptr<VTAbstractDocument> weak = document;
    const QPointer<ScriptConsole> guarded(&console);
    for (TavloWindowController *controller : m_contexts.host().windows(*document))
        QObject::connect(controller, &QObject::destroyed, &console, [this, weak, guarded] {
            // The windows list still holds the window going away: look once it has gone.
            QTimer::singleShot(0, guarded.data(), [this, weak, guarded] {
                const auto live = weak.lock();
                if (guarded && (!live || m_contexts.host().windows(*live).isEmpty()))
                    guarded->close();
            });
        });
}

bool ScriptingCommands::openScriptsFolder(Error *error)
{
    const QString folder = ScriptPlugIns::makeFolder(error);
    if (folder.isEmpty())
        return false;
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        return true;
    if (error)
        *error = Error(QStringLiteral("com.vantaworks.vantatavlo.script"), 1,
                       QObject::tr("The scripts folder could not be opened."),
                       QObject::tr("No file manager opened %1.").arg(folder));
    return false;
}
