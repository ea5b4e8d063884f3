/*
 * Holds a replaceable function that supplies text tags, and turns a list of tags into menu items
 * bound to the insert command. fill() takes its list from the caller and appends, so filling one
 * menu twice would repeat the items.
 */
#include "InsertMenu.h"

#include "CommandIds.h"
#include "CommandRouter.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

namespace {

InsertMenu::TextTagSource &source()
{
    static InsertMenu::TextTagSource tags;
    return tags;
}

} // namespace

namespace InsertMenu {

void setTextTagSource(TextTagSource tags)
{
    source() = std::move(tags);
}

QList<TextTagEntry> textTags()
{
    return source() ? source()() : QList<TextTagEntry>();
}

void fill(QMenu *menu, const QList<TextTagEntry> &tags, CommandRouter &router)
{
    double previous = 0.0;
    for (const TextTagEntry &entry : tags) {
        if (entry.tagOrder == 0.0)
            continue;
        // Orders 10, 50, 200, 0 and 250 give one separator, before 200; the skipped 0 leaves
        // `previous` alone.
        if (entry.tagOrder - previous > 100.0)
            menu->addSeparator();
        QAction *item = menu->addAction(entry.name);
        item->setData(entry.tag);
        router.bindAction(item, CommandIds::InsertTextTag);
        previous = entry.tagOrder;
    }
    router.attachMenu(menu);
}

} // namespace InsertMenu
