/*
 * Switches hyphenation for a set of texts gathered afresh on each call. The query and the change
 * share one function, which the validator calls without applying, so the menu title and the action
 * follow the same rule.
 */
#include "HyphenationCommand.h"

#include "EditingCommandIds.h"
#include "EditingHost.h"
#include "NamedUndoStep.h"

#include "Shell/CommandRouter.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>

#include <QtCore/QCoreApplication>

#include <algorithm>

namespace HyphenationCommand {

namespace {

// These are free functions without a QObject's tr(), so the translation context is named here.
QString tr(const char *text) { return QCoreApplication::translate("HyphenationCommand", text); }

// The texts a graphic holds: its own, or those of a group's members.
void addEditableTexts(const GraphicPtr &graphic, std::vector<TextArea *> &texts)
{
    // Groups are searched to any depth. Graphics that are neither groups nor editable solids add
    // nothing.
    if (auto *group = dynamic_cast<Group *>(graphic.get())) {
        for (const GraphicPtr &member : group->graphics())
            addEditableTexts(member, texts);
    } else if (auto *solid = dynamic_cast<SolidGraphic *>(graphic.get()); solid && solid->isEditable()) {
        texts.push_back(solid->textArea());
    }
}

// The graphic being typed in takes precedence: even if it yields no text, the selection is not
// consulted. The pointers are borrowed from the graphics, so use them at once and do not store
// them.
std::vector<TextArea *> collectTexts(const EditingHost &host)
{
    std::vector<TextArea *> texts;
    if (const GraphicPtr editing = host.editingGraphic()) {
        addEditableTexts(editing, texts);
    } else if (const VTSelection *selection = host.selection()) {
        for (const GraphicPtr &graphic : selection->orderedSelectedGraphics())
            addEditableTexts(graphic, texts);
    }
    return texts;
}

} // namespace

int allowHyphenation(EditingHost &host, bool apply)
{
    const std::vector<TextArea *> texts = collectTexts(host);
    if (texts.empty())
        return -1;
    // A mixed set counts as not allowing: for on, off, on the answer is 1 and applying turns all
    // on; the next call then answers 0 and turns all off.
    const int answer = std::any_of(texts.begin(), texts.end(), [](const TextArea *text) { return !text->allowsHyphenation(); })
                           ? 1
                           : 0;
    VTModel *model = host.graphModel();
    // A read-only document or a missing model blocks only the change; the answer is returned
    // either way.
    if (apply && model && !host.isReadOnly()) {
        const bool allows = answer == 1;
        namedStep(model->undoManager(), allows ? tr("Allow Hyphenation") : tr("Disallow Hyphenation"), [&] {
            for (TextArea *text : texts)
                text->setAllowsHyphenation(allows);
        });
        host.redisplay();
    }
    return answer;
}

void validate(EditingHost &host, CommandState &state)
{
    const int answer = allowHyphenation(host, false);
    state.enabled = answer != -1 && !host.isReadOnly()
                    && host.validateCommand(EditingCommandIds::ToggleHyphenation) != CommandAnswer::Disabled;
    // Without any text the title is left as the caller set it.
    if (answer != -1)
        state.title = answer == 0 ? tr("Disallow Hyphenation") : tr("Allow Hyphenation");
}

void install(CommandContext &context, EditingHost &host)
{
    // Both callbacks keep this address, so the host must outlive the commands in the context.
    EditingHost *target = &host;
    context.addCommand(
        EditingCommandIds::ToggleHyphenation, [target](const QVariant &) { allowHyphenation(*target, true); },
        [target](CommandState &state, const QVariant &) { validate(*target, state); });
}

} // namespace HyphenationCommand
