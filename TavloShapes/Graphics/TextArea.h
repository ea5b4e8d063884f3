#pragma once
// The text of a solid graphic: its styled contents and the padding between text and frame.
// Owned by its graphic; its setters are the graphic's (with undo and notices).

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/TextStyles/VTTextEditorInterface.h>

#include <QtGui/QPainterPath>
#include <QtGui/QTransform>

#include <functional>
#include <memory>

class SolidGraphic;
class TextAreaEditing;
class VSLayoutManager;
class VSStyledTextStorage;
class VSStyledTextView;

/// The view a text is edited in (the canvas view): it shows the editor over the graphic and
/// passes it its events while editing lasts.
class TAVLOSHAPES_EXPORT VTTextEditingHost
{
public:
    virtual ~VTTextEditingHost();
    /// The graphic and its editor as editing starts; nulls as it ends.
    virtual void setEditingGraphic(SolidGraphic *graphic, VSStyledTextView *editor) = 0;
    /// The editor's text or place changed: `area` (canvas coordinates) needs repainting.
    virtual void editorNeedsDisplay(const QRectF &area) { (void)area; }
};

class TAVLOSHAPES_EXPORT TextArea
{
public:
    static constexpr double DefaultPadding = 5.0;

    explicit TextArea(SolidGraphic *graphic) : m_graphic(graphic) {}

    SolidGraphic *solidGraphic() const { return m_graphic; }
    const AttributedString &contents() const { return m_contents; }
    bool isEmpty() const { return m_contents.isEmpty(); }
    /// Space between the text and the left and right of its container, in canvas points.
    double paddingAroundTextInModelPoints() const { return m_horizontalPadding; }
    /// Space above and below the text at a view scale (the padding is in canvas points).
    double verticalPaddingWithScale(double scale) const { return m_verticalPadding * scale; }
    /// Whether the vertical padding follows the horizontal one.
    bool linkVerticalToHorizontalPadding() const { return m_linkedPadding; }
    /// Whether words of this text may be broken with a hyphen at the end of a line.
    bool allowsHyphenation() const { return m_allowsHyphenation; }

    void setContents(const AttributedString &contents); // W, through the graphic
    void setPaddingAroundTextInPixels(double padding); // W; canvas points, the linked vertical one too
    void setVerticalPadding(double padding); // W
    void setLinkVerticalToHorizontalPadding(bool linked); // W
    void setAllowsHyphenation(bool allows); // W

    // Editing in place ----------------------------------------------------------------------
    // The text is edited by an editor (a VSStyledTextView) the application makes: the editor
    // factory stands for it, and without one the plain editor base edits. While editing,
    // every change shows in the graphic at once; ending it leaves one undo step.
    using EditorFactory = std::function<std::unique_ptr<VSStyledTextView>(TextArea &)>;
    static void setEditorFactory(EditorFactory factory);
    std::unique_ptr<VSStyledTextView> newEditor();
    /// Opens an editor over the text in `view` with the caret at `canvasPoint` (or at the end).
    /// False when the graphic cannot be edited (locked, on a locked layer, read-only).
    bool startEditingWithEvent(const QPointF *canvasPoint, VTTextEditingHost *view);
    /// Closes the editor, keeping what was typed.
    void endEditingInView(VTTextEditingHost *view);
    /// Places the editor again after the graphic or its text changed.
    void updateEditorDisplay();
    /// The editor while the text is edited, else null.
    VSStyledTextView *personalEditor() const;
    /// The text as an editor holds it: the editor's own while editing, else one made from the contents.
    const VSStyledTextStorage &editableContents() const;
    /// The ranges an editor may change (the whole text; none while nothing is edited and the text is empty).
    QList<VTTextRange> editableTextRanges() const;
    /// Maps the editor's (layout) coordinates to the canvas.
    QTransform editorTransform() const;
    /// The attributes new text starts with (the first character's, else the text style's).
    CharacterAttributes startingFontAttributes() const;

    // Layout, hits and sizes -----------------------------------------------------------------
    /// Whether `canvasPoint` lies on the drawn glyphs.
    bool textHitAtPoint(const QPointF &canvasPoint) const;
    /// The caret position in the text nearest `canvasPoint`.
    int characterIndexAtPoint(const QPointF &canvasPoint) const;
    /// The text laid out in its container, as drawn (tokens resolved) or as stored.
    std::unique_ptr<VSLayoutManager> layoutManagerIntendedForTokensResolved(bool resolved) const;
    /// The smallest size (padding included) that holds the layout's text in at most `maxWidth`.
    QSizeF sizeRequiredToFit(const VSLayoutManager &layout, double maxWidth) const;
    /// The outline of `text`'s lines where the graphic draws it, unclipped, in canvas coordinates.
    QPainterPath boundingPathOfTextIfDrawnWithoutClipping(const AttributedString &text) const;
    /// The glyph outlines of the text as drawn (tokens resolved) in canvas coordinates, with
    /// the colour of each run; empty without text.
    QList<std::pair<QPainterPath, QColor>> glyphOutlinesAsDrawn() const;

private:
    friend class SolidGraphic;
    friend class TextAreaEditing;
    // Editing state is the original's own: a copy of the area is not being edited.
    struct EditingSlot
    {
        std::unique_ptr<TextAreaEditing> session;
        mutable std::unique_ptr<VSStyledTextStorage> storage;
        EditingSlot();
        EditingSlot(const EditingSlot &);
        EditingSlot &operator=(const EditingSlot &);
        ~EditingSlot();
    };
    EditingSlot m_editing;
    SolidGraphic *m_graphic;
    AttributedString m_contents;
    double m_horizontalPadding = DefaultPadding;
    double m_verticalPadding = DefaultPadding;
    bool m_linkedPadding = true;
    bool m_allowsHyphenation = false;
};
