#pragma once
// One canvas: its layers and their graphics, size, title, user data and identifiers.
// Also used for master (shared-layer) canvases. Editing calls register undo with the
// portfolio's undo manager and post the canvas notices named beside them.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTLayer.h>

#include <Vanta/Plist.h>

#include <QtCore/QHash>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QUuid>
#include <QtCore/QVariantMap>
#include <QtGui/QColor>

#include <memory>
#include <vector>

#include <TavloShapes/Model/CanvasEnums.h>

#include <QtCore/QRectF>

class CanvasAppearanceSettings;
class PrototypeManager;
class VTScale;
struct VTModelUnitsState;
class GridInfo;
class ShapedGraphic;
class ThemeStyle;
struct VTModelThemeState;
class LayoutInfo;
class LineGraphic;
class SpatialIndex;
class Subgraph;
class TableGroup;
class UndoManager;
class VTLayerClone;
class VTSelection;
class VTManualGuide;
class VTPortfolio;
class VTModel;
using VTModelPtr = std::shared_ptr<VTModel>;

/// How a canvas's size follows its graphics.
enum class VTCanvasSizingMode { Fixed = 0, Autosizing = 1, Infinite = 2 };

class TAVLOSHAPES_EXPORT VTModel : public std::enable_shared_from_this<VTModel>
{
public:
    VTModel();
    virtual ~VTModel();

    // Identity and place -----------------------------------------------------------------
    VTPortfolio *portfolio() const { return m_portfolio; }
    void setPortfolio(VTPortfolio *portfolio) { m_portfolio = portfolio; }
    UndoManager *undoManager() const;
    /// Detaches the canvas from its portfolio; it answers isInvalid() afterwards.
    void invalidate();
    bool isInvalid() const { return m_invalid; }
    int uniqueID() const { return m_uniqueID; }
    void setUniqueID(int uniqueID) { m_uniqueID = uniqueID; }
    QUuid UUID() const { return m_uuid; }
    void setUUID(const QUuid &uuid) { m_uuid = uuid; }
    QString sheetTitle() const { return m_sheetTitle; }
    void setSheetTitle(const QString &title); // W; posts ModelDidChangeNotification
    void internalSetSheetTitle(const QString &title) { m_sheetTitle = title; }
    bool isMasterModel() const { return m_isMaster; }
    void setIsMasterModel(bool master) { m_isMaster = master; }
    /// Whether this is its document's reference-objects canvas (the masters of symbols).
    /// Canvases standing in for that canvas (previews of it) answer true as well.
    virtual bool isReferenceModel() const { return m_isReference; }
    bool isReferenceGraphicsModel() const { return isReferenceModel(); }
    void setIsReferenceModel(bool reference) { m_isReference = reference; }
    const PlistDictionary &userData() const { return m_userData; }
    void setUserData(const PlistDictionary &userData); // W

    // Layers -----------------------------------------------------------------------------
    /// The canvas's own layers, top first.
    const std::vector<VTLayerPtr> &layers() const { return m_layers; }
    VTLayer *layerAtIndex(int index) const;
    VTLayer *activeLayer() const;
    void setActiveLayer(VTLayer *layer); // posts ActiveLayerDidChangeNotification
    /// The layer new graphics go to: the active layer, else the first visible unlocked one.
    VTLayer *layerToAddGraphics();
    VTLayer *firstVisibleUnlockedLayer() const;
    /// Makes the layer new outline items go to available: a hidden or locked active layer
    /// gives way to the first layer that is available, else to a new layer on top. W
    void ensureActiveLayerIsAvailableForOutlining();
    /// Adds a new empty layer at `index` (0 = top). W
    VTLayer *addLayerAtIndex(int index);
    void insertLayer(const VTLayerPtr &layer, int index); // W
    /// Removes the layer and its graphics; refuses to remove the last layer. W
    bool removeLayer(VTLayer *layer);
    /// A layer name not used by another layer of the canvas, based on `name`.
    QString uniqueNameForLayer(const QString &name) const;

    // Graphics ---------------------------------------------------------------------------
    /// Top-level graphics of all own layers, front-most first (layer by layer, top layer first).
    GraphicList graphics() const;
    /// Every graphic, groups' members included (depth first, front-most first).
    GraphicList allGraphics() const;
    qsizetype graphicCount() const;
    Graphic *getGraphicForUniqueID(int uniqueID) const;
    /// The next identifier no graphic of the canvas uses.
    int nextUniqueID();
    /// Makes identifiers known to the canvas (called when graphics arrive or change identifier).
    void noteUniqueID(Graphic *graphic);
    /// Forgets the identifiers of `graphic` and the graphics inside it, which have left the
    /// canvas (a group's members taken out of it): the canvas no longer finds them by identifier.
    void forgetUniqueIDs(Graphic *graphic);

