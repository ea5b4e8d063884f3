#include "ActionViewModel.h"

#include <TavloUI/Controls/FileOrFolderDialog.h>
#include <TavloUI/Platform/FileManager.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Actions/LinkWindowController.h>
#include <TavloShapes/Actions/ScriptActionTrust.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QMessageBox>

#include <algorithm>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ActionViewModel", text);
}

std::function<std::vector<AutomationPlugIn>()> &pluginQuery()
{
    static std::function<std::vector<AutomationPlugIn>()> query;
    return query;
}

std::function<bool(Error *)> &automationConfiguration()
{
    static std::function<bool(Error *)> configure;
    return configure;
}

const Link *linkOf(const Graphic &graphic)
{
    return graphic.link().get();
}

QString pluginEntry(const Link *link, const char *key)
{
    if (!link)
        return {};
    const Plist value = link->javascriptPluginReference().value(QString::fromLatin1(key));
    return value.isString() ? value.toString() : QString();
}

/// The window's way of opening a URL or a file (which tells the application's own links the
/// document they come from), and nothing else of it: opening from the inspector is no click in
/// the window, so no graphic becomes the clicked one and failures are shown by the caller.
class OpeningInWindow final : public LinkWindowController
{
public:
    explicit OpeningInWindow(LinkWindowController &window) : m_window(window) {}
    void setActivatedLinkGraphic(Graphic *) override {}
    void performJump(const DocumentJump &) override {}
    void performHideShowLayers(const LayersActionLink &) override {}
    bool openURL(const QUrl &url, Error *error) override { return m_window.openURL(url, error); }
    bool performPluginAction(const QString &, const QString &, Graphic *, Error *) override { return false; }
    void displayError(const Error &) override {}

private:
    LinkWindowController &m_window;
};

/// Stores `link` in `graphic` unless it has that link already (an edit that changes nothing
/// leaves no undo step).
void store(Graphic &graphic, std::optional<Link> link)
{
    const Link *current = linkOf(graphic);
    if (!link) {
        if (current)
            graphic.setLink(nullptr);
        return;
    }
    if (current && *current == *link)
        return;
    graphic.setLink(std::make_shared<const Link>(std::move(*link)));
}

std::optional<DocumentJump> jumpOf(const Link *link)
{
    if (!link || link->linkType() != VTLinkType::Jump)
        return std::nullopt;
    return link->notValidatedDocumentJump();
}

} // namespace

