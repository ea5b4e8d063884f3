#pragma once
// Reads one Visio 2003 XML document ("VisioDocument") into canvases of a portfolio: one
// canvas per page (the first page fills the starting canvas), or for stencils one canvas
// with the shapes of every master. Shapes inherit geometry, text and style sections from
// their masters and style sheets; connectors become lines glued to the shapes they join.
//
// Files and bytes stream through a reader: a page's top-level shapes are read, imported and
// let go one by one, so memory follows the model made, not the size of the file. Parsed
// documents (the converted binary and zipped drawings) are read from their tree by the same
// page steps.
//
// Hostile input is bounded: file size, shape count, group depth and every inheritance chain
// are limited, cells that are not finite read as their defaults, and an unreadable file or
// one without pages is an error (code 2, "Visio read error").

#include "TPVisioXMLMaster.h"
#include "TPVisioXMLStyleSheet.h"
#include "VisioElementCopy.h"
#include "VisioFaceSubstitution.h"

#include <Formats/VdxBuilder.h>
#include <Formats/VisioFieldFormat.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Graphics/VTConnection.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/Error.h>

#include <QtCore/QHash>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QColor>
#include <QtGui/QTransform>

#include <libxml/tree.h>

#include <array>
#include <functional>
#include <map>
#include <tuple>
#include <memory>
#include <optional>

class FillStyleElement;
class LineGraphic;
class LineStyleElement;
class ShadowStyleElement;
class SolidGraphic;
class StrokeStyleElement;
class VTMagneticGraphic;

/// The print settings of a drawing, from a "PrintSetup" or "PrintProps" outside the pages:
/// the paper in points (turned for landscape), margins (always none) and centring.
struct VisioPrintInfo
{
    QSizeF paperSize {612, 792};
    double leftMargin = 0, rightMargin = 0, topMargin = 0, bottomMargin = 0;
    bool horizontallyCentered = true, verticallyCentered = true;
    bool operator==(const VisioPrintInfo &) const = default;
};
class VTModel;
class VTPortfolio;

class TPVisioXMLImporter
{
public:
    static constexpr qint64 MaximumFileSize = qint64(512) << 20;
    static constexpr qsizetype MaximumShapes = 1000000;
    /// How many masters or style sheets one inheritance chain may pass through.
    static constexpr int MaximumChainLength = 64;
    /// How far (points, across plus down) a line's label may move onto the line before it
    /// stays where its text block put it instead.
    static constexpr double MaximumLabelDrift = 10;
    static constexpr int MaximumPagesPerSide = 1000;

    /// Fills `portfolio`; the first page goes into `startingCanvas` (may be null).
    TPVisioXMLImporter(VTPortfolio *portfolio, VTModel *startingCanvas);
    ~TPVisioXMLImporter();

    /// Reads as a stencil: masters become shapes of one canvas, empty pages are dropped.
    void setReadsStencil(bool stencil) { m_stencil = stencil; }
    /// For drawings whose glue is lost (converted binary drawings, which keep no connects):
    /// line ends that lie on a connection point or on the outline of a shape of their page
    /// are glued there, as a connect would glue them.
    void setRebuildsGlue(bool rebuild) { m_rebuildsGlue = rebuild; }
    /// How near (points) a line's end must come to an outline to be glued to it.
    static constexpr double GlueTolerance = 1.0;

    /// Reads a Visio XML file, in pieces. False with `error` set when the file cannot be read
    /// or parsed or holds no page (nor, for a stencil, any master shape).
    bool readFile(const QString &path, Error *error);
    /// Reads the bytes of a Visio XML file.
    bool readData(const QByteArray &data, Error *error);
    /// Reads a parsed document (owned by the caller).
    bool readDocument(xmlDoc *document, Error *error);

