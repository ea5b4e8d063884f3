/*
 * Registers the commands for page setup, theme saving, reference editing and opening palettes,
 * then puts items for all but the palette command into the window's menus. The setup runs once, in
 * the constructor. Afterwards the commands run through closures that hold the controller by
 * reference and ask it for its document, view model or selection at each call, so they follow the
 * current state. Menu items carry a command identifier, which the router binds to the command.
 */
#include "WindowDocumentServices.h"

#include "SaveThemeSheet.h"
#include "TavloWindowController.h"
#include "PaletteWindowOpening.h"
#include "ThemeSaving.h"
#include "VTWindow.h"
#include "WindowCommandIds.h"
#include "WindowMenus.h"

#include "Shell/CommandRouter.h"

#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteContainerGroup.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/PaletteType.h>
#include <TavloUI/Palettes/PaletteWindowData.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTSelection.h>

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include <algorithm>

namespace {

// Accepts a null `menu`, so callers can pass a menu lookup's result unchecked. With a null
// `before`, insertAction appends the item at the end. The action is a child of the menu and is
// deleted with it.
void addItem(QMenu *menu, QAction *before, const QString &command, const QString &title, CommandRouter &router)
{
    if (!menu)
        return;
    auto *action = new QAction(title, menu);
    action->setObjectName(command);
    menu->insertAction(before, action);
    router.bindAction(action, command);
}

// Compares the translated, visible text, so a translation has to begin its print items with the
// translated word itself. Without a menu or a match the result is null, and addItem then appends
// instead of inserting.
QAction *firstPrintItem(QMenu *menu)
{
    if (menu)
        for (QAction *action : menu->actions())
            if (action->text().startsWith(QObject::tr("Print")))
                return action;
    return nullptr;
}

} // namespace

// The commands are registered before the window is looked at, so a controller without a window
// still answers them and only the menu items are left out.
WindowDocumentServices::WindowDocumentServices(TavloWindowController &controller) : QObject(&controller)
{
    using namespace WindowCommandIds;
    CommandContext &commands = controller.commands();
    commands.addCommand(
        RunPageLayout, [&controller](const QVariant &) { controller.runPageLayout(); },
        [&controller](CommandState &state, const QVariant &) { state.enabled = controller.tavloDocument() != nullptr; });
    commands.addCommand(
        SaveThemeAs, [&controller](const QVariant &) { SaveThemeSheet::begin(controller); },
        [&controller](CommandState &state, const QVariant &) {
            const auto viewModel = controller.viewModel();
            state.enabled = viewModel && ThemeSaving::singleTheme(*viewModel);
        });

    // Shared by both edit commands. It asks the same function that the commands use to collect
    // their graphics, so they are enabled just when there is something to edit.
    auto hasReferences = [&controller](CommandState &state, const QVariant &) {
        state.enabled = !selectedReferences(controller).empty();
    };
    // `newWindow` is captured by value because it changes with each pass: false registers
    // EditReferenceObject, true the variant for a new window.
    for (bool newWindow : {false, true})
        commands.addCommand(
            newWindow ? EditReferenceObjectInNewWindow : EditReferenceObject,
            [&controller, newWindow](const QVariant &) {
                const GraphicList references = selectedReferences(controller);
                // The selection is read anew when the command runs and may be empty by then,
                // whatever the last state query said.
                if (!references.empty())
                    controller.newReferenceGraphicsEditor(references, newWindow);
            },
            hasReferences);
    commands.addCommand(
        ReferenceObjectBack, [&controller](const QVariant &) { controller.referenceObjectEditorBackNavigation(); },
        [&controller](CommandState &state, const QVariant &) {
            const auto viewModel = controller.viewModel();
            state.enabled = viewModel && viewModel->isEditingReferenceGraphics();
        });

    commands.addCommand(
        OpenPalette,
        [&controller](const QVariant &argument) {
            // A name that matches no palette type does nothing. The enabled state does not look at
            // the argument, so this is the one place where an unknown name is stopped.
            if (const std::optional<PaletteType> type = PaletteTypes::fromRawValue(argument.toString()))
                PaletteWindowOpening::open(controller, Palette(*type), false);
        },
        [&controller](CommandState &state, const QVariant &) { state.enabled = controller.viewModel() != nullptr; });

    VTWindow *window = controller.window();
    if (!window)
        return;
    CommandRouter &router = controller.router();
    QMenu *file = WindowMenus::menuTitled(*window, tr("File"));
    // Page Setup comes before the print items, as in every document application.
    addItem(file, firstPrintItem(file), RunPageLayout, tr("Page Setup\u2026"), router);
    QMenu *format = WindowMenus::menuTitled(*window, tr("Format"));
    // The separator needs its own null check, whereas addItem below makes one itself.
    if (format)
        format->addSeparator();
    addItem(format, nullptr, SaveThemeAs, tr("Save Theme As\u2026"), router);
    if (QMenu *view = WindowMenus::menuTitled(*window, tr("View"))) {
        QMenu *references = view->addMenu(tr("Reference Objects"));
        references->setObjectName(QStringLiteral("referenceObjectsMenu"));
        addItem(references, nullptr, EditReferenceObject, tr("Edit Reference Object"), router);
        addItem(references, nullptr, EditReferenceObjectInNewWindow, tr("Edit Reference Object in New Window"), router);
        addItem(references, nullptr, ReferenceObjectBack, tr("Back"), router);
        router.attachMenu(references);
    }
}

// Selected graphics that have no reference graphic, or one that isn't marked as a reference, are
// skipped. The search through the list built so far drops repeats and keeps the first position:
// instances of R1, R2 and R1 give R1, R2. Without a view model or selection the list is empty,
// which disables the edit commands.
GraphicList WindowDocumentServices::selectedReferences(const TavloWindowController &controller)
{
    GraphicList references;
    const auto viewModel = controller.viewModel();
    VTSelection *selection = viewModel ? viewModel->currentSelection() : nullptr;
    if (!selection)
        return references;
    for (const GraphicPtr &graphic : selection->orderedSelectedGraphics()) {
        GraphicPtr reference = graphic ? graphic->referenceGraphic() : nullptr;
        if (reference && reference->isReference()
            && std::find(references.begin(), references.end(), reference) == references.end())
            references.push_back(reference);
    }
    return references;
}