ActionViewModel::ActionViewModel(TavloViewModel *viewModel) : GraphicInspectorViewModel(viewModel)
{
    m_actionType.configure(
        [](Graphic &graphic) -> std::optional<VTLinkType> {
            const Link *link = linkOf(graphic);
            if (!link)
                return VTLinkType::None;
            return link->linkType() == VTLinkType::ScriptSource ? VTLinkType::Script : link->linkType();
        },
        [this](Graphic &graphic, const VTLinkType &kind) {
            const Link *link = linkOf(graphic);
            // A script not yet checked is still a script: choosing the script kind again keeps its text.
            const auto shownKind = [](VTLinkType type) { return type == VTLinkType::ScriptSource ? VTLinkType::Script : type; };
            if (link && shownKind(link->linkType()) == shownKind(kind))
                return;
            switch (kind) {
            case VTLinkType::None:
                store(graphic, std::nullopt);
                return;
            case VTLinkType::Jump:
                store(graphic, Link::withDocumentJump(DocumentJump::nextModelJumpWithRegion(CanvasJumpRegion::AsIs)));
                return;
            case VTLinkType::Layers: {
                const std::vector<VTLayerPtr> layers = graphic.model() ? graphic.model()->combinedLayers()
                                                                       : std::vector<VTLayerPtr>();
                LayersActionLink made(layers);
                made.updateWithLayers(layers);
                store(graphic, Link::withLayersActionLink(made));
                return;
            }
            case VTLinkType::AutomationAction: {
                // Only a single installed plug-in makes the choice; otherwise the person picks one.
                const std::vector<AutomationPlugIn> installed = plugins();
                if (installed.size() == 1)
                    store(graphic, Link::withJavascriptPlugin(installed.front().identifierString, QString()));
                return;
            }
            default:
                store(graphic, Link::withPlaceholderType(kind));
                return;
            }
        });
    m_linkURL.configure(
        [](Graphic &graphic) -> std::optional<QString> {
            const Link *link = linkOf(graphic);
            return link && link->linkType() == VTLinkType::URL ? link->urlString() : QString();
        },
        [](Graphic &graphic, const QString &text) {
            // Text that is no URL is kept as typed; it never opens (LinkTargets).
            const std::optional<QUrl> parsed = LinkTargets::parseURLText(text);
            store(graphic, parsed ? Link::withURL(*parsed) : Link::withURLString(text));
        });
    m_fileURL.configure(
        [this](Graphic &graphic) -> std::optional<QUrl> {
            const Link *link = linkOf(graphic);
            return link && link->linkType() == VTLinkType::File ? link->fileURL(documentURL()) : QUrl();
        },
        [this](Graphic &graphic, const QUrl &url) {
            if (url.isEmpty()) {
                store(graphic, std::nullopt);
                return;
            }
            // A file the document cannot refer to leaves the action as it was.
            Error error;
            const VTFileReference reference = VTFileReference::withURL(url, &error, documentURL());
            if (!reference.isNull())
                store(graphic, Link::withFileReference(reference));
        });
    m_selectedPlugin.configure(
        [](Graphic &graphic) -> std::optional<std::optional<QString>> {
            const Link *link = linkOf(graphic);
            if (!link || link->javascriptPluginReference().isEmpty())
                return std::optional<QString>(noPlugin);
            const Plist value = link->javascriptPluginReference().value(QString::fromLatin1(Link::javascriptPluginIdentifierKey));
            return value.isString() ? std::optional<QString>(value.toString()) : std::optional<QString>();
        },
        [](Graphic &graphic, const std::optional<QString> &plugin) {
            if (plugin == noPlugin)
                return;
            store(graphic, Link::withJavascriptPlugin(plugin.value_or(QString()), QString()));
        });
    m_selectedAction.configure(
        [](Graphic &graphic) -> std::optional<std::optional<QString>> {
            const Link *link = linkOf(graphic);
            if (!link)
                return std::optional<QString>();
            const Plist value = link->javascriptPluginReference().value(QString::fromLatin1(Link::javascriptPluginActionKey));
            return value.isString() ? std::optional<QString>(value.toString()) : std::optional<QString>();
        },
        [](Graphic &graphic, const std::optional<QString> &action) {
            store(graphic, Link::withJavascriptPlugin(pluginEntry(linkOf(graphic), Link::javascriptPluginIdentifierKey),
                                                      action.value_or(QString())));
        });
    m_canvasJump.configure(
        [](Graphic &graphic) -> std::optional<std::optional<CanvasJump>> {
            const std::optional<DocumentJump> jump = jumpOf(linkOf(graphic));
            if (!jump)
                return std::nullopt;
            switch (jump->type()) {
            case DocumentJumpType::PreviousModel:
                return std::optional(CanvasJump::previousModel());
            case DocumentJumpType::NextModel:
                return std::optional(CanvasJump::nextModel());
            case DocumentJumpType::GivenModel:
                if (std::shared_ptr<VTModel> canvas = jump->model())
                    return std::optional(CanvasJump::model(std::move(canvas)));
                break;
            default:
                break;
            }
            return std::optional(CanvasJump::unsupported());
        },
        [](Graphic &graphic, const std::optional<CanvasJump> &destination) {
            if (!destination || destination->kind == CanvasJump::Kind::unsupported)
                return;
            const std::optional<DocumentJump> current = jumpOf(linkOf(graphic));
            const CanvasJumpRegion region = current ? current->jumpRegion() : CanvasJumpRegion::AsIs;
            switch (destination->kind) {
            case CanvasJump::Kind::previousModel:
                store(graphic, Link::withDocumentJump(DocumentJump::previousModelJumpWithRegion(region)));
                break;
            case CanvasJump::Kind::nextModel:
                store(graphic, Link::withDocumentJump(DocumentJump::nextModelJumpWithRegion(region)));
                break;
            case CanvasJump::Kind::model:
                if (destination->canvas)
                    store(graphic, Link::withDocumentJump(DocumentJump(destination->canvas, region)));
                break;
            case CanvasJump::Kind::unsupported:
                break;
            }
        });
    m_jumpRegion.configure(
        [](Graphic &graphic) -> std::optional<CanvasJumpRegion> {
            const std::optional<DocumentJump> jump = jumpOf(linkOf(graphic));
            return jump ? jump->jumpRegion() : CanvasJumpRegion::AsIs;
        },
        [](Graphic &graphic, const CanvasJumpRegion &region) {
            const std::optional<DocumentJump> jump = jumpOf(linkOf(graphic));
            if (!jump)
                return;
            switch (jump->type()) {
            case DocumentJumpType::PreviousModel:
                store(graphic, Link::withDocumentJump(DocumentJump::previousModelJumpWithRegion(region)));
                break;
            case DocumentJumpType::NextModel:
                store(graphic, Link::withDocumentJump(DocumentJump::nextModelJumpWithRegion(region)));
                break;
            case DocumentJumpType::GivenModel:
                if (std::shared_ptr<VTModel> canvas = jump->model())
                    store(graphic, Link::withDocumentJump(DocumentJump(canvas, region)));
                break;
            default:
                break;
            }
        });
}

