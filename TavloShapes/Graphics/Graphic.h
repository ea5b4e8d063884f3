#pragma once
// The base of every object on a canvas: identity, place in the canvas tree, geometry,
// flags, user data, and the change protocol (undo registration and notices).
//
// Coordinates are canvas points, y growing downwards. `bounds()` is the untransformed
// frame; rotation (degrees, clockwise) and flips turn about its centre.
//
// Every public setter that changes the object registers its own undo with the undo
// manager of the graphic's portfolio and posts the change notices (see didChange()).
// Graphics without a layer (tool prototypes, free-standing copies) register no undo and
// post ToolGraphicDidChangeNotification instead of the portfolio's change notice.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Interaction/VTKnob.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Styles/StyleType.h>
#include <TavloShapes/Themes/GraphicRole.h>
#include <TavloShapes/Themes/StyleOverride.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/Plist.h>

#include <QtCore/QMetaType>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>
#include <QtGui/QTransform>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AttributedString;
class FillStyleElement;
class GraphicReferenceBookmark;
class Group;
class LineGraphic;
class LineStyleElement;
class Link;
class ShadowStyleElement;
class SolidGraphic;
class StrokeStyleElement;
class TextPositionStyleElement;
class GraphicTracker;
class QColor;
class VAFontDescriptor;
class VSStyle;
class VSStyleContext;
class UndoManager;
class VTSelection;
struct TrackingEvent;
class VTLayer;
class VTModel;
class VTLabelConnection;
class VTPortfolio;
class QPainter;
class QPainterPath;
struct VTDrawingViewProperties;

class Graphic;
using GraphicPtr = std::shared_ptr<Graphic>;
using GraphicList = std::vector<GraphicPtr>;

class TAVLOSHAPES_EXPORT Graphic : public std::enable_shared_from_this<Graphic>
{
public:
    /// The nine anchor points, in this order.
    enum class AnchorPoint { Center, TopLeft, TopRight, BottomLeft, BottomRight, LeftMid, RightMid, TopMid, BottomMid };

    virtual ~Graphic();

    /// The class name written under "Class" in property lists ("ShapedGraphic", "LineGraphic", ...).
    virtual QString className() const = 0;
    /// A deep copy with no place in a canvas and no unique identifier.
    virtual GraphicPtr copy() const = 0;

    // Identity ---------------------------------------------------------------------------
    /// 0 when none was assigned yet.
    int uniqueID() const { return m_uniqueID; }
    void setUniqueID(int uniqueID);
    /// The identifier, assigning the canvas's next free one first when there is none.
    int getUID();
    void wipeUniqueID() { m_uniqueID = 0; }
    QString graphicName() const { return rare().graphicName; }
    void setGraphicName(const QString &name); // W

    // Place ------------------------------------------------------------------------------
    VTLayer *layer() const { return m_layer; }
    Group *group() const { return m_group; }
    /// The outermost group holding this graphic, or the graphic itself.
    Graphic *greatestAncestor();
    VTModel *model() const;
    VTPortfolio *portfolio() const;
    UndoManager *undoManager() const;
    /// Called by CanvasBackgrounds when the graphic becomes a canvas's background: only such a
    /// graphic, on no layer, is looked up there for its canvas.
    void markAsCanvasBackground() { m_canvasBackground = true; }
    bool isMarkedAsCanvasBackground() const { return m_canvasBackground; }
    /// Called by layers and groups as they take or release the graphic (no undo).
    virtual void setLayer(VTLayer *layer);
    void setGroup(Group *group) { m_group = group; }

    // Flags ------------------------------------------------------------------------------
    bool isLocked() const { return m_locked; }
    bool locked() const { return m_locked; }
    void setIsLocked(bool locked); // W
    bool ancestorIsLocked() const;
    bool isVisible() const { return m_visible; }
    void setIsVisible(bool visible); // W
    /// Unlocked itself and in its groups, on an unlocked layer, in a writable document.
    bool isEditable() const;
    /// Lines and things that behave as lines.
    virtual bool isConsideredALine() const { return false; }
    virtual bool canRotate() const { return true; }
    virtual bool allowConnections() const { return false; }

    // Data -------------------------------------------------------------------------------
    /// Key/value data attached by the user; replaced whole.
    const PlistDictionary &userData() const { return rare().userData; }
    void setUserData(const PlistDictionary &userData); // W
    /// The notes; an empty text when there are none.
    const AttributedString &notes() const;
    void setNotes(const AttributedString &notes); // W
    /// The action attached to the graphic, or null.
    std::shared_ptr<const Link> link() const { return rare().link; }
    void setLink(std::shared_ptr<const Link> link); // W; null removes
    /// The stencil graphic this graphic was taken from, or null. Set where graphics are read
    /// from a stencil; a note about the graphic, not an edit (no undo, no notice).
    std::shared_ptr<const GraphicReferenceBookmark> sourceGraphicBookmark() const { return rare().sourceBookmark; }
    void setSourceGraphicBookmark(std::shared_ptr<const GraphicReferenceBookmark> bookmark)
    {
        if (bookmark || m_rare)
            ownRare().sourceBookmark = std::move(bookmark);
    }

