/*
 * Edits a graphic's text in place on top of VSStyledTextView, which still does the actual
 * inserting and attribute changes. Once install() has run, each TextArea that asks for an editor
 * gets one of these, tied to that area. Return and Tab commands read their preferences at each key
 * and go through runWithFieldEditor(), which decides between inserting a character and ending the
 * editing. Rich text pasted in has its fonts fitted to the graphic's. Drawing lays the selection,
 * text, misspelling underlines and caret over one another, with the misspelt words cached by
 * paragraph between repaints.
 */
#include "GraphTextView.h"

#include "Preferences/PreferencesController.h"
#include "Window/SpellingChecker.h"

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/GraphicReferenceContext.h>
#include <TavloShapes/Styles/TextPositionStyleElement.h>
#include <TavloShapes/TextStyles/VSLayoutManager.h>
#include <TavloShapes/TextStyles/VAFontDescriptor.h>
#include <TavloShapes/TextStyles/VSStyleAttribute.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QDebug>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace {

bool preference(const QString &key)
{
    return VFPreference::preferenceForKey(key)->boolValue();
}

/// The editor's frame colour (and caret colour).
const QColor TextEditorBorder(64, 128, 255);
/// The dotted line under a misspelt word.
const QColor MisspellingUnderline(230, 30, 30);

/// Whether `c` ends a paragraph: no word goes on past one.
bool endsParagraph(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

/// The misspelt words of `paragraph` (start, length).
std::vector<std::pair<int, int>> misspellingsOf(const QString &paragraph)
{
    std::vector<std::pair<int, int>> found;
    const SpellingChecker &checker = SpellingChecker::shared();
    int from = 0;
    // Each search resumes just past the word last found, so the positions come out in ascending
    // order and relative to the paragraph, not to the whole text.
    while (const auto word = checker.firstMisspelling(paragraph, from)) {
        found.push_back(*word);
        from = word->first + word->second;
    }
    return found;
}

} // namespace

// Returns (start, length) pairs in whole-text positions, leaving out the word the caret touches so
// that a word still being typed is not marked. Both ends count as touching: a misspelt word at 3
// with length 3 is left out for carets 3 to 6. A caret of -1 touches no word and so leaves none
// out.
std::vector<std::pair<int, int>> GraphTextView::misspellings(int caret) const
{
    const quint64 revision = SpellingChecker::shared().revision();
    // What was found holds for one revision of the checker only; a new revision makes every cached
    // paragraph stale.
    if (revision != m_checkedRevision) {
        m_checkedParagraphs.clear();
        m_checkedRevision = revision;
    }
    // Paragraphs no longer in the text are let go; those unchanged keep what was found.
    QHash<QString, std::vector<std::pair<int, int>>> kept;
    std::vector<std::pair<int, int>> found;
    const QString text = contents().text();
    // The bound includes the text's size, so an empty last paragraph gets a pass that finds
    // nothing. Every pass moves start beyond end, which ends the loop.
    for (int start = 0; start <= text.size();) {
        int end = start;
        while (end < text.size() && !endsParagraph(text[end]))
            ++end;
        if (end > start) {
            const QString paragraph = text.mid(start, end - start);
            auto words = kept.find(paragraph);
            // Looking in kept first matters: a paragraph that occurs twice has already had its old
            // entry moved out, and must be served from the new table. The cached offsets are
            // relative to the paragraph, so text inserted above it does not invalidate them.
            if (words == kept.end()) {
                auto checked = m_checkedParagraphs.find(paragraph);
                words = kept.insert(paragraph, checked != m_checkedParagraphs.end() ? std::move(*checked)
                                                                                    : misspellingsOf(paragraph));
            }
            for (const auto &[offset, length] : *words)
                if (caret < start + offset || caret > start + offset + length)
                    found.emplace_back(start + offset, length);
        }
        start = end + 1;
    }
    m_checkedParagraphs = std::move(kept);
    return found;
}

