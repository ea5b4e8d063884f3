/*
 * Registers the magnetic shape's coder during static initialisation, so no test has to call
 * anything before reading or writing such shapes.
 */
#include "MagneticTestShape.h"

#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/LineGraphicCoding.h>

namespace {
const GraphicCoderRegistration registration {GraphicCoder {
    QStringLiteral("MagneticTestShape"),
    [] { return MagneticTestShape::make(QRectF()); },
    [](const Graphic &g, PlistDictionary &plist, PropertyListExportContext &) {
        // The cast relies on this coder being given graphics of its own class.
        MagnetCoding::encode(static_cast<const MagneticTestShape &>(g), plist);
    },
    [](Graphic &g, const PlistDictionary &plist, PropertyListImportContext &context, Error *) {
        MagnetCoding::decode(static_cast<MagneticTestShape &>(g), plist, context);
        return true;
    },
}};
} // namespace