    // Styles (immutable values; the getters never answer null) ----------------------------
    std::shared_ptr<const FillStyleElement> fillStyle() const;
    std::shared_ptr<const StrokeStyleElement> strokeStyle() const;
    std::shared_ptr<const ShadowStyleElement> shadowStyle() const;
    std::shared_ptr<const LineStyleElement> lineStyle() const;
    std::shared_ptr<const TextPositionStyleElement> textPositionStyle() const;
    /// The stroke as stored, inherited when not overridden: on a line, without the ends its
    /// line style holds (strokeStyle() adds them); on other graphics, strokeStyle() itself.
    std::shared_ptr<const StrokeStyleElement> storedStrokeStyle() const;
    /// lineStyle() and storedStrokeStyle() without taking a share of the element, for reading
    /// it at once: graphics measured on several threads share their elements, and every share
    /// taken and given back is a write all of those threads wait on.
    const LineStyleElement &lineStyleShown() const;
    const StrokeStyleElement &storedStrokeStyleShown() const;
    virtual void setFillStyle(std::shared_ptr<const FillStyleElement> style); // W
    virtual void setStrokeStyle(std::shared_ptr<const StrokeStyleElement> style); // W
    virtual void setShadowStyle(std::shared_ptr<const ShadowStyleElement> style); // W
    virtual void setLineStyle(std::shared_ptr<const LineStyleElement> style); // W
    virtual void setTextPositionStyle(std::shared_ptr<const TextPositionStyleElement> style); // W
    // The setters compare by value: an element equal to the current one changes nothing;
    // null stands for the default element. Lines keep their ends in the line style: a stroke
    // set on a line gives its ends (if any) to the line style, and strokeStyle() of a line
    // answers the line style's ends with the stroke.

    // Text style ---------------------------------------------------------------------------
    /// The style the graphic's text follows (null for graphics without text of their own).
    virtual std::shared_ptr<VSStyle> textStyle() const { return nullptr; }
    /// Called when the text style, or a style it cascades on, changed.
    virtual void textStyleDidChange() {}
    /// Binds the text style's cascade to the named styles of `context` (the document's).
    virtual void configureTextStyleWithStyleContext(const VSStyleContext *context) { (void)context; }
    /// The font new text of the graphic starts with.
    virtual VAFontDescriptor defaultFont() const;

    /// Switch one style on or off, keeping its other settings. W
    void setFillStyleDraws(bool draws);
    void setStrokeStyleDraws(bool draws);
    void setShadowStyleDraws(bool draws);

    // Style property lists (copy and paste of styles, the style brush, saved styles) ----------
    /// The style kinds the graphic carries (StyleType bits): fill, stroke, shadow and text
    /// position; lines also line type and line ends. Subclasses add font, image, shape.
    virtual StyleTypeMask acceptedStyleTypes() const;
    /// Writes the attributes of the kinds in `mask` that the graphic carries, sets
    /// "GraphicType" to className() unless the dictionary names a type already, and ORs the
    /// kinds into "StyleType".
    virtual void addStyle(StyleTypeMask mask, PlistDictionary &dictionary) const;
    /// Whether the dictionary holds a kind of style this graphic carries.
    virtual bool canApplyStyle(const PlistDictionary &style) const;
    /// Takes on every kind the dictionary's "StyleType" names and the graphic carries; missing
    /// or unreadable attributes keep their current values. W (one undo entry per style kind).
    virtual void applyStyle(const PlistDictionary &style);

