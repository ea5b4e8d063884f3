#include "GraphicFontStyle.h"

#include "VSStyleContext.h"

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTPortfolio.h>

namespace {

const QString CascadeKey = QStringLiteral("cascade");

} // namespace

namespace GraphicFontStyle {

PlistDictionary fontStyle(const SolidGraphic &graphic)
{
    const AttributedString &text = graphic.textContents();
    const TextAttributes start = text.isEmpty() ? graphic.textStyle()->textAttributes() : text.attributesAt(0);
    VSStylePtr flat = VSStyle::create();
    for (const VSStyleAttribute *attribute : VSStyleAttribute::attributes())
        flat->setValue(attribute->valueIn(start), attribute, false);
    PlistDictionary plist = VSStyleContext::propertyListForStyle(*flat);
    PlistArray cascade;
    for (const QString &identifier : graphic.graphicTextStyle().cascadeIdentifiers())
        cascade.push_back(identifier);
    if (!cascade.empty())
        plist.insert(CascadeKey, std::move(cascade));
    return plist;
}

void applyFontStyle(SolidGraphic &graphic, const PlistDictionary &style)
{
    const VSStylePtr values = VSStyle::create();
    const QStringList identifiers = VSStyleContext::loadStyle(*values, style);
    const QList<const VSStyleAttribute *> attributes = values->locallyDefinedAttributes();
    if (attributes.isEmpty() && identifiers.isEmpty())
        return;

    GraphicTextStyle &binding = graphic.graphicTextStyle();
    const VSStylePtr &own = binding.style();
    VTPortfolio *portfolio = graphic.portfolio();
    binding.withoutFollowing([&] {
        if (portfolio)
            own->setCascadeStyles(portfolio->styleContext().resolveCascade(identifiers), true);
        // The style keeps of its own only what its cascade does not give already.
        for (const VSStyleAttribute *attribute : attributes) {
            const QVariant value = values->localValueForAttribute(attribute);
            own->setValue(QVariant(), attribute, true);
            if (own->valueForAttribute(attribute) != value)
                own->setValue(value, attribute, true);
        }
    });

    AttributedString text = graphic.textContents();
    for (const CharacterRun &run : graphic.textContents().characterRuns()) {
        TextAttributes changed {run.value, {}};
        for (const VSStyleAttribute *attribute : attributes) {
            if (!attribute->isParagraphAttribute())
                attribute->applyTo(changed, values->localValueForAttribute(attribute));
        }
        text.setCharacterAttributes(run.start, run.length, changed.character);
    }
    for (const ParagraphRun &run : graphic.textContents().paragraphRuns()) {
        TextAttributes changed {{}, run.value};
        for (const VSStyleAttribute *attribute : attributes) {
            if (attribute->isParagraphAttribute())
                attribute->applyTo(changed, values->localValueForAttribute(attribute));
        }
        text.setParagraphAttributes(run.start, run.length, changed.paragraph);
    }
    graphic.setTextContents(text);
    graphic.textStyleDidChange();
}

} // namespace GraphicFontStyle
