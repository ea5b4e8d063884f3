#pragma once
// A graphic with an area: fill, stroke, shadow, an optional image inside and a text area.
// Subclasses say what the area is (solidPath()); drawing, bounds and hit tests follow.
// Solid graphics carry magnets: lines glue to them by magnet or as a whole.
//
// Drawing happens in the graphic's own frame (bounds(), before rotation and flips) with the
// painter turned by transform(); paths named "unrotated" are in that frame.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Graphics/SolidGraphicPaint.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Images/ImageFill.h>
#include <TavloShapes/Styles/StyleEnums.h>
#include <TavloShapes/TextStyles/GraphicTextStyle.h>

#include <QtGui/QPainterPath>

#include <memory>
#include <optional>

class AttributedTextLayout;

/// Horizontal alignment of a graphic's text (stored values).
enum class VTTextHorizontalAlignment { Left = 0, Center = 1, Right = 2, Justified = 3 };

class TAVLOSHAPES_EXPORT SolidGraphic : public Graphic, public VTMagneticGraphic
{
public:
    ~SolidGraphic() override;

    /// Whether lines may glue to the graphic (the magnets' setting).
    bool allowConnections() const override { return VTMagneticGraphic::allowConnections(); }
    const SolidGraphic *asSolid() const override { return this; }

    // Area ---------------------------------------------------------------------------------
    /// The filled area, unrotated.
    virtual QPainterPath solidPath() const = 0;
    /// What the stroke draws, unrotated (the area's outline unless a shape says otherwise).
    virtual QPainterPath unrotatedStrokePath() const { return solidPath(); }
    /// The paint the graphic draws with (from its style elements).
    virtual SolidGraphicPaint effectivePaint() const { return solidGraphicPaint(*this); }

    // Text ---------------------------------------------------------------------------------
    const TextArea *textArea() const { return &m_textArea; }
    TextArea *textArea() { return &m_textArea; }
    const AttributedString &textContents() const { return m_textArea.contents(); }
    void setTextContents(const AttributedString &contents); // W
    /// Where the text sits in its container (from the text-position style).
    VTTextVerticalPlacement textPlacement() const;
    void setTextPlacement(VTTextVerticalPlacement placement); // W
    // Flow, wrapping, scale and offset live in the text-position style (textPositionStyle()):
    // the getters read it and the setters replace it, so styles, themes and inheritance see them.
    VTTextFlow textFlow() const;
    void setTextFlow(VTTextFlow flow); // W; resizes the graphic when the flow resizes to fit
    void setTextFlow(VTTextFlow flow, bool autoWrap); // W
    /// Whether lines wrap at the graphic's width (otherwise each paragraph is one line).
    bool autoWrap() const;
    void setAutoWrap(bool autoWrap); // W
    /// The alignment new and existing paragraphs get (centred unless set).
    VTTextHorizontalAlignment horizontalAlignment() const { return m_horizontalAlignment; }
    /// Marks a tool's prototype whose text position changed: once the running command is over,
    /// its text style takes the new alignment, so the text typed into the tool's next graphics
    /// starts aligned as the prototype shows. Graphics on a canvas are left as they are.
    static void graphicNeedsStylePostProcessed(SolidGraphic &graphic);
    bool needsStylePostProcessing() const { return m_needsStylePostProcessing; }
    /// Runs the post-processing of every marked prototype now (it otherwise runs on the next turn
    /// of the event loop).
    static void postProcessPendingStyles();
    /// Aligns every paragraph of the text. W
    void setHorizontalAlignment(VTTextHorizontalAlignment alignment);
    /// Whether the text turns with the graphic (otherwise it stays upright).
    bool textUseRelativeRotation() const { return m_textUseRelativeRotation; }
    void setTextUseRelativeRotation(bool relative); // W
    /// Degrees, clockwise, added to the graphic's (or, not relative, to upright).
    double textRotation() const { return m_textRotation; }
    void setTextRotation(double degrees); // W
    /// The size of the text's container as a fraction of the graphic's, per axis.
    QSizeF textScaleFactor() const;
    void setTextScaleFactor(const QSizeF &scale); // W; positive
    /// The container's centre moved from the graphic's, in halves of its size (-1...1, y down).
    QPointF textOffsetProportionalToGraphicCenter() const;
    void setTextOffsetProportionalToGraphicCenter(const QPointF &offset); // W
    QSizeF defaultTextScale() const { return QSizeF(1, 1); }
    QPointF defaultTextOffset() const { return QPointF(); }
    /// Whether the graphic uses the default scale and offset (the offset and scale setters
    /// leave it alone; inspectors clear it when they set either).
    bool textUseDefaultTextScaleAndOffset() const { return m_textUseDefaults; }
    void setTextUseDefaultTextScaleAndOffset(bool useDefaults); // W
    double paddingAroundTextInModelPoints() const { return m_textArea.paddingAroundTextInModelPoints(); }
    double verticalPaddingInModelPoints() const { return m_textArea.verticalPaddingWithScale(1.0); }
    /// Where the text is laid out, unrotated: the bounds scaled and moved by the text's scale
    /// factor and offset, less the paddings.
    QRectF textContainerRect() const;
    /// Where the text draws, in canvas coordinates (null without text).
    QRectF textDrawingBounds() const;
    /// Whether text can draw outside the frame (overflow shown).
    bool textCouldDrawOutsideGraphicFrame() const;
    /// The size the text needs at the graphic's current width (padding included).
    QSizeF sizeRequiredForText() const;
    /// Makes the graphic as tall as its text needs, keeping its centre. W
    void sizeToFitText();