    // Inheritance (GraphicInheritance.cpp) -----------------------------------------------
    // A graphic may take its look from one other graphic, its reference: a style graphic of
    // its canvas's theme, or the graphic it is an instance of. Each kind of attribute the
    // graphic sets for itself is an override (a StyleOverride bit); kinds it does not
    // override read through to the reference. A style set on a graphic that has a reference
    // marks its kind overridden.
    GraphicPtr referenceGraphic() const { return rare().referenceGraphic.lock(); }
    /// W. Refuses (answers false) a reference that is the graphic itself or inherits from it.
    /// Dropping the reference (null) keeps the look: the inherited styles become the graphic's own.
    bool setReferenceGraphic(const GraphicPtr &reference);
    bool isReferenceInstance() const { return m_rare && !m_rare->referenceGraphic.expired(); }
    /// A master of symbols: a top-level graphic on its document's reference-objects canvas.
    bool isReference() const;
    /// An instance of a master of symbols that is not inside another such instance.
    bool isRootReferenceInstance() const;
    /// The outermost group holding this graphic that is itself a reference instance, or null.
    Graphic *referenceInstanceGroup() const;
    /// Stops inheriting: the graphic keeps the look it has now as its own. W
    void breakReferenceGraphicLink();
    /// Keeps the reference but inherits nothing from it any more (every kind overridden,
    /// each with the value it shows now). W
    void disableInheritance();
    /// Whether the graphic takes its image, shape, magnets, text or rotation from its reference. W
    void setInheritsImage(bool inherits) { setInherits(StyleOverride::Image, inherits); }
    void setInheritsShape(bool inherits) { setInherits(StyleOverride::Shape, inherits); }
    void setInheritsMagnets(bool inherits) { setInherits(StyleOverride::Magnets, inherits); }
    void setInheritsTextContents(bool inherits) { setInherits(StyleOverride::TextContents, inherits); }
    void setInheritsRotation(bool inherits) { setInherits(StyleOverride::Rotation, inherits); }
    void setInherits(StyleOverride kind, bool inherits);
    /// The graphics whose reference this graphic is.
    GraphicList referenceInstances() const;
    /// The masters of symbols a copy of this graphic needs where it lands: the graphic itself
    /// when it is a master, and the masters its members are instances of. A copy of an instance
    /// needs its reference graphic's.
    GraphicList exportableReferences() const;
    StyleOverrideMask styleOverrides() const { return m_styleOverrides; }
    void setStyleOverrides(StyleOverrideMask mask); // W
    bool overridesStyle(StyleOverride kind) const;
    bool hasStyleOverrides() const { return (m_styleOverrides & StyleOverrides::allCasesSet) != 0; }
    /// Has a reference and overrides nothing of it.
    bool inheritsAllStyles() const { return isReferenceInstance() && !hasStyleOverrides(); }
    /// Marks `kind` overridden when the graphic has a reference (for setters of subclasses). W
    void markStyleOverride(StyleOverride kind);
    /// Drops the overrides (all but StyleOverride::Retained): the graphic takes its reference's look again. W
    void resetInheritance();
    /// Whether the graphic takes its look from its canvas's theme (true unless set otherwise).
    bool followTheme() const { return m_followTheme; }
    /// W. Turning it off detaches the graphic from a theme style and keeps its current look.
    void setFollowTheme(bool follow);
    static constexpr int noThemeVariant = -1;
    /// The zero-based index of the theme variant the graphic uses, or noThemeVariant.
    int themeVariantIndex() const { return rare().themeVariantIndex; }
    /// W. Negative values mean none.
    void setThemeVariantIndex(int index);
    /// The role set for the graphic, else its natural role.
    GraphicRole role() const;
    void setRole(GraphicRole role); // W
    bool hasExplicitRole() const { return rare().role >= 0; }
    /// The role by the graphic's kind: labels, connection lines (both ends glued), lines, shapes.
    virtual GraphicRole naturalRole() const;

    // Geometry ---------------------------------------------------------------------------
    QRectF bounds() const { return m_bounds; }
    virtual void setBounds(const QRectF &bounds); // W
    QRectF frame() const { return m_bounds; }
    QPointF center() const { return m_bounds.center(); }
    void setCenterPoint(const QPointF &center); // W
    virtual void moveBy(const QPointF &delta); // W
    double rotation() const { return m_rotation; }
    virtual void setRotation(double degrees); // W
    bool isFlippedHorizontally() const { return m_flippedHorizontally; }
    bool isFlippedVertically() const { return m_flippedVertically; }
    void flipHorizontally(); // W
    void flipVertically(); // W
    /// Skew, rotation and flips about the centre of bounds().
    QTransform transform() const;
    QPointF knobPoint(AnchorPoint anchor) const;