void ActionViewModel::updatePalette()
{
    GraphicInspectorViewModel::updatePalette();
    const GraphicList graphics = inspectedGraphics();
    m_actionType.update(graphics, *this);
    m_selectedPlugin.update(graphics, *this);
    m_selectedAction.update(graphics, *this);
    m_linkURL.update(graphics, *this);
    // The URL being typed stays through refreshes that change neither the selection nor its
    // links (a change of focus, another palette's edit).
    std::vector<const Graphic *> inspected;
    for (const GraphicPtr &graphic : graphics)
        inspected.push_back(graphic.get());
    std::vector<std::shared_ptr<const Link>> links;
    for (const GraphicPtr &graphic : graphics)
        links.push_back(graphic->link());
    if (!m_urlCopied || inspected != m_urlInspected || links != m_urlLinks)
        m_urlString.setValue(m_linkURL.wrappedValue());
    m_urlCopied = true;
    m_urlInspected = std::move(inspected);
    m_urlLinks = std::move(links);
    m_fileURL.update(graphics, *this);
    m_canvasJump.update(graphics, *this);
    m_jumpRegion.update(graphics, *this);
    m_cachedLink.reset();
    if (!graphics.empty()) {
        m_cachedLink = graphics.front()->link();
        for (const GraphicPtr &graphic : graphics) {
            const std::shared_ptr<const Link> link = graphic->link();
            const bool same = (!link && !m_cachedLink) || (link && m_cachedLink && *link == *m_cachedLink);
            if (!same) {
                m_cachedLink.reset();
                break;
            }
        }
    }
    updateActionConfigured();
    rebuildLayerActionMap();
    didRefresh();
}

void ActionViewModel::setURLString(const MultipleValues<QString> &text)
{
    m_urlString.setValue(text);
    updateActionConfigured();
}

void ActionViewModel::updateActionConfigured()
{
    bool ready = false;
    if (const std::optional<VTLinkType> &kind = m_actionType.wrappedValue().singleValue()) {
        switch (*kind) {
        case VTLinkType::URL:
            ready = urlString().isOne() && !urlString().singleValue()->isEmpty();
            break;
        case VTLinkType::Script:
        case VTLinkType::ScriptSource:
            ready = !scriptSource().isEmpty();
            break;
        case VTLinkType::File:
            ready = m_fileURL.wrappedValue().isOne() && !m_fileURL.wrappedValue().singleValue()->isEmpty();
            break;
        case VTLinkType::Layers:
            ready = true;
            break;
        case VTLinkType::AutomationAction: {
            const GraphicList graphics = inspectedGraphics();
            const Link *link = graphics.size() == 1 ? linkOf(*graphics.front()) : nullptr;
            ready = link && link->linkType() == VTLinkType::AutomationAction &&
                    !pluginEntry(link, Link::javascriptPluginIdentifierKey).isEmpty() &&
                    !pluginEntry(link, Link::javascriptPluginActionKey).isEmpty();
            break;
        }
        default:
            break;
        }
    }
    m_actionConfigured = ready;
}