    // Text style (see GraphicTextStyle) -----------------------------------------------------
    std::shared_ptr<VSStyle> textStyle() const override;
    /// Posts the change of the text's look.
    void textStyleDidChange() override;
    void configureTextStyleWithStyleContext(const VSStyleContext *context) override;
    VAFontDescriptor defaultFont() const override;
    /// The graphic's text style and its binding (made on first use).
    GraphicTextStyle &graphicTextStyle() const;
    bool hasTextStyle() const { return m_textStyle != nullptr; }
    /// The runs of the text that show `before`'s values of the changed attributes take the
    /// text style's new ones (W), then textStyleDidChange().
    void followTextStyle(const TextAttributes &before);
    /// The instances that take their text style from this graphic (see Graphic's references)
    /// follow a change of it from `before` to `after` as their own text would. W
    void passTextStyleChangeToInstances(const TextAttributes &before, const TextAttributes &after, int depth = 0);

    // Tokens, autosizing, old-style placement, text on curves ---------------------------------
    /// The text as drawn and exported: text tags' tokens resolved (the contents keep them).
    AttributedString displayText() const;
    /// From now on the graphic draws `original`'s text as `original` shows it now, tokens
    /// resolved where it stands. For copies that leave their canvas (a rendering on another
    /// thread), whose own tokens would find no canvas, layer or document. A new text ends it.
    void keepDisplayTextOf(const SolidGraphic &original);
    /// Takes the text `original` has laid out, while it shows the same text at the same width:
    /// for a copy drawn on the thread `original` is drawn on, never on two threads at once (a
    /// laid-out text is drawn on one thread at a time).
    void adoptLaidOutTextOf(const SolidGraphic &original);
    /// Fits the graphic to its text as drawn (tokens resolved) or as stored, keeping its centre. W
    void sizeToFitTextWithTokensResolved(bool resolved);
    /// How the graphic follows its text: 0 not at all, 1 it fits its text (tokens resolved)
    /// whenever the text changes, 2 the same, without growing beyond its width.
    int autosizing() const { return m_autosizing; }
    void setAutosizing(int autosizing); // W; values other than 0-2 are refused
    /// The text container as fractions of the bounds: x and y offset of its top left, width
    /// and height scale (the form older files and imports give).
    QRectF encodedOldStyleTextScaleAndOffset() const;
    /// Places the text container from that form. W
    void setAlreadyEncodedOldStyleTextScaleAndOffset(const QRectF &encoded);
    /// Where text could sit nearest `location` (canvas coordinates): for a line label the
    /// nearest point of its line, for text that follows the graphic's path the nearest point of
    /// that path; other graphics answer `location`.
    QPointF constrainedLocationForPossibleTextOnCurveLocation(const QPointF &location) const;
    /// Moves a line label's text to the point of its line nearest `location` (the graphic's
    /// unrotated coordinates, as inverseTransform() gives them); text that follows the path
    /// is anchored at the point of the path nearest `location` (kept as the text offset). W
    void setTextOnCurveLocation(const QPointF &location);
    /// For text that follows the path: the length along solidPath() at which the text's
    /// aligned point (start, middle or end) sits, taken from the text offset; none while the
    /// offset is the centre (the text is then aligned on the whole path).
    std::optional<double> textOnPathAnchor() const;

    // Image --------------------------------------------------------------------------------
    std::optional<ImageFill> imageFill() const { return m_imageFill ? std::optional<ImageFill>(*m_imageFill) : std::nullopt; }
    void setImageFill(const std::optional<ImageFill> &fill); // W
    /// While an image corner is dragged the whole image shows, faintly outside the graphic, so
    /// that the user sees what the crop leaves out. Not saved, not undone.
    bool isResizingImageCrop() const { return m_resizingImageCrop; }
    void setIsResizingImageCrop(bool resizing);
    /// Shows `image` (null removes it), keeping the sizing of the current fill. W
    void setImageReference(const ImageReferencePtr &image);
    ImageReferencePtr image() const { return m_imageFill ? m_imageFill->imageReference() : nullptr; }
    /// A graphic showing an image is as large as the image by nature.
    bool hasNaturalSize() const override { return image() != nullptr; }
    QSizeF naturalSize() const override { return image() ? image()->naturalSize() : QSizeF(); }