    // More geometry (Graphics/GraphicGeometry.cpp) ------------------------------------------
    /// Horizontal skew in degrees, within +-maximumSkew; applied about the centre.
    double skewX() const { return rare().geometry.skewX; }
    void setSkewX(double degrees); // W
    static constexpr double maximumSkew = 80.0;
    /// Turns the graphic `degrees` further (or skews it), keeping `anchor` in place. W
    void rotate(double degrees, AnchorPoint anchor);
    void skew(double degrees, AnchorPoint anchor);
    /// When on, skewing a shape bends its outline into a Bézier shape instead of keeping a
    /// skew angle (a debugging switch of this run; not saved).
    bool skewByConvertingToBezierShape() const { return m_skewByConvertingToBezierShape; }
    void setSkewByConvertingToBezierShape(bool on) { m_skewByConvertingToBezierShape = on; }
    /// From canvas coordinates back into the graphic's own (the inverse of transform()).
    QTransform inverseTransform() const;
    /// Maps the space the bounds lie in to the canvas: the transforms of the groups holding
    /// the graphic, innermost first (the identity outside turned groups).
    QTransform enclosingTransform() const;
    /// Gives the bounds `size` (not negative) around `center`. W
    void setCenterSize(const QPointF &center, const QSizeF &size);
    /// Whether the graphic's bounds can be set directly (lines follow their points).
    virtual bool canSetBounds() const { return true; }
    /// Whether moving and resizing the graphic is refused (it or what holds it is locked).
    virtual bool geometryLocked() const;
    /// Visible and unlocked, on a visible unlocked layer.
    bool isVisibleAndUnlocked() const;
    /// Whether the graphic only holds others together and is handled through its members.
    virtual bool isVirtual() const { return false; }
    /// The graphic as a group, or null: a cheap test for the drawing walks, which ask it of
    /// every graphic they pass.
    virtual const Group *asGroup() const { return nullptr; }
    /// The graphic as a line, or null; as cheap, for the walks of an export's many graphics.
    virtual const LineGraphic *asLine() const { return nullptr; }
    /// The graphic as a solid graphic (a shape, an image, a label), or null; as cheap.
    virtual const SolidGraphic *asSolid() const { return nullptr; }
    /// Whether smart guides may align with the graphic or align it (lines and labels do not).
    virtual bool canBeInvolvedInGuides() const { return isVisible() && !isConsideredALine() && !isLineLabel(); }

    /// How scaling a graphic (pasting to scale, resizing a group) treats it: bits
    /// 1 keep the aspect ratio, 2 scale the stroke width, 4 scale the text.
    enum ScalingOption { MaintainAspectRatio = 1, ScaleStroke = 2, ScaleFont = 4, AllScalingOptions = 7 };
    int scalingOptions() const { return rare().geometry.scalingOptions; }
    void setScalingOptions(int options); // W; other bits are dropped
    bool maintainAspectRatio() const { return scalingOptions() & MaintainAspectRatio; }
    bool scaleStroke() const { return scalingOptions() & ScaleStroke; }
    bool scaleFont() const { return scalingOptions() & ScaleFont; }
    void setMaintainAspectRatio(bool on);
    void setScaleStroke(bool on);
    void setScaleFont(bool on);
    /// Scales the graphic's size about its centre by `factor` (and its stroke width when it
    /// scales strokes). Answers whether anything changed; factors that are not positive and
    /// finite, or 1, change nothing. W
    virtual bool possiblyScaleGraphicByScalingFactor(double factor);

    /// How the graphic follows a resized container: bits 1 flexible left margin, 2 flexible
    /// width, 4 flexible right margin, 8 flexible top margin, 16 flexible height, 32 flexible
    /// bottom margin.
    enum AutoresizingFlag { MinXMargin = 1, WidthSizable = 2, MaxXMargin = 4, MinYMargin = 8, HeightSizable = 16,
                            MaxYMargin = 32, AllAutoresizing = 63 };
    int autoresizingMask() const { return rare().geometry.autoresizingMask; }
    void setAutoresizingMask(int mask); // W; other bits are dropped
    /// The frame the graphic takes when its container goes from `oldContainer` to
    /// `newContainer` under its autoresizing mask.
    QRectF autoresizedFrame(const QRectF &oldContainer, const QRectF &newContainer) const;

    /// Whether the graphic has a size of its own (an image's), and that size in points.
    virtual bool hasNaturalSize() const { return false; }
    virtual QSizeF naturalSize() const { return {}; }
    /// Gives the graphic its natural size, keeping its centre. Answers whether it changed. W
    bool makeNaturalSize();

