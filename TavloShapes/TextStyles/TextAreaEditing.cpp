// Editing a graphic's text in place, and the text area's layout queries.

#include "TextEditingSessions.h"
#include "TextTag.h"
#include "VSLayoutManager.h"
#include "VSStyledTextView.h"

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Text/AttributedTextLayout.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>

namespace {

// The static local is built on the first call, so setEditorFactory() works even when called while
// other globals are being constructed. It starts as an empty function, which newEditor() tests
// before calling.
TextArea::EditorFactory &editorFactory()
{
    static TextArea::EditorFactory factory;
    return factory;
}

// Without a portfolio, or with one that has no centre of its own, the default centre is used, so
// callers can post without a null check.
NotificationCenter &centreOf(const VTPortfolio *portfolio)
{
    return portfolio && portfolio->notificationCenter() ? *portfolio->notificationCenter()
                                                        : NotificationCenter::defaultCenter();
}

// Fonts need a QGuiApplication. Casting fails for a plain QCoreApplication and for no application
// at all, and the layout queries below then return an empty or fallback result instead of
// measuring.
bool canLayOut()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

// The editings open now, on the main thread.
int &openEditings()
{
    // A plain int without a lock. The constructor and destructor of TextAreaEditing change it in
    // pairs, so it falls back to zero once every session is destroyed.
    static int count = 0;
    return count;
}

} // namespace

/// One editing of a text area: the editor, the view showing it and the text it started from.
class TextAreaEditing : public VSTextViewDelegate
{
public:
    // The editor arrives already filled with the area's text: the delegate is set only here, so
    // that first filling does not come back as a change by the user.
    TextAreaEditing(TextArea &area, std::unique_ptr<VSStyledTextView> editor, VTTextEditingHost *host)
        : m_area(area), m_editor(std::move(editor)), m_host(host), m_original(area.contents())
    {
        m_editor->setDelegate(this);
        ++openEditings();
    }
    // The delegate is cleared while the editor still exists, so nothing it does during its own
    // destruction can call back into this object. The host is told only if releaseHost() has not
    // already taken it.
    ~TextAreaEditing() override
    {
        --openEditings();
        m_editor->setDelegate(nullptr);
        // A graphic going away while edited takes its editor from the view too.
        if (m_host)
            m_host->setEditingGraphic(nullptr, nullptr);
    }

    VSStyledTextView &editor() const { return *m_editor; }
    VTTextEditingHost *host() const { return m_host; }
    /// The view, which the caller tells of the end itself.
    VTTextEditingHost *releaseHost() { return std::exchange(m_host, nullptr); }
    const AttributedString &original() const { return m_original; }

    // The write to the graphic is wrapped in a preview so that single letters do not each become
    // an undo step. The editor is placed again after the write, because its frame is computed from
    // the graphic, and observers hear of the change last, when both are up to date.
    void textDidChange(VSStyledTextView &editor) override
    {
        // The graphic shows every change at once; the undo step is made when editing ends.
        SolidGraphic *graphic = m_area.solidGraphic();
        UndoManager *manager = graphic->undoManager();
        if (manager)
            ReadOnlyRule::beginPreview(manager);
        graphic->setTextContents(editor.contents());
        if (manager)
            ReadOnlyRule::endPreview(manager);
        m_area.updateEditorDisplay();
        post(ModelNotifications::TextAreaTextDidChangeNotification);
    }

    void textDidChangeSelection(VSStyledTextView &) override { post(ModelNotifications::TextAreaDidChangeSelectionNotification); }

    void textShouldEndEditing(VSStyledTextView &) override
    {
        // Ends this session too: nothing may follow the call.
        m_area.endEditingInView(m_host);
    }

private:
    // The area is the sender, so an observer can listen to one text area alone.
    void post(const char *name) const
    {
        centreOf(m_area.solidGraphic()->portfolio()).post(QString::fromLatin1(name), &m_area);
    }

    // The area owns this object through its editing slot, so the reference stays valid for the
    // whole session.
    TextArea &m_area;
    std::unique_ptr<VSStyledTextView> m_editor;
    // Not owned. Null when editing began without a view, and after releaseHost().
    VTTextEditingHost *m_host;
    // A copy taken before the first change; endEditingInView() compares against it and restores it
    // to build the undo step.
    AttributedString m_original;
};