QUrl ActionViewModel::documentURL() const
{
    VTPortfolio *portfolio = viewModel() ? viewModel()->portfolio.get() : nullptr;
    GraphDocument *document = portfolio ? portfolio->document() : nullptr;
    return document && !document->fileURL().isEmpty() ? QUrl::fromLocalFile(document->fileURL()) : QUrl();
}

LinkWindowController *ActionViewModel::linkWindow() const
{
    WindowControllerInterface *window = viewModel() ? viewModel()->tavloWindowController() : nullptr;
    return dynamic_cast<LinkWindowController *>(window);
}

void ActionViewModel::reportError(const Error &error) const
{
    if (LinkWindowController *controller = linkWindow())
        controller->displayError(error);
}

// Files -------------------------------------------------------------------------------------------

bool ActionViewModel::setFile(const QUrl &url, QString *error)
{
    auto refuse = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (editableGraphics().empty())
        return refuse(tr("No selected object can be changed."));
    const QFileInfo info(url.toLocalFile());
    if (!url.isLocalFile() || !info.exists())
        return refuse(tr("\u201c%1\u201d is not a file on this computer.").arg(url.toDisplayString()));
    if (!info.isReadable())
        return refuse(tr("The file \u201c%1\u201d cannot be read.").arg(info.fileName()));
    Error failure;
    const VTFileReference reference = VTFileReference::withURL(url, &failure, documentURL());
    if (reference.isNull())
        return refuse(failure.localizedDescription());
    m_fileURL.setWrappedValue(MultipleValues<QUrl>::one(url));
    updatePalette();
    return true;
}

void ActionViewModel::chooseFile(QWidget *parent)
{
    if (editableGraphics().empty() || !viewModel() || !viewModel()->tavloWindowController() || !parent)
        return;
    if (m_lastOpenFolder.isEmpty()) {
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!documents.isEmpty() && QFileInfo(documents).isDir())
            m_lastOpenFolder = QUrl::fromLocalFile(documents);
    }
    // One file or folder.
    auto *dialog = new FileOrFolderDialog(parent->window());
    dialog->setObjectName(QStringLiteral("actionFileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAcceptLabel(QCoreApplication::translate("ActionViewModel", "Select", "open a file action panel prompt"));
    if (!m_lastOpenFolder.isEmpty())
        dialog->setDirectoryUrl(m_lastOpenFolder);
    const std::weak_ptr<ActionViewModel> weak = std::static_pointer_cast<ActionViewModel>(shared_from_this());
    QPointer<QWidget> window = parent->window();
    // The toolkit's own dialog tells its choice by path only (it sends no URL for files).
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [weak, window](const QString &path) {
        const std::shared_ptr<ActionViewModel> self = weak.lock();
        if (!self)
            return;
        const QUrl url = QUrl::fromLocalFile(path);
        QString error;
        if (!self->setFile(url, &error) && window) {
            auto *box = new QMessageBox(QMessageBox::Warning, tr("Choose File"), error, QMessageBox::Ok, window);
            box->setObjectName(QStringLiteral("actionFileRefusal"));
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->setWindowModality(Qt::WindowModal);
            box->open();
        }
        self->updatePalette();
    });
    dialog->open();
}

void ActionViewModel::showInFinder()
{
    QStringList paths;
    if (const auto all = m_fileURL.wrappedValue().allValues())
        for (const QUrl &url : *all)
            if (url.isLocalFile())
                paths << url.toLocalFile();
    paths.sort();
    if (!paths.isEmpty())
        FileManager::showItems(paths);
}

// Scripts --------------------------------------------------------------------------------------------

QString ActionViewModel::scriptSource() const
{
    const std::shared_ptr<const Link> &link = current(m_cachedLink);
    if (!link)
        return {};
    switch (link->linkType()) {
    case VTLinkType::Script:
        return link->script();
    case VTLinkType::ScriptSource:
        return link->scriptSource();
    default:
        return {};
    }
}