    /// Inserts graphics into `layer` (default: the layer to add graphics to) at `index`
    /// (0 = front-most; out of range = front-most). W;
    /// posts ModelAddedGraphicsNotification. Assigns identifiers to graphics without one.
    void insertGraphics(const GraphicList &graphics, qsizetype index, VTLayer *layer);
    void addGraphic(const GraphicPtr &graphic, VTLayer *layer = nullptr);
    void addGraphics(const GraphicList &graphics, VTLayer *layer = nullptr);
    /// Removes top-level graphics from their layers. W; posts ModelRemovedGraphicsNotification.
    void removeGraphics(const GraphicList &graphics);
    void removeGraphic(const GraphicPtr &graphic);
    /// Moves a top-level graphic to `index` of `layer`. W
    void moveGraphic(const GraphicPtr &graphic, qsizetype index, VTLayer *layer);
    /// A new line glued from `tail` to `head`, a copy of `prototype` (a plain line when it is
    /// none or not a line) keeping the prototype's ends' magnet choices; on the head's layer. W
    GraphicPtr addNewLineFromTail(const GraphicPtr &tail, const GraphicPtr &head, const GraphicPtr &prototype);

    // Hit testing (Model/SpatialIndexModelQueries.cpp) ---------------------------------------
    /// The index of the top-level graphics' drawing bounds, made on first use.
    SpatialIndex &spatialIndex();
    /// The front-most visible top-level graphic on a visible layer hit at `point`, or null.
    GraphicPtr graphicAtPoint(const QPointF &point, double padding = 0.0, bool clickThrough = false);
    /// Visible top-level graphics on visible layers whose drawing bounds meet `rect`, front-most first.
    GraphicList graphicsInRect(const QRectF &rect);

    // Size -------------------------------------------------------------------------------
    QSizeF canvasSize() const { return m_canvasSize; }
    void setCanvasSize(const QSizeF &size); // W; ModelDidChangeNotification with the size key
    VTCanvasSizingMode canvasSizingMode() const { return m_sizingMode; }
    void setCanvasSizingMode(VTCanvasSizingMode mode); // W
    /// Printed pages across and down, each from 1 to maximumPagesPerSide.
    int horizontalPages() const { return m_horizontalPages; }
    int verticalPages() const { return m_verticalPages; }
    void setHorizontalPages(int across, int down); // W; ModelDidChangeNotification
    static constexpr int maximumPagesPerSide = 10000;

    // Page geometry (Model/VTModelPages.cpp; setters W, posting ModelDidChangeNotification) ----
    /// 0 portrait, 1 landscape: the canvas's orientation on the printer paper.
    int pageOrientation() const { return m_pageOrientation; }
    void setPageOrientation(int orientation); // other values are refused
    /// Whether the canvas prints with its own margins instead of the document's.
    bool customMargins() const { return m_customMargins; }
    void setCustomMargins(bool custom);
    /// Margins in points, never negative.
    double leftMargin() const { return m_margins[0]; }
    double rightMargin() const { return m_margins[1]; }
    double topMargin() const { return m_margins[2]; }
    double bottomMargin() const { return m_margins[3]; }
    void setLeftMargin(double points);
    void setRightMargin(double points);
    void setTopMargin(double points);
    void setBottomMargin(double points);
    /// The sides an autosizing canvas grows at: bits 1 top, 2 right, 4 bottom, 8 left.
    enum AutosizingDirection { AutosizeTop = 1, AutosizeRight = 2, AutosizeBottom = 4, AutosizeLeft = 8, AutosizeAll = 15 };
    int autosizingBehavior() const { return m_autosizingBehavior; }
    void setAutosizingBehavior(int directions); // bits outside AutosizeAll are dropped
    /// Empty canvas space kept around the graphics of an autosizing canvas, in points.
    int autosizingMargin() const { return m_autosizingMargin; }
    void setAutosizingMargin(int points);
    bool usesAutosizingMargin() const { return m_autosizingMargin != 0; }
    /// Whether the canvas size is given in printed pages.
    bool canvasSizeIsMeasuredInPages() const { return m_sizeInPages; }
    void setCanvasSizeIsMeasuredInPages(bool inPages);