    /// Canvases made or filled by the read, in page order.
    const std::vector<VTModel *> &canvases() const { return m_canvases; }
    /// What the read passed over or replaced (for the load warnings).
    const QStringList &warnings() const { return m_warnings; }
    bool imageReadError() const { return m_imageReadError; }
    QString documentVersion() const { return m_documentVersion; }
    /// The print settings of this read (the last ones in the file); none when it has none.
    const std::optional<VisioPrintInfo> &printInfo() const { return m_printInfo; }
    /// The paper the pages are measured in: the print settings' paper, else a letter sheet.
    QSizeF paperSize() const { return m_printInfo ? m_printInfo->paperSize : QSizeF(612, 792); }

    static Error readError(const QString &reason);
    /// Whether an imported graphic shows anything: groups with members, lines, and solid
    /// graphics that stroke, fill, carry text or an image, or hold glued lines.
    static bool graphicWillDrawAnything(const Graphic &graphic);
    /// The labels of a line; empty for other graphics.
    static GraphicList lineLabels(const Graphic &graphic);
    /// Whether the graphic's stroke or fill draws.
    static bool strokeOrFillDraws(const Graphic &graphic);

private:
    enum class Section { Fill, Line, TextBlock, Layout, TextXForm };
    /// A line's routing and jump settings, as Visio numbers them: the route style and the
    /// route extension (2 curves the line) give its line type, the jump code and style its
    /// hops (jump code 1: none).
    struct ConnectorProperties
    {
        int64_t routeStyle = 0, routeExtension = 0, jumpCode = 0, jumpStyle = 0;
    };
    struct PageState
    {
        double drawingScale = 1;
        double pageHeight = 792;
        /// The units the page's drawing and paper are measured in, for its text fields.
        VisioFieldFormat::PageUnits units;
        QPointF shadowVector {9, -9};
        QHash<QString, const xmlNode *> layers;
        QHash<QString, GraphicPtr> graphics;
        /// How each of the page's lines routes and jumps once it is glued, by shape ID.
        QHash<QString, ConnectorProperties> connectorProperties;
        /// The page's lines with text, each with its label and the turn of its shape (radians).
        struct LineLabel
        {
            LineGraphic *line;
            GraphicPtr label;
            double angle;
        };
        std::vector<LineLabel> labels;
        /// The page's top-level shapes and the graphics made for each, in file order.
        std::vector<TPVisioXMLShapePtr> ownedShapes;
        std::vector<GraphicList> shapeGraphics;
        /// The page's turned groups, each with the turn of its frame on the canvas (degrees,
        /// clockwise); their shapes are gone by the time the page ends.
        std::vector<std::pair<GraphicPtr, double>> turnedGroups;
    };
    struct PageHeader
    {
        QString id, title, backPage;
        bool hasBackPage = false;
    };

    // Document (TPVisioXMLImporter.cpp)
    void addColorEntry(const xmlNode *entry);
    void addFaceName(const xmlNode *face);
    /// Enters a page's graphic under its shape ID; a second graphic of one ID is logged and
    /// takes the place of the first.
    void setGraphicForKey(const GraphicPtr &graphic, const QString &key);
    void importPrintProps(const xmlNode *element);
    void importPrintSetup(const xmlNode *element);
    void importStyleSheet(const xmlNode *element);
    void importMaster(const xmlNode *element);
    void importPage(const xmlNode *page);
    static PageHeader pageHeaderOf(const xmlNode *page);
    // A page in steps, so a page can be read while its shapes stream in: the page's canvas
    // and sheet, each top-level shape, the graphics onto the canvas, then (after the
    // connections) the pruning of graphics that draw nothing.
    VTModel *beginPage(const PageHeader &header, const xmlNode *pageSheet);
    /// False once the shape limit is reached.
    bool importPageShape(const xmlNode *element);
    void placePageGraphics(VTModel *canvas);
    void endPage(VTModel *canvas);
    /// Reads one element of the document's top level (colours, fonts, print settings, style
    /// sheets, masters, pages).
    void importTopLevel(const xmlNode *part);
    /// Reads what `reader` streams; `wholeFile` gives the bytes for a fallback to the tree.
    bool readStream(struct _xmlTextReader *reader, const std::function<QByteArray()> &wholeFile, Error *error);
    /// Reads the bytes as one tree (what a stream falls back to).
    bool readTree(const QByteArray &data, Error *error);
    /// The checks that end every read.
    bool finishRead(Error *error);
    void setUpPageSize(VTModel *canvas, const xmlNode *pageSheet);
    /// Makes the page named by "BackPage" a master canvas shown behind `canvas`.
    void attachBackgroundPage(VTModel *canvas, const QString &backPageID);
    VTModel *nextCanvas();
    TPVisioXMLMaster *masterNamed(const QString &masterID) const;
    /// The master's shape that `shape` is an instance of, or null.
    TPVisioXMLShape *masterShapeFor(const TPVisioXMLShape &shape) const;
    /// The first of the shape and the master shapes it derives from that `matches`, or null.
    const TPVisioXMLShape *firstInMasterChain(const TPVisioXMLShape &shape,
                                              bool (*matches)(const TPVisioXMLShape &)) const;