void ActionViewModel::setScriptSource(const QString &text)
{
    // An edit keeps the script's language: a script written for another system stays one.
    const std::shared_ptr<const Link> &edited = current(m_cachedLink);
    const Link link = Link::withScriptSource(text, edited && edited->isScript() ? edited->scriptLanguage()
                                                                                : Link::JavaScriptLanguage);
    // The person typed it here: it runs without the question a script from elsewhere needs.
    ScriptActionTrust::noteWrittenHere(text);
    performEdit([&] {
        for (const GraphicPtr &graphic : editableGraphics())
            store(*graphic, link);
    });
    m_cachedLink = std::make_shared<const Link>(link);
    updateActionConfigured();
}

namespace {

QString otherLanguageText()
{
    return QCoreApplication::translate("ActionViewModel",
                                       "This script is written in another scripting language: only JavaScript can be "
                                       "checked and run here. It is kept as written.");
}

} // namespace

bool ActionViewModel::checkSyntax(QString *error)
{
    auto refuse = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    bool checked = true;
    for (const GraphicPtr &graphic : editableGraphics()) {
        const Link *link = linkOf(*graphic);
        if (!link || link->linkType() != VTLinkType::ScriptSource)
            continue;
        if (!link->isJavaScript()) {
            checked = refuse(otherLanguageText());
            break;
        }
        Error failure;
        if (!Link::checkScriptSyntax(link->scriptSource(), &failure)) {
            checked = refuse(failure.localizedFailureReason().isEmpty() ? failure.localizedDescription()
                                                                         : failure.localizedFailureReason());
            break;
        }
        const Link sound = Link::withScript(link->scriptSource(), link->scriptLanguage());
        performEdit([&] { store(*graphic, sound); });
        break;
    }
    updatePalette();
    return checked;
}

bool ActionViewModel::scriptIsCompiled() const
{
    const GraphicList graphics = editableGraphics();
    const Link *link = graphics.empty() ? nullptr : linkOf(*graphics.front());
    return link && link->linkType() == VTLinkType::Script && link->isJavaScript();
}

bool ActionViewModel::canCheckSyntax() const
{
    return !scriptSource().isEmpty() && !editableGraphics().empty() && !scriptIsCompiled();
}

void ActionViewModel::testScript()
{
    LinkWindowController *controller = linkWindow();
    if (!controller || !scriptIsCompiled())
        return;
    const GraphicPtr graphic = editableGraphics().front();
    const std::shared_ptr<const Link> link = graphic->link();
    // The script finds the graphic as the clicked one while it runs, and only then.
    controller->setActivatedLinkGraphic(graphic.get());
    Error failure;
    const bool ran = controller->runScriptAction(link->script(), graphic.get(), &failure);
    controller->setActivatedLinkGraphic(nullptr);
    if (!ran && !failure.isNull())
        controller->displayError(failure);
}

// Automation plug-ins -------------------------------------------------------------------------------

std::vector<AutomationPlugIn> ActionViewModel::plugins()
{
    const auto &query = pluginQuery();
    return query ? query() : std::vector<AutomationPlugIn>();
}

void ActionViewModel::setPluginQuery(std::function<std::vector<AutomationPlugIn>()> query)
{
    pluginQuery() = std::move(query);
}

bool ActionViewModel::configureAutomation(Error *error)
{
    if (const auto &configure = automationConfiguration())
        return configure(error);
    if (error)
        *error = Error(QStringLiteral("com.vantaworks.vantatavlo.automation"), 1,
                       tr("Automation plug-ins are not available in this version of VantaTavlo."));
    return false;
}

void ActionViewModel::setAutomationConfiguration(std::function<bool(Error *error)> configure)
{
    automationConfiguration() = std::move(configure);
}

std::map<QString, QString> ActionViewModel::pluginActions() const
{
    const std::optional<std::optional<QString>> &plugin = m_selectedPlugin.wrappedValue().singleValue();
    if (!plugin || !*plugin)
        return {};
    for (const AutomationPlugIn &installed : plugins())
        if (installed.identifierString == **plugin)
            return installed.actionNameToReference;
    return {};
}

// Layer actions -------------------------------------------------------------------------------------

std::vector<VTLayerPtr> ActionViewModel::currentLayers() const
{
    VTModel *canvas = viewModel() ? viewModel()->currentModel() : nullptr;
    return canvas ? canvas->combinedLayers() : std::vector<VTLayerPtr>();
}