    // Notices ----------------------------------------------------------------------------
    void postModelDidChange(const QVariantMap &userInfo = {});
    /// Posts GraphicsInvalidationNotification for the graphics and the areas they cover.
    void invalidateGraphics(const GraphicList &graphics, const std::vector<QRectF> &areas);
    /// The same, the notice taking the list over (a moved selection names thousands).
    void invalidateGraphics(GraphicList &&graphics, const std::vector<QRectF> &areas);
    /// The areas `graphics` cover now, for invalidateGraphics(); none while notices are held.
    std::vector<QRectF> invalidationAreas(const GraphicList &graphics) const;
    bool allowsNotifications() const;
    void post(const char *name, const QVariantMap &userInfo = {});

    // Shared layers (VTModelCanvasSettings.cpp) -------------------------------------------
    /// Clones of master canvases' layers shown on this canvas, in the order they were added.
    const std::vector<std::shared_ptr<VTLayerClone>> &layerClones() const { return m_layerClones; }
    /// Own layers and clones, top first; a clone sits at the combined index it was added at.
    std::vector<VTLayerPtr> combinedLayers() const;
    int layerIndexInCombinedLayers(const VTLayer *layer) const;
    /// Shows `masterLayer` on this canvas at `combinedIndex` (clamped). W;
    /// posts ModelDidAddLayerCloneNotification (user info: its own name -> the clone).
    std::shared_ptr<VTLayerClone> addLayerClone(const VTLayerPtr &masterLayer, int combinedIndex = 0);
    bool removeLayerClone(VTLayerClone *clone); // W
    /// Adds a clone of each layer of `master` (a master canvas), keeping its order. W
    void addMasterModel(VTModel &master, int combinedIndex = 0);

    // Grid, guides, layout settings ------------------------------------------------------
    /// The grid settings, or null when the canvas has none.
    std::shared_ptr<GridInfo> gridInfo() const { return m_gridInfo; }
    void setGridInfo(const std::shared_ptr<GridInfo> &gridInfo); // W
    /// `point` snapped to the grid when the grid snaps, else unchanged.
    QPointF gridPoint(const QPointF &point) const;
    /// `point` snapped to the grid (the default grid when the canvas has none).
    QPointF forceGridPoint(const QPointF &point) const;
    const std::vector<std::shared_ptr<VTManualGuide>> &horizontalGuides() const { return m_horizontalGuides; }
    const std::vector<std::shared_ptr<VTManualGuide>> &verticalGuides() const { return m_verticalGuides; }
    std::vector<std::shared_ptr<VTManualGuide>> allGuides() const;
    /// The guides that lie outside all the canvas a view can show (drawingRectWithPageSize()
    /// with the canvas's page size): on an autosizing or infinite canvas that is more than
    /// finiteCanvasRect().
    std::vector<std::shared_ptr<VTManualGuide>> unreachableGuides() const;
    /// Adds a guide to the list of its direction (a guide similar to one present is refused). W
    bool addGuide(const std::shared_ptr<VTManualGuide> &guide);
    bool removeGuide(const std::shared_ptr<VTManualGuide> &guide); // W
    /// Moves a guide of this canvas. W
    void setGuidePosition(const std::shared_ptr<VTManualGuide> &guide, double position);
    std::shared_ptr<VTManualGuide> addHorizontalGuide(double y); // W
    std::shared_ptr<VTManualGuide> addVerticalGuide(double x); // W
    /// The automatic-layout settings, or null.
    std::shared_ptr<LayoutInfo> layoutInfo() const { return m_layoutInfo; }
    void setLayoutInfo(const std::shared_ptr<LayoutInfo> &layoutInfo); // W