    // Knobs, tracking, creation, badges and highlights (Interaction/GraphicKnobs.cpp) -------
    /// The side of a selection handle in screen points; the knob scale (canvas points per
    /// screen point) makes it canvas points.
    static constexpr double preferredHandleSize = 7.0;
    /// Distance of the rotation handle above the frame's top middle, in screen points.
    static constexpr double rotationKnobDistance = 20.0;
    struct KnobPlace
    {
        VTKnob knob;
        QPointF point; // canvas coordinates
    };
    /// The handles the graphic shows when selected: the eight frame handles by default.
    virtual std::vector<KnobPlace> knobPlaces() const;
    /// The handle within reach of `point`, or none; a selected handle wins over others at
    /// the same place. Locked graphics have none.
    std::optional<VTKnob> knobUnderPoint(const QPointF &point, double knobScale, const VTSelection *selection) const;
    QPointF pointForRotationKnob(double knobScale) const;
    std::optional<VTKnob> rotationKnobUnderPoint(const QPointF &point, double knobScale) const;
    /// Where a handle is now, in canvas coordinates.
    QPointF pointForSelectedKnob(const VTKnob &knob) const;
    /// Moves a handle to `point`: a frame handle resizes the frame (the opposite handle
    /// stays, or the centre with `fromCenter`; `constrain` keeps the proportions). W
    virtual void setPointForSelectedKnob(const QPointF &point, const VTKnob &knob, bool constrain, bool fromCenter);
    /// A tracker dragging `knob` (trackKnob); null for a locked graphic or a knob it lacks.
    std::unique_ptr<GraphicTracker> beginTrackingKnob(const VTKnob &knob);
    /// A tracker sizing or building this new graphic from the mouse-down (createWithEvent).
    /// A click without a drag keeps the prototype's size for shapes and abandons a line.
    virtual std::unique_ptr<GraphicTracker> createWithEvent(const TrackingEvent &mouseDown);
    /// Answers whether the graphic handled a double click (opens nothing by default).
    virtual bool doubleClick(const TrackingEvent &event) { (void)event; return false; }
    /// Answers whether a click at `point` should start editing the graphic's text.
    virtual bool textClick(const TrackingEvent &event) const { (void)event; return false; }
    /// Whether a click there starts text editing: the text area for it (none by default).
    virtual bool textAreaAtPoint(const QPointF &point) const { (void)point; return false; }

    /// How the view shows the graphic under the pointer: 0 nothing, 2 the outline, 16 a
    /// magnet or end to connect to, 32 the whole shape filled.
    enum HighlightStyle { NoHighlight = 0, OutlineHighlight = 2, ConnectionHighlight = 16, FillHighlight = 32 };
    virtual int highlightStyleForPoint(const QPointF &point) const;
    /// The outline the selection highlight strokes, and the one presentations draw around it.
    virtual QPainterPath selectionHighlightPath() const;
    QPainterPath presentationHighlightBezierPath(double outset) const;
    /// Draws the handles (selected ones filled) and the rotation control, knob scale as above.
    void drawHandles(QPainter &painter, const VTSelection *selection, double knobScale, const QColor &color) const;
    void drawRotationControl(QPainter &painter, double knobScale, const QColor &color) const;

    /// Badge kinds: 1 link, 2 notes, 3 reference object, 4 reference instance.
    enum GraphicBadge { NoBadge = 0, LinkBadge = 1, NotesBadge = 2, ReferenceBadge = 3, InstanceBadge = 4 };
    /// Where the badges start: the middle of the frame's top edge.
    QPointF linkDrawingCenter() const;
    /// The badges the graphic shows (given its portfolio's switches), nearest first.
    std::vector<GraphicBadge> badges() const;
    /// The square of one badge in canvas coordinates (`drawingScale`: canvas points per
    /// screen point); empty when the graphic shows no such badge.
    QRectF badgeBounds(GraphicBadge kind, double drawingScale) const;
    GraphicBadge badgeAtPoint(const QPointF &point, double drawingScale) const;
    static constexpr double badgeSize = 16.0;
    static constexpr double badgeGap = 3.0;

    /// The transformed geometry's bounding box (no stroke, no shadow).
    virtual QRectF geometricBounds() const;
    /// Everything the graphic paints, shadow included.
    virtual QRectF drawingBounds() const;
    virtual QRectF drawingBoundsWithoutShadow() const;
    /// The area to repaint when the graphic changes.
    virtual QRectF invalidationBounds() const;
    /// Forgets the drawing bounds every graphic keeps between changes. For changes that reach
    /// graphics without passing through them (inherited styles, text styles, themes).
    static void invalidateAllCachedBounds();
    bool intersectsRect(const QRectF &rect) const;
    /// Tells the states of the graphic apart: it differs after every change of the graphic and
    /// after every change of what its looks depend on (see invalidateAllCachedBounds()), so
    /// values worked out from the graphic (paths, pens, text layouts) can be kept with it.
    struct ChangeStamp
    {
        quint64 own = 0;
        quint64 shared = 0;
        friend bool operator==(const ChangeStamp &, const ChangeStamp &) = default;
    };
    ChangeStamp changeStamp() const { return {m_changeCount, boundsGeneration()}; }
    /// Where a screen last kept a picture of the graphic, so that it finds it again without a
    /// search: written and read only by GraphicPictureCache, which checks it before trusting
    /// it. Not part of the graphic: copies start without one.
    struct KeptPictureSlot
    {
        const void *keeper = nullptr;
        quint32 index = 0;
        KeptPictureSlot() = default;
        KeptPictureSlot(const KeptPictureSlot &) {}
        KeptPictureSlot &operator=(const KeptPictureSlot &) { return *this; }
    };
    KeptPictureSlot &keptPictureSlot() const { return m_keptPictureSlot; }
    /// Which held notice last named the graphic, so that a holder gathering the changes of
    /// thousands names each once without a search: the canvases' repaint notices held by
    /// HeldInvalidations and the portfolio's accumulated change notice each write and read
    /// only their own mark. Not part of the graphic: copies start without them.
    struct NoticeMark
    {
        const void *holder = nullptr;
        quint64 round = 0;
        NoticeMark() = default;
        NoticeMark(const NoticeMark &) {}
        NoticeMark &operator=(const NoticeMark &) { return *this; }
        /// Notes that `holder`'s notice of `round` names the graphic; false when it did already.
        bool note(const void *notingHolder, quint64 notingRound)
        {
            if (holder == notingHolder && round == notingRound)
                return false;
            holder = notingHolder;
            round = notingRound;
            return true;
        }
    };
    NoticeMark &repaintNoticeMark() const { return m_repaintNoticeMark; }
    NoticeMark &changeNoticeMark() const { return m_changeNoticeMark; }