void GraphTextView::registerDefaults()
{
    VFPreference::registerDefaults({{ReturnInsertsNewlineKey, true}, {TabInsertsTabKey, false}});
}

// Defaults are registered before the factory is set, so the first editor created already finds
// values for its key preferences. The editor keeps the area's address without owning it.
void GraphTextView::install()
{
    registerDefaults();
    TextArea::setEditorFactory([](TextArea &area) { return std::make_unique<GraphTextView>(&area); });
}

GraphTextView::GraphTextView(TextArea *area) : m_area(area)
{
    setInsertionPointColor(TextEditorBorder);
    SolidGraphic *graphic = area ? area->solidGraphic() : nullptr;
    if (!graphic)
        return;
    // The background is judged once, at construction: the graphic's own fill if it draws, else the
    // canvas's fill, else white. A lightness below one half counts as dark.
    QColor background(Qt::white);
    const auto fill = graphic->fillStyle();
    if (fill && fill->draws()) {
        background = fill->color().toQColor();
    } else if (VTModel *model = graphic->model()) {
        if (const GraphicPtr canvas = model->canvasBackgroundGraphic()) {
            if (const auto canvasFill = canvas->fillStyle())
                background = canvasFill->color().toQColor();
        }
    }
    m_dark = background.lightnessF() < 0.5;
}

void GraphTextView::setAlignmentOfSelectedParagraphs(TextAlignment alignment)
{
    VSStyledTextView::setAlignmentOfSelectedParagraphs(alignment);
    updateTextPositionInheritance();
}

// Once the user aligns this text by hand, its position style stops inheriting. The style is
// replaced by a copy with the flag off, and only when it was on, so repeated alignments set
// nothing new. Nothing happens while GraphicReferenceContext disallows inheritance updates.
void GraphTextView::updateTextPositionInheritance()
{
    SolidGraphic *graphic = m_area ? m_area->solidGraphic() : nullptr;
    if (!graphic || !GraphicReferenceContext::allowInheritanceUpdate())
        return;
    const auto position = graphic->textPositionStyle();
    if (position && position->inheritsStyle())
        graphic->setTextPositionStyle(position->styleWithInherits(false));
}

// Runs the command with the field-editor mode forced on or off. After a command run with the mode
// on, no member may be touched, since the editor may no longer exist.
void GraphTextView::runWithFieldEditor(bool fieldEditor, const std::function<void()> &command)
{
    const bool was = isFieldEditor();
    setFieldEditor(fieldEditor);
    // The command may end editing, which destroys the editor: restore the mode first only when
    // it keeps running (the field-editor path ends editing and returns at once).
    if (fieldEditor) {
        command();
        return;
    }
    command();
    setFieldEditor(was);
}

void GraphTextView::insertNewline()
{
    // The two keys always do opposite things. With the preference on, Return inserts a line (true
    // != false) and Enter ends editing (true != true is false); with it off, they swap.
    const bool inserts = preference(ReturnInsertsNewlineKey) != isEnterTheCurrentEvent();
    runWithFieldEditor(!inserts, [this] { VSStyledTextView::insertNewline(); });
}

void GraphTextView::insertNewlineIgnoringFieldEditor()
{
    // The exact reverse of insertNewline() for the same key and preference: with the preference
    // on, Return ends editing here and Enter inserts a line.
    const bool inserts = preference(ReturnInsertsNewlineKey) == isEnterTheCurrentEvent();
    runWithFieldEditor(!inserts, [this] { VSStyledTextView::insertNewline(); });
}

void GraphTextView::insertTab()
{
    // With the registered default (false) Tab runs in field-editor mode, and
    // insertTabIgnoringFieldEditor() is then the way to type a tab character.
    runWithFieldEditor(!preference(TabInsertsTabKey), [this] { VSStyledTextView::insertTab(); });
}

void GraphTextView::insertTabIgnoringFieldEditor()
{
    runWithFieldEditor(preference(TabInsertsTabKey), [this] { VSStyledTextView::insertTab(); });
}

