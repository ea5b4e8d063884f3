/*
 * Reads shapes from property-list dictionaries, writes them back, and puts shapes from library
 * files and documents into the shape registry. A library file becomes a property-list array, each
 * entry goes through shapeFromPropertyList(), and registration starts only when the whole list has
 * been read. Shapes carried by a document use the same reader but are registered one at a time,
 * with a warning for an entry that fails. Both routes write to the registry, which takes no lock.
 */
#include "LoadableShape.h"

#include "ShapeErrors.h"
#include "ShapePathString.h"

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>

#include <cmath>

namespace {

const QString ShapeNameKey = QStringLiteral("ShapeName");
const QString FillPathKey = QStringLiteral("FillPath");
const QString StrokePathKey = QStringLiteral("StrokePath");
const QString InspectorPositionKey = QStringLiteral("InspectorPosition");

QString tr(const char *text)
{
    return QCoreApplication::translate("LoadableShape", text);
}

Error libraryError(int code, const QString &reason)
{
    return Error(QString::fromLatin1(ShapeErrors::Domain), code, tr("The shape library cannot be read."), reason);
}

} // namespace

LoadableShape::LoadableShape(QString name, QPainterPath unitStrokePath, QPainterPath unitFillPath)
    : Shape(std::move(name), std::move(unitStrokePath), std::move(unitFillPath))
{
}

// Copies the path for both arguments. Moving it into one of them could hand the other an emptied
// path, because the order in which arguments are evaluated is not fixed.
LoadableShape::LoadableShape(QString name, QPainterPath unitPath)
    : Shape(std::move(name), unitPath, unitPath)
{
}

std::shared_ptr<Shape> LoadableShape::copy() const
{
    // Uses new because std::make_shared cannot reach the protected copy constructor.
    return std::shared_ptr<Shape>(new LoadableShape(*this));
}

PlistDictionary LoadableShape::propertyListRepresentation() const
{
    PlistDictionary plist;
    plist.insert(ShapeNameKey, shapeName());
    plist.insert(FillPathKey, ShapePathString::write(unitFillPath()));
    // A missing stroke path is read back as the fill path, so it is written only when the two
    // differ.
    if (!(unitStrokePath() == unitFillPath()))
        plist.insert(StrokePathKey, ShapePathString::write(unitStrokePath()));
    if (inspectorPosition() != CustomInspectorPosition)
        plist.insert(InspectorPositionKey, inspectorPosition());
    return plist;
}

std::shared_ptr<LoadableShape> LoadableShape::shapeFromPropertyList(const PlistDictionary &plist, Error *error)
{
    const QString name = plist.stringValue(ShapeNameKey);
    if (name.isEmpty()) {
        setError(error, libraryError(ShapeErrors::LibraryMalformed, tr("A shape has no name.")));
        return nullptr;
    }
    if (!plist.value(FillPathKey).isString()) {
        setError(error, libraryError(ShapeErrors::LibraryMalformed, tr("The shape \"%1\" has no fill path.").arg(name)));
        return nullptr;
    }
    QPainterPath fill;
    Error pathError;
    // A path can read without error and still be empty, for example from empty text or a lone "M 0
    // 0". It is refused here too, and then there is no underlying error to attach.
    if (!ShapePathString::read(plist.stringValue(FillPathKey), &fill, &pathError) || fill.isEmpty()) {
        Error e = libraryError(ShapeErrors::LibraryMalformed, tr("The fill path of the shape \"%1\" cannot be read.").arg(name));
        if (!pathError.isNull())
            e.setUnderlyingError(pathError);
        setError(error, e);
        return nullptr;
    }
    // The fill path stays in place when the dictionary has no stroke string. read() empties its
    // target before parsing, so a stroke string replaces it entirely.
    QPainterPath stroke = fill;
    if (plist.value(StrokePathKey).isString()
        && !ShapePathString::read(plist.stringValue(StrokePathKey), &stroke, &pathError)) {
        Error e = libraryError(ShapeErrors::LibraryMalformed, tr("The stroke path of the shape \"%1\" cannot be read.").arg(name));
        e.setUnderlyingError(pathError);
        setError(error, e);
        return nullptr;
    }
    auto shape = std::make_shared<LoadableShape>(name, stroke, fill);
    const Plist &position = plist.value(InspectorPositionKey);
    if (position.isNumber() && std::isfinite(position.toReal()))
        shape->setInspectorPosition(position.toReal());
    return shape;
}

