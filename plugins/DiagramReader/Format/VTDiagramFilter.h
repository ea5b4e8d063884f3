#pragma once
// Imports a Lighthouse Diagram2 document: a folder holding "DiagramText" (a line-oriented
// description of the drawing), "Colors.clr" (the colours the text refers to by position) and
// the image files symbols name. Symbols become shaped graphics, lines line graphics glued to
// the symbols they join, groups groups; the numbered objects are kept in a table so that
// lines and groups can refer to objects read before them. Graphics are stacked by their
// "layer" numbers. Both document types (drawings and palettes) read the same way.
//
// The plug-in's object is the filter itself: a QObject that is a VTImportFilter, without a
// settings panel. One instance serves one import.

#include "DiagramColorList.h"
#include "DiagramTextScanner.h"

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Import/VTImportFilter.h>
#include <TavloShapes/Text/AttributedString.h>

#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class GridInfo;
class Group;
class LineGraphic;
class ShapedGraphic;

/// The type names of the two document kinds.
extern const QString Diagram2DocumentType; // "Lighthouse Diagram2 File Format"
extern const QString Diagram2PaletteType;  // "Lighthouse Diagram2 Palette Format"
/// Console logging: non-zero logs skipped lines, 2 also every word and object number read.
extern int VTDebugD2;

/// One numbered object of the drawing.
struct VTDiagramConnectableThing
{
    enum Type { Vertex = 0, Symbol = 1, Line = 2, GroupThing = 3 };

    int thingType = Vertex;
    std::shared_ptr<ShapedGraphic> shapedGraphic;
    std::shared_ptr<LineGraphic> lineGraphic;
    std::shared_ptr<Group> group;
    QPointF point;

    /// The graphic of the object, whatever its kind; null for a vertex.
    GraphicPtr graphic() const;
};

/// What stops reading a drawing: the reason is the failure reason of the import's error.
class DiagramParseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class VTDiagramFilter : public QObject, public VTImportFilter
{
public:
    /// The most objects one drawing may hold; beyond that the import fails.
    static constexpr qsizetype MaximumThings = 20000;
    /// The deepest groups may nest; a group deeper than that fails the import.
    static constexpr int MaximumGroupDepth = 64;
    /// The most points one line may have; further route points are dropped.
    static constexpr int MaximumLinePoints = 10000;

    VTDiagramFilter();
    ~VTDiagramFilter() override;

    /// The top-level loop over the drawing text (public for tests).
    void scanDiagramText();
    /// Starts a read of `text` with `colors` into the current model (tests; the import does
    /// this from the document's files).
    void beginReading(const QString &documentPath, const QString &text, const DiagramColorList &colors);
    const QHash<qint64, std::shared_ptr<VTDiagramConnectableThing>> &things() const { return m_things; }

protected:
    bool readFromFileWithError(Error *error) override;

private:
    void parseSymbol();
    void parseVertex();
    void parseLine();
    void parseGroup();
    /// The object number after an object's word, its line end skipped.
    qint64 scanIndex();
    /// Reads a colour operand; empty when it names no colour of the list.
    std::optional<VTColor> colorFromColorIndex();
    /// Reads "fillColor", "frameColor" or "shadowColor" into `graphic`'s style; false for
    /// other words (nothing read).
    bool readColorAttribute(const QString &word, Graphic &graphic);
    /// Reads an RTF group; empty when the text ends first or the RTF cannot be read.
    std::optional<AttributedString> attributedStringFromRTF();
    /// Reads the operand of "imageFile" and shows the image on `graphic` when it can be read.
    void readImage(ShapedGraphic &graphic);
    void addThing(const GraphicPtr &graphic, const QPointF &point, qint64 index, int type);
    qsizetype findInsertionIndex(const Graphic &graphic) const;
    void placeGraphic(const GraphicPtr &graphic);
    /// The word of an attribute line (the scanner at its tab), its spaces skipped.
    QString takeAttributeWord();
    /// Two numbers: the first up to a space, the second up to the line end.
    QPointF readPair();
    /// Ends an object: consumes the line that does not belong to it.
    void endObject();
    void logSkipped(const char *format, const QString &word, const QString &rest) const;
    /// Changes a copy of the canvas's grid (a new grid when it has none) and sets it.
    void changeGrid(const std::function<void(GridInfo &)> &change);

    QString m_documentWrapperPath;
    std::unique_ptr<DiagramTextScanner> m_diagramTextScanner;
    std::unique_ptr<DiagramColorList> m_colorList;
    QHash<qint64, std::shared_ptr<VTDiagramConnectableThing>> m_things;
    qsizetype m_objectsRead = 0;
    /// How deep each group made so far nests groups (1: it holds none).
    QHash<const Graphic *, int> m_groupDepth;
};