    // Drawing and hit testing --------------------------------------------------------------
    /// Draws the body (no shadow) into `painter`, in canvas coordinates.
    virtual void draw(QPainter &painter, const VTDrawingViewProperties &properties) const = 0;
    /// Whether a screen may keep a picture of the body (drawBody()) and show it again for as
    /// long as changeStamp() stays the same and the graphic is drawn at the same scale and
    /// pixel phase: true only where nothing else changes how the body looks (no images that
    /// arrive later, no paths that follow other graphics) and the body blends as one picture
    /// would (plain source-over painting).
    virtual bool canKeepBodyPicture() const { return false; }
    /// draw() is drawBody(), then drawOverBody(), for graphics that can keep a body picture.
    virtual void drawBody(QPainter &painter, const VTDrawingViewProperties &properties) const
    {
        draw(painter, properties);
    }
    /// What is drawn afresh over a kept body picture (text showing tokens, whose values change
    /// by themselves).
    virtual void drawOverBody(QPainter &painter, const VTDrawingViewProperties &properties) const
    {
        (void)painter;
        (void)properties;
    }
    /// Whether drawOverBody() draws anything.
    virtual bool drawsOverBody(const VTDrawingViewProperties &properties) const
    {
        (void)properties;
        return false;
    }
    /// The outline used for hit tests and selection highlights, in canvas coordinates.
    virtual QPainterPath outlinePath() const;
    /// Whether the point (canvas coordinates) hits the graphic within `padding` points.
    /// With `clickThrough`, unfilled interiors do not count as hits.
    virtual bool isHitByPoint(const QPointF &point, double padding, bool clickThrough) const;
    /// The kind of shadow the graphic casts (stored values): 0 none, 1 on everything below,
    /// 2 only on lower layers, 3 inner. Painters draw kind 2 before the layer's bodies.
    virtual int shadowType() const { return 0; }
    /// Draws the shadow alone (canvas coordinates); draw() never draws it.
    virtual void drawShadow(QPainter &painter, const VTDrawingViewProperties &properties) const
    {
        (void)painter;
        (void)properties;
    }

    // Change protocol ----------------------------------------------------------------------
    /// Notes the area covered before a change, so the invalidation covers old and new.
    void willChange();
    /// Posts the notices of a change: the canvas's invalidation (old and new area), then the
    /// portfolio's GraphicsDidChangeNotification (or ToolGraphicDidChangeNotification).
    void didChange(GraphicChangeKind kind);
    /// Containers hear of every change of a member (their bounds follow the members').
    virtual void childDidChange(Graphic *child, GraphicChangeKind kind) {}
    void disallowNotifications() { m_notifications.disallow(); }
    /// Balances one disallowNotifications(); a call beyond them changes nothing.
    void allowNotifications() { m_notifications.allow(); }
    bool allowsNotifications() const;
    /// Whether a change now would reach a canvas's repaint notices (the only use of the
    /// areas a change covers, which can cost a text layout to work out).
    bool postsInvalidations() const;