LayersActionLink ActionViewModel::freshLayers(const Graphic &graphic, bool copyTypes) const
{
    LayersActionLink fresh(currentLayers());
    const Link *link = linkOf(graphic);
    if (!copyTypes || !link || link->linkType() != VTLinkType::Layers)
        return fresh;
    const std::vector<LayerActionItem> &old = link->layersActionLink().layerActionItems();
    for (LayerActionItem &item : fresh.layerActionItems()) {
        const auto found = std::find_if(old.begin(), old.end(), [&](const LayerActionItem &o) { return o.layer() == item.layer(); });
        if (found != old.end())
            item.setType(found->type());
    }
    return fresh;
}

void ActionViewModel::rebuildLayerActionMap()
{
    m_layerActionMap.clear();
    std::map<VTLayer *, std::shared_ptr<Property<MultipleValues<LayerActionType>>>> previous = std::move(m_layerActions);
    m_layerActions.clear();
    if (!viewModel() || !viewModel()->currentModel())
        return;
    const GraphicList graphics = inspectedGraphics();
    const std::vector<VTLayerPtr> layers = currentLayers();
    // Graphics without a layers action all give the fresh one of the canvas's layers: it is
    // made once, and their types join the others' as one.
    std::vector<LayersActionLink> fresh;
    bool plain = false;
    for (const GraphicPtr &graphic : graphics) {
        const Link *link = linkOf(*graphic);
        if (link && link->linkType() == VTLinkType::Layers)
            fresh.push_back(freshLayers(*graphic, true));
        else
            plain = true;
    }
    if (plain)
        fresh.emplace_back(layers);
    const std::weak_ptr<ActionViewModel> weak = std::static_pointer_cast<ActionViewModel>(shared_from_this());
    for (const VTLayerPtr &layer : layers) {
        typename MultipleValues<LayerActionType>::Set types;
        for (const LayersActionLink &link : fresh) {
            const auto &items = link.layerActionItems();
            const auto found = std::find_if(items.begin(), items.end(), [&](const LayerActionItem &i) { return i.layer() == layer; });
            if (found != items.end())
                types.insert(found->type());
        }
        // A layer keeps its value's identity across refreshes, so its pop-up hears the change.
        auto shown = previous.count(layer.get()) ? previous[layer.get()]
                                                 : std::make_shared<Property<MultipleValues<LayerActionType>>>(
                                                       MultipleValues<LayerActionType>());
        shown->setValue(MultipleValues<LayerActionType>(std::move(types)));
        m_layerActions[layer.get()] = shown;
        VTLayer *key = layer.get();
        m_layerActionMap[key] = LayerActionBinding(
            [shown] { return shown->value(); },
            [weak, key](const MultipleValues<LayerActionType> &value) {
                if (const std::shared_ptr<ActionViewModel> self = weak.lock())
                    self->setLayerAction(key, value.singleValue().value_or(LayerActionType::NoChange));
            },
            [shown](LayerActionBinding::Observer observer) { return shown->observe(std::move(observer)); });
    }
}

ActionViewModel::LayerActionBinding ActionViewModel::layerActionBinding(VTLayer *layer) const
{
    const auto found = m_layerActionMap.find(layer);
    if (found != m_layerActionMap.end())
        return found->second;
    return LayerActionBinding([] { return MultipleValues<LayerActionType>(); }, [](const MultipleValues<LayerActionType> &) {});
}

std::vector<LayerActionItem> ActionViewModel::layerActionItems() const
{
    const std::shared_ptr<const Link> &link = current(m_cachedLink);
    if (!link || link->linkType() != VTLinkType::Layers || !viewModel() || !viewModel()->currentModel())
        return {};
    // A copy brought up to date: reading changes no document.
    LayersActionLink layers = link->layersActionLink();
    layers.updateWithLayers(currentLayers());
    return layers.layerActionItems();
}

void ActionViewModel::setLinks(const std::function<std::optional<Link>(Graphic &)> &make)
{
    if (!viewModel() || !viewModel()->currentModel())
        return;
    performEdit([&] {
        for (const GraphicPtr &graphic : editableGraphics())
            if (std::optional<Link> link = make(*graphic))
                store(*graphic, std::move(link));
    });
}