    // Themes (Themes/ThemeCanvas.cpp) ------------------------------------------------------
    // A theme is a canvas too: its graphics are style graphics, each naming its role (a
    // ThemeStyle role name, "variant" or "background") in its user data under
    // themeMetadataKey(). Variants are ShapedGraphics taken back to front, and inherit from
    // the shape style. A canvas takes its look from the theme in force: with theme scope 0
    // its portfolio's shared theme, else its own.
    static QString themeMetadataKey();
    bool isTheme() const;
    void setIsTheme(bool theme);
    GraphicPtr solidGraphic() const;
    GraphicPtr connectionLineGraphic() const;
    GraphicPtr lineGraphic() const;
    GraphicPtr textGraphic() const;
    GraphicPtr labelGraphic() const;
    std::vector<std::shared_ptr<ShapedGraphic>> variants() const;
    /// The style graphic of `style`, or null (a variant index past the end).
    GraphicPtr styleGraphic(const ThemeStyle &style) const;
    /// Adds `graphic` to the theme as the graphic of `style` (variants are appended). W
    void addThemeGraphic(const GraphicPtr &graphic, const ThemeStyle &style);
    /// Makes every variant inherit from the shape style (after reading a theme).
    void linkVariantsToBaseStyle();
    /// The graphic painting the canvas background, made on first use.
    GraphicPtr canvasBackgroundGraphic();
    /// The colour the canvas shows under its graphics: its background graphic's solid fill,
    /// white when the background fills with a gradient or image, or not at all.
    QColor canvasColor();
    /// Takes the look of `other`'s background graphic. W
    void copyCanvasBackgroundGraphicFromModel(VTModel &other);
    bool isDocumentTheme() const;
    void setIsDocumentTheme(bool documentTheme);
    /// The theme as it was shipped, for reverting; may be null.
    VTModelPtr originalState() const;
    void setOriginalState(const VTModelPtr &original);
    /// A theme's style graphic for `graphic`: with `checkVariants` its variant when it has a
    /// valid one, else the base graphic of its role. Null when the theme has none.
    GraphicPtr themeGraphicForGraphic(const Graphic &graphic, bool checkVariants) const;
    /// Points a following graphic at its style graphic (others are left alone). W
    void applyToGraphic(Graphic &graphic) const;
    /// Applies the theme to every graphic of `canvas` and to its background. W
    void applyToModel(VTModel &canvas) const;
    /// Gives the style graphic of `to` the styles of `from`. W
    void copyStyle(const ThemeStyle &from, const ThemeStyle &to);
    /// Gives the style graphic of `style` the styles it has in originalState(). W
    void revertToBase(const ThemeStyle &style);
    /// A copy of the theme for a canvas of its own (style graphics keep their identifiers);
    /// its originalState() is this theme's, or this theme when it has none. Null when the
    /// theme cannot be coded.
    VTModelPtr themeCopy() const;

    /// The theme in force, or null.
    VTModelPtr theme() const;
    /// Replaces the theme in force (scope 0: the portfolio's shared theme) and applies it. W;
    /// posts ThemeDidChangeNotification from each canvas whose theme changed.
    void setTheme(const VTModelPtr &theme);
    /// 0: the canvas follows its portfolio's shared theme; other values: its own theme.
    int themeScope() const;
    void setThemeScope(int scope); // W; posts ThemeDidChangeNotification
    /// Whether a graphic styled by the theme overrides part of its style.
    bool anyGraphicOverridesTheme() const;
    /// Never null.
    std::shared_ptr<CanvasAppearanceSettings> appearanceSettings() const;
    void copyCanvasAppearanceSettingsFrom(const VTModel &other); // W