    // Shapes (TPVisioXMLImporterShapes.cpp)
    GraphicList importShape(TPVisioXMLShape &shape, bool asGroupGeometry, int depth);
    bool isOnHiddenLayersOnly(const TPVisioXMLShape &shape) const;
    const TPVisioXMLShape *drawingShapeFor(const TPVisioXMLShape &shape) const;
    const TPVisioXMLShape *textShapeFor(const TPVisioXMLShape &shape) const;
    /// The line through the path's points and points along its curves; a curvy one that is no
    /// connector curves through them. A curvy line without jumps draws the path itself until
    /// its points change. `properties` receives how the line routes and jumps once glued.
    GraphicPtr makeLine(const TPVisioXMLShape &shape, const QPainterPath &canvasPath, bool curvy,
                        ConnectorProperties *properties) const;
    /// A shaped graphic whose outline runs through the points of the path's straight runs
    /// (`stroke` in the shape's frame, scaled), the point that closes it left out.
    GraphicPtr makePolygon(const TPVisioXMLShape &shape, const QPainterPath &stroke) const;
    /// The line through the path's points, seven points along each curve, jumps (curves right
    /// after straight runs) taken out when `removeHops`; says whether it took any out.
    static GraphicPtr sampledLine(const QPainterPath &canvasPath, bool removeHops, bool *hopsTakenOut);
    /// The shape's outline: a built-in shape's, else with `asPolygon` a polygon, else its own.
    GraphicPtr makeShapedGraphic(const TPVisioXMLShape &shape, const QPainterPath &stroke, const QPainterPath &fill,
                                 bool drawsNothing, bool asPolygon) const;
    /// Gives each turned group of the page its turn (mirrored or not), its members laid out
    /// unturned within it; lines glued to the members find them through the group's turn. A
    /// group holding a line glued to a graphic outside it keeps the turn in its members.
    void recordGroupRotations();

    // Styles (TPVisioXMLImporterStyles.cpp)
    const TPVisioXMLStyleSheet &styleSheetFor(const TPVisioXMLShape &shape, Section section) const
    {
        return *resolvedStyleSheet(shape, section);
    }
    TPVisioXMLStyleSheetPtr resolvedStyleSheet(const TPVisioXMLShape &shape, Section section) const;
    std::optional<QColor> colorFromVisio(const QString &value, double transparency) const;
    void importShapeFill(const TPVisioXMLShape &shape, Graphic &graphic, bool fillPathIsEmpty) const;
    void importShapeLine(const TPVisioXMLShape &shape, Graphic &graphic) const;
    void importShapeImage(const TPVisioXMLShape &shape, SolidGraphic &graphic);
    void importNotesAndData(const TPVisioXMLShape &shape, Graphic &graphic) const;
    // The style element headers and the solid graphic headers cannot share a translation
    // unit, so the shape and text code reaches the styles through these.
    static void switchOffStrokeAndFill(Graphic &graphic);
    /// Fills the graphic with `color` and turns its shadow off (text backgrounds).
    static void fillWithColor(Graphic &graphic, const QColor &color);
    void showUnreadableImage(Graphic &graphic);

