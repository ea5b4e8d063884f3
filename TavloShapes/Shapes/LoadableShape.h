#pragma once
// Shapes that come from outside the program: shape libraries ("tavloshapes" files) and the
// shapes documents carry with them. Documents write the loadable shapes their graphics use,
// so a document opens with its shapes on a system that lacks the library.
//
// A shape library is a property list (any of the three forms) whose top level is an array
// of shape dictionaries; documents store the same dictionaries under "ExportShapes":
//   "ShapeName"          string, required: the registry name
//   "FillPath"           string, required: the unit fill path (ShapePathString form)
//   "StrokePath"         string, optional: the unit stroke path; the fill path when absent
//   "InspectorPosition"  number, optional: the place in the shape picker (-1 when absent)
// Paths use the unit square centred on the origin, -0.5...0.5, y down.

#include "Shape.h"

#include <vector>

class Error;

class TAVLOSHAPES_EXPORT LoadableShape : public Shape
{
public:
    /// Library files larger than this, or with more shapes, are refused.
    static constexpr qint64 MaximumLibrarySize = 32 * 1024 * 1024;
    static constexpr int MaximumShapeCount = 10000;

    LoadableShape(QString name, QPainterPath unitStrokePath, QPainterPath unitFillPath);
    /// A shape whose outline both fills and strokes.
    LoadableShape(QString name, QPainterPath unitPath);

    bool canExport() const override { return true; }
    std::shared_ptr<Shape> copy() const override;

    PlistDictionary propertyListRepresentation() const;
    /// The shape described by one dictionary, or null with `error` set.
    static std::shared_ptr<LoadableShape> shapeFromPropertyList(const PlistDictionary &plist, Error *error);
    /// Every shape of an array of shape dictionaries; false (and nothing in `shapes`) when any
    /// entry is malformed, so a damaged library adds no half of itself.
    static bool shapesFromPropertyList(const PlistArray &list, std::vector<std::shared_ptr<LoadableShape>> *shapes,
                                       Error *error);

    /// Reads a shape library and registers its shapes; names already registered keep their
    /// shape. False with `error` set when the file cannot be read or is not a valid library.
    static bool loadShapesInFile(const QString &path, Error *error = nullptr);
    /// Registers the shapes a document carries (its "ExportShapes"), skipping malformed
    /// entries; answers the warnings for those skipped. A name already registered keeps its
    /// registered shape; `carried` receives every shape read, so the document's own graphics
    /// can use its own outline.
    static QStringList registerExportedShapes(const PlistArray &list, std::vector<ShapePtr> *carried = nullptr);

protected:
    LoadableShape(const LoadableShape &) = default;
};
