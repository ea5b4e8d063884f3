/*
 * Carries out the symbol and theme commands on the host's current selection and tells the menus
 * when each is available. The install method registers every command with an action and a
 * validator, and addMenuItems builds menu items that the router ties to them by identifier. Symbol
 * commands work through ReferenceGraphics, while theme commands all pass through changeThemes,
 * which wraps the view model's work in an undo group. Model, selection and view model are fetched
 * from the host on each call, as they can be null or change between calls.
 */
#include "ReferenceCommands.h"

#include "EditingCommandIds.h"
#include "EditingHost.h"
#include "ReferenceGraphics.h"
#include "ReferenceObjectNameAlert.h"

#include "Shell/CommandRouter.h"

#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Shapes/Shape.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>

#include <tuple>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace Ids = EditingCommandIds;

namespace {

// A free function with a fixed translation context, since the class is no QObject with a tr of its
// own.
QString tr(const char *text) { return QCoreApplication::translate("ReferenceCommands", text); }

/// Variant items the Theme menu holds; those past the theme's variants are hidden.
constexpr int MaximumVariantItems = 12;

// Compares model pointers: the graphic must lie in the very model its portfolio keeps for
// reference graphics. A graphic without a portfolio or a model gives false.
bool isOnReferenceCanvas(const Graphic &graphic)
{
    VTPortfolio *portfolio = graphic.portfolio();
    return portfolio && graphic.model() && portfolio->referenceGraphicsModel().get() == graphic.model();
}

} // namespace

QString ReferenceCommands::proposedName(const GraphicList &graphics)
{
    // An empty selection or several graphics skip straight to the general name. For a single one
    // its own name comes before the description of its shape.
    if (graphics.size() == 1 && graphics.front()) {
        const Graphic &graphic = *graphics.front();
        if (!graphic.graphicName().isEmpty())
            return graphic.graphicName();
        if (const auto *shaped = dynamic_cast<const ShapedGraphic *>(&graphic); shaped && shaped->shape())
            return shaped->shape()->shortHumanReadableDescription();
    }
    return tr("My Graphic");
}

void ReferenceCommands::createReferenceGraphics(const GraphicList &graphics)
{
    if (m_alert)
        return; // one sheet at a time
    auto *alert = new ReferenceObjectNameAlert(m_host.dialogParent());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->setReferenceObjectName(proposedName(graphics));
    // The alert is the context object, so the connection goes when the alert does. The name is
    // read while the alert still exists, and any result other than Accepted makes nothing.
    QObject::connect(alert, &QDialog::finished, alert, [this, alert](int result) {
        if (result == QDialog::Accepted)
            makeReferenceObject(alert->referenceObjectName());
    });
    // The QPointer turns null by itself once the closed alert is deleted, which lets the next call
    // open a new one.
    m_alert = alert;
    // Returns at once; the work continues in the handler for finished.
    alert->open();
}

ReferenceObjectNameAlert *ReferenceCommands::nameAlert() const
{
    return m_alert.data();
}

GraphicPtr ReferenceCommands::makeReferenceObject(const QString &name)
{
    VTModel *model = m_host.graphModel();
    VTSelection *selection = m_host.selection();
    const QString trimmed = name.trimmed();
    // These cases return quietly, without the beep. A name of blanks only counts as empty, because
    // the check is on the trimmed text.
    if (!model || !selection || m_host.isReadOnly() || trimmed.isEmpty())
        return nullptr;
    // The duplication works on the selection as it stands now. Null means that no instance was
    // made, in which case the selection is not changed here and the host beeps.
    GraphicPtr instance = ReferenceGraphics::duplicateSelectionAsReferenceGraphics(*model, *selection, trimmed);
    if (instance)
        selection->selectGraphic(instance);
    else
        m_host.beep();
    m_host.redisplay();
    return instance;
}