    // Connections --------------------------------------------------------------------------
    /// Line-like graphics with an end glued to this graphic, in the order they were glued.
    GraphicList connectedLinelikeGraphics() const;
    /// The graphics that depend on this one through a connection (its glued lines).
    GraphicList connections() const { return connectedLinelikeGraphics(); }
    /// Appends the glued lines that leave this graphic (their tail is glued here) when
    /// `outgoing`, else those that arrive (their head is glued here); none twice.
    void addConnectedLinesToSet(GraphicList &lines, bool outgoing) const;
    /// Called by a line end as it glues to or leaves this graphic (no undo: the line registers it).
    void addConnectedLine(Graphic *line);
    void removeConnectedLine(Graphic *line);
    /// A line hears that a graphic it is glued to changed its geometry.
    virtual void connectedTargetDidChange(Graphic *target) {}
    /// A line hears that a graphic it is glued to is about to leave its canvas.
    virtual void connectedTargetWillBeRemoved(Graphic *target) {}
    /// Tells every glued line that this graphic (and its members) leaves the canvas; lines
    /// listed in `leavingToo` leave with it and keep their connections.
    void willBeRemovedFromModel(const GraphicList &leavingToo);

    // Line labels ----------------------------------------------------------------------------
    /// The connection placing this graphic on a line, or null when it is no line label.
    const std::shared_ptr<VTLabelConnection> &labelConnection() const { return rare().labelConnection; }
    /// Set by the line that takes or releases the label (no undo: the line registers it).
    void setLabelConnection(std::shared_ptr<VTLabelConnection> connection)
    {
        if (connection || m_rare)
            ownRare().labelConnection = std::move(connection);
    }
    bool isLineLabel() const { return m_rare && m_rare->labelConnection != nullptr; }
    /// The line carrying this label, or null.
    Graphic *labelConnectionLine() const;

    /// Registers `undo` (run on this graphic) with the portfolio's undo manager, naming the
    /// action when given and not already undoing or redoing. No-op without an undo manager.
    void registerUndo(std::function<void(Graphic &)> undo, const QString &actionName = {});

protected:
    Graphic();
    Graphic(const Graphic &other); // copies attributes, not place or identity
    Graphic &operator=(const Graphic &) = delete;

    /// Sets bounds without undo or notices (readers, copies and derived geometry use it).
    void setBoundsRaw(const QRectF &bounds)
    {
        m_bounds = bounds;
        forgetCachedBounds();
    }
    /// Moves the graphic by `delta` as one change, its bounds to `frame` (the bounds moved by
    /// `delta`) and the drawing bounds it keeps with them: the change's old area and the new
    /// one are not worked out anew. `moved` runs once the bounds moved, before the change is
    /// posted: a subclass moves what it holds there and registers the undo.
    void translateBoundsTo(const QRectF &frame, const QPointF &delta, const std::function<void()> &moved = {});
    friend class GraphicTranslation;

    // Drawing bounds are asked for far more often than they change (every repaint, hit test
    // and invalidation), and working them out means resolving styles and stroking outlines.
    // They are kept until the graphic changes (willChange(), didChange(), raw setters) or
    // something it depends on does (invalidateAllCachedBounds()).
    enum class BoundsSlot { Drawing = 0, DrawingWithoutShadow = 1, DrawingWithText = 2 };
    static constexpr size_t BoundsSlotCount = 3;
    template<typename Compute>
    QRectF cachedBounds(BoundsSlot slot, Compute compute) const
    {
        const quint8 bit = quint8(1u << size_t(slot));
        const quint64 generation = boundsGeneration();
        if (m_cachedBoundsGeneration != generation) {
            m_cachedBoundsValid = 0;
            m_cachedBoundsGeneration = generation;
        }
        QRectF &value = m_cachedBounds[size_t(slot)];
        if (!(m_cachedBoundsValid & bit)) {
            value = compute();
            m_cachedBoundsValid |= bit;
        }
        return value;
    }
    void forgetCachedBounds() const
    {
        m_cachedBoundsValid = 0;
        ++m_changeCount;
    }