VTTextEditingHost::~VTTextEditingHost() = default;

// The slot's special members are defined in this file because destroying the session pointer needs
// the complete TextAreaEditing type.
TextArea::EditingSlot::EditingSlot() = default;
// Copies nothing: a session refers back to one particular area, so a copied text area starts
// without an editor and without cached storage.
TextArea::EditingSlot::EditingSlot(const EditingSlot &) {}
// The target keeps its own session and storage. Storage left over from the earlier text does no
// harm, since editableContents() compares it with the contents before handing it out.
TextArea::EditingSlot &TextArea::EditingSlot::operator=(const EditingSlot &)
{
    return *this;
}
TextArea::EditingSlot::~EditingSlot() = default;

// Affects editors opened from now on; a session already open keeps the editor it has. An empty
// factory brings back the plain VSStyledTextView.
void TextArea::setEditorFactory(EditorFactory factory)
{
    editorFactory() = std::move(factory);
}

std::unique_ptr<VSStyledTextView> TextArea::newEditor()
{
    std::unique_ptr<VSStyledTextView> editor;
    // Calling an empty std::function would throw, hence the test. A factory may also decline by
    // returning null, and the plain view is then used.
    if (editorFactory())
        editor = editorFactory()(*this);
    return editor ? std::move(editor) : std::make_unique<VSStyledTextView>();
}

// Returns whether an editor is open afterwards. If one is open already, the point and the view are
// ignored and the selection stays as it is; a graphic that is not editable gives false.
bool TextArea::startEditingWithEvent(const QPointF *canvasPoint, VTTextEditingHost *view)
{
    if (m_editing.session)
        return true;
    if (!m_graphic->isEditable())
        return false;
    std::unique_ptr<VSStyledTextView> editor = newEditor();
    editor->setContents(m_contents, m_graphic->textStyle());
    m_editing.session = std::make_unique<TextAreaEditing>(*this, std::move(editor), view);
    // The editor's own storage takes over from here, so the cached copy is dropped;
    // editableContents() builds a new one after editing ends.
    m_editing.storage.reset();
    updateEditorDisplay();
    VSStyledTextView &edited = m_editing.session->editor();
    if (canvasPoint) {
        // The session is already in place, so the index refers to the editor's text. A range of
        // length 0 is a caret; without a point the editor keeps the selection it has.
        const int index = characterIndexAtPoint(*canvasPoint);
        edited.setSelectedRange({index, 0});
    }
    // The view receives the editor only after its text, frame and selection are set.
    if (view)
        view->setEditingGraphic(m_graphic, &edited);
    if (VTPortfolio *portfolio = m_graphic->portfolio()) {
        // The area travels as a void pointer, so a receiver has to cast it back to exactly
        // TextArea *.
        centreOf(portfolio).post(QString::fromLatin1(ModelNotifications::PortfolioDidBeginEditingTextAreaNotification), portfolio,
                                 {{QString::fromLatin1(ModelNotifications::TextAreaKey), QVariant::fromValue(static_cast<void *>(this))}});
    }
    return true;
}

// Does nothing when no editor is open. A non-null view is told of the end in place of the one the
// session started with; a null one leaves the session's own host to be told.
void TextArea::endEditingInView(VTTextEditingHost *view)
{
    if (!m_editing.session)
        return;
    // Emptying the slot first makes the area count as not edited during the rest: a nested call
    // returns at the check above, and updateEditorDisplay() does nothing for the text changes
    // below.
    std::unique_ptr<TextAreaEditing> session = std::move(m_editing.session);
    const AttributedString edited = session->editor().contents();
    // Without this the session's destructor would tell the view a second time.
    VTTextEditingHost *host = session->releaseHost();
    if (view)
        host = view;
    // One undo step for the whole editing: from the text before it to the text now.
    if (!(edited == session->original())) {
        // If "abc" became "abcd", the graphic already shows "abcd" through the previews. It is put
        // back to "abc" inside another preview, so that the setter after it sees the whole step
        // from "abc" to "abcd".
        UndoManager *manager = m_graphic->undoManager();
        if (manager)
            ReadOnlyRule::beginPreview(manager);
        m_graphic->setTextContents(session->original());
        if (manager)
            ReadOnlyRule::endPreview(manager);
        m_graphic->setTextContents(edited);
        // An ending that happens during an undo or redo must not rename the action being carried
        // out.
        if (manager && !manager->isUndoing() && !manager->isRedoing())
            manager->setActionName(UndoStrings::tr("Typing"));
    }
    // The view lets go of the editor before the reset below destroys it.
    if (host)
        host->setEditingGraphic(nullptr, nullptr);
    session.reset();
}

