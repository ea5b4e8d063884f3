/*
 * Turns a graphic into a property-list dictionary and back, by way of coders held in one
 * process-wide registry. Writing puts "Class" and the base keys down first, then runs the
 * attribute coders in registration order and last the coder of the class. Reading finds the
 * class's coder, has it make an empty graphic and fills that in the same order. Damaged bounds or
 * notes become warnings of the import context, while a graphic that fails comes back null and the
 * list reader skips it. The registry takes no lock, so registration must be over before several
 * threads code graphics.
 */
#include "GraphicCoding.h"

#include "GeometryCoding.h"
#include "PlistKeys.h"
#include "PropertyListContexts.h"

#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/RTFReader.h>
#include <TavloShapes/Text/RTFWriter.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>

#include <cmath>
#include <limits>

namespace {

struct Registry
{
    QHash<QString, GraphicCoder> coders;
    std::vector<GraphicAttributeCoder> attributeCoders;
};

// Built on the first call, so coders registered while the library loads find it ready, whichever
// source file is initialised first.
Registry &registry()
{
    static Registry instance;
    return instance;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("GraphicCoding", text);
}

// Suspends a free-standing graphic's notices while a reader sets it up.
struct QuietGraphic
{
    explicit QuietGraphic(Graphic &g)
        : graphic(g)
    {
        graphic.disallowNotifications();
    }
    // Runs on every way out of the scope, the early return after a failed class decode included,
    // so each disallow gets its matching allow.
    ~QuietGraphic() { graphic.allowNotifications(); }
    Graphic &graphic;
};

// The keys every graphic starts with: each one once, appended to a dictionary holding only
// "Class" so far, without a search for an earlier one.
void encodeBaseKeys(const Graphic &graphic, PlistDictionary &plist)
{
    // Zero stands for no identifier, as in uniqueIDFromPropertyList.
    if (graphic.uniqueID() != 0)
        plist.append(PlistKeys::UID, graphic.uniqueID());
    // Written even when empty; the other base keys appear only when they differ from what the
    // reader assumes without them.
    plist.append(PlistKeys::Bounds, GeometryCoding::stringFromRect(graphic.bounds()));
    if (graphic.rotation() != 0.0)
        plist.append(PlistKeys::Rotation, graphic.rotation());
    if (graphic.isFlippedHorizontally())
        plist.append(PlistKeys::FlipH, true);
    if (graphic.isFlippedVertically())
        plist.append(PlistKeys::FlipV, true);
    if (graphic.isLocked())
        plist.append(PlistKeys::Locked, true);
    if (!graphic.isVisible())
        plist.append(PlistKeys::Hidden, true);
    if (!graphic.graphicName().isEmpty())
        plist.append(PlistKeys::Name, graphic.graphicName());
    if (!graphic.notes().isEmpty())
        plist.append(PlistKeys::Notes, RTFWriter::writeString(graphic.notes()));
    if (!graphic.userData().isEmpty())
        plist.append(PlistKeys::UserInfo, graphic.userData());
}

void decodeBaseKeys(Graphic &graphic, const PlistDictionary &plist, PropertyListImportContext &context)
{
    const Plist &bounds = plist.value(PlistKeys::Bounds);
    // Bounds that are missing or of another type leave those of the new graphic without a warning.
    // Only a string that will not parse is reported, such as "{{0, 0}, {10}}", with three numbers
    // where four are needed.
    if (bounds.isString()) {
        if (auto rect = GeometryCoding::rectFromString(bounds.toString()))
            graphic.setBounds(*rect);
        else
            context.addWarning(tr("A graphic had unreadable bounds and was placed at the origin."));
    }
    const double rotation = plist.realValue(PlistKeys::Rotation);
    // fmod keeps the sign, so 450 becomes 90 and -450 becomes -90. An infinite angle has no
    // remainder and would come out as NaN, hence the test for finite values first.
    if (std::isfinite(rotation) && rotation != 0.0)
        graphic.setRotation(std::fmod(rotation, 360.0));
    if (plist.boolValue(PlistKeys::FlipH))
        graphic.flipHorizontally();
    if (plist.boolValue(PlistKeys::FlipV))
        graphic.flipVertically();
    if (plist.boolValue(PlistKeys::Locked))
        graphic.setIsLocked(true);
    if (plist.boolValue(PlistKeys::Hidden))
        graphic.setIsVisible(false);
    const QString name = plist.stringValue(PlistKeys::Name);
    if (!name.isEmpty())
        graphic.setGraphicName(name);
    const QString notes = plist.stringValue(PlistKeys::Notes);
    if (!notes.isEmpty()) {
        AttributedString text;
        Error error;
        // A failed read does not stop here: the text is set below either way, which keeps what the
        // reader had put into it.
        if (!RTFReader::read(notes, &text, &error))
            context.addWarning(tr("The notes of a graphic were damaged; what could be read was kept."));
        graphic.setNotes(text);
    }
    const PlistDictionary &userInfo = plist.dictionaryValue(PlistKeys::UserInfo);
    if (!userInfo.isEmpty())
        graphic.setUserData(userInfo);
}

} // namespace

