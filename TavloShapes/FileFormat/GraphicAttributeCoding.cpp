// The attributes every graphic may carry that are modelled outside the graphic coding: its
// styles ("Style"), its click action ("Link") and the stencil graphic it was taken from
// ("SourceGraphicBookmark"). Registered in this order when the library loads.
#include "GraphicCoding.h"

#include "PlistKeys.h"
#include "PropertyListContexts.h"
#include "StyleCoding.h"

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/GraphicReferenceBookmark.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <memory>

namespace {

void encodeLink(const Graphic &graphic, PlistDictionary &plist, PropertyListExportContext &)
{
    if (const std::shared_ptr<const Link> link = graphic.link(); link && link->linkType() != VTLinkType::None)
        plist.insert(PlistKeys::Link, link->propertyListRepresentation());
}

void decodeLink(Graphic &graphic, const PlistDictionary &plist, PropertyListImportContext &context)
{
    const Plist &value = plist.value(PlistKeys::Link);
    if (!value.isDictionary())
        return;
    const PlistDictionary &dictionary = value.toDictionary();
    VTPortfolio *portfolio = context.model() ? context.model()->portfolio() : nullptr;
    // What can be found now is found now (graphics read on their own keep it); jumps to
    // canvases read later and layer actions are found again once the whole document exists.
    std::optional<Link> link = Link::fromPropertyList(dictionary, portfolio);
    if (!link)
        return;
    graphic.setLink(std::make_shared<const Link>(*link));
    const VTLinkType type = link->linkType();
    if (type != VTLinkType::Jump && type != VTLinkType::Layers)
        return;
    std::weak_ptr<Graphic> weak = graphic.weak_from_this();
    context.addDeferredPortfolioResolution([weak, dictionary](VTPortfolio &document, PropertyListImportContext &) {
        const GraphicPtr target = weak.lock();
        if (!target)
            return;
        if (std::optional<Link> resolved = Link::fromPropertyList(dictionary, &document)) {
            target->disallowNotifications();
            target->setLink(std::make_shared<const Link>(*resolved));
            target->allowNotifications();
        }
    });
}

const QString SourceBookmarkKey = QStringLiteral("SourceGraphicBookmark");

// The file of the document a graphic is written from, when it has one.
std::optional<QString> sourceFile(const Graphic &graphic, const PropertyListExportContext &context)
{
    const VTPortfolio *portfolio = graphic.portfolio() ? graphic.portfolio() : context.portfolio();
    const GraphDocument *document = portfolio ? portfolio->document() : nullptr;
    if (!document || document->fileURL().isEmpty())
        return std::nullopt;
    return document->fileURL();
}

void encodeSourceBookmark(const Graphic &graphic, PlistDictionary &plist, PropertyListExportContext &context)
{
    std::shared_ptr<const GraphicReferenceBookmark> bookmark = graphic.sourceGraphicBookmark();
    if (context.replacesSourceBookmark())
        bookmark = GraphicReferenceBookmark::create(sourceFile(graphic, context), graphic.uniqueID());
    if (bookmark)
        plist.insert(SourceBookmarkKey, bookmark->propertyListRepresentation());
}

void decodeSourceBookmark(Graphic &graphic, const PlistDictionary &plist, PropertyListImportContext &)
{
    const Plist &value = plist.value(SourceBookmarkKey);
    if (value.isDictionary())
        graphic.setSourceGraphicBookmark(GraphicReferenceBookmark::fromPropertyList(value.toDictionary()));
}

[[maybe_unused]] const bool registered = [] {
    GraphicCoding::registerAttributeCoder(
        {QString::fromLatin1(StyleKeys::Style),
         [](const Graphic &graphic, PlistDictionary &plist, PropertyListExportContext &) {
             StyleCoding::encodeStyles(graphic, plist);
         },
         [](Graphic &graphic, const PlistDictionary &plist, PropertyListImportContext &context) {
             StyleCoding::decodeStyles(graphic, plist, context);
         }});
    GraphicCoding::registerAttributeCoder({PlistKeys::Link, encodeLink, decodeLink});
    GraphicCoding::registerAttributeCoder({SourceBookmarkKey, encodeSourceBookmark, decodeSourceBookmark});
    return true;
}();

} // namespace
