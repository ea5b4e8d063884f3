#pragma once
// The action palette's view model: what a click with the Action tool does on the selected
// graphics (a group through its members). It gathers their links into the values the palette
// shows, writes a new link to every editable selected graphic (one undo step per edit, locked
// graphics and read-only documents untouched), and runs the palette's commands: choose and
// reveal a file, follow or test the action, set layer actions in bulk.
//
// Links are values: every change makes new links and sets them, nothing is changed in place.
// Scripts are JavaScript: checking one keeps it as checked, and a checked script can be tried
// out in the window. A script of another language is kept and edited as text, and the commands
// say that it cannot run here. Automation plug-ins come from the plug-in query (none until
// automation is available).

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/PaletteControls/ControlBinding.h>
#include <TavloUI/ViewModel/InspectorViewModel.h>
#include <TavloUI/ViewModel/ViewModelInspectedValue.h>

#include <TavloShapes/Actions/Link.h>

#include <QtCore/QHashFunctions>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class Error;
class LinkWindowController;
class QWidget;

/// The destination of a jump action: a given canvas, the previous or next one, or a jump this
/// palette cannot edit (an older kind, or a canvas that went away).
struct TAVLOUI_EXPORT ActionCanvasJump
{
    enum class Kind { model, previousModel, nextModel, unsupported };
    Kind kind = Kind::nextModel;
    std::shared_ptr<VTModel> canvas;

    static ActionCanvasJump model(std::shared_ptr<VTModel> canvas) { return {Kind::model, std::move(canvas)}; }
    static ActionCanvasJump previousModel() { return {Kind::previousModel, nullptr}; }
    static ActionCanvasJump nextModel() { return {Kind::nextModel, nullptr}; }
    static ActionCanvasJump unsupported() { return {Kind::unsupported, nullptr}; }
    bool operator==(const ActionCanvasJump &other) const
    {
        return kind == other.kind && (kind != Kind::model || canvas == other.canvas);
    }
};

template<>
struct std::hash<ActionCanvasJump>
{
    std::size_t operator()(const ActionCanvasJump &jump) const
    {
        switch (jump.kind) {
        case ActionCanvasJump::Kind::previousModel:
            return 0;
        case ActionCanvasJump::Kind::nextModel:
            return 1;
        case ActionCanvasJump::Kind::model:
            return qHashMulti(0, 2, jump.canvas.get());
        case ActionCanvasJump::Kind::unsupported:
            break;
        }
        return std::size_t(-1);
    }
};

/// An installed automation plug-in as the palette lists it.
struct TAVLOUI_EXPORT AutomationPlugIn
{
    QString identifierString;
    QString displayName;
    /// Each action's name and its identifier.
    std::map<QString, QString> actionNameToReference;
};

class TAVLOUI_EXPORT ActionViewModel : public GraphicInspectorViewModel
{
public:
    using CanvasJump = ActionCanvasJump;
    /// Stands in the plug-in of graphics without a plug-in action.
    static inline const QString noPlugin = QStringLiteral("no plugin");

    explicit ActionViewModel(TavloViewModel *viewModel);

    void updatePalette() override;
    bool showsTranslations() const override { return false; }

    /// The link every inspected graphic has in common, or null (also when they have none).
    std::shared_ptr<const Link> cachedLink() const { return current(m_cachedLink); }
    /// Whether the gathered action has what it needs to be performed.
    bool actionConfigured() const { return m_actionConfigured; }
    void updateActionConfigured();

    ViewModelInspectedValue<Graphic, VTLinkType> &actionType() { return m_actionType; }
    /// The text of the URL editor: a copy of linkURL at each refresh, then what is typed.
    const MultipleValues<QString> &urlString() const { return current(m_urlString).get(); }
    void setURLString(const MultipleValues<QString> &text);
    Property<MultipleValues<QString>> &urlStringProperty() { return m_urlString; }
    ViewModelInspectedValue<Graphic, QString> &linkURL() { return m_linkURL; }
    /// The file of file actions; an empty URL for a graphic whose file action has no file yet.
    ViewModelInspectedValue<Graphic, QUrl> &fileURL() { return m_fileURL; }
    ViewModelInspectedValue<Graphic, std::optional<QString>> &selectedPlugin() { return m_selectedPlugin; }
    ViewModelInspectedValue<Graphic, std::optional<QString>> &selectedAction() { return m_selectedAction; }
    ViewModelInspectedValue<Graphic, std::optional<CanvasJump>> &canvasJump() { return m_canvasJump; }
    ViewModelInspectedValue<Graphic, CanvasJumpRegion> &jumpRegion() { return m_jumpRegion; }

    // Files ------------------------------------------------------------------------------------
    /// Makes `url` the file of every editable graphic, as one undo step. A file that cannot be
    /// read, or that the document cannot refer to, is refused: nothing changes and `error`
    /// says why.
    bool setFile(const QUrl &url, QString *error = nullptr);
    /// Lets the person choose the file in a file dialog on `parent`'s window; nothing without
    /// an editable graphic or a window.
    void chooseFile(QWidget *parent);
    /// Where the file dialog opens: the Documents folder until a file was chosen.
    QUrl lastOpenFolder() const { return m_lastOpenFolder; }
    /// Shows the gathered files in the file manager.
    void showInFinder();