void ActionViewModel::setLayerAction(VTLayer *layer, LayerActionType type)
{
    if (const auto shown = m_layerActions.find(layer); shown != m_layerActions.end())
        shown->second->setValue(MultipleValues<LayerActionType>::one(type));
    setLinks([&](Graphic &graphic) -> std::optional<Link> {
        LayersActionLink fresh = freshLayers(graphic, true);
        for (LayerActionItem &item : fresh.layerActionItems())
            if (item.layer().get() == layer)
                item.setType(type);
        return Link::withLayersActionLink(fresh);
    });
    updateActionConfigured();
}

void ActionViewModel::setAllLayerActions(LayerActionType type)
{
    setLinks([&](Graphic &graphic) -> std::optional<Link> {
        LayersActionLink fresh = freshLayers(graphic, false);
        for (LayerActionItem &item : fresh.layerActionItems())
            item.setType(type);
        return Link::withLayersActionLink(fresh);
    });
    updatePalette();
}

void ActionViewModel::useCurrentCanvasLayerSettings()
{
    setLinks([&](Graphic &graphic) -> std::optional<Link> {
        LayersActionLink fresh = freshLayers(graphic, false);
        for (LayerActionItem &item : fresh.layerActionItems())
            item.setType(item.layer() && item.layer()->isVisible() ? LayerActionType::Show : LayerActionType::Hide);
        return Link::withLayersActionLink(fresh);
    });
    updatePalette();
}

void ActionViewModel::selectLayer(VTLayer *layer, bool exclusive)
{
    if (exclusive)
        showHideSelectedLayers.clear();
    if (layer)
        showHideSelectedLayers.insert(layer->identifier());
}

void ActionViewModel::setSelectedLayerActions(LayerActionType type)
{
    if (inspectedGraphics().empty())
        return;
    setLinks([&](Graphic &graphic) -> std::optional<Link> {
        LayersActionLink fresh = freshLayers(graphic, true);
        for (LayerActionItem &item : fresh.layerActionItems())
            if (item.layer() && showHideSelectedLayers.count(item.layer()->identifier()))
                item.setType(type);
        return Link::withLayersActionLink(fresh);
    });
    updatePalette();
}

// Jumps ----------------------------------------------------------------------------------------------

DocumentJumpType ActionViewModel::documentJumpType() const
{
    const std::optional<DocumentJump> jump = jumpOf(current(m_cachedLink).get());
    return jump ? jump->type() : DocumentJumpType::NextModel;
}

std::vector<std::shared_ptr<VTModel>> ActionViewModel::jumpTargetCanvases() const
{
    VTModel *current = viewModel() ? viewModel()->currentModel() : nullptr;
    VTPortfolio *portfolio = viewModel() ? viewModel()->portfolio.get() : nullptr;
    if (!current)
        return {};
    std::vector<std::shared_ptr<VTModel>> canvases;
    if (portfolio)
        canvases = portfolio->models();
    if (std::none_of(canvases.begin(), canvases.end(), [&](const VTModelPtr &canvas) { return canvas.get() == current; }))
        canvases.push_back(current->shared_from_this());
    return canvases;
}

// Following ----------------------------------------------------------------------------------------

void ActionViewModel::followLink()
{
    const GraphicList graphics = inspectedGraphics();
    if (graphics.size() != 1)
        return;
    const std::shared_ptr<const Link> link = graphics.front()->link();
    if (!link || (link->linkType() != VTLinkType::URL && link->linkType() != VTLinkType::File))
        return;
    Error error;
    LinkWindowController *window = linkWindow();
    std::optional<OpeningInWindow> opening;
    if (window)
        opening.emplace(*window);
    if (!link->followLinkForGraphic(graphics.front().get(), opening ? &*opening : nullptr, &error))
        reportError(error);
}

void ActionViewModel::testAction()
{
    const GraphicList graphics = inspectedGraphics();
    LinkWindowController *controller = linkWindow();
    if (graphics.size() != 1 || !controller)
        return;
    if (const std::shared_ptr<const Link> link = graphics.front()->link())
        link->followLinkForGraphic(graphics.front().get(), controller);
}