bool ReferenceCommands::editReferenceOfSelection()
{
    VTSelection *selection = m_host.selection();
    TavloViewModel *viewModel = m_host.viewModel();
    const GraphicList chosen = selection ? selection->selectedGraphics() : GraphicList();
    if (chosen.empty() || !viewModel)
        return false;
    GraphicPtr master = chosen.front();
    int depth = 0;
    // For a selected A that is an instance of B, itself an instance of C, this ends at C. The
    // counter allows at most 63 steps, so a chain that loops back on itself cannot hang the
    // window.
    while (master->referenceGraphic() && ++depth < 64) // an instance of an instance leads up the chain
        master = master->referenceGraphic();
    VTPortfolio *portfolio = master->portfolio();
    // If master is still the selected graphic, it was no instance at all. A master outside the
    // portfolio's reference model is refused too, before anything in the window has changed.
    if (master == chosen.front() || !portfolio || master->model() != portfolio->referenceGraphicsModel().get())
        return false;
    viewModel->setFocusedGraphics(GraphicList {master});
    viewModel->setCurrentModel(master->model());
    // Asked for again after the change of model, because the pointer above was fetched while the
    // previous canvas was showing.
    if (VTSelection *shown = m_host.selection())
        shown->clearAndSelectGraphic(master);
    m_host.redisplay();
    return true;
}

bool ReferenceCommands::copyInstanceStyleToReference()
{
    VTModel *model = m_host.graphModel();
    VTSelection *selection = m_host.selection();
    if (!model || !selection || m_host.isReadOnly())
        return false;
    const bool copied = ReferenceGraphics::copySelectionInstanceStyleToReference(*model, *selection);
    // A refusal by the guard above is silent; a copy that was tried and did nothing beeps.
    if (!copied)
        m_host.beep();
    m_host.redisplay();
    return copied;
}

GraphicList ReferenceCommands::editableSelection() const
{
    VTSelection *selection = m_host.selection();
    GraphicList graphics = selection ? selection->selectedGraphics() : GraphicList();
    // Locked graphics are dropped from this local list only, so they stay selected.
    std::erase_if(graphics, [](const GraphicPtr &g) { return g->isLocked(); });
    return graphics;
}

// Takes a snapshot of the graphics before and after running change, and answers whether the two
// differ. Without a model, a theme view model or an unlocked graphic, or in a read-only document,
// change is not run at all.
bool ReferenceCommands::changeThemes(const QString &actionName, const std::function<void(GraphicThemeViewModel &)> &change)
{
    VTModel *model = m_host.graphModel();
    TavloViewModel *window = m_host.viewModel();
    // Holding a shared pointer keeps the view model alive until the command has finished.
    const std::shared_ptr<GraphicThemeViewModel> themes = window ? window->graphicThemeViewModel.get() : nullptr;
    const GraphicList graphics = editableSelection();
    if (!model || !themes || m_host.isReadOnly() || graphics.empty())
        return false;
    // What the theme commands change of a graphic, to tell whether the command did anything.
    auto state = [&graphics] {
        std::vector<std::tuple<bool, int, const Graphic *, StyleOverrideMask>> states;
        // The list of graphics is fixed before the first snapshot, so both have the same length
        // and order and can be compared entry by entry, even if the command alters the selection.
        // The master's pointer is there only to be compared.
        for (const GraphicPtr &g : graphics)
            states.emplace_back(g->followTheme(), g->themeVariantIndex(), g->referenceGraphic().get(), g->styleOverrides());
        return states;
    };
    const auto before = state();
    // The selection may have changed in this very turn, before the palettes' refresh.
    themes->updatePalette();
    // The undo manager may be null; the change then still runs, only without a group.
    UndoManager *undo = model->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    change(*themes);
    const bool changed = state() != before;
    if (undo) {
        // The action name is set only after a real change, while the group must be closed either
        // way to match the begin call.
        if (changed)
            undo->setActionName(actionName);
        undo->endUndoGrouping();
    }
    m_host.redisplay();
    return changed;
}

bool ReferenceCommands::changeThemeVariant(int index)
{
    VTModel *model = m_host.graphModel();
    const VTModelPtr theme = model ? model->theme() : nullptr;
    // With three variants the indexes 0 to 2 pass. The negative test comes before the cast to an
    // unsigned type.
    if (!theme || index < 0 || size_t(index) >= theme->variants().size())
        return false;
    return changeThemes(UndoStrings::tr("Change Style Variant"), [index](GraphicThemeViewModel &themes) { themes.variantMenuAction(index); });
}

bool ReferenceCommands::resetThemeVariantToBase()
{
    return changeThemes(UndoStrings::tr("Change Style Variant"), [](GraphicThemeViewModel &themes) { themes.baseStyleMenuAction(); });
}

bool ReferenceCommands::clearThemeOverrides()
{
    return changeThemes(UndoStrings::tr("Clear Theme Overrides"),
                        [](GraphicThemeViewModel &themes) { themes.clearCanvasSelectionThemeStyleOverrides(); });
}

