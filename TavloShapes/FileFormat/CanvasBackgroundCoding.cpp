#include "CanvasBackgroundCoding.h"

#include "GraphicCoding.h"
#include "PlistKeys.h"
#include "PropertyListContexts.h"

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Styles/StyleType.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>

namespace {

const QString CanvasBackgroundKey = QStringLiteral("CanvasBackground");

// The background a canvas is made with is not written; its bounds follow the canvas size and
// its identifier is none, so the two compare by everything a person can change.
PlistDictionary comparable(PlistDictionary plist)
{
    plist.remove(PlistKeys::Bounds);
    plist.remove(PlistKeys::UID);
    return plist;
}

bool isDefaultBackground(const PlistDictionary &background, const QSizeF &canvasSize)
{
    VTModel fresh;
    fresh.setCanvasSize(canvasSize);
    PropertyListExportContext context;
    return comparable(background)
        == comparable(GraphicCoding::propertyListRepresentation(*fresh.canvasBackgroundGraphic(), context));
}

// What a person sets on a canvas background: its styles, its image, whether it follows the
// canvas's theme, its notes and its data. (Its name is the canvas title.)
void takeLook(Graphic &background, const Graphic &stored)
{
    PlistDictionary styles;
    stored.addStyle(StyleType::All, styles);
    background.applyStyle(styles);
    auto *solid = dynamic_cast<SolidGraphic *>(&background);
    if (const auto *storedSolid = dynamic_cast<const SolidGraphic *>(&stored); solid && storedSolid)
        solid->setImageFill(storedSolid->imageFill());
    background.setFollowTheme(stored.followTheme());
    if (!stored.notes().isEmpty())
        background.setNotes(stored.notes());
    if (!stored.userData().isEmpty())
        background.setUserData(stored.userData());
}

} // namespace

namespace CanvasBackgroundCoding {

void encode(const VTModel &model, PlistDictionary &plist, PropertyListExportContext &context)
{
    if (model.isTheme())
        return;
    // The background is made on first use; asking for it changes nothing a reader sees.
    const GraphicPtr background = const_cast<VTModel &>(model).canvasBackgroundGraphic();
    if (!background)
        return;
    PlistDictionary stored = GraphicCoding::propertyListRepresentation(*background, context);
    if (!isDefaultBackground(stored, model.canvasSize()))
        plist.insert(CanvasBackgroundKey, std::move(stored));
}

void decode(VTModel &model, const PlistDictionary &plist, PropertyListImportContext &context)
{
    const Plist &value = plist.value(CanvasBackgroundKey);
    if (value.isNull() || model.isTheme())
        return;
    Error error;
    const GraphicPtr stored = value.isDictionary()
        ? GraphicCoding::graphicWithPropertyListRepresentation(value.toDictionary(), context, false, &error)
        : nullptr;
    const GraphicPtr background = model.canvasBackgroundGraphic();
    if (!stored || !background) {
        context.addWarning(QCoreApplication::translate("CanvasBackgroundCoding",
                                                       "The background of a canvas could not be read; it shows the default background."));
        return;
    }
    takeLook(*background, *stored);
}

} // namespace CanvasBackgroundCoding
