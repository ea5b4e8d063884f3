#pragma once
// The graphics a canvas's drawing tools copy when they make something new: one prototype per
// tool kind. Prototypes are free-standing graphics (no layer); their setters post
// ToolGraphicDidChangeNotification instead of registering undo. A canvas saves the prototypes
// under "Prototypes", so a document keeps the look its tools were given.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/Plist.h>

#include <array>

class PropertyListExportContext;
class PropertyListImportContext;

class TAVLOSHAPES_EXPORT PrototypeManager
{
public:
    enum class Kind { Shape = 0, Line, Connection, Artboard, Text, Freehand };
    static constexpr int kindCount = 6;
    /// The key of a kind in the stored dictionary: "Shape", "Line", "Connection", "Artboard",
    /// "Text", "Freehand".
    static QString keyForKind(Kind kind);

    PrototypeManager();

    /// Never null: a prototype not set yet is made with the tool's defaults on first use.
    GraphicPtr prototype(Kind kind) const;
    /// Replaces a prototype (null restores the default). The graphic must be free-standing.
    void setPrototype(Kind kind, const GraphicPtr &graphic);

    GraphicPtr shapePrototype() const { return prototype(Kind::Shape); }
    GraphicPtr linePrototype() const { return prototype(Kind::Line); }
    GraphicPtr connectionPrototype() const { return prototype(Kind::Connection); }
    GraphicPtr artboardPrototype() const { return prototype(Kind::Artboard); }
    GraphicPtr textPrototype() const { return prototype(Kind::Text); }
    GraphicPtr freehandPrototype() const { return prototype(Kind::Freehand); }

    /// The default prototype of a kind.
    static GraphicPtr makeDefault(Kind kind);

    /// Only prototypes that differ from the defaults are written.
    PlistDictionary propertyListRepresentation(PropertyListExportContext &context) const;
    /// Reads the prototypes of a stored dictionary; entries that are not graphics (or not of a
    /// kind the tool can use) keep the default, with a warning in the context.
    void loadPropertyListRepresentation(const PlistDictionary &plist, PropertyListImportContext &context);

private:
    mutable std::array<GraphicPtr, kindCount> m_prototypes;
};