    // Editing commands (Model/VTModelEditing.cpp) ---------------------------------------------
    // Each command acts on the editable graphics it is given (or the selection's), makes one
    // undo entry named after it, leaves the selection as the user expects (new structures
    // selected), and answers false / null, registering nothing, when nothing applies.
    bool groupSelection(VTSelection &selection);
    /// Groups top-level graphics (at least two) into a group placed where the front-most was.
    std::shared_ptr<Group> groupGraphics(const GraphicList &graphics, VTSelection &selection);
    bool ungroupSelection(VTSelection &selection);
    /// Puts the members of the top-level groups (tables and subgraphs too) in their place.
    bool ungroupGraphics(const GraphicList &graphics, VTSelection &selection);
    std::shared_ptr<Subgraph> groupSelectionAsSubgraph(VTSelection &selection);
    std::shared_ptr<Subgraph> groupAsSubgraph(const GraphicList &graphics, VTSelection &selection);
    bool collapseSubgraphsInSelection(VTSelection &selection);
    bool expandSubgraphsInSelection(VTSelection &selection);
    std::shared_ptr<TableGroup> makeTableWithSelection(VTSelection &selection);
    /// A table of the graphics when they lie in rows of equal length (rows from their
    /// vertical overlap, top to bottom; columns left to right), else null.
    std::shared_ptr<TableGroup> makeTableWithGraphics(const GraphicList &graphics, VTSelection &selection);
    bool lockSelection(VTSelection &selection);
    bool lockGraphics(const GraphicList &graphics);
    /// Unlocks graphics locked themselves (on unlocked layers of a writable document).
    bool unlockGraphics(const GraphicList &graphics);
    bool hideGraphics(const GraphicList &graphics);
    bool showGraphics(const GraphicList &graphics);
    /// Stacking order within each graphic's layer (top-level graphics only).
    bool bringGraphicsToFront(const GraphicList &graphics, VTSelection &selection);
    bool bringGraphicsForward(const GraphicList &graphics, VTSelection &selection);
    bool sendGraphicsToBack(const GraphicList &graphics, VTSelection &selection);
    bool sendGraphicsBackward(const GraphicList &graphics, VTSelection &selection);
    /// Gives the selected graphics the width and/or height of the first selected one.
    bool makeSameWidth(bool width, bool height, VTSelection &selection);
    /// Mirrors the selected graphics about the centre of their common frame.
    bool flipSelectionHorizontally(VTSelection &selection);
    bool flipSelectionVertically(VTSelection &selection);
    /// Moves each selected graphic's centre to the nearest grid point.
    bool centerSelectionOnGrid(VTSelection &selection);
    /// Keeps each frame's top-left and moves its bottom-right to the nearest grid point.
    bool sizeSelectionToGrid(VTSelection &selection);
    /// Moves both the top-left and the bottom-right of each frame to the nearest grid points.
    bool adjustSelectionToGrid(VTSelection &selection);
    /// The same for given graphics: their centres onto the grid, or with `position` their
    /// frames' top-left and with `size` their bottom-right (lines keep their size).
    bool centerGraphicsOnGrid(const GraphicList &graphics);
    bool adjustGraphicsToGrid(const GraphicList &graphics, bool position, bool size);
    bool deleteSelection(VTSelection &selection);
    /// Copies of the selected top-level graphics moved by `offset`, in front of their layers
    /// and selected. Lines glued between copied graphics are glued to the copies.
    GraphicList duplicateSelection(VTSelection &selection, const QPointF &offset);
    /// Whether graphics may be moved onto `layer`: an unlocked layer of this canvas that is no
    /// shared layer's instance (which shows the shared layer's graphics and holds none of its own).
    bool layerTakesGraphics(const VTLayer *layer) const;
    /// Moves the selected top-level graphics to the front of `layer` (a layer that takes
    /// graphics).
    bool moveSelection(VTSelection &selection, VTLayer *layer);

    /// Registers an undo closure run on this canvas (no-op without an undo manager).
    void registerUndo(std::function<void(VTModel &)> undo, const QString &actionName = {});

private:
    struct Placement;
    /// Takes `out` off their layers and puts `in` at their places, without touching glued
    /// lines; registers the exchange the other way round as its undo.
    void exchangePlacements(const std::vector<Placement> &out, const std::vector<Placement> &in);
    void takeGraphic(Graphic *graphic, VTLayer *layer);
    void releaseGraphic(Graphic *graphic);

