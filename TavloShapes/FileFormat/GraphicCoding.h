#pragma once
// The property-list form of graphics. Each graphic class registers a coder under the name
// it writes as "Class"; the base attributes every graphic shares are coded here, and each
// coder adds and reads its own class's keys. Coders live in FileFormat/<Class>Coding.cpp.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/Plist.h>

#include <functional>

class Error;
class PropertyListExportContext;
class PropertyListImportContext;

struct GraphicCoder
{
    QString className;
    /// Makes an empty graphic of the class.
    std::function<GraphicPtr()> make;
    /// Adds the class's own keys (the base keys are already written).
    std::function<void(const Graphic &, PlistDictionary &, PropertyListExportContext &)> encode;
    /// Reads the class's own keys into a graphic made by `make` (base keys already read).
    /// Answers false with `error` set only for input that cannot make a graphic at all;
    /// lesser problems become warnings of the context.
    std::function<bool(Graphic &, const PlistDictionary &, PropertyListImportContext &, Error *)> decode;
};

/// Codes one attribute that every graphic may carry but that is modelled outside this folder
/// (the styles under "Style", the action under "Link"). The base coding calls every registered
/// attribute coder after the base keys, in the order they were registered.
struct GraphicAttributeCoder
{
    /// The property-list key the coder owns.
    QString key;
    std::function<void(const Graphic &, PlistDictionary &, PropertyListExportContext &)> encode;
    std::function<void(Graphic &, const PlistDictionary &, PropertyListImportContext &)> decode;
};

namespace GraphicCoding {

/// The most entries a list of graphics may hold (canvas lists and group members alike).
inline constexpr qsizetype maximumGraphicsInList = 1000000;

/// Registers the coder of an attribute key; a second coder for the same key is refused.
TAVLOSHAPES_EXPORT bool registerAttributeCoder(GraphicAttributeCoder coder);

/// Registers a coder; a second coder for the same class name replaces nothing and is refused.
TAVLOSHAPES_EXPORT bool registerCoder(GraphicCoder coder);
TAVLOSHAPES_EXPORT const GraphicCoder *coderForClass(const QString &className);

/// The whole property list of `graphic`: "Class", the base keys and the class's keys.
TAVLOSHAPES_EXPORT PlistDictionary propertyListRepresentation(const Graphic &graphic, PropertyListExportContext &context);
/// A graphic from its property list, or null with `error` set. With `preserveUniqueID`
/// false the graphic gets no identifier (the canvas assigns one when it is placed).
TAVLOSHAPES_EXPORT GraphicPtr graphicWithPropertyListRepresentation(const PlistDictionary &plist,
                                                                    PropertyListImportContext &context,
                                                                    bool preserveUniqueID, Error *error);
/// The identifier stored in a graphic's property list, or 0.
TAVLOSHAPES_EXPORT int uniqueIDFromPropertyList(const PlistDictionary &plist);

/// Lists of graphics ("GraphicsList", a group's "Graphics").
TAVLOSHAPES_EXPORT PlistArray propertyListForGraphics(const GraphicList &graphics, PropertyListExportContext &context);
/// Reads every entry it can; entries that fail are skipped with a warning in the context.
TAVLOSHAPES_EXPORT GraphicList graphicsFromPropertyList(const PlistArray &list, PropertyListImportContext &context,
                                                        bool preserveUniqueIDs);

} // namespace GraphicCoding

/// Registers a coder when the library loads: `static GraphicCoderRegistration r{{...}};`
struct GraphicCoderRegistration
{
    explicit GraphicCoderRegistration(GraphicCoder coder) { GraphicCoding::registerCoder(std::move(coder)); }
};