bool ReferenceCommands::clearTheme()
{
    return changeThemes(UndoStrings::tr("Clear Theme"), [](GraphicThemeViewModel &themes) { themes.clearTheme(); });
}

// Registers each command as a pair of functions: one performs it, the other fills in the state
// shown in menus. Both ask the host afresh each time they run, so nothing about the selection is
// stored here.
void ReferenceCommands::install(CommandContext &context)
{
    // The canvas view's answer where it decides, else `test`.
    auto rule = [this](const QString &identifier, std::function<bool()> test) {
        // The identifier and the test are captured by value, because the returned function is used
        // after this call has ended.
        return [this, identifier, test](CommandState &state, const QVariant &) {
            const CommandAnswer answer = m_host.validateCommand(identifier);
            const bool canChange = m_host.graphModel() && !m_host.isReadOnly();
            // Without a model or in a read-only document the command is disabled whatever the host
            // answers. As the test runs only after that check, tests passed to rule may use
            // graphModel() without checking for null.
            state.enabled = canChange && (answer == CommandAnswer::Undecided ? test() : answer == CommandAnswer::Enabled);
        };
    };
    auto hasEditable = [this] { return !editableSelection().empty(); };
    // The check mark the window's theme view model gives a theme command.
    auto themeCheck = [this](const std::function<ThemeMenuState(const GraphicThemeViewModel &)> &read) {
        TavloViewModel *window = m_host.viewModel();
        const std::shared_ptr<GraphicThemeViewModel> themes = window ? window->graphicThemeViewModel.get() : nullptr;
        // An empty optional means there is no check state to report, which differs from Off.
        if (!themes)
            return std::optional<CommandState::Check>();
        switch (read(*themes)) {
        case ThemeMenuState::on:
            return std::optional(CommandState::Check::On);
        case ThemeMenuState::mixed:
            return std::optional(CommandState::Check::Mixed);
        case ThemeMenuState::off:
            break;
        }
        return std::optional(CommandState::Check::Off);
    };
    auto selected = [this] { return m_host.selection() ? m_host.selection()->selectedGraphics() : GraphicList(); };

    context.addCommand(Ids::CreateReferenceObjects, [this, selected](const QVariant &) { createReferenceGraphics(selected()); },
                       rule(Ids::CreateReferenceObjects, [this, hasEditable] {
                           // Needs a portfolio, and is not offered on the reference model itself,
                           // where the masters are.
                           VTModel *model = m_host.graphModel();
                           return hasEditable() && model->portfolio() && !model->isReferenceModel();
                       }));
    context.addCommand(Ids::DuplicateAsReference,
                       [this, selected](const QVariant &) { makeReferenceObject(proposedName(selected())); },
                       rule(Ids::DuplicateAsReference, hasEditable));
    // Does not go through rule, so opening a master stays possible in a read-only document. It
    // needs exactly one selected graphic, although the method itself would take the first of
    // several.
    context.addCommand(Ids::EditReferenceOfSelection, [this](const QVariant &) { editReferenceOfSelection(); },
                       [this, selected](CommandState &state, const QVariant &) {
                           const GraphicList graphics = selected();
                           state.enabled = m_host.viewModel() && graphics.size() == 1 && graphics.front()->isReferenceInstance();
                       });
    context.addCommand(Ids::CopyInstanceStyleToReference, [this](const QVariant &) { copyInstanceStyleToReference(); },
                       rule(Ids::CopyInstanceStyleToReference, [selected] {
                           // The instance's direct master must lie on the reference canvas; the
                           // chain is not followed further here.
                           const GraphicList graphics = selected();
                           return graphics.size() == 1 && graphics.front()->referenceGraphic()
                                  && isOnReferenceCanvas(*graphics.front()->referenceGraphic());
                       }));

    context.addCommand(
        Ids::ChangeThemeVariant, [this](const QVariant &argument) { changeThemeVariant(argument.toInt()); },
        [this, rule, hasEditable, themeCheck](CommandState &state, const QVariant &argument) {
            // An argument that does not convert to a number gives 0, the first variant.
            const int index = argument.toInt();
            VTModel *model = m_host.graphModel();
            const VTModelPtr theme = model ? model->theme() : nullptr;
            const bool exists = theme && index >= 0 && size_t(index) < theme->variants().size();
            // The rule is built and called on the spot to set the enabled state; the lines after
            // it add what depends on the index.
            rule(Ids::ChangeThemeVariant, [hasEditable, exists] { return exists && hasEditable(); })(state, argument);
            // A theme with three variants shows items 0 to 2 and hides the rest. Item 0 stays
            // visible without any variant, but disabled, so the menu keeps its place for them.
            state.visible = exists || index == 0;
            state.title = tr("Variant %1").arg(index + 1);
            state.state = themeCheck([index](const GraphicThemeViewModel &themes) { return themes.variantMenuState(index); });
        });
    context.addCommand(Ids::ResetThemeVariantToBase, [this](const QVariant &) { resetThemeVariantToBase(); },
                       [this, rule, hasEditable, themeCheck](CommandState &state, const QVariant &argument) {
                           rule(Ids::ResetThemeVariantToBase, [this, hasEditable] {
                               // A model without a theme has no base style to go back to, so the
                               // command is disabled.
                               return hasEditable() && m_host.graphModel()->theme() != nullptr;
                           })(state, argument);
                           state.state = themeCheck([](const GraphicThemeViewModel &themes) { return themes.baseStyleMenuState(); });
                       });
    context.addCommand(Ids::ClearThemeOverrides, [this](const QVariant &) { clearThemeOverrides(); },
                       rule(Ids::ClearThemeOverrides, [this, hasEditable] {
                           // The styles palette's gear menu offers the same command by the same rule.
                           TavloViewModel *window = m_host.viewModel();
                           const std::shared_ptr<GraphicThemeViewModel> themes = window ? window->graphicThemeViewModel.get() : nullptr;
                           // Asks the view model about overrides only when an unlocked graphic is
                           // selected.
                           return themes && hasEditable() && themes->canvasSelectionHasThemeStyleOverrides();
                       }));
    context.addCommand(Ids::ClearTheme, [this](const QVariant &) { clearTheme(); },
                       [this, rule, themeCheck](CommandState &state, const QVariant &argument) {
                           // One unlocked graphic that follows the theme is enough; with an empty
                           // list any_of gives false.
                           rule(Ids::ClearTheme, [this] {
                               const GraphicList graphics = editableSelection();
                               return std::any_of(graphics.begin(), graphics.end(),
                                                  [](const GraphicPtr &g) { return g->followTheme(); });
                           })(state, argument);
                           state.state = themeCheck([](const GraphicThemeViewModel &themes) { return themes.ignoresThemeMenuState(); });
                       });
}