    VTPortfolio *m_portfolio = nullptr;
    bool m_invalid = false;
    int m_uniqueID = 0;
    QUuid m_uuid;
    QString m_sheetTitle;
    bool m_isMaster = false;
    bool m_isReference = false;
    PlistDictionary m_userData;
    std::vector<VTLayerPtr> m_layers;
    std::weak_ptr<VTLayer> m_activeLayer;
    QSizeF m_canvasSize {576, 733}; // one US Letter page less default margins
    VTCanvasSizingMode m_sizingMode = VTCanvasSizingMode::Fixed;
    int m_horizontalPages = 1;
    int m_verticalPages = 1;
    int m_pageOrientation = 0;
    bool m_customMargins = false;
    double m_margins[4] = {0, 0, 0, 0}; // left, right, top, bottom
    int m_autosizingBehavior = AutosizeAll;
    int m_autosizingMargin = 0;
    bool m_sizeInPages = false;
    void changeMargin(int side, double points);
    QHash<int, Graphic *> m_graphicsByID;
    std::vector<std::shared_ptr<VTLayerClone>> m_layerClones;
    std::vector<int> m_layerCloneIndexes; // combined index of each clone when it was added
    std::shared_ptr<GridInfo> m_gridInfo;
    std::shared_ptr<LayoutInfo> m_layoutInfo;
    std::vector<std::shared_ptr<VTManualGuide>> m_horizontalGuides;
    std::vector<std::shared_ptr<VTManualGuide>> m_verticalGuides;
    int m_nextUniqueID = 1;
    std::shared_ptr<SpatialIndex> m_spatialIndex;
    VTModelThemeState &themeState() const;
    void postThemeDidChange();
    void changeThemeScope(int scope, const VTModelPtr &ownTheme);
    mutable std::shared_ptr<VTModelThemeState> m_themeState;
    friend class VTPortfolio;

public:
    // Arrangement and page fitting (Model/VTModelArrangement.cpp; setters W, posting
    // ModelDidChangeNotification with ModelViewSettingChangeKey -> the property's name) ------
    /// How arranged objects line up: in a row 0 top, 1 middle, 2 bottom; in a column
    /// 0 left, 1 centre, 2 right. Other values are refused.
    int rowAlignment() const { return m_rowAlignment; }
    void setRowAlignment(int alignment);
    int columnAlignment() const { return m_columnAlignment; }
    void setColumnAlignment(int alignment);
    /// The gap left between arranged objects, in canvas points (finite, not negative).
    double spaceBetweenObjectsInRow() const { return m_rowSpacing; }
    void setSpaceBetweenObjectsInRow(double points);
    double spaceBetweenObjectsInColumn() const { return m_columnSpacing; }
    void setSpaceBetweenObjectsInColumn(double points);
    /// Pages printed for the canvas: pages across times pages down.
    int printingPages() const { return m_horizontalPages * m_verticalPages; }
    /// The page count as the canvases list shows it: "1 page", or "6 pages (3 × 2)".
    QString pageCountString() const;
    /// Gives the canvas the fewest pages across and down that hold its graphics, keeping the
    /// size of one page (the canvas grows or shrinks by whole pages). A canvas without
    /// graphics is left alone. W
    void autoAdjustPageCount();
    /// As autoAdjustPageCount(), but the pages also cover `minimumSize` (from the canvas's
    /// origin); with `preferRatio`, pages are added across or down until the canvas is about
    /// as wide for its height as `minimumSize`. W
    void autoAdjustPageCount(const QSizeF &minimumSize, bool preferRatio);
    /// Takes `other`'s canvas settings: size, sizing, pages and page geometry, grid and layout
    /// settings, arrangement, scale and units, background look and appearance. Graphics, layers, title, data
    /// and theme stay this canvas's own. W
    void takeAttributesFromModel(VTModel &other);
    static constexpr int defaultAlignment = 1;
    static constexpr double defaultObjectSpacing = 36.0;

private:
    void fitPageCount(QSizeF extent, bool preferRatio, double ratio);
    int m_rowAlignment = defaultAlignment;
    int m_columnAlignment = defaultAlignment;
    double m_rowSpacing = defaultObjectSpacing;
    double m_columnSpacing = defaultObjectSpacing;

public:
    // Units, ruler, zoom and page geometry (Model/VTModelUnits.cpp; setters W, posting
    // ModelDidChangeNotification with ModelViewSettingChangeKey -> the property's name) -------
    /// The canvas's drawing scale and units, never null. Changing it (through its own setters)
    /// registers undo with the canvas and posts UnitChangeNotification and
    /// ModelDidChangeNotification.
    std::shared_ptr<VTScale> displayScale() const;
    /// Gives the canvas's scale the values of `scale`.
    void setDisplayScale(const VTScale &scale);
    /// Where the rulers count from, in canvas points: the top-left of finiteCanvasRect() unless
    /// the user moved it.
    QPointF rulerOrigin() const;
    bool hasCustomRulerOrigin() const;
    void setRulerOrigin(const QPointF &origin); // points that are not finite are refused
    /// Puts the ruler origin back at the top-left of the canvas.
    void resetRulerOrigin();
    /// Whether pasted and dropped graphics are resized to this canvas's scale.
    bool keepGraphicsToScale() const;
    void setKeepGraphicsToScale(bool keep);
    /// What a zoom of 100 % means; its notice also carries ModelWYSIWYGChangeKey.
    VTBaseZoomSetting zoomWYSIWYG() const;
    void setZoomWYSIWYG(VTBaseZoomSetting setting); // values outside the enumeration are refused
    /// Canvas points per paper point when the canvas is shown and printed (1 = actual size);
    /// canvasSize() is on paper, finiteCanvasRect() in canvas points.
    double scale() const;
    void setScale(double scale); // refused outside minimumScale ... maximumScale
    static constexpr double minimumScale = 0.001;
    static constexpr double maximumScale = 1000.0;

