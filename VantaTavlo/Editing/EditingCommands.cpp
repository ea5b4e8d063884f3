/*
 * Registers the canvas's editing commands, each as an action paired with a validator, and builds
 * the menu items that call them. A constructor runs install on the window's command context and,
 * when the window shows a GraphicView, on that view's context too, so both run the same closures
 * over one shared host. Validators read the host's model, selection and clipboard each time they
 * are asked, and no enabled state is kept here. addMenuItems then only ties menu actions to
 * command identifiers through the router, which is how a click reaches a closure added by install.
 */
#include "EditingCommands.h"

#include "AlignmentCommands.h"
#include "CanvasDropHandler.h"
#include "CascadeWatcher.h"
#include "ClipboardReader.h"
#include "StructureCommands.h"
#include "EditingCommandIds.h"
#include "HyphenationCommand.h"
#include "ShapePointsCommand.h"
#include "PlaceImagePanel.h"
#include "WindowEditingHost.h"

#include "Canvas/GraphicView.h"
#include "Documents/VTAbstractDocument.h"
#include "Shell/CommandRouter.h"
#include "Scripting/ScriptCopyText.h"
#include "Window/VantaLinkCopying.h"
#include "Window/TavloWindowController.h"

#include <TavloUI/DrawingViews/TavloView.h>

#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>

#include <QtCore/QMimeData>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

namespace Ids = EditingCommandIds;

namespace {

// Made when asked: standard keys need the application.
QKeySequence shortcutFor(const QString &identifier)
{
    // Identifiers are compared as strings, so a command gets its keys here however its menu item
    // came to be made.
    if (identifier == Ids::Cut)
        return QKeySequence::Cut;
    if (identifier == Ids::Copy)
        return QKeySequence::Copy;
    if (identifier == Ids::Paste)
        return QKeySequence::Paste;
    if (identifier == Ids::Duplicate)
        return QKeySequence(QStringLiteral("Ctrl+D"));
    if (identifier == Ids::PasteInPlace)
        return QKeySequence(QStringLiteral("Ctrl+Alt+Shift+V"));
    if (identifier == Ids::PasteAsPlainText)
        return QKeySequence(QStringLiteral("Ctrl+Shift+V"));
    // An empty sequence leaves the menu item without a shortcut, which is the case for the
    // remaining identifiers.
    return {};
}

} // namespace

// For a host supplied from outside. The installed closures keep using it after the constructor
// returns, so it must outlive this object. No canvas view is set here, so validators fall back to
// their own tests.
EditingCommands::EditingCommands(EditingHost &host, CommandContext &commands, QObject *parent)
    : QObject(parent), m_host(host), m_clipboard(host), m_guides(host), m_directions(host), m_references(host),
      m_tree(host, m_directions)
{
    // The closures capture this and reach into the helper members, so installing waits until the
    // members are built.
    install(commands);
}

// For a real window: the object makes its own host and is a child of the controller, which deletes
// it. m_host refers into m_ownHost, so the owning pointer has to be initialised before it, and the
// helpers after both.
EditingCommands::EditingCommands(TavloWindowController &controller)
    : QObject(&controller),
      m_ownHost(std::make_unique<WindowEditingHost>(controller)),
      m_host(*m_ownHost),
      m_clipboard(m_host),
      m_guides(m_host),
      m_directions(m_host),
      m_references(m_host),
      m_tree(m_host, m_directions)
{
    // The window's context is filled before m_canvasView is set. That does no harm, because
    // validators read the member when asked and not when they are added.
    install(controller.commands());
    TavloView *view = controller.tavloView();
    // The cast gives null both for no view and for a view of another kind; the window's context
    // then serves alone.
    if (auto *canvasView = dynamic_cast<GraphicView *>(view)) {
        // The canvas view answers first while it has the focus: these commands replace its
        // plain clipboard commands there, and its validation decides where it has a rule.
        m_canvasView = canvasView;
        install(canvasView->commands());
    }
    // Any drawing view gets drop handling and the cascade watcher, not just a GraphicView.
    if (view) {
        m_drops = new CanvasDropHandler(m_host, view);
        new CascadeWatcher(m_host, m_clipboard, view, NotificationCenter::defaultCenter());
    }
}