void GraphTextView::insertTextTag(const QString &tagString)
{
    // Breaking the coalescing on both sides makes the tag an undo step of its own, apart from the
    // typing before and after it. The pattern puts the tag between percent signs: "name" gives
    // <%name%>.
    breakUndoCoalescing();
    insertText(QStringLiteral("<%%1%>").arg(tagString));
    breakUndoCoalescing();
}

void GraphTextView::script(int direction)
{
    changeSelectedAttributes([direction](CharacterAttributes &attributes) {
        // Only text on the baseline shrinks, so going from superscript to subscript, or repeating
        // the command, does not shrink it again. A 12 point font becomes 8 (7.992 rounded).
        if (attributes.superscript == 0)
            attributes.fontSize = std::nearbyint(attributes.fontSize * 0.666);
        attributes.superscript = direction;
    });
}

void GraphTextView::subscript()
{
    script(-1);
}

void GraphTextView::superscript()
{
    script(1);
}

void GraphTextView::unscript()
{
    const AttributedString text = contents();
    // The shrinking was rounded and cannot be undone exactly, so the size comes from the first
    // unscripted run in the whole text, not just in the selection. If every run is scripted,
    // normal stays 0 and the sizes are left as they are.
    qreal normal = 0;
    for (int index = 0; index < text.length();) {
        int start = 0;
        int length = 0;
        const CharacterAttributes attributes = text.attributesAt(index, &start, &length).character;
        if (attributes.superscript == 0) {
            normal = attributes.fontSize;
            break;
        }
        // Steps a whole run at a time, but by at least one character, so that an empty run cannot
        // stall the loop.
        index = std::max(index + 1, start + length);
    }
    changeSelectedAttributes([normal](CharacterAttributes &attributes) {
        if (attributes.superscript != 0 && normal > 0)
            attributes.fontSize = normal;
        attributes.superscript = 0;
    });
}

std::optional<AttributedString> GraphTextView::readTextStorageFromPasteboard(const QMimeData &data,
                                                                            const QString &type,
                                                                            const VSStylePtr &baseStyle) const
{
    std::optional<AttributedString> text = VSStyledTextView::readTextStorageFromPasteboard(data, type, baseStyle);
    // Only RTF is adapted; text read as any other type is returned as the base class made it.
    if (text && type == RTFType)
        adaptPastedFonts(*text, baseStyle);
    return text;
}

void GraphTextView::adaptPastedFonts(AttributedString &text, const VSStylePtr &baseStyle)
{
    // The runs are a copy taken up front, so changing the text's attributes below does not disturb
    // the loops over them.
    const QList<CharacterRun> runs = text.characterRuns();
    if (runs.isEmpty())
        return;
    const auto sameFont = [](const CharacterAttributes &a, const CharacterAttributes &b) {
        return a.fontFamily == b.fontFamily && a.fontName == b.fontName && a.fontSize == b.fontSize
               && a.isBold() == b.isBold() && a.italic == b.italic;
    };
    const TextAttributes base = baseStyle ? baseStyle->textAttributes() : defaultTextAttributes();
    const QString family = baseStyle ? baseStyle->valueForAttribute(VSStyleAttribute::fontFamilyName()).toString()
                                     : base.character.fontFamily;
    const qreal size = base.character.fontSize;
    const CharacterAttributes &first = runs.front().value;
    const bool oneFont = std::all_of(runs.begin(), runs.end(), [&](const CharacterRun &run) { return sameFont(run.value, first); });
    if (oneFont) {
        // The graphic's font, with the pasted text's bold and italic; without a family of its
        // own the text simply takes the graphic's font.
        for (const CharacterRun &run : runs) {
            // Starting from the run's own attributes keeps what is not part of the font, such as
            // its link.
            CharacterAttributes attributes = run.value;
            if (family.isEmpty()) {
                VAFontDescriptor::withAttributes(base.character).applyTo(attributes);
            } else {
                attributes.fontFamily = family;
                attributes.fontName.clear();
                attributes.fontSize = size;
                attributes.setBold(first.isBold());
                attributes.italic = first.italic;
            }
            text.setCharacterAttributes(run.start, run.length, attributes);
        }
        return;
    }
    // Several fonts: they take the graphic's size when they shared one, else stay.
    const bool oneSize = std::all_of(runs.begin(), runs.end(),
                                     [&](const CharacterRun &run) { return run.value.fontSize == first.fontSize; });
    // For example, fonts all at 10 points pasted into an 18 point graphic become 18, while a mix
    // of 10 and 14 keeps its contrast.
    if (!oneSize)
        return;
    for (const CharacterRun &run : runs) {
        CharacterAttributes attributes = run.value;
        attributes.fontSize = size;
        text.setCharacterAttributes(run.start, run.length, attributes);
    }
}

