/*
 * Moves symbol links from a graphic to its replacement, recursing through groups member by member.
 */
#include "ReferenceTransfer.h"

#include "Graphic.h"
#include "Group.h"

void transferReferenceInformation(Graphic &copy, Graphic &original)
{
    if (&copy == &original)
        return;
    // If the original follows the copy itself, this is skipped, or the copy would become its own
    // reference.
    if (const GraphicPtr reference = original.referenceGraphic(); reference.get() != &copy) {
        copy.setReferenceGraphic(reference);
        if (reference)
            copy.setStyleOverrides(original.styleOverrides());
    }
    const GraphicPtr replacement = copy.shared_from_this();
    for (const GraphicPtr &instance : original.referenceInstances())
        if (instance != replacement)
            instance->setReferenceGraphic(replacement);
    const Group *group = copy.asGroup();
    const Group *originalGroup = original.asGroup();
    // Members are paired by index, so groups of different sizes keep their members' links
    // unchanged.
    if (!group || !originalGroup || group->graphics().size() != originalGroup->graphics().size())
        return;
    for (size_t i = 0; i < group->graphics().size(); ++i)
        transferReferenceInformation(*group->graphics()[i], *originalGroup->graphics()[i]);
}