namespace GraphicCoding {

bool registerCoder(GraphicCoder coder)
{
    // Only the name and `make` are required; `encode` and `decode` may be empty, as both are
    // tested before they are called.
    if (coder.className.isEmpty() || !coder.make || registry().coders.contains(coder.className))
        return false;
    const QString name = coder.className;
    registry().coders.insert(name, std::move(coder));
    return true;
}

// The answer points into the registry's hash, where a later registration can move entries, so use
// it at once rather than keep it.
const GraphicCoder *coderForClass(const QString &className)
{
    auto &coders = registry().coders;
    auto found = coders.constFind(className);
    return found == coders.constEnd() ? nullptr : &found.value();
}

bool registerAttributeCoder(GraphicAttributeCoder coder)
{
    auto &coders = registry().attributeCoders;
    if (coder.key.isEmpty())
        return false;
    // The first coder of a key stays. The vector is searched from end to end because it is ordered
    // by registration, not by key.
    for (const GraphicAttributeCoder &existing : coders)
        if (existing.key == coder.key)
            return false;
    coders.push_back(std::move(coder));
    return true;
}

PlistDictionary propertyListRepresentation(const Graphic &graphic, PropertyListExportContext &context)
{
    PlistDictionary plist;
    // "Class" and the base keys must come before any coder runs: they are appended without a
    // search, so a key a coder had already inserted would be there twice.
    plist.append(PlistKeys::Class, graphic.className());
    encodeBaseKeys(graphic, plist);
    for (const GraphicAttributeCoder &attribute : registry().attributeCoders)
        if (attribute.encode)
            attribute.encode(graphic, plist, context);
    if (const GraphicCoder *coder = coderForClass(graphic.className()); coder && coder->encode)
        coder->encode(graphic, plist, context);
    return plist;
}

GraphicPtr graphicWithPropertyListRepresentation(const PlistDictionary &plist, PropertyListImportContext &context,
                                                 bool preserveUniqueID, Error *error)
{
    const QString className = plist.stringValue(PlistKeys::Class);
    const GraphicCoder *coder = coderForClass(className);
    if (!coder) {
        // The name comes from the document and can be of any length, so the message quotes at most
        // 80 characters.
        setError(error, Error(TavloErrors::Domain, TavloErrors::ParseFailed,
                              tr("A graphic of an unknown kind (\"%1\") could not be read.").arg(className.left(80)),
                              tr("The class is not one this version knows.")));
        return nullptr;
    }
    GraphicPtr graphic = coder->make();
    if (!graphic)
        return nullptr;
    {
        // The block ends the silence before loadedGraphic is called and, on the early return,
        // before `graphic` lets go of the object `quiet` refers to.
        QuietGraphic quiet(*graphic);
        if (preserveUniqueID) {
            const qint64 uid = plist.integerValue(PlistKeys::UID);
            // Checked as 64 bits before narrowing: 4294967297 would otherwise turn into 1 and pass
            // for another graphic's identifier. A refused value leaves the graphic as made.
            if (uid > 0 && uid <= std::numeric_limits<int>::max())
                graphic->setUniqueID(int(uid));
        }
        decodeBaseKeys(*graphic, plist, context);
        for (const GraphicAttributeCoder &attribute : registry().attributeCoders)
            if (attribute.decode)
                attribute.decode(*graphic, plist, context);
        // Comes last, so the class can build on the base keys and attributes already set, or
        // override them.
        if (coder->decode && !coder->decode(*graphic, plist, context, error))
            return nullptr;
    }
    // Reached only by a graphic read in full, with its notices allowed again.
    context.loadedGraphic(*graphic, plist);
    return graphic;
}

int uniqueIDFromPropertyList(const PlistDictionary &plist)
{
    const qint64 uid = plist.integerValue(PlistKeys::UID);
    return uid > 0 && uid <= std::numeric_limits<int>::max() ? int(uid) : 0;
}

PlistArray propertyListForGraphics(const GraphicList &graphics, PropertyListExportContext &context)
{
    PlistArray list;
    list.reserve(graphics.size());
    // Null entries are left out, so the list can be shorter than `graphics` and positions need not
    // match.
    for (const GraphicPtr &graphic : graphics)
        if (graphic)
            list.emplace_back(propertyListRepresentation(*graphic, context));
    return list;
}

GraphicList graphicsFromPropertyList(const PlistArray &list, PropertyListImportContext &context,
                                     bool preserveUniqueIDs)
{
    GraphicList graphics;
    // Tested before the reserve, so an oversized list costs no memory here. Exactly 1000000
    // entries are still read; one more and the whole list is refused.
    if (qsizetype(list.size()) > maximumGraphicsInList) {
        context.addWarning(tr("A list of %1 graphics is more than can be read; none of it was loaded.")
                               .arg(qsizetype(list.size())));
        return graphics;
    }
    graphics.reserve(list.size());
    for (const Plist &entry : list) {
        if (!entry.isDictionary()) {
            context.addWarning(tr("An entry of a graphics list was not a graphic and was skipped."));
            continue;
        }
        // Fresh for each entry, so a message from an earlier failure is not reported again for a
        // later one.
        Error error;
        GraphicPtr graphic = graphicWithPropertyListRepresentation(entry.toDictionary(), context, preserveUniqueIDs,
                                                                   &error);
        // Null can come without an error, as when `make` answers null; the general text then
        // stands in.
        if (graphic)
            graphics.push_back(std::move(graphic));
        else
            context.addWarning(error.isNull() ? tr("A graphic could not be read and was skipped.")
                                              : error.localizedDescription());
    }
    return graphics;
}

} // namespace GraphicCoding
