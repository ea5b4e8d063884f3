// The property-list form of groups: the base keys and the members under "Graphics".
#include "GraphicCoding.h"

#include "PlistKeys.h"
#include "PropertyListContexts.h"

#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/Graphics/Group.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>

namespace {

const QString OnlyConnectToTheGroupKey = QStringLiteral("OnlyConnectToTheGroup");
const QString DrawMergedKey = QStringLiteral("DrawMerged");
const QString DrawMergedTypeKey = QStringLiteral("DrawMergedType");

// Members are written through GraphicCoding, so a group inside this one comes back here for its
// own list. The other keys appear only when set, and decodeGroup leaves merged drawing alone when
// its key is missing.
void encodeGroup(const Graphic &graphic, PlistDictionary &plist, PropertyListExportContext &context)
{
    const auto &group = static_cast<const Group &>(graphic);
    plist.insert(PlistKeys::Graphics, GraphicCoding::propertyListForGraphics(group.graphics(), context));
    if (group.onlyConnectToTheGroup())
        plist.insert(OnlyConnectToTheGroupKey, true);
    if (group.drawMerged()) {
        plist.insert(DrawMergedKey, true);
        plist.insert(DrawMergedTypeKey, group.drawMergedType());
    }
}

bool decodeGroup(Graphic &graphic, const PlistDictionary &plist, PropertyListImportContext &context, Error *error)
{
    // Guards the recursion of groups within groups. A refused entry returns at once without
    // leaveNesting; only an entry that was granted is given back.
    if (!context.enterNesting())
        return setError(error, Error(TavloErrors::Domain, TavloErrors::ParseFailed,
                                     QCoreApplication::translate("GraphicCoding",
                                                                 "Groups were nested too deeply to be read."),
                                     QCoreApplication::translate("GraphicCoding", "More than %1 levels of groups.")
                                         .arg(PropertyListImportContext::maximumNesting)));
    // The level is given back before the members are looked at, so the early return for an empty
    // group leaves the counter balanced for the graphics read after it.
    GraphicList members = GraphicCoding::graphicsFromPropertyList(plist.arrayValue(PlistKeys::Graphics), context, true);
    context.leaveNesting();
    if (members.empty()) {
        // A group without members draws nothing and cannot be selected: drop it.
        return setError(error, Error(TavloErrors::Domain, TavloErrors::ParseFailed,
                                     QCoreApplication::translate("GraphicCoding", "An empty group was removed.")));
    }
    auto &group = static_cast<Group &>(graphic);
    group.setGraphics(members);
    group.setOnlyConnectToTheGroup(plist.boolValue(OnlyConnectToTheGroupKey));
    if (plist.boolValue(DrawMergedKey)) {
        // A type that is missing, not an integer or outside 0 to 2 becomes 0: 2 stays 2, 3 turns
        // into 0. The range is tested on 64 bits, before the narrowing to int, so 4294967297
        // cannot wrap round to 1.
        const qint64 type = plist.value(DrawMergedTypeKey).isInteger() ? plist.integerValue(DrawMergedTypeKey) : 0;
        group.setDrawMerged(true, type >= 0 && type <= 2 ? int(type) : 0);
    }
    return true;
}

// The static casts in both functions rely on this pairing of the name with a factory that makes a
// Group.
const GraphicCoderRegistration groupCoder {{QStringLiteral("Group"), [] { return std::make_shared<Group>(); },
                                            encodeGroup, decodeGroup}};

} // namespace
