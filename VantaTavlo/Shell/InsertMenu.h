#pragma once
// The Insert menu of text tags: one item per tag of the model's text tags, in their order,
// made once at launch. The tags come from a source that the text model installs; without
// one the menu stays empty.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>

class CommandRouter;
class QMenu;

struct VANTATAVLOAPP_EXPORT TextTagEntry
{
    QString name;
    double tagOrder = 0;
    /// Carried by the item to the insert command.
    QVariant tag;
};

namespace InsertMenu {

/// All text tags, in the model's order.
using TextTagSource = std::function<QList<TextTagEntry>()>;
VANTATAVLOAPP_EXPORT void setTextTagSource(TextTagSource source);
VANTATAVLOAPP_EXPORT QList<TextTagEntry> textTags();

/// Adds an item per tag to `menu`, bound to the insert-tag command with the tag as argument.
/// A tag of order exactly 0 is left out; a separator comes before a tag whose order is more
/// than 100 above the previous shown tag's (the first one's compared with 0).
VANTATAVLOAPP_EXPORT void fill(QMenu *menu, const QList<TextTagEntry> &tags, CommandRouter &router);

} // namespace InsertMenu
