#pragma once
// The property-list keys of solid and shaped graphics (the base keys every graphic has are
// written by GraphicCoding). Class names: "ShapedGraphic", and "Bezier" for graphics with a
// free-form shape.
//
//   "Shape"       string: the shape's registry name; absent = "Rectangle" (not written by "Bezier")
//   "ShapeData"   dict: parameters of adjustable shapes ("ArrowWidth", "PointCount", ...)
//   "UnitPath"    string ("Bezier" only): the free-form shape's unit path, ShapePathString form
//   "Text"        dict: "Text" (RTF string), "Placement" (0-2), "Flow" (0-4), "Wrap" (bool),
//                 "Alignment" (0-3), "Pad", "VerticalPad" (points), "LinkedPad" (bool),
//                 "Rotation" (degrees), "RelativeRotation" (bool), "Scale" ("{sx, sy}"),
//                 "Offset" ("{x, y}" in half sizes), "UseDefaultScaleAndOffset" (bool),
//                 "Autosizing" (1-2), "TextStyle" (dict, see TextStyleCoding); defaults are left out
//   "ImageID"     integer: the image in the document's image list
//   "ImageFill"   dict: "Sizing" (0-2), "Scale" ("{sx, sy}"), "LockScale", "Offset" ("{x, y}"), "Opacity"
// A canvas writes the dictionaries of the loadable shapes its graphics use under
// "ExportShapes" (see LoadableShape), read back before its graphics.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Images/ImageReference.h>

#include <Vanta/Plist.h>

#include <TavloShapes/Shapes/Shape.h>

#include <functional>

class Error;
class ShapedGraphic;
class SolidGraphic;
class VSStyleContext;

namespace ShapedGraphicCoding {

/// What the keys need from the export or import context.
struct Context
{
    std::function<int(const ImageReferencePtr &)> identifierForImage;
    std::function<ImageReferencePtr(int)> imageForIdentifier;
    std::function<void(const QString &)> addWarning;
    /// The shape of that name the document being read carries, or null.
    std::function<ShapePtr(const QString &)> carriedShape;
    /// The text styles of the document being read (null or absent: none yet).
    std::function<const VSStyleContext *()> styleContext;
};

TAVLOSHAPES_EXPORT void encodeSolidGraphic(const SolidGraphic &graphic, PlistDictionary &plist, const Context &context);
/// Reads what it can; wrong-typed values count as absent, unreadable text becomes a warning.
TAVLOSHAPES_EXPORT void decodeSolidGraphic(SolidGraphic &graphic, const PlistDictionary &plist, const Context &context);

TAVLOSHAPES_EXPORT void encodeShapedGraphic(const ShapedGraphic &graphic, PlistDictionary &plist, const Context &context);
/// Unknown shape names keep their name (so the document writes them back) and draw as
/// rectangles, with a warning.
TAVLOSHAPES_EXPORT void decodeShapedGraphic(ShapedGraphic &graphic, const PlistDictionary &plist, const Context &context);

/// The "ExportShapes" of a canvas: each loadable shape the graphics use, once, by name.
TAVLOSHAPES_EXPORT PlistArray exportShapesForGraphics(const GraphicList &graphics);

/// "{x, y}", and back (false for anything else).
TAVLOSHAPES_EXPORT QString pointString(const QPointF &point);
TAVLOSHAPES_EXPORT bool pointFromString(const QString &text, QPointF *point);

} // namespace ShapedGraphicCoding
