// The inheritance keys of graphics: the kinds a graphic overrides, whether it follows the
// theme, its theme variant and its theme role. A reference to a theme's style graphic is not
// stored: a canvas links its graphics to them when the theme is applied. A reference to a
// master on the document's reference-objects canvas is stored by the master's ID, one moved onto
// another canvas of the document by its ID and that canvas's, and linked once the whole
// document is read.
#include "GraphicCoding.h"

#include "PropertyListContexts.h"

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <QtCore/QCoreApplication>

#include <limits>

namespace {

const QString StyleOverridesKey = QStringLiteral("StyleOverrides");
const QString FollowThemeKey = QStringLiteral("FollowTheme");
const QString ThemeVariantIndexKey = QStringLiteral("ThemeVariantIndex");
const QString ThemeRoleKey = QStringLiteral("ThemeGraphicRole");
const QString ReferenceGraphicIDKey = QStringLiteral("ReferenceGraphicID");
const QString ReferenceGraphicSheetIDKey = QStringLiteral("ReferenceGraphicSheetID");

void encodeInheritance(const Graphic &graphic, PlistDictionary &plist, PropertyListExportContext &context)
{
    // A master written as an instance of itself takes its own look from the master it names.
    if (context.instancesFromReferences() && graphic.isReference() && graphic.uniqueID() > 0) {
        plist.insert(ReferenceGraphicIDKey, qint64(graphic.uniqueID()));
        return;
    }
    StyleOverrideMask overrides = graphic.styleOverrides();
    if (context.resetsInheritance() && graphic.isReferenceInstance())
        overrides &= ~StyleOverrides::resettable;
    if (overrides != 0)
        plist.insert(StyleOverridesKey, qint64(overrides));
    if (!graphic.followTheme())
        plist.insert(FollowThemeKey, false);
    if (graphic.themeVariantIndex() >= 0)
        plist.insert(ThemeVariantIndexKey, qint64(graphic.themeVariantIndex()));
    if (graphic.hasExplicitRole())
        plist.insert(ThemeRoleKey, qint64(graphic.role()));
    const GraphicPtr reference = graphic.referenceGraphic();
    const VTModel *canvas = reference && reference->uniqueID() > 0 ? reference->model() : nullptr;
    if (!canvas)
        return;
    if (canvas->isReferenceModel()) {
        plist.insert(ReferenceGraphicIDKey, qint64(reference->uniqueID()));
    } else if (canvas->portfolio() && canvas->portfolio() == graphic.portfolio() && canvas->uniqueID() > 0) {
        // A master moved onto an ordinary canvas of the document: its canvas names it as well.
        plist.insert(ReferenceGraphicIDKey, qint64(reference->uniqueID()));
        plist.insert(ReferenceGraphicSheetIDKey, qint64(canvas->uniqueID()));
    }
}

// The canvas of `portfolio` a reference lies on: the symbols canvas, or the canvas `sheetID` names.
VTModel *referenceCanvas(VTPortfolio &portfolio, const Plist &sheetID)
{
    if (!sheetID.isInteger())
        return portfolio.referenceGraphicsModel().get();
    for (const VTModelPtr &canvas : portfolio.models())
        if (canvas->uniqueID() > 0 && canvas->uniqueID() == sheetID.toInteger())
            return canvas.get();
    return nullptr;
}

// Values of the wrong type, and numbers out of range, count as absent.
void decodeInheritance(Graphic &graphic, const PlistDictionary &plist, PropertyListImportContext &context)
{
    const Plist &overrides = plist.value(StyleOverridesKey);
    if (overrides.isInteger() && overrides.toInteger() > 0)
        graphic.setStyleOverrides(StyleOverrideMask(quint64(overrides.toInteger()) & StyleOverrides::allCasesSet));
    const Plist &follow = plist.value(FollowThemeKey);
    if (follow.isBoolean())
        graphic.setFollowTheme(follow.toBool());
    const Plist &variant = plist.value(ThemeVariantIndexKey);
    if (variant.isInteger() && variant.toInteger() >= 0 && variant.toInteger() < std::numeric_limits<int>::max())
        graphic.setThemeVariantIndex(int(variant.toInteger()));
    const Plist &role = plist.value(ThemeRoleKey);
    if (role.isInteger() && role.toInteger() >= 0 && role.toInteger() < graphicRoleCount)
        graphic.setRole(GraphicRole(role.toInteger()));
    const Plist &reference = plist.value(ReferenceGraphicIDKey);
    if (!reference.isInteger() || reference.toInteger() <= 0 || reference.toInteger() > std::numeric_limits<int>::max())
        return;
    const int id = int(reference.toInteger());
    const std::weak_ptr<Graphic> weak = graphic.weak_from_this();
    const Plist sheetID = plist.value(ReferenceGraphicSheetIDKey);
    context.addDeferredPortfolioResolution([weak, id, sheetID](VTPortfolio &portfolio, PropertyListImportContext &reporter) {
        const GraphicPtr instance = weak.lock();
        if (!instance)
            return;
        VTModel *canvas = referenceCanvas(portfolio, sheetID);
        Graphic *master = canvas ? canvas->getGraphicForUniqueID(id) : nullptr;
        const GraphicPtr shared = master ? master->weak_from_this().lock() : nullptr;
        if (!shared || !instance->setReferenceGraphic(shared))
            reporter.addWarning(QCoreApplication::translate("InheritanceCoding",
                                                            "A graphic is an instance of symbol %1, which does not exist; "
                                                            "it keeps its look on its own.")
                                    .arg(id));
    });
}

[[maybe_unused]] const bool registered = GraphicCoding::registerAttributeCoder({StyleOverridesKey, encodeInheritance, decodeInheritance});

} // namespace