void TextArea::updateEditorDisplay()
{
    if (!m_editing.session)
        return;
    VSStyledTextView &editor = m_editing.session->editor();
    const QRectF container = m_graphic->textContainerRect();
    // Without wrapping the frame's width is 0 and only the container's height counts. The frame
    // starts at the origin because editorTransform() supplies the position on the canvas.
    const QRectF frame(QPointF(), QSizeF(m_graphic->autoWrap() ? container.width() : 0.0, container.height()));
    // A letter typed leaves the editor where it was: the view repaints what the letter changed.
    // An editor placed anew shows all of the text elsewhere, or in other lines.
    const bool placed = editor.frame() != frame || editor.wrapsLines() != m_graphic->autoWrap() ||
                        editor.hyphenatesLines() != m_allowsHyphenation;
    // These setters must follow the comparison above; run earlier, they would make the old and new
    // placement equal and `placed` false.
    editor.setWrapsLines(m_graphic->autoWrap());
    editor.setHyphenatesLines(m_allowsHyphenation);
    editor.setFrame(frame);
    // An empty rectangle means the editor stayed in place. Otherwise the graphic's bounds are
    // joined with the text's, since text can reach outside its graphic.
    if (VTTextEditingHost *host = m_editing.session->host())
        host->editorNeedsDisplay(placed ? m_graphic->drawingBounds().united(m_graphic->textDrawingBounds()) : QRectF());
}

// Null when the text is not being edited. The pointer is valid only until the session ends, so it
// must not be kept.
VSStyledTextView *TextArea::personalEditor() const
{
    return m_editing.session ? &m_editing.session->editor() : nullptr;
}

bool TextEditingSessions::anyOpen()
{
    return openEditings() > 0;
}

// While editing this is the editor's live storage, otherwise a cached one built on demand and
// refilled only when the contents differ. The reference must not be held across the start or end
// of editing.
const VSStyledTextStorage &TextArea::editableContents() const
{
    if (m_editing.session)
        return m_editing.session->editor().textStorage();
    if (!m_editing.storage)
        m_editing.storage = std::make_unique<VSStyledTextStorage>(m_contents, m_graphic->textStyle());
    else if (!(m_editing.storage->attributedString() == m_contents))
        m_editing.storage->setAttributedString(m_contents);
    return *m_editing.storage;
}

// An open editor yields a range even for empty text, {0, 0}, so there is a place to type. Without
// an editor, empty text yields no range, and "Hello" yields {0, 5}.
QList<VTTextRange> TextArea::editableTextRanges() const
{
    if (m_editing.session)
        return {VTTextRange {0, m_editing.session->editor().textStorage().length()}};
    if (m_contents.isEmpty())
        return {};
    return {VTTextRange {0, m_contents.length()}};
}

QTransform TextArea::editorTransform() const
{
    const AttributedString text = m_editing.session ? m_editing.session->editor().contents() : m_contents;
    // Measures the text as typed so far, because textTransform() places the text by its laid-out
    // size.
    const QSizeF size = canLayOut() ? VSLayoutManager(text, m_graphic->textLayoutWidth(), m_allowsHyphenation).usedSize() : QSizeF();
    return m_graphic->textTransform(size) * m_graphic->transform();
}

CharacterAttributes TextArea::startingFontAttributes() const
{
    if (!m_contents.isEmpty())
        return m_contents.characterAttributesAt(0);
    return m_graphic->textStyle()->textAttributes().character;
}