    /// Applies a new value through `assign` when it differs from `current`, registering the
    /// undo that puts `current` back through `setter` and posting the change.
    template<typename T, typename Setter>
    void changeValue(T &field, const T &value, Setter setter, GraphicChangeKind kind, const QString &actionName = {})
    {
        if (field == value)
            return;
        willChange();
        // A graphic in no document yet (one being read, say) has no undo to register with: its
        // old value is not kept.
        if (undoManager()) {
            T old = std::exchange(field, value);
            registerUndo([old = std::move(old), setter](Graphic &g) { setter(g, old); }, actionName);
        } else {
            field = value;
        }
        didChange(kind);
    }

private:
    // Everything a change of inheritance touches, as one undoable value.
    struct InheritanceState
    {
        GraphicPtr reference;
        StyleOverrideMask overrides = 0;
        std::shared_ptr<const FillStyleElement> fill;
        std::shared_ptr<const StrokeStyleElement> stroke;
        std::shared_ptr<const ShadowStyleElement> shadow;
        std::shared_ptr<const LineStyleElement> line;
        std::shared_ptr<const TextPositionStyleElement> textPosition;
    };
    InheritanceState inheritanceState() const;
    void setInheritanceStateRaw(InheritanceState state);
    /// Replaces the state as one change, undone as one and named `actionName` (the untranslated
    /// text of the "UndoStrings" table).
    void changeInheritanceState(InheritanceState state, const char *actionName);
    /// The reference when it supplies the kinds of `bits` (none of them overridden), else null.
    GraphicPtr inheritedFrom(StyleOverrideMask bits) const;
    /// The state with the inherited styles made the graphic's own and no reference.
    InheritanceState detachedState() const;
    void referenceWillChange();
    void referenceDidChange(GraphicChangeKind kind);
    /// What didChange() does once the kept bounds were forgotten: the containers, glued lines
    /// and instances hear of the change, then the canvas and the portfolio.
    void announceChange(GraphicChangeKind kind);
    void registerWithReference();
    void unregisterFromReference();

    // What most graphics never set, kept apart so that they hold one pointer instead: the
    // graphic answers the defaults of `RareValues` until one of these is set.
    struct GeometryOptions
    {
        double skewX = 0.0;
        int scalingOptions = 0;
        int autoresizingMask = 0;
    };
    struct RareValues
    {
        QString graphicName;
        PlistDictionary userData;
        std::shared_ptr<const AttributedString> notes;
        std::shared_ptr<const Link> link;
        std::shared_ptr<const GraphicReferenceBookmark> sourceBookmark;
        std::shared_ptr<VTLabelConnection> labelConnection;
        std::weak_ptr<Graphic> referenceGraphic;
        std::vector<Graphic *> referenceInstances; // they unregister as they go away
        int themeVariantIndex = noThemeVariant;
        int role = -1; // -1: the natural role
        GeometryOptions geometry;
    };
    static const RareValues &defaultRareValues();
    const RareValues &rare() const { return m_rare ? *m_rare : defaultRareValues(); }
    /// The graphic's own rare values, made on first use.
    RareValues &ownRare();
    bool hasReferenceInstances() const { return m_rare && !m_rare->referenceInstances.empty(); }
    /// changeValue() for a rare value: nothing is made when the value stays the default.
    template<typename T, typename Setter>
    void changeRareValue(T RareValues::*field, const T &value, Setter setter, GraphicChangeKind kind,
                         const QString &actionName = {})
    {
        if (rare().*field == value)
            return;
        changeValue(ownRare().*field, value, setter, kind, actionName);
    }

    // Larger members first, the small ones together at the end: a document holds many graphics.
    int m_uniqueID = 0;
    NotificationSuppression m_notifications;
    VTLayer *m_layer = nullptr;
    Group *m_group = nullptr;
    double m_rotation = 0.0;
    QRectF m_bounds;
    std::shared_ptr<const FillStyleElement> m_fillStyle;
    std::shared_ptr<const StrokeStyleElement> m_strokeStyle;
    std::shared_ptr<const ShadowStyleElement> m_shadowStyle;
    std::shared_ptr<const LineStyleElement> m_lineStyle;
    std::shared_ptr<const TextPositionStyleElement> m_textPositionStyle;
    QRectF m_pendingInvalidation;
    std::vector<std::weak_ptr<Graphic>> m_connectedLines;
    std::unique_ptr<RareValues> m_rare;
    // The kept drawing bounds by BoundsSlot: those whose bit is set in m_cachedBoundsValid
    // hold for m_cachedBoundsGeneration.
    mutable std::array<QRectF, BoundsSlotCount> m_cachedBounds {};
    mutable quint64 m_cachedBoundsGeneration = 0;
    // Starts above zero: a default stamp never matches a graphic's.
    mutable quint64 m_changeCount = 1;
    mutable KeptPictureSlot m_keptPictureSlot;
    mutable NoticeMark m_repaintNoticeMark;
    mutable NoticeMark m_changeNoticeMark;
    StyleOverrideMask m_styleOverrides = 0;
    mutable quint8 m_cachedBoundsValid = 0;
    bool m_locked = false;
    bool m_visible = true;
    bool m_flippedHorizontally = false;
    bool m_flippedVertically = false;
    bool m_skewByConvertingToBezierShape = false;
    // A change began while its notices were held, so its old area was not worked out.
    bool m_pendingAreaUnknown = false;
    bool m_followTheme = true;
    bool m_canvasBackground = false;
    static quint64 boundsGeneration();
};

Q_DECLARE_METATYPE(GraphicPtr)
Q_DECLARE_METATYPE(GraphicList)
Q_DECLARE_METATYPE(Graphic *)