void GraphTextView::draw(QPainter &painter) const
{
    const AttributedTextLayout &layout = layoutManager().layout();
    painter.save();
    const QList<VTTextRange> ranges = selectedRanges();
    const VTTextRange range = ranges.isEmpty() ? VTTextRange{0, 0} : ranges.front();
    // The highlight is painted before the text so that it lies behind the letters.
    if (range.length > 0) {
        QColor highlight(TextEditorBorder);
        highlight.setAlphaF(0.3);
        for (const QRectF &rect : layout.rangeRects(range.location, range.length))
            painter.fillRect(rect, highlight);
    }
    // The canvas leaves out the text of the graphic being edited: it is drawn here.
    layout.draw(&painter, QPointF());
    if (PreferencesController::sharedPreferenceController().continuallyCheckSpelling()) {
        QPen underline(MisspellingUnderline, 2, Qt::DotLine);
        // A cosmetic pen keeps the dots two pixels wide however far the canvas is zoomed.
        underline.setCosmetic(true);
        painter.setPen(underline);
        // While characters are selected there is no caret, and -1 lets every misspelt word be
        // underlined.
        const int caret = range.length == 0 ? range.location : -1;
        // Underlines outside the area repainted are left out: only the words of the lines
        // it meets are measured (with a pixel's room for the pen).
        const std::optional<QRectF> shown =
            painter.hasClipping() ? std::optional<QRectF>(painter.clipBoundingRect().adjusted(-2, -2, 2, 2)) : std::nullopt;
        // Either end of a line may be its start (right-to-left text); points far past both ends
        // (within what a layout position holds) give them.
        const auto lineEnds = [&](qreal y) -> std::pair<int, int> {
            const int left = layout.characterIndexAt(QPointF(-1e6, y)), right = layout.characterIndexAt(QPointF(1e6, y));
            return {std::min(left, right), std::max(left, right)};
        };
        // Without a clip the range spans the whole text. With one, it runs from the start of the
        // line at the clip's top to the end of the line at its bottom, and words wholly outside it
        // are skipped before their rectangles are computed.
        const int first = shown ? lineEnds(shown->top()).first : 0;
        const int last = shown ? lineEnds(shown->bottom()).second : std::numeric_limits<int>::max();
        for (const auto &[start, length] : misspellings(caret)) {
            if (start > last || start + length < first)
                continue;
            // A word broken across lines has several rectangles, each tested and underlined
            // separately.
            for (const QRectF &rect : layout.rangeRects(start, length))
                if (!shown || rect.intersects(*shown))
                    painter.drawLine(QPointF(rect.left(), rect.bottom() - 1), QPointF(rect.right(), rect.bottom() - 1));
        }
    }
    if (range.length == 0) {
        const QRectF caret = layout.cursorRect(range.location);
        // A pen of width 0 is one pixel wide at any zoom.
        painter.setPen(QPen(insertionPointColor(), 0));
        painter.drawLine(caret.topLeft(), caret.bottomLeft());
    }
    painter.restore();
}