QList<std::pair<QPainterPath, QColor>> TextArea::glyphOutlinesAsDrawn() const
{
    QList<std::pair<QPainterPath, QColor>> outlines;
    if (!canLayOut())
        return outlines;
    const AttributedString text = m_graphic->displayText();
    if (text.isEmpty())
        return outlines;
    const VSLayoutManager layout(text, m_graphic->textLayoutWidth(), m_allowsHyphenation);
    // Qt applies the left factor first: layout to graphic, then graphic to canvas.
    const QTransform toCanvas = m_graphic->textTransform(layout.usedSize()) * m_graphic->transform();
    for (const auto &[path, colour] : layout.layout().glyphOutlines())
        outlines.append({toCanvas.map(path), colour});
    return outlines;
}

bool TextArea::textHitAtPoint(const QPointF &canvasPoint) const
{
    if (!canLayOut())
        return false;
    const AttributedString text = m_graphic->displayText();
    if (text.isEmpty())
        return false;
    bool invertible = false;
    // Text along a path is tested in the graphic's own coordinates, against the path itself, so
    // textTransform() plays no part here.
    if (m_graphic->textFlow() == VTTextFlow::FollowPath) {
        const QTransform toGraphic = m_graphic->transform().inverted(&invertible);
        const AttributedTextLayout line(text, 0);
        return invertible && line.isOnGlyphsAlongPath(toGraphic.map(canvasPoint), m_graphic->solidPath(),
                                                      m_graphic->textOnPathAnchor());
    }
    const VSLayoutManager layout(text, m_graphic->textLayoutWidth(), m_allowsHyphenation);
    const QTransform toCanvas = m_graphic->textTransform(layout.usedSize()) * m_graphic->transform();
    const QTransform toLayout = toCanvas.inverted(&invertible);
    return invertible && layout.layout().isOnGlyphs(toLayout.map(canvasPoint));
}

// Uses the stored or edited text, not the display text, so the index counts the characters of a
// token rather than those of its value. Without a layout, or with a transform that cannot be
// inverted, the result is the end of the text.
int TextArea::characterIndexAtPoint(const QPointF &canvasPoint) const
{
    if (!canLayOut())
        return m_contents.length();
    const AttributedString text = m_editing.session ? m_editing.session->editor().contents() : m_contents;
    const VSLayoutManager layout(text, m_graphic->textLayoutWidth(), m_allowsHyphenation);
    bool invertible = false;
    const QTransform toLayout = (m_graphic->textTransform(layout.usedSize()) * m_graphic->transform()).inverted(&invertible);
    return invertible ? layout.layout().characterIndexAt(toLayout.map(canvasPoint)) : text.length();
}

// `resolved` selects the display text; otherwise the tokens are laid out as they are written. The
// caller owns the result.
std::unique_ptr<VSLayoutManager> TextArea::layoutManagerIntendedForTokensResolved(bool resolved) const
{
    return std::make_unique<VSLayoutManager>(resolved ? m_graphic->displayText() : m_contents,
                                             m_graphic->textLayoutWidth(), m_allowsHyphenation);
}

// The padding is taken off before measuring and added back after: with a maximum of 100 and a
// horizontal padding of 5, the text gets 90, and a text 60 wide needs 70. Without a layout only
// the padding remains.
QSizeF TextArea::sizeRequiredToFit(const VSLayoutManager &layout, double maxWidth) const
{
    const double horizontal = 2 * m_horizontalPadding, vertical = 2 * m_verticalPadding;
    const double width = maxWidth > 0 ? std::max(0.0, maxWidth - horizontal) : 0.0;
    const QSizeF text = canLayOut() ? VSLayoutManager::sizeRequiredToFit(layout.text(), width) : QSizeF();
    return QSizeF(text.width() + horizontal, text.height() + vertical);
}

// The path is in canvas coordinates, and empty for empty text or without a layout.
QPainterPath TextArea::boundingPathOfTextIfDrawnWithoutClipping(const AttributedString &text) const
{
    if (text.isEmpty() || !canLayOut())
        return {};
    const VSLayoutManager layout(text, m_graphic->textLayoutWidth(), m_allowsHyphenation);
    const QTransform toCanvas = m_graphic->textTransform(layout.usedSize()) * m_graphic->transform();
    return toCanvas.map(layout.boundingPath());
}