    // Drawing, bounds and hits ---------------------------------------------------------------
    void draw(QPainter &painter, const VTDrawingViewProperties &properties) const override;
    /// Fill, image, inner shadow, stroke and text without tokens; text with tokens is drawn
    /// over it.
    void drawBody(QPainter &painter, const VTDrawingViewProperties &properties) const override;
    void drawOverBody(QPainter &painter, const VTDrawingViewProperties &properties) const override;
    bool drawsOverBody(const VTDrawingViewProperties &properties) const override;
    bool canKeepBodyPicture() const override;
    int shadowType() const override;
    void drawShadow(QPainter &painter, const VTDrawingViewProperties &properties) const override;
    QPainterPath outlinePath() const override;
    QRectF drawingBounds() const override;
    /// What the graphic's body and stroke cover, without text or shadow (kept between changes).
    QRectF shapeDrawingBounds() const;
    QRectF drawingBoundsWithoutShadow() const override;
    bool isHitByPoint(const QPointF &point, double padding, bool clickThrough) const override;
    /// Whether `point` (canvas coordinates) lies on the stroke, widened by `padding` each side.
    bool isStrokeHitByPoint(const QPointF &point, double padding) const;

protected:
    SolidGraphic();
    SolidGraphic(const SolidGraphic &other);

    Graphic &magneticOwner() override { return *this; }
    const Graphic &magneticOwner() const override { return *this; }

    void drawText(QPainter &painter, const VTDrawingViewProperties &properties) const;
    /// Whether the text holds tokens, whose values change with no change of the graphic.
    bool textHasTokens() const;
    /// The text's transform from layout coordinates (top left at 0, 0) to unrotated ones.
    QTransform textTransform(const QSizeF &layoutSize) const;
    qreal textLayoutWidth() const;

private:
    friend class TextArea;
    void setTextFlowValue(VTTextFlow flow);
    /// Replaces the text-position style, naming the undo action `actionName`.
    void changeTextPosition(std::shared_ptr<const TextPositionStyleElement> style, const QString &actionName);
    void setHorizontalTextPadding(double padding);
    void setVerticalTextPadding(double padding);
    void setLinkedTextPadding(bool linked);
    void setTextAllowsHyphenation(bool allows);

    /// The size of the text laid out in `width`: laid out again only when the contents or
    /// the width differ from the last time (bounds and change notices ask for it often).
    QSizeF laidOutTextSize(qreal width) const;
    /// `text` laid out in `width`, kept for as long as the text and the width stay the same:
    /// every repaint draws it, and laying text out costs far more than drawing it.
    std::shared_ptr<const AttributedTextLayout> laidOutText(const AttributedString &text, qreal width) const;

    /// What drawing takes from the graphic: its paint, area and stroke outline, worked out
    /// once and kept until the graphic changes (every repaint asks for them).
    struct PaintValues
    {
        ChangeStamp stamp;
        SolidGraphicPaint paint;
        QPainterPath area;
        QPainterPath stroke;
        /// The area as a rectangle, when it is one along the axes: the raster engine fills a
        /// rectangle far faster than the same outline given as a path.
        std::optional<QRectF> rect;
    };
    const PaintValues &paintValues() const;
    void postProcessStyle();

    struct LaidOutText
    {
        AttributedString contents;
        qreal width = 0;
        std::shared_ptr<const AttributedTextLayout> layout;
    };

    // Larger members first and the flags together at the end: a document holds many of these,
    // and what only some graphics use (the paint values once drawn, an image) is kept apart.
    mutable std::unique_ptr<PaintValues> m_paintValues;
    mutable std::unique_ptr<LaidOutText> m_laidOutText;
    TextArea m_textArea;
    double m_textRotation = 0.0;
    std::unique_ptr<const ImageFill> m_imageFill;
    mutable std::unique_ptr<GraphicTextStyle> m_textStyle;
    /// The text drawn instead of the contents' tokens resolved (see keepDisplayTextOf()).
    std::optional<AttributedString> m_keptDisplayText;
    VTTextHorizontalAlignment m_horizontalAlignment = VTTextHorizontalAlignment::Center;
    int m_autosizing = 0;
    bool m_textUseRelativeRotation = true;
    bool m_textUseDefaults = true;
    bool m_resizingImageCrop = false;
    bool m_needsStylePostProcessing = false;
    /// Set while the text is measured as stored (tokens kept).
    mutable bool m_measureStoredText = false;
};