    VTPageOrientation orientation() const { return VTPageOrientation(pageOrientation()); }
    /// Whether the canvas grows without bound as graphics are placed (sizing mode 2).
    bool isInfiniteCanvas() const { return canvasSizingMode() == VTCanvasSizingMode::Infinite; }
    /// The part of the canvas its size describes, in canvas points; its top-left is the origin
    /// autosizing moved the canvas to.
    QRectF finiteCanvasRect() const;
    /// Moves the canvas's top-left (autosizing canvases grow to the left and upwards). W
    void setCanvasOrigin(const QPointF &origin);
    /// One printed page in canvas points: the document's paper (turned to the canvas's
    /// orientation) less the margins in force, divided by the print scale and the canvas scale.
    QSizeF pageSize() const;
    /// The rectangle a view shows: finiteCanvasRect(), grown over every graphic on an
    /// infinite canvas. A canvas that sizes itself to its graphics (sizesItselfToGraphics())
    /// shows one page of `pageSize` at its top-left grown over their drawing bounds and its
    /// autosizing margin on the sides it autosizes at, and the finite canvas's edges on the
    /// others. With `paginate`, rounded out to whole pages of `pageSize` counted from the
    /// canvas's top-left.
    QRectF drawingRectWithPageSize(const QSizeF &pageSize, bool paginate) const;
    /// Autosizing (sizing mode 1) with at least one side to autosize at.
    bool sizesItselfToGraphics() const
    {
        return canvasSizingMode() == VTCanvasSizingMode::Autosizing && autosizingBehavior() != 0;
    }
    /// The size rendered output has: drawingRectWithPageSize() with the canvas's page size,
    /// paginated when the size is measured in pages.
    QSizeF canvasSizeForRendering() const;
    /// Tells the canvas what its view shows; the background graphic covers it on an infinite
    /// canvas and the finite canvas otherwise. Changes nothing that is saved.
    void updateGeometryForViewRect(const QRectF &viewRect);

    /// The graphics the drawing tools copy on this canvas.
    PrototypeManager &prototypeManager() const;

    // Lookups (Model/VTModelLookups.cpp) ----------------------------------------------------
    /// Options of addGraphicsInRect(): which graphics qualify.
    enum GraphicsInRectOption {
        /// Only visible graphics on visible layers.
        InRectVisibleOnly = 0x01,
        /// Leave out graphics that cannot be edited (locked, on locked layers).
        InRectEditableOnly = 0x02,
        /// Only graphics whose bounds lie wholly inside the rectangle (else: that meet it).
        InRectEnclosed = 0x80,
    };
    /// Adds to `set` the top-level graphics in `rect` the options let through (0x83: enclosed,
    /// visible and editable; 3: meeting the rectangle, visible and editable), each once.
    void addGraphicsInRect(const QRectF &rect, int options, GraphicList &set);
    /// The artboards (graphics of visible artboard layers), front-most first.
    GraphicList visibleArtboards() const;
    /// Top-level graphics of the other visible layers whose centre lies on `artboard`;
    /// graphics that cannot be edited only with `includeLockedGraphics`.
    GraphicList graphicsInArtboard(const Graphic &artboard, bool includeLockedGraphics) const;
    /// Top-level graphics on visible layers of the same kind as one of `graphics` (same class;
    /// for shaped graphics the same shape), in canvas order.
    GraphicList similarGraphics(const GraphicList &graphics) const;
    /// `graphics` and everything joined to them by glued lines, the lines included.
    GraphicList relatedGraphics(const GraphicList &graphics) const;
    /// Graphics from which glued lines lead to `graphics`, following the lines back from head
    /// to tail as far as they go (the graphics themselves not included unless on a cycle).
    GraphicList ancestorGraphics(const GraphicList &graphics) const;
    /// Graphics reached from `graphics` along glued lines, tail to head.
    GraphicList descendentGraphics(const GraphicList &graphics) const;
    /// Top-level lines glued at either end, and the graphics they are glued to.
    GraphicList connectedGraphics() const;

