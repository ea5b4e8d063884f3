/*
 * Moves text styles between property lists and the objects that hold them: the portfolio's style
 * context for named styles, and a graphic's binding for its own style. The two halves meet in the
 * cascade, a list of identifiers that a graphic's dictionary carries and that is resolved against
 * the named styles. Warnings are gathered in a list while reading and handed to the caller's
 * callback at the end.
 */
#include "TextStyleCoding.h"

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/TextStyles/VSStyleContext.h>

#include <Vanta/Error.h>

#include <mutex>

namespace {

const QString CascadeKey = QStringLiteral("cascade");

// The callback may be empty, in which case the warnings are dropped.
void report(const QStringList &warnings, const std::function<void(const QString &)> &addWarning)
{
    if (addWarning) {
        for (const QString &warning : warnings)
            addWarning(warning);
    }
}

} // namespace

namespace TextStyleCoding {

void encodeDocumentTextStyles(const VTPortfolio &portfolio, PlistDictionary &plist)
{
    const PlistDictionary styles = portfolio.styleContext().propertyListRepresentation();
    if (!styles.isEmpty())
        plist.insert(DocumentKey, styles);
}

bool decodeDocumentTextStyles(VTPortfolio &portfolio, const PlistDictionary &plist, Error *error,
                              const std::function<void(const QString &)> &addWarning)
{
    // A missing or mistyped entry counts as success and leaves the portfolio's styles as they are.
    if (!plist.value(DocumentKey).isDictionary())
        return true;
    QStringList warnings;
    const bool ok = portfolio.styleContext().loadPropertyListRepresentation(plist.dictionaryValue(DocumentKey), error,
                                                                            &warnings);
    // Runs before the result is returned, so warnings reach the caller even when loading failed.
    report(warnings, addWarning);
    return ok;
}

PlistDictionary encodeGraphicTextStyle(const SolidGraphic &graphic)
{
    if (!graphic.hasTextStyle())
        return {};
    PlistDictionary plist = VSStyleContext::propertyListForStyle(*graphic.textStyle());
    // Identifiers not bound yet are written back as they were read.
    const QStringList identifiers = graphic.graphicTextStyle().cascadeIdentifiers();
    // The binding's identifiers replace whatever cascade the style wrote; with none, the key is
    // left out.
    plist.remove(CascadeKey);
    if (!identifiers.isEmpty()) {
        PlistArray cascade;
        for (const QString &identifier : identifiers)
            cascade.push_back(identifier);
        plist.insert(CascadeKey, std::move(cascade));
    }
    // Sorted last, because the cascade may just have been inserted.
    plist.sortKeys();
    return plist;
}

void decodeGraphicTextStyle(SolidGraphic &graphic, const PlistDictionary &plist, const VSStyleContext *context,
                            const std::function<void(const QString &)> &addWarning)
{
    GraphicTextStyle &binding = graphic.graphicTextStyle();
    QStringList warnings;
    QStringList identifiers;
    binding.withoutFollowing([&] { identifiers = VSStyleContext::loadStyle(*binding.style(), plist, &warnings); });
    // Stored before the context is looked at, so a graphic read without one keeps its identifiers
    // for a later binding. Those beyond the maximum length are cut off.
    binding.setPendingCascade(identifiers.mid(0, VSStyleContext::maximumCascadeLength));
    if (context && !identifiers.isEmpty()) {
        // The named styles are the document's: binding to one adds the graphic's style to its
        // listeners, so graphics built on several threads bind one at a time.
        static std::mutex namedStyles;
        // The mutex is one for the whole process, whatever the context. It is released before
        // report runs, so the callback is not called under it.
        const std::lock_guard lock(namedStyles);
        // Resolved only to learn which identifiers are missing; the result itself is discarded,
        // and the binding is made by configureWithStyleContext.
        QStringList missing;
        (void)context->resolveCascade(identifiers, &missing);
        warnings += missing;
        binding.configureWithStyleContext(*context);
    }
    report(warnings, addWarning);
}

} // namespace TextStyleCoding