// Defined here, where the host's class is complete, as a unique_ptr needs that to delete what it
// owns.
EditingCommands::~EditingCommands() = default;

// Adds every command to one context. It can run twice on the same object with different contexts,
// so it keeps no state of its own: the local helpers below are copied into the closures and the
// shared data stays in members.
void EditingCommands::install(CommandContext &commands)
{
    // These tests look at the host afresh on each call, so they follow a change of canvas,
    // selection or read-only state without being told.
    auto hasCanvas = [this] { return m_host.graphModel() != nullptr; };
    auto canChange = [this] { return m_host.graphModel() && !m_host.isReadOnly(); };
    auto hasGraphics = [this] { return m_host.selection() && m_host.selection()->count() > 0; };
    // Turns a yes or no test into a validator that ignores the argument and touches only the
    // enabled flag.
    auto enabledWhen = [](std::function<bool()> test) {
        return [test](CommandState &state, const QVariant &) { state.enabled = test(); };
    };
    // The canvas view's validation where it has a rule for the command, else `test`.
    auto canvasRuleOr = [this](const QString &identifier, std::function<bool()> test) {
        // The identifier and test are captured by value because both may be locals of install,
        // which has returned by the time a menu asks.
        return [this, identifier, test](CommandState &state, const QVariant &) {
            const CommandAnswer answer = m_canvasView ? m_canvasView->validateCommand(identifier) : CommandAnswer::Undecided;
            // A decided answer wins over the test: if the view answers anything but Enabled or
            // Undecided, the command is off even where the test would pass. Only Undecided lets
            // the test speak.
            state.enabled = answer == CommandAnswer::Undecided ? test() : answer == CommandAnswer::Enabled;
        };
    };
    // A switch on the document: checked when on.
    auto toggle = [this](bool (VTPortfolio::*flag)() const) {
        // The flag is a pointer to a getter, so one validator serves several switches. Without a
        // portfolio the command is disabled and shown unchecked, and the getter is not called.
        return [this, flag](CommandState &state, const QVariant &) {
            VTModel *model = m_host.graphModel();
            VTPortfolio *portfolio = model ? model->portfolio() : nullptr;
            state.enabled = portfolio != nullptr;
            state.state = portfolio && (portfolio->*flag)() ? CommandState::Check::On : CommandState::Check::Off;
        };
    };

    commands.addCommand(Ids::Copy, [this](const QVariant &) { m_clipboard.copy(); },
                        canvasRuleOr(Ids::Copy, [this] { return m_clipboard.canCopy(); }));
    // Cutting also removes graphics, so beyond what Copy needs the canvas must be writable.
    commands.addCommand(Ids::Cut, [this](const QVariant &) { m_clipboard.cut(); },
                        canvasRuleOr(Ids::Cut, [this, canChange] { return canChange() && m_clipboard.canCopy(); }));
    commands.addCommand(Ids::Paste, [this](const QVariant &) { m_clipboard.paste(); },
                        canvasRuleOr(Ids::Paste, [this] { return m_clipboard.canPaste(); }));
    // The braces fill paste's options in order. Paste in Place and Paste as Outline share the
    // first flag, the outline paste adds the second, and Paste with Original Style sets the third
    // alone.
    commands.addCommand(Ids::PasteInPlace, [this](const QVariant &) { m_clipboard.paste({true, false}); },
                        canvasRuleOr(Ids::PasteInPlace, [this] { return m_clipboard.canPaste(); }));
    // An outline paste takes whatever Paste takes (graphics, pictures, files, guides, layers,
    // canvases), lines of text one graphic each, and is offered whenever Paste is.
    commands.addCommand(Ids::PasteAsOutline, [this](const QVariant &) { m_clipboard.paste({true, true}); },
                        canvasRuleOr(Ids::Paste, [this] { return m_clipboard.canPaste(); }));
    commands.addCommand(
        Ids::PasteAsPlainText,
        [this](const QVariant &) {
            // The data is rebuilt with nothing but the text, so richer formats on the clipboard
            // cannot be picked up by the paste. It lives on the stack, only as long as this
            // action.
            QMimeData text;
            text.setText(QGuiApplication::clipboard()->text());
            m_clipboard.pasteData(text, true, {});
        },
        canvasRuleOr(Ids::PasteAsPlainText,
                     [this] { return m_clipboard.canPaste() && !QGuiApplication::clipboard()->text().isEmpty(); }));
    commands.addCommand(Ids::PasteWithOriginalStyle,
                        [this](const QVariant &) { m_clipboard.paste({false, false, true, false}); },
                        canvasRuleOr(Ids::PasteWithOriginalStyle, [this] {
                            // The clipboard can return null here, so the pointer is tested before
                            // its formats are asked for.
                            const QMimeData *data = QGuiApplication::clipboard()->mimeData();
                            // Style only matters for text, so a clipboard holding just a picture
                            // does not enable this command unless the view's rule decides
                            // otherwise.
                            return m_clipboard.canPaste() && data && (data->hasText() || data->hasHtml()
                                                                      || data->hasFormat(ClipboardFormats::RTF));
                        }));
    // Needs a selection to paste above as well as something to paste.
    commands.addCommand(Ids::PasteAbove, [this](const QVariant &) { m_clipboard.pasteAbove(); },
                        canvasRuleOr(Ids::PasteAbove, [this, hasGraphics] { return hasGraphics() && m_clipboard.canPaste(); }));
    // The layer by its index among the canvas's layers; its name titles the item.
    auto layerAt = [this](const QVariant &argument) -> VTLayer * {
        VTModel *model = m_host.graphModel();
        // This vector's shared pointers are gone when the lookup returns, so the raw layer pointer
        // is good only while the model still holds the layer. Look it up again for each use and do
        // not store it.
        const std::vector<VTLayerPtr> layers = model ? model->combinedLayers() : std::vector<VTLayerPtr> {};
        bool ok = false;
        const int index = argument.toInt(&ok);
        // Null for an argument that is not a number or is out of range. With three layers, 0 to 2
        // give a layer and 3 gives null.
        return ok && index >= 0 && index < int(layers.size()) ? layers[size_t(index)].get() : nullptr;
    };
    commands.addCommand(
        Ids::PasteOnLayer, [this, layerAt](const QVariant &argument) { m_clipboard.pasteOnLayer(layerAt(argument)); },
        [this, layerAt, canChange](CommandState &state, const QVariant &argument) {
            VTLayer *layer = layerAt(argument);
            const QMimeData *data = QGuiApplication::clipboard()->mimeData();
            // The empty title for a missing layer is also a signal: the Paste on Layer menu stops
            // adding items at the first one.
            state.title = layer ? layer->name() : QString();
            // A locked layer refuses graphics but still accepts a clipboard that holds whole
            // layers.
            state.enabled = layer && canChange() && m_clipboard.canPaste() && data
                            && (!layer->isLocked() || CanvasClipboard::holdsLayers(*data));
        });
    commands.addCommand(
        Ids::PlaceImage,
        [this](const QVariant &) {
            // The panel reports the chosen files through this callback, so the placing happens
            // there and not when the command returns.
            PlaceImagePanel *panel = PlaceImagePanel::open(m_host.dialogParent(), [this](const QList<QUrl> &files, bool link) {
                m_clipboard.placeImageFiles(files, link);
            });
            // The copy or link choice stays as it was left for the next Place Image here.
            panel->setLinksFiles(m_placeImageLinks);
            // A dialog emits finished on cancel as well as on accept, so the choice is remembered
            // either way. With the panel as context, the connection ends with it.
            QObject::connect(panel, &QDialog::finished, panel, [this, panel] { m_placeImageLinks = panel->linksFiles(); });
        },
        enabledWhen(canChange));
    commands.addCommand(Ids::Duplicate, [this](const QVariant &) { m_clipboard.duplicate(); },
                        canvasRuleOr(Ids::Duplicate, [this, canChange] { return canChange() && m_clipboard.canCopy(); }));
    const std::pair<QString, CanvasClipboard::PictureType> pictures[] = {
        {Ids::CopyAsPDF, CanvasClipboard::PictureType::PDF},
        {Ids::CopyAsPNG, CanvasClipboard::PictureType::PNG},
        {Ids::CopyAsTIFF, CanvasClipboard::PictureType::TIFF},
        {Ids::CopyAsSVG, CanvasClipboard::PictureType::SVG},
    };
    // The type is captured through an initialiser because a structured binding cannot be captured
    // directly before C++20.
    for (const auto &[identifier, type] : pictures)
        commands.addCommand(identifier, [this, type = type](const QVariant &) { m_clipboard.copyAs(type); },
                            canvasRuleOr(identifier, hasGraphics));
    // Needs only a canvas, so with nothing selected the link is made from an empty list of
    // graphics.
    commands.addCommand(Ids::CopyAsVantaLink, [this](const QVariant &) { copyAsLink(); }, enabledWhen(hasCanvas));
    // The script goes onto the clipboard as ordinary text, with the graphics passed in the
    // selection's order.
    commands.addCommand(Ids::CopyAsJavaScript, [this](const QVariant &) {
        const GraphicList graphics = m_host.selection() ? m_host.selection()->orderedSelectedGraphics() : GraphicList();
        QGuiApplication::clipboard()->setText(ScriptCopyText::scriptFor(graphics));
    }, canvasRuleOr(Ids::CopyAsJavaScript, hasGraphics));

    const std::pair<QString, unsigned> selections[] = {{Ids::SelectGraphicLeft, DirectionalCommands::Left},
                                                       {Ids::SelectGraphicAbove, DirectionalCommands::Up},
                                                       {Ids::SelectGraphicRight, DirectionalCommands::Right},
                                                       {Ids::SelectGraphicBelow, DirectionalCommands::Down}};
    for (const auto &[identifier, direction] : selections)
        commands.addCommand(identifier,
                            [this, direction = direction](const QVariant &) { m_directions.selectGraphicInDirection(direction); },
                            canvasRuleOr(identifier, hasGraphics));
    // Registers the plain and the connected variant from one body; the flag is the only difference
    // between them.
    for (bool connected : {false, true})
        commands.addCommand(connected ? Ids::AddConnectedGraphicInDirection : Ids::AddGraphicInDirection,
                            [this, connected](const QVariant &argument) {
                                // The direction comes from the menu item's argument. A missing or
                                // unreadable one converts to 0, which is left.
                                m_directions.addGraphicsInDirection(argument.toUInt(), connected);
                            },
                            canvasRuleOr(connected ? Ids::AddConnectedGraphicInDirection : Ids::AddGraphicInDirection,
                                         [hasGraphics, canChange] { return hasGraphics() && canChange(); }));

    // The remaining groups add their commands to the same context and work on the same host, so
    // they follow the same canvas and selection.
    AlignmentCommands::install(commands, m_host);
    StructureCommands::install(commands, m_host);
    ShapePointsCommand::install(commands, m_host);
    HyphenationCommand::install(commands, m_host);
    m_references.install(commands);
    m_tree.install(commands);

    // The check mark is read from the document's own flag, so it stays right when the flag is
    // changed from elsewhere.
    commands.addCommand(Ids::ShowGuides, [this](const QVariant &) { m_guides.showGuides(); },
                        toggle(&VTPortfolio::showGuides));
    // The title says which way Lock Guides goes.
    commands.addCommand(Ids::LockGuides, [this](const QVariant &) { m_guides.lockGuides(); },
                        [this](CommandState &state, const QVariant &) {
                            VTModel *model = m_host.graphModel();
                            VTPortfolio *portfolio = model ? model->portfolio() : nullptr;
                            // Locking needs a writable document, whereas the switches that use
                            // toggle ask only for a portfolio.
                            state.enabled = portfolio != nullptr && !m_host.isReadOnly();
                            state.title = portfolio && portfolio->lockGuides() ? tr("Unlock Guides") : tr("Lock Guides");
                        });
    commands.addCommand(Ids::SmartGuides, [this](const QVariant &) { m_guides.toggleSmartGuides(); },
                        toggle(&VTPortfolio::smartGuidesEnabled));
    commands.addCommand(Ids::DistanceGuides, [this](const QVariant &) { m_guides.toggleDistanceGuides(); },
                        toggle(&VTPortfolio::distanceGuidesEnabled));
    // Covers two flags at once, so it shows no check mark.
    commands.addCommand(Ids::SmartAndDistanceGuides, [this](const QVariant &) { m_guides.toggleSmartAndDistanceGuides(); },
                        enabledWhen(hasCanvas));
    commands.addCommand(Ids::NewHorizontalGuide, [this](const QVariant &) { m_guides.newHorizontalGuide(); },
                        canvasRuleOr(Ids::NewHorizontalGuide, hasCanvas));
    commands.addCommand(Ids::NewVerticalGuide, [this](const QVariant &) { m_guides.newVerticalGuide(); },
                        canvasRuleOr(Ids::NewVerticalGuide, hasCanvas));
    // Clearing and selecting need guides on the canvas; the colour and grid commands further down
    // need selected ones.
    auto hasGuides = [this] { return m_host.graphModel() && !m_host.graphModel()->allGuides().empty(); };
    auto hasSelectedGuides = [this] { return m_host.selection() && !m_host.selection()->selectedGuides().empty(); };
    commands.addCommand(Ids::ClearGuides, [this](const QVariant &) { m_guides.clearGuides(); }, canvasRuleOr(Ids::ClearGuides, hasGuides));
    commands.addCommand(Ids::ClearUnreachableGuides, [this](const QVariant &) { m_guides.clearUnreachableGuides(); },
                        canvasRuleOr(Ids::ClearUnreachableGuides, hasGuides));
    commands.addCommand(Ids::SelectGuides, [this](const QVariant &) { m_guides.selectGuides(); }, canvasRuleOr(Ids::SelectGuides, hasGuides));
    commands.addCommand(Ids::ResetGuideColor, [this](const QVariant &) { m_guides.resetGuideColorToDefault(); },
                        canvasRuleOr(Ids::ResetGuideColor, hasSelectedGuides));
    commands.addCommand(Ids::AlignGuidesToGrid, [this](const QVariant &) { m_guides.alignGuidesToGrid(); },
                        canvasRuleOr(Ids::AlignGuidesToGrid, hasSelectedGuides));
}