    // Layer and canvas commands (Model/VTModelLayerCommands.cpp) ------------------------------
    // Each is one undo step named after it and answers null / false, registering nothing,
    // when it does not apply.
    /// A new empty layer above the active one, made active.
    VTLayer *newLayer();
    /// A new artboard layer at the top, made active.
    VTLayer *newArtboardLayer();
    /// A new shared layer: a master canvas of one layer, shown at the top of this canvas.
    VTLayerClone *newSharedLayer();
    /// One new shared layer shown on this canvas and on each of `canvases` of the same document
    /// (master canvases and canvases of other documents are passed over); answers its
    /// appearance here.
    VTLayerClone *newSharedLayers(const std::vector<VTModel *> &canvases);
    /// A copy of `layer` (graphics copied, glue kept) just above it, made active.
    VTLayer *duplicateLayer(VTLayer *layer);
    /// Puts the graphics of `layer` in front of those of the layer below it and removes it.
    bool mergeLayerDown(VTLayer *layer);
    /// Removes the layers with their graphics; at least one layer of the canvas stays.
    bool deleteLayers(const std::vector<VTLayer *> &layers);
    bool setLayersVisible(const std::vector<VTLayer *> &layers, bool visible);
    bool setLayersPrintable(const std::vector<VTLayer *> &layers, bool printable);
    bool setLayersLocked(const std::vector<VTLayer *> &layers, bool locked);
    /// A new layer above the active one holding the editable top-level graphics given
    /// (moved, glue kept), which end up selected.
    VTLayer *newLayerFromGraphics(const GraphicList &graphics, VTSelection &selection);
    VTLayer *newLayerFromSelection(VTSelection &selection);
    /// A new canvas after this one holding the editable top-level graphics given, moved there
    /// at the same places.
    VTModel *newModelFromGraphics(const GraphicList &graphics, VTSelection &selection);
    VTModel *newModelFromSelection(VTSelection &selection);
    /// Turns one of this canvas's layers into a shared layer: its graphics move to a new master
    /// canvas, shown here where the layer was and, with `addToOtherModels`, on every other
    /// canvas at the top.
    VTLayerClone *convertLayer(VTLayer *layer, bool addToOtherModels);
    /// Makes one of this canvas's own layers an artboard layer, or an artboard layer an
    /// ordinary one again; its graphics stay where they are. Refuses shared layers, locked
    /// layers and layers of other canvases.
    bool convertLayerToArtboards(VTLayer *layer);

    // Shape commands (Model/VTModelShapeCommands.cpp) -----------------------------------------
    /// How combineShapes() joins outlines: everything covered, the back-most less the others,
    /// or what all cover.
    enum class CombineType { Union = 0, Subtract = 1, Intersect = 2 };
    /// One free-form shape from the outlines of the editable shaped graphics given (two or
    /// more), styled as the back-most; with `replaceOriginal` it takes their place, else it is
    /// added in front. Null when the outlines leave nothing.
    std::shared_ptr<ShapedGraphic> combineShapes(const GraphicList &graphics, CombineType type, VTSelection &selection,
                                                 bool replaceOriginal);
    bool unionShapesInSelection(VTSelection &selection);
    bool subtractShapesInSelection(VTSelection &selection);
    bool intersectShapesInSelection(VTSelection &selection);
    /// Splits each selected free-form shape made of several outlines into one shape per outline.
    bool uncombineShapesInSelection(VTSelection &selection);
    /// Bakes rotation, skew and flips of the selected shaped graphics into free-form outlines.
    bool flattenTransformsInSelection(VTSelection &selection);
    /// Replaces each selected line by a filled shape of its stroke's outline.
    bool convertSelectedLinesToShapes(VTSelection &selection);
    /// Takes the points between the ends out of each editable line of `graphics`: a straight,
    /// curved or orthogonal line keeps its two ends, a Bézier line its two end anchors with their
    /// outer control points. Other graphics are passed over.
    bool removePoints(const GraphicList &graphics);
    /// Whether removePoints() would take points out of `line`.
    static bool hasPointsToRemove(const LineGraphic &line);
    /// An artboard (from the artboard prototype) around each selected graphic, on the artboard
    /// layer (made when the canvas has none).
    GraphicList makeArtboardsFromSelection(VTSelection &selection);
    /// Gives each selected graphic showing an image its image's proportions (the width stays).
    bool sizeSelectionToFitImage(VTSelection &selection);
    /// Gives each selected graphic showing an image the image's own size.
    bool makeSelectionNaturalSize(VTSelection &selection);

    /// The graphic's identifier, given one first when it has none.
    int getUniqueIDForGraphic(Graphic &graphic);
    /// The graphics of `graphics` that can be edited.
    static GraphicList filterLockedGraphics(const GraphicList &graphics);

private:
    VTModelUnitsState &unitsState() const;
    /// drawingRectWithPageSize() of a canvas that sizes itself to its graphics, before pagination.
    QRectF autosizedRect(const QSizeF &pageSize) const;
    mutable std::shared_ptr<VTModelUnitsState> m_unitsState;
    friend struct VTModelUnitsState;
};

Q_DECLARE_METATYPE(VTModel *)
