// The geometry options every graphic may carry beside its bounds and rotation: "SkewX"
// (degrees), "ScalingOptions" and "AutoresizingMask" (bit sets). Written only when set;
// wrong-typed values count as absent, out-of-range ones are brought into range.
#include "GraphicCoding.h"

#include <TavloShapes/Graphics/Graphic.h>

#include <algorithm>
#include <cmath>

namespace {

// The keys must stay above `registered`: objects of one source file are initialised from top to
// bottom, and its initialiser uses them.
const QString SkewXKey = QStringLiteral("SkewX");
const QString ScalingOptionsKey = QStringLiteral("ScalingOptions");
const QString AutoresizingMaskKey = QStringLiteral("AutoresizingMask");

// The key and the member pointers are captured by value, because the lambdas live on in the
// registry after this call returns.
void registerBitSet(const QString &key, int (Graphic::*get)() const, void (Graphic::*set)(int))
{
    GraphicCoding::registerAttributeCoder(
        {key,
         [key, get](const Graphic &graphic, PlistDictionary &plist, PropertyListExportContext &) {
             if (const int bits = (graphic.*get)())
                 plist.insert(key, bits);
         },
         [key, set](Graphic &graphic, const PlistDictionary &plist, PropertyListImportContext &) {
             // Keeps the low 16 bits, so the result lies between 0 and 65535 and fits an int:
             // 65537 becomes 1 and -1 becomes 65535.
             if (const Plist &value = plist.value(key); value.isInteger())
                 (graphic.*set)(int(value.toInteger() & 0xffff));
         }});
}

// Initialised for its side effect: the three coders register as the library loads, and graphics
// are then coded in this order.
[[maybe_unused]] const bool registered = [] {
    GraphicCoding::registerAttributeCoder(
        {SkewXKey,
         [](const Graphic &graphic, PlistDictionary &plist, PropertyListExportContext &) {
             if (graphic.skewX() != 0.0)
                 plist.insert(SkewXKey, graphic.skewX());
         },
         [](Graphic &graphic, const PlistDictionary &plist, PropertyListImportContext &) {
             // A whole number is clamped while still 64 bits wide, 120 becoming 90; a real is
             // handed to setSkewX as read.
             if (const Plist &value = plist.value(SkewXKey); value.isNumber())
                 graphic.setSkewX(value.isInteger() ? double(std::clamp<qint64>(value.toInteger(), -90, 90)) : value.toReal());
         }});
    registerBitSet(ScalingOptionsKey, &Graphic::scalingOptions, &Graphic::setScalingOptions);
    registerBitSet(AutoresizingMaskKey, &Graphic::autoresizingMask, &Graphic::setAutoresizingMask);
    return true;
}();

} // namespace
