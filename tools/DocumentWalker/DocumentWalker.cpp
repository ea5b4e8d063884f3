#include "DocumentWalker.h"

#include "PlistDescription.h"
#include "RTFPlainText.h"

#include <algorithm>
#include <climits>

namespace {

// A value of the wrong type counts as absent: these answer the empty container then.
bool has(const PlistDictionary &dictionary, QStringView key, Plist::Type type)
{
    return dictionary.value(key).type() == type;
}

void reportUserInfo(const PlistDictionary &owner, qint32 kind, const DocumentTextVisitor &visitor)
{
    for (const PlistDictionary::Entry &entry : owner.dictionaryValue(u"UserInfo")) {
        if (kind == DocumentInfo)
            visitor(kind, entry.first, entry.second);
        else
            visitor(kind, entry.first, Plist(plistDescription(entry.second)));
    }
}

// A string value, or the null value for anything else.
const Plist &stringOrNone(const Plist &value)
{
    return value.isString() ? value : Plist::null();
}

qint32 pageCount(const Plist &value)
{
    const qint64 pages = value.isNumber() ? value.toInteger() : 0;
    return qint32(std::clamp<qint64>(pages, INT_MIN, INT_MAX));
}

void walkGraphic(const PlistDictionary &graphic, const DocumentTextVisitor &visitor, int depth)
{
    if (has(graphic, u"Name", Plist::Type::String))
        visitor(GraphicInfo, std::nullopt, graphic.value(u"Name"));
    if (has(graphic, u"Text", Plist::Type::Dictionary))
        reportRTFText(visitor, GraphicText, graphic.dictionaryValue(u"Text").value(u"Text"));
    reportRTFText(visitor, GraphicInfo, graphic.value(u"Notes"));
    const PlistArray &labels = graphic.arrayValue(u"Labels");
    for (auto label = labels.rbegin(); label != labels.rend(); ++label)
        reportRTFText(visitor, GraphicText, (*label)[u"Label"][u"Text"][u"Text"]);
    reportUserInfo(graphic, GraphicInfo, visitor);
    if (depth >= DocumentWalkerMaximumGraphicDepth)
        return;
    const PlistArray &children = graphic.arrayValue(u"Graphics");
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        walkGraphic(child->toDictionary(), visitor, depth + 1);
}

void walkCanvases(const PlistArray &canvases, DocumentCounts &counts, const DocumentTextVisitor &visitor)
{
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas)
        walkCanvasPlist(canvas->toDictionary(), counts, visitor);
}

} // namespace

void walkDocumentPlist(const PlistDictionary &document, DocumentCounts &counts, const DocumentTextVisitor &visitor)
{
    if (has(document, u"Sheets", Plist::Type::Array)) {
        const PlistArray &sheets = document.arrayValue(u"Sheets");
        counts.canvases += sheets.size();
        walkCanvases(sheets, counts, visitor);
    } else {
        counts.canvases = 1;
        walkCanvasPlist(document, counts, visitor);
    }
    walkCanvases(document.arrayValue(u"MasterSheets"), counts, visitor);
    reportUserInfo(document, DocumentInfo, visitor);
}

void walkCanvasPlist(const PlistDictionary &canvas, DocumentCounts &counts, const DocumentTextVisitor &visitor)
{
    visitor(CanvasInfo, std::nullopt, stringOrNone(canvas.value(u"SheetTitle")));

    const PlistArray &graphics = canvas.arrayValue(u"GraphicsList");
    counts.graphics += graphics.size();
    for (auto graphic = graphics.rbegin(); graphic != graphics.rend(); ++graphic)
        walkGraphic(graphic->toDictionary(), visitor, 0);

    const PlistArray &layers = canvas.arrayValue(u"Layers");
    counts.layers += layers.size();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
        visitor(CanvasInfo, std::nullopt, stringOrNone((*layer)[u"Name"]));

    // Page counts are 32-bit; a product that is not positive (a negative count in a
    // damaged file) counts as one page, like a missing one.
    const qint64 across = pageCount(canvas.value(u"HPages"));
    const qint64 down = pageCount(canvas.value(u"VPages"));
    const qint64 product = across * down;
    counts.pages += product > 0 ? quint64(product) : 1;

    reportUserInfo(canvas, CanvasInfo, visitor);
}

void walkGraphicPlist(const PlistDictionary &graphic, const DocumentTextVisitor &visitor)
{
    walkGraphic(graphic, visitor, 0);
}

void reportRTFText(const DocumentTextVisitor &visitor, qint32 kind, const Plist &rtf)
{
    if (!rtf.isString())
        return;
    const QString source = rtf.toString();
    if (source.isEmpty())
        return;
    std::optional<QString> text = RTFPlainText::extract(source);
    if (text)
        visitor(kind, std::nullopt, Plist(std::move(*text)));
}