    // Text (TPVisioXMLImporterText.cpp)
    /// The shape's text as a label graphic for a line, or set into `graphic`; for a graphic
    /// that draws and a text with a background of its own, a shape holding the text, to lie
    /// in front of the graphic.
    GraphicPtr importShapeText(const TPVisioXMLShape &shape, Graphic &graphic) const;
    /// Moves and sizes the text of `graphic` to the shape's text block.
    void placeTextBlock(const TPVisioXMLShape &shape, SolidGraphic &graphic) const;
    /// The text over run lists of an earlier text where its runs equal them, so the many
    /// labels of a drawing hold their attributes once.
    AttributedString withSharedRuns(const AttributedString &text) const;

    // Connections (TPVisioXMLImporterConnections.cpp)
    void importShapeConnections(const TPVisioXMLShape &shape, Graphic &graphic) const;
    void importConnect(const xmlNode *connect);
    /// A line's or a connected graphic's ends and middle on the canvas, and its head's glue.
    struct ConnectorEnds
    {
        QPointF tail, head, centre;
        VTConnection headConnection;
    };
    static std::optional<ConnectorEnds> connectorEnds(Graphic &connector);
    /// Glues one end of `connector` (a line or a connected graphic; the head, the tail, or
    /// without `glueHead` the end nearer the connection) to `target` by the connected part
    /// (3 the shape, 1 to 99 a point of its outline, 100 + n its magnet n).
    void glueLineEnd(Graphic &connector, const QString &lineID, const GraphicPtr &target, int64_t part,
                     std::optional<bool> glueHead);
    /// The connected graphic that takes the place of the page's shape `shape` (itself when it
    /// is one already); null for groups and graphics that cannot become one.
    GraphicPtr connectedGraphicFor(const QString &shapeID, const GraphicPtr &shape);
    /// The page's line ends without glue that lie on a magnet or an outline, glued there.
    void rebuildGlue();
    /// Where a connection to `target` meets it on the canvas, seen from `from` (on the canvas
    /// too): the magnet's place, else the crossing of the outline on the way to the target's
    /// centre, else that centre.
    static QPointF connectionCrossing(const Graphic &target, const VTMagneticGraphic *magnetic, int targetInfo,
                                      const QPointF &from);
    /// The index of the magnet of `target` where `line` meets its outline, made when none is
    /// there yet.
    static int magnetWhereLineMeetsOutline(const ConnectorEnds &ends, const Graphic &target, VTMagneticGraphic &magnetic);
    /// Puts `label` on `line` once the page's graphics are on their canvas.
    void rememberLabel(const GraphicPtr &line, const GraphicPtr &label, double angle);