    // Scripts ------------------------------------------------------------------------------------
    /// The script of the common link; empty for a mixed selection.
    QString scriptSource() const;
    /// Stores `text` as the script (as written, not checked) of every editable graphic, in the
    /// language of the script it replaces (JavaScript for a new one).
    void setScriptSource(const QString &text);
    /// Checks the script of the first editable graphic whose script is not checked yet; when
    /// it is sound, that graphic keeps it as checked. False with `error` saying what is wrong,
    /// or that a script of another language cannot be checked here; the script stays as written.
    bool checkSyntax(QString *error = nullptr);
    /// Whether the first editable graphic holds a checked JavaScript script (the one the
    /// palette's test runs).
    bool scriptIsCompiled() const;
    /// Whether there is a script to check: one written, editable, and not checked yet.
    bool canCheckSyntax() const;
    /// Runs the checked script of the first editable graphic in the window, with that graphic
    /// as the clicked one while it runs (none is afterwards); a failure is shown by the window.
    /// Nothing without a checked script.
    void testScript();

    // Automation plug-ins ------------------------------------------------------------------------
    /// The installed plug-ins, in the query's order, read anew each time.
    static std::vector<AutomationPlugIn> plugins();
    /// Replaces the plug-in query (the automation system installs it; tests too).
    static void setPluginQuery(std::function<std::vector<AutomationPlugIn>()> query);
    /// Shows where the plug-ins are configured (the automation system installs it: the scripts
    /// folder); false with `error` when that fails or no automation system is there.
    static bool configureAutomation(Error *error);
    static void setAutomationConfiguration(std::function<bool(Error *error)> configure);
    /// The actions of the plug-in selectedPlugin() names; empty unless it names one.
    std::map<QString, QString> pluginActions() const;

    // Layer actions --------------------------------------------------------------------------------
    using LayerActionBinding = ControlBinding<MultipleValues<LayerActionType>>;
    /// One binding per layer of the current canvas, rebuilt at each refresh.
    const std::map<VTLayer *, LayerActionBinding> &layerActionMap() const { return m_layerActionMap; }
    /// The layer's binding, or one that reads none and writes nothing.
    LayerActionBinding layerActionBinding(VTLayer *layer) const;
    /// The layers of the current canvas, shared layers' instances included.
    std::vector<VTLayerPtr> currentLayers() const;
    /// The common layer action's items, brought in line with the current canvas's layers.
    std::vector<LayerActionItem> layerActionItems() const;
    /// Gives `layer` the action `type` in every editable graphic.
    void setLayerAction(VTLayer *layer, LayerActionType type);
    /// Gives every layer the action `type` in every editable graphic.
    void setAllLayerActions(LayerActionType type);
    /// Show for every layer visible now, Hide for the others.
    void useCurrentCanvasLayerSettings();
    /// The layers chosen in the palette's layer list (their identifiers).
    std::set<int> showHideSelectedLayers;
    void selectLayer(VTLayer *layer, bool exclusive);
    /// Gives the layers of showHideSelectedLayers the action `type`.
    void setSelectedLayerActions(LayerActionType type);

    // Jumps ------------------------------------------------------------------------------------------
    /// The kind of the common jump; NextModel when the common link is no jump.
    DocumentJumpType documentJumpType() const;
    /// The canvases a jump may name: the document's, then the current one when it is not there.
    std::vector<std::shared_ptr<VTModel>> jumpTargetCanvases() const;

    // Following -------------------------------------------------------------------------------------
    /// Opens the URL or file of the one inspected graphic through the window (the application's
    /// own links learn the document they come from); failures are shown by the window.
    void followLink();
    /// Performs the one inspected graphic's action as a click with the Action tool would.
    void testAction();

private:
    void setLinks(const std::function<std::optional<Link>(Graphic &)> &make);
    LayersActionLink freshLayers(const Graphic &graphic, bool copyTypes) const;
    void rebuildLayerActionMap();
    /// The window the inspector acts in, as links see it; null without one.
    LinkWindowController *linkWindow() const;
    void reportError(const Error &error) const;
    QUrl documentURL() const;

    std::shared_ptr<const Link> m_cachedLink;
    bool m_actionConfigured = false;
    Property<MultipleValues<QString>> m_urlString {MultipleValues<QString>::one(QString())};
    /// What urlString was last copied from.
    std::vector<const Graphic *> m_urlInspected;
    std::vector<std::shared_ptr<const Link>> m_urlLinks;
    bool m_urlCopied = false;
    QUrl m_lastOpenFolder;
    ViewModelInspectedValue<Graphic, VTLinkType> m_actionType;
    ViewModelInspectedValue<Graphic, QString> m_linkURL;
    ViewModelInspectedValue<Graphic, QUrl> m_fileURL;
    ViewModelInspectedValue<Graphic, std::optional<QString>> m_selectedPlugin;
    ViewModelInspectedValue<Graphic, std::optional<QString>> m_selectedAction;
    ViewModelInspectedValue<Graphic, std::optional<CanvasJump>> m_canvasJump;
    ViewModelInspectedValue<Graphic, CanvasJumpRegion> m_jumpRegion;
    std::map<VTLayer *, LayerActionBinding> m_layerActionMap;
    std::map<VTLayer *, std::shared_ptr<Property<MultipleValues<LayerActionType>>>> m_layerActions;
};
