/*
 * Registers the alignment commands and builds the menus that trigger them; the two sides meet only
 * in the command identifiers. `install` gives the command context an action and a state closure
 * for each identifier, and `addMenuItems` binds menu actions to the same identifiers through the
 * router. Object commands pass from the shared table through `run` to the object helper, text
 * commands go straight to the text helper, and the alignment behaviour is a preference. The
 * selection is read from the host at each call, so the host must outlive the installed commands.
 */
#include "AlignmentCommands.h"

#include "EditingCommandIds.h"
#include "EditingHost.h"

#include "Shell/CommandRouter.h"

#include <TavloUI/Styles/TextAlignHelper.h>

#include <TavloShapes/Layout/AlignHelper.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Scale/VTScale.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace AlignmentCommands {

namespace {

namespace Ids = EditingCommandIds;

QString tr(const char *text) { return QCoreApplication::translate("AlignmentCommands", text); }

// One identifier serves three menu items, which differ only in the number they carry as data.
const QString AlignmentBehavior = QStringLiteral("arrange.alignmentBehavior");

// Text commands: horizontal alignment (align) or vertical placement (place) of the text.
struct TextCommand
{
    // `place` counts 0 top, 1 middle, 2 bottom; `align` counts 0 left, 1 centre, 2 right, 3
    // justified. -1 leaves that direction of the text as it is.
    QString identifier;
    int place;  // -1: none
    int align;  // -1: none
};

const QList<TextCommand> &textCommands()
{
    // `addMenuItems` pairs these entries with its titles by position, so a new or moved entry
    // needs the same change there. The last entry sets both numbers and so makes two helper calls.
    static const QList<TextCommand> commands = {
        {Ids::AlignTextLeft, -1, 0},  {Ids::AlignTextCenter, -1, 1}, {Ids::AlignTextRight, -1, 2},
        {Ids::AlignTextJustified, -1, 3}, {Ids::PlaceTextTop, 0, -1}, {Ids::PlaceTextMiddle, 1, -1},
        {Ids::PlaceTextBottom, 2, -1}, {Ids::AlignTextMiddleCenter, 1, 1},
    };
    return commands;
}

GraphicList selected(const EditingHost &host)
{
    VTSelection *selection = host.selection();
    return selection ? selection->selectedGraphics() : GraphicList();
}

} // namespace

const QList<ObjectCommand> &objectCommands()
{
    return AlignmentCommandTable::commands();
}

/// The offset commands name the canvas's current spacing between objects, in its units.
void offsetTitle(CommandState &state, const QString &identifier, VTModel *model)
{
    if (!model)
        return;
    // A vertical offset shows the spacing within a column, a horizontal one the spacing within a
    // row. Any other identifier keeps the title it had.
    if (identifier == QStringLiteral("arrange.offsetVertically"))
        state.title = tr("Offset Vertically by %1").arg(model->displayScale()->unitStringForValue(model->spaceBetweenObjectsInColumn(), false));
    else if (identifier == QStringLiteral("arrange.offsetHorizontally"))
        state.title = tr("Offset Horizontally by %1").arg(model->displayScale()->unitStringForValue(model->spaceBetweenObjectsInRow(), false));
}

bool run(const ObjectCommand &command, EditingHost &host)
{
    VTModel *model = host.graphModel();
    if (!model || host.isReadOnly())
        return false;
    return AlignmentCommandTable::run(command, selected(host), *model, AlignHelper::alignHelper());
}