    VTPortfolio *m_portfolio;
    VTModel *m_startingCanvas;
    bool m_stencil = false;
    bool m_rebuildsGlue = false;
    bool m_startingCanvasUsed = false;
    QString m_documentVersion;
    double m_documentVersionNumber = 0;
    QHash<QString, QColor> m_colorTable;
    QHash<QString, VisioFaceSubstitution::Face> m_fontTable;
    QHash<QString, TPVisioXMLStyleSheetPtr> m_styleSheets;
    std::map<QString, std::unique_ptr<TPVisioXMLMaster>> m_masters;
    std::vector<VTModel *> m_canvases;
    QHash<QString, VTModel *> m_pageIDsToModels;
    QHash<QString, VTModel *> m_backgroundPageModels;
    VTModel *m_stencilCanvas = nullptr;
    PageState m_page;
    qsizetype m_shapeCount = 0;
    /// Sections resolved before this changed (a style sheet came, a page ended) are resolved
    /// again; the shapes keep what was resolved for them (TPVisioXMLShape::resolvedSections).
    quint64 m_styleGeneration = 1;
    // The fill and shadow, and the stroke (before and after a line's ends), made for shapes
    // of a page, by what they are made from; emptied with every page.
    struct FillStyleKey
    {
        const void *fill, *shadow;
        QString foreground, background, shadowForeground, shadowBackground;
        std::array<double, 8> numbers;
        std::array<int64_t, 4> integers;
        auto tied() const { return std::tie(fill, shadow, foreground, background, shadowForeground, shadowBackground, numbers, integers); }
        bool operator<(const FillStyleKey &other) const { return tied() < other.tied(); }
    };
    struct StrokeStyleKey
    {
        const void *stroke;
        QString color;
        std::array<double, 6> numbers;
        std::array<int64_t, 4> integers;
        auto tied() const { return std::tie(stroke, color, numbers, integers); }
        bool operator<(const StrokeStyleKey &other) const { return tied() < other.tied(); }
    };
    mutable std::map<FillStyleKey, std::pair<std::shared_ptr<const FillStyleElement>, std::shared_ptr<const ShadowStyleElement>>> m_fillStyles;
    mutable std::map<StrokeStyleKey, std::pair<std::shared_ptr<const StrokeStyleElement>, std::shared_ptr<const StrokeStyleElement>>> m_strokeStyles;
    /// Lines that start from one line style and get the same ends share the result: by the
    /// style they start from (kept alive here), the tail's and the head's names.
    using LineEndsKey = std::tuple<const void *, QString, QString>;
    mutable std::map<LineEndsKey, std::pair<std::shared_ptr<const LineStyleElement>, std::shared_ptr<const LineStyleElement>>> m_lineStyles;
    /// The results merged from style sheets alone (no shape's own cells), by the section and
    /// the sheets they were merged from.
    mutable std::map<std::vector<const TPVisioXMLStyleSheet *>, TPVisioXMLStyleSheetPtr> m_sharedStyles;
    /// The results merged with a shape's own cells, by the cells merged (emptied with the above).
    mutable std::map<VisioCellMap, TPVisioXMLStyleSheetPtr> m_stylesByCells;
    /// The last result merged with a shape's own cells, per section, with the own cells (in
    /// order) and the style sheets it was merged from; good for its generation only.
    struct LastOwnResolution
    {
        quint64 generation = 0;
        std::vector<VisioCellMap::Cell> ownCells;
        std::vector<const TPVisioXMLStyleSheet *> styleSheets;
        TPVisioXMLStyleSheetPtr result;
    };
    mutable std::array<LastOwnResolution, TPVisioXMLStyleSheet::ResolvedSections> m_lastOwnResolutions;
    /// The run lists of recent texts, the latest first (withSharedRuns).
    static constexpr size_t SharedRunLists = 16;
    mutable std::vector<QList<CharacterRun>> m_characterRunLists;
    mutable std::vector<QList<ParagraphRun>> m_paragraphRunLists;
    bool m_imageReadError = false;
    std::optional<VisioPrintInfo> m_printInfo;
    /// The line jump and routing defaults of the last page that set them ("PageLayout").
    struct LayoutDefaults
    {
        int64_t jumpCode = 0, jumpStyle = 0, routeStyle = 0, routeExtension = 0;
    } m_layoutDefaults;
    /// A connector's jump code and style: its own, else the document's base style sheet's,
    /// else the page's defaults.
    std::pair<int64_t, int64_t> jumpSettings(const TPVisioXMLStyleSheet &layout) const;
    /// Trees the read keeps while it streams on (the masters, which pages refer to).
    std::vector<VisioElementCopy> m_keptTrees;
    QStringList m_warnings;
};
