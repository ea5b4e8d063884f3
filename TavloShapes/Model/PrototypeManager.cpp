#include "PrototypeManager.h"

#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>

namespace {

bool isLineKind(PrototypeManager::Kind kind)
{
    return kind == PrototypeManager::Kind::Line || kind == PrototypeManager::Kind::Connection;
}

// Whether `graphic` can stand for the tools of `kind`.
bool fitsKind(const Graphic &graphic, PrototypeManager::Kind kind)
{
    if (isLineKind(kind))
        return dynamic_cast<const LineGraphic *>(&graphic) != nullptr;
    return dynamic_cast<const ShapedGraphic *>(&graphic) != nullptr;
}

} // namespace

QString PrototypeManager::keyForKind(Kind kind)
{
    static const char *const keys[kindCount] = {"Shape", "Line", "Connection", "Artboard", "Text", "Freehand"};
    return QString::fromLatin1(keys[int(kind)]);
}

PrototypeManager::PrototypeManager() = default;

GraphicPtr PrototypeManager::makeDefault(Kind kind)
{
    if (isLineKind(kind))
        return LineGraphic::make({QPointF(0, 0), QPointF(72, 0)});
    auto graphic = ShapedGraphic::make(QRectF(0, 0, 72, 72));
    switch (kind) {
    case Kind::Text:
        graphic->setFillStyle(graphic->fillStyle()->styleWithDraws(false));
        graphic->setStrokeStyle(graphic->strokeStyle()->styleWithDraws(false));
        break;
    case Kind::Artboard:
        graphic->setBounds(QRectF(0, 0, 576, 432));
        graphic->setFillStyle(graphic->fillStyle()->styleWithDraws(false));
        break;
    case Kind::Freehand:
        graphic->setFillStyle(graphic->fillStyle()->styleWithDraws(false));
        break;
    default:
        break;
    }
    return graphic;
}

GraphicPtr PrototypeManager::prototype(Kind kind) const
{
    GraphicPtr &slot = m_prototypes[size_t(kind)];
    if (!slot)
        slot = makeDefault(kind);
    return slot;
}

void PrototypeManager::setPrototype(Kind kind, const GraphicPtr &graphic)
{
    if (graphic && (graphic->layer() || !fitsKind(*graphic, kind)))
        return;
    m_prototypes[size_t(kind)] = graphic;
}

PlistDictionary PrototypeManager::propertyListRepresentation(PropertyListExportContext &context) const
{
    PlistDictionary plist;
    for (int i = 0; i < kindCount; ++i) {
        const GraphicPtr &graphic = m_prototypes[size_t(i)];
        if (!graphic)
            continue;
        // A prototype only looked at (made on first use) is the default and is not written.
        PlistDictionary stored = GraphicCoding::propertyListRepresentation(*graphic, context);
        PropertyListExportContext scratch;
        if (stored != GraphicCoding::propertyListRepresentation(*makeDefault(Kind(i)), scratch))
            plist.insert(keyForKind(Kind(i)), std::move(stored));
    }
    return plist;
}

void PrototypeManager::loadPropertyListRepresentation(const PlistDictionary &plist, PropertyListImportContext &context)
{
    for (int i = 0; i < kindCount; ++i) {
        const Plist &entry = plist.value(keyForKind(Kind(i)));
        if (entry.isNull())
            continue;
        Error error;
        GraphicPtr graphic;
        if (entry.isDictionary()) {
            // A prototype stands alone: it is never glued to the canvas's graphics.
            PlistDictionary stored = entry.toDictionary();
            stored.remove(QStringLiteral("Head"));
            stored.remove(QStringLiteral("Tail"));
            graphic = GraphicCoding::graphicWithPropertyListRepresentation(stored, context, false, &error);
        }
        if (!graphic || !fitsKind(*graphic, Kind(i))) {
            context.addWarning(QCoreApplication::translate("ModelCoding", "A tool's prototype could not be read; the tool draws with its defaults."));
            continue;
        }
        m_prototypes[size_t(i)] = graphic;
    }
}