void install(CommandContext &commands, EditingHost &host)
{
    // The closures copy this pointer and use it long after `install` has returned.
    EditingHost *target = &host;
    auto canArrange = [target](CommandState &state, const QVariant &) {
        // The helper's alignable graphics are counted, not the selected ones: two selected
        // graphics of which one cannot be aligned leave the command disabled.
        state.enabled = target->graphModel() && !target->isReadOnly()
                        && AlignHelper::alignHelper().alignableGraphics(selected(*target)).size() >= 2;
    };
    for (const ObjectCommand &command : objectCommands())
        commands.addCommand(
            command.identifier, [target, command](const QVariant &) { run(command, *target); },
            [canArrange, target, identifier = command.identifier](CommandState &state, const QVariant &argument) {
                canArrange(state, argument);
                // The host can only disable further: it is not asked when the canvas test has
                // already failed.
                state.enabled = state.enabled && target->validateCommand(identifier) != CommandAnswer::Disabled;
                offsetTitle(state, identifier, target->graphModel());
            });
    for (const TextCommand &command : textCommands()) {
        commands.addCommand(
            command.identifier,
            [target, command](const QVariant &) {
                // Each call gets the selection afresh: the first may change what it holds.
                TextAlignHelper &helper = TextAlignHelper::sharedTextAlignHelper();
                // Two separate tests, not an either-or: the command with 1 and 1 first places the
                // text in the middle, then centres it.
                if (command.place >= 0)
                    helper.place(command.place, selected(*target));
                if (command.align >= 0)
                    helper.align(command.align, selected(*target));
            },
            [target, identifier = command.identifier](CommandState &state, const QVariant &) {
                // Unlike the object commands, one selected graphic is enough here.
                state.enabled = target->graphModel() && !target->isReadOnly() && !selected(*target).empty()
                                && target->validateCommand(identifier) != CommandAnswer::Disabled;
            });
    }
    commands.addCommand(
        AlignmentBehavior,
        [](const QVariant &argument) { AlignHelper::alignBehaviorPreference()->setEnumeratedValue(argument.toInt()); },
        [](CommandState &state, const QVariant &argument) {
            // Each item compares the current behaviour with its own number, so with behaviour 1
            // the item carrying 1 is checked and those carrying 0 and 2 are not.
            state.state = int(AlignHelper::behavior()) == argument.toInt() ? CommandState::Check::On : CommandState::Check::Off;
        });
}

void addMenuItems(QMenu &menu, CommandRouter &router)
{
    auto add = [&router](QMenu *submenu, const QString &identifier, const QString &title, const QVariant &data = {}) {
        QAction *action = submenu->addAction(title);
        action->setObjectName(identifier);
        action->setData(data);
        router.bindAction(action, identifier);
    };
    // The canvas's own Align submenu, when the menus already have one, takes the rest.
    QMenu *align = nullptr;
    // `title()` returns a copy, so stripping the mnemonic leaves the menu untouched: "&Align"
    // matches "Align".
    for (QAction *action : menu.actions())
        if (action->menu() && action->menu()->title().remove(u'&') == tr("Align"))
            align = action->menu();
    // Holds titles and identifiers together; the loop below skips a command when either of its two
    // names is found here.
    QStringList bound;
    if (align) {
        for (QAction *action : align->actions())
            bound.append(action->text());
        // Its first items are the edges, centres and distribution under their own titles.
        for (qsizetype i = 0; i < 8; ++i)
            bound.append(objectCommands().at(i).identifier);
    } else {
        align = menu.addMenu(tr("Align"));
    }
    // Matched to `objectCommands()` by index: the order must be the table's, and the list at least
    // as long.
    const QStringList objectTitles = {tr("Align Left Edges"),     tr("Align Vertical Centers"), tr("Align Right Edges"),
                                      tr("Align Top Edges"),      tr("Align Horizontal Centers"), tr("Align Bottom Edges"),
                                      tr("Distribute Column"),    tr("Distribute Row"),         tr("Align Column"),
                                      tr("Align Row"),            tr("Offset Vertically"),      tr("Offset Horizontally"),
                                      tr("Spread Column"),        tr("Spread Row")};
    for (qsizetype i = 0; i < objectCommands().size(); ++i)
        if (!bound.contains(objectCommands().at(i).identifier) && !bound.contains(objectTitles.at(i)))
            add(align, objectCommands().at(i).identifier, objectTitles.at(i));
    align->addSeparator();
    const QStringList behaviours = {tr("Align to First Object"), tr("Align to Selection"), tr("Align to Canvas")};
    // The index becomes the action's data and ends up as the preference's enumerated value, so the
    // titles must follow the order of those values.
    for (int i = 0; i < 3; ++i)
        add(align, AlignmentBehavior, behaviours.at(i), i);
    router.attachMenu(align);
    QMenu *text = menu.addMenu(tr("Text Alignment"));
    const QStringList textTitles = {tr("Align Text Left"), tr("Center Text"),      tr("Align Text Right"),
                                    tr("Justify Text"),    tr("Text at Top"),      tr("Text in Middle"),
                                    tr("Text at Bottom"),  tr("Text in Middle, Centered")};
    for (qsizetype i = 0; i < textCommands().size(); ++i)
        add(text, textCommands().at(i).identifier, textTitles.at(i));
    router.attachMenu(text);
}

} // namespace AlignmentCommands