// Adds the two submenus and leaves titles, check marks and availability to the validators from
// install, which are reached through the router.
void ReferenceCommands::addMenuItems(QMenu &menu, CommandRouter &router)
{
    auto add = [&router](QMenu *submenu, const QString &identifier, const QString &title, const QVariant &argument = {}) {
        QAction *action = submenu->addAction(title);
        action->setObjectName(identifier);
        // The argument is stored before binding, so the action is complete when the router
        // receives it. Items without an argument carry an invalid QVariant.
        action->setData(argument);
        router.bindAction(action, identifier);
        return action;
    };
    QMenu *symbols = menu.addMenu(tr("Symbols"));
    add(symbols, Ids::CreateReferenceObjects, tr("Create Symbol\u2026"));
    add(symbols, Ids::DuplicateAsReference, tr("Duplicate as Symbol"));
    add(symbols, Ids::EditReferenceOfSelection, tr("Edit Symbol"));
    add(symbols, Ids::CopyInstanceStyleToReference, tr("Copy Style to Symbol"));
    router.attachMenu(symbols);

    QMenu *theme = menu.addMenu(tr("Theme"));
    // All the items are made up front and later shown or hidden by their validator, so a change of
    // theme needs no new menu. They share one command identifier and differ in their data; the
    // index is added to the object name to keep the names distinct.
    for (int index = 0; index < MaximumVariantItems; ++index)
        add(theme, Ids::ChangeThemeVariant, tr("Variant %1").arg(index + 1), index)
            ->setObjectName(Ids::ChangeThemeVariant + QString::number(index));
    theme->addSeparator();
    add(theme, Ids::ResetThemeVariantToBase, tr("Base Style"));
    add(theme, Ids::ClearThemeOverrides, tr("Clear Theme Overrides"));
    add(theme, Ids::ClearTheme, tr("Stop Following Theme"));
    router.attachMenu(theme);
}