bool LoadableShape::shapesFromPropertyList(const PlistArray &list, std::vector<std::shared_ptr<LoadableShape>> *shapes,
                                           Error *error)
{
    shapes->clear();
    if (list.size() > size_t(MaximumShapeCount))
        return setError(error, libraryError(ShapeErrors::LibraryTooLarge,
                                            tr("The library holds more than %1 shapes.").arg(MaximumShapeCount)));
    // Entries collect in a local list that is handed over only at the end, so a failure at a late
    // entry leaves `shapes` empty.
    std::vector<std::shared_ptr<LoadableShape>> result;
    result.reserve(list.size());
    for (const Plist &entry : list) {
        if (!entry.isDictionary())
            return setError(error, libraryError(ShapeErrors::LibraryMalformed, tr("An entry is not a shape dictionary.")));
        auto shape = shapeFromPropertyList(entry.toDictionary(), error);
        if (!shape)
            return false;
        result.push_back(std::move(shape));
    }
    *shapes = std::move(result);
    return true;
}

bool LoadableShape::loadShapesInFile(const QString &path, Error *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return setError(error, libraryError(ShapeErrors::LibraryUnreadable, file.errorString()));
    if (file.size() > MaximumLibrarySize)
        return setError(error, libraryError(ShapeErrors::LibraryTooLarge,
                                            tr("The file is larger than %1 bytes.").arg(MaximumLibrarySize)));
    // Asks for one byte past the limit, because the size checked above may differ from what is
    // read, as with a file that grows meanwhile. Getting 33554433 bytes shows that it is too large
    // without reading the rest.
    const QByteArray bytes = file.read(MaximumLibrarySize + 1);
    if (bytes.size() > MaximumLibrarySize)
        return setError(error, libraryError(ShapeErrors::LibraryTooLarge,
                                            tr("The file is larger than %1 bytes.").arg(MaximumLibrarySize)));
    Error plistError;
    const Plist plist = PlistIO::read(bytes, &plistError);
    if (!plist.isArray()) {
        Error e = libraryError(ShapeErrors::LibraryUnreadable, tr("The file is not a property-list array of shapes."));
        if (!plistError.isNull())
            e.setUnderlyingError(plistError);
        return setError(error, e);
    }
    std::vector<std::shared_ptr<LoadableShape>> shapes;
    if (!shapesFromPropertyList(plist.toArray(), &shapes, error))
        return false;
    // The answer of registerShape() is dropped, so a name already taken does not make the load
    // fail.
    for (auto &shape : shapes)
        Shape::registerShape(std::move(shape));
    return true;
}

QStringList LoadableShape::registerExportedShapes(const PlistArray &list, std::vector<ShapePtr> *carried)
{
    QStringList warnings;
    int count = 0;
    for (const Plist &entry : list) {
        if (++count > MaximumShapeCount) {
            warnings << tr("Only the first %1 shapes the document carries were read.").arg(MaximumShapeCount);
            break;
        }
        // A fresh error for each entry. If it is still null after a failure, the entry was not a
        // dictionary and shapeFromPropertyList() was not called.
        Error error;
        auto shape = entry.isDictionary() ? shapeFromPropertyList(entry.toDictionary(), &error) : nullptr;
        if (!shape) {
            warnings << (error.isNull() ? tr("A shape the document carries is not a shape dictionary.") : error.localizedFailureReason());
            continue;
        }
        // Must come before the registration, which moves the pointer away. The shape is handed
        // over even if its name turns out to be taken.
        if (carried)
            carried->push_back(shape);
        Shape::registerShape(std::move(shape));
    }
    return warnings;
}