// Copies the selected graphics as a link, returning whether it worked. Each missing step, from
// model to portfolio to document, falls through to null, and the link is then made with an empty
// file address. On failure the user is shown the error's description.
bool EditingCommands::copyAsLink()
{
    VTModel *model = m_host.graphModel();
    VTPortfolio *portfolio = model ? model->portfolio() : nullptr;
    GraphDocument *document = portfolio ? portfolio->document() : nullptr;
    const GraphicList graphics = m_host.selection() ? m_host.selection()->orderedSelectedGraphics() : GraphicList();
    Error error;
    if (VantaLinkCopying::copyGraphicsAsVantaLink(document ? document->fileURL() : QString(), graphics, nullptr, &error))
        return true;
    m_host.showMessage(error.localizedDescription());
    return false;
}

// Adds the items to menus the bar already has, so it must run after those menus are made. Menus
// are found by their title as translated in this class, and a title that differs from that
// translation is not recognised.
void EditingCommands::addMenuItems(QMenuBar &menuBar, CommandRouter &router)
{
    QMenu *edit = nullptr;
    QMenu *view = nullptr;
    QMenu *arrange = nullptr;
    QMenu *format = nullptr;
    for (QAction *action : menuBar.actions()) {
        // Actions without a menu, such as separators, have no title to compare.
        if (!action->menu())
            continue;
        // The mnemonic mark is dropped first, so that "&Edit" matches "Edit".
        const QString title = action->menu()->title().remove(u'&');
        if (title == tr("Edit"))
            edit = action->menu();
        else if (title == tr("View"))
            view = action->menu();
        else if (title == tr("Arrange"))
            arrange = action->menu();
        else if (title == tr("Format"))
            format = action->menu();
    }
    auto bind = [&router](QMenu *menu, const QList<std::pair<QString, QString>> &items) {
        for (const auto &[identifier, text] : items) {
            // Items another part of the menus already offers stay single.
            QAction *present = nullptr;
            // Texts are compared exactly, any mnemonic mark included, so an item is shared only
            // when both places spell it the same.
            for (QAction *existing : menu->actions())
                if (existing->text() == text)
                    present = existing;
            if (present) {
                // An item already there keeps its shortcut and whatever it is bound to. It is only
                // given a name if it has none, so that it can be found by identifier.
                if (present->objectName().isEmpty())
                    present->setObjectName(identifier);
                continue;
            }
            QAction *action = menu->addAction(text);
            action->setObjectName(identifier);
            action->setShortcut(shortcutFor(identifier));
            // The binding ties the item to the identifier, not to a closure, so the router decides
            // at the time which context answers.
            router.bindAction(action, identifier);
        }
        router.attachMenu(menu);
    };
    if (edit) {
        edit->addSeparator();
        bind(edit, {{Ids::Cut, tr("Cut")},
                    {Ids::Copy, tr("Copy")},
                    {Ids::Paste, tr("Paste")},
                    {Ids::PasteInPlace, tr("Paste in Place")},
                    {Ids::PasteAsOutline, tr("Paste as Outline")},
                    {Ids::PasteAsPlainText, tr("Paste as Plain Text")},
                    {Ids::PasteWithOriginalStyle, tr("Paste with Original Style")},
                    {Ids::PasteAbove, tr("Paste Above")},
                    {Ids::PlaceImage, tr("Place Image\u2026")},
                    {Ids::Duplicate, tr("Duplicate")}});
        // One item per layer of the front window's canvas, made each time the menu opens.
        QMenu *onLayer = edit->addMenu(tr("Paste on Layer"));
        onLayer->setObjectName(QStringLiteral("pasteOnLayerMenu"));
        // With the menu as context, the connection ends when the menu is deleted. The router is
        // held by reference and must last as long as the menu.
        connect(onLayer, &QMenu::aboutToShow, onLayer, [onLayer, &router] {
            // Clearing deletes the items of the last opening, which may stand for layers of
            // another canvas.
            onLayer->clear();
            // The number of layers is not known here, so indexes are tried until validation
            // returns no title. Three named layers give items for 0, 1 and 2, and the loop ends at
            // 3.
            for (int index = 0;; ++index) {
                const CommandState state = router.validate(Ids::PasteOnLayer, index);
                if (state.title.isEmpty())
                    break;
                QAction *action = onLayer->addAction(state.title);
                action->setObjectName(Ids::PasteOnLayer);
                // All these items share one identifier, so the index in the action's data is what
                // tells the layers apart.
                action->setData(index);
                router.bindAction(action, Ids::PasteOnLayer);
            }
        });
        router.attachMenu(onLayer);
        QMenu *copyAs = edit->addMenu(tr("Copy As"));
        bind(copyAs, {{Ids::CopyAsPDF, tr("PDF")},
                      {Ids::CopyAsPNG, tr("PNG")},
                      {Ids::CopyAsTIFF, tr("TIFF")},
                      {Ids::CopyAsSVG, tr("SVG")},
                      {Ids::CopyAsJavaScript, tr("JavaScript")},
                      {Ids::CopyAsVantaLink, tr("Vanta Link")}});
    }
    if (edit) {
        QMenu *select = edit->addMenu(tr("Select in Direction"));
        bind(select, {{Ids::SelectGraphicLeft, tr("Select Left")},
                      {Ids::SelectGraphicAbove, tr("Select Above")},
                      {Ids::SelectGraphicRight, tr("Select Right")},
                      {Ids::SelectGraphicBelow, tr("Select Below")}});
        // Each new shape beside the selection, followed by the same with a line to it (menus
        // here have no items that swap in while a modifier is held).
        QMenu *mouseless = edit->addMenu(tr("Mouseless Editing"));
        // Listed in reading order, which is not the numeric order: the numbers are the direction
        // arguments, 0 left, 1 up, 2 right and 3 down.
        const std::pair<unsigned, QString> directions[] = {
            {0, tr("Left")}, {2, tr("Right")}, {1, tr("Above")}, {3, tr("Below")}};
        for (const auto &[direction, name] : directions) {
            for (bool connected : {false, true}) {
                // The direction is filled into a whole phrase, so a translation can put the word
                // where its grammar needs it.
                QAction *action = mouseless->addAction(connected ? tr("Add Connected Shape %1").arg(name)
                                                                 : tr("Add Shape %1").arg(name));
                action->setData(direction);
                router.bindAction(action, connected ? Ids::AddConnectedGraphicInDirection : Ids::AddGraphicInDirection);
            }
        }
        router.attachMenu(mouseless);
    }
    // Arrange is created when the bar lacks it, as the groups below need it. It goes before View,
    // or at the end of the bar if there is no View, since inserting before null appends.
    if (!arrange) {
        arrange = new QMenu(tr("&Arrange"), &menuBar);
        menuBar.insertMenu(view ? view->menuAction() : nullptr, arrange);
    }
    // Unlike Arrange, a missing Format menu is not made, and the hyphenation item is then left
    // out.
    if (format) {
        format->addSeparator();
        bind(format, {{Ids::ToggleHyphenation, tr("Allow Hyphenation")}});
    }
    // From here arrange is never null, so these calls need no test.
    arrange->addSeparator();
    AlignmentCommands::addMenuItems(*arrange, router);
    StructureCommands::addMenuItems(*arrange, router);
    ReferenceCommands::addMenuItems(*arrange, router);
    TreeCommands::addMenuItems(*arrange, router);
    // Without a View menu there is no Guides submenu, though the commands stay registered.
    if (view) {
        QMenu *guides = view->addMenu(tr("Guides"));
        bind(guides, {{Ids::ShowGuides, tr("Show Guides")},
                      {Ids::LockGuides, tr("Lock Guides")},
                      {Ids::SmartGuides, tr("Smart Guides")},
                      {Ids::DistanceGuides, tr("Distance Guides")},
                      {Ids::SmartAndDistanceGuides, tr("Smart and Distance Guides")},
                      {Ids::NewHorizontalGuide, tr("New Horizontal Guide")},
                      {Ids::NewVerticalGuide, tr("New Vertical Guide")},
                      {Ids::SelectGuides, tr("Select Guides")},
                      {Ids::AlignGuidesToGrid, tr("Align Guides to Grid")},
                      {Ids::ResetGuideColor, tr("Reset Guide Color")},
                      {Ids::ClearUnreachableGuides, tr("Clear Guides off the Canvas")},
                      {Ids::ClearGuides, tr("Clear Guides")}});
    }
}
