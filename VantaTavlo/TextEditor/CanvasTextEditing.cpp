#include "CanvasTextEditing.h"

#include "Documents/VTAbstractDocument.h"
#include "Fonts/FontPanel.h"
#include "Preferences/PreferencesController.h"
#include "Tools/ToolOverlay.h"
#include "Tools/VTGraphicTool.h"
#include "Tools/VTModeController.h"
#include "Window/SpellingChecker.h"

#include <TavloUI/DrawingViews/TavloView.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/TextStyles/VSLayoutManager.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>

#include <Vanta/Error.h>
#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QUrl>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>

namespace {

/// A key handled by the editor: the canvas leaves the graphic typed into to the editor's own
/// repaint of what the key changed.
class TypedKey
{
public:
    TypedKey(TavloView &view, const SolidGraphic *graphic) : m_view(view) { m_view.setTypedGraphic(graphic); }
    ~TypedKey() { m_view.setTypedGraphic(nullptr); }
    TypedKey(const TypedKey &) = delete;
    TypedKey &operator=(const TypedKey &) = delete;

private:
    TavloView &m_view;
};

} // namespace

CanvasTextEditing::CanvasTextEditing(TavloView &view) : m_view(view)
{
    // Spelling turned on or off while a text is typed shows or hides its underlines at once.
    m_spellingWatch = VFPreference::addObserverForPreference(
        VFPreference::preferenceForKey(PreferencesController::ContinuallyCheckSpellingKey), [this](VFPreference *) {
            if (m_editor && m_graphic && !m_viewGone)
                updateView(shownArea(editorToView()));
        });
}

CanvasTextEditing::~CanvasTextEditing()
{
    endEditing();
}

bool CanvasTextEditing::beginEditing(const GraphicPtr &graphic, const QPointF *point)
{
    auto *solid = dynamic_cast<SolidGraphic *>(graphic.get());
    if (!solid)
        return false;
    if (m_graphic && m_graphic != solid)
        endEditing();
    m_owner = graphic;
    if (!solid->textArea()->startEditingWithEvent(point, this)) {
        m_owner.reset();
        return false;
    }
    m_view.setFocus();
    return true;
}

void CanvasTextEditing::endEditing()
{
    if (!m_graphic || m_owner.expired()) {
        m_graphic = nullptr;
        m_editor = nullptr;
        return;
    }
    m_graphic->textArea()->endEditingInView(this);
}

void CanvasTextEditing::setEditingGraphic(SolidGraphic *graphic, VSStyledTextView *editor)
{
    SolidGraphic *ended = graphic ? nullptr : m_graphic;
    const VSStyledTextView *endedEditor = m_editor;
    m_graphic = graphic;
    m_editor = editor;
    m_dragAnchor = -1;
    if (!graphic)
        m_owner.reset();
    // An empty text typed into with a creation tool current takes that tool's text style.
    if (graphic && editor && editor->textStorage().length() == 0) {
        const VTModeController *modes = VTModeController::forView(&m_view);
        if (const auto *tool = modes ? dynamic_cast<const VTGraphicTool *>(modes->currentTool()) : nullptr)
            if (const auto attributes = tool->typingAttributesForGraphic(*graphic))
                editor->setTypingAttributes(*attributes);
    }
    if (ended && endedEditor) {
        const VTPortfolio *portfolio = ended->portfolio();
        NotificationCenter &centre = portfolio && portfolio->notificationCenter() ? *portfolio->notificationCenter()
                                                                                   : NotificationCenter::defaultCenter();
        centre.post(QString::fromLatin1(TextDidEndEditingNotification), endedEditor);
    }
    FontPanel::sharedFontPanel().followEditing(graphic);
    if (m_viewGone)
        return;
    // The inspectors showed the edited text's selection, written by the editor alone; once the
    // editing ends they show, and write, the graphics again.
    if (ended)
        if (auto model = std::dynamic_pointer_cast<TavloViewModel>(m_view.viewModel()))
            model->delayedUpdateGraphicPalettes();
    m_view.setAttribute(Qt::WA_InputMethodEnabled, graphic != nullptr);
    m_shown = picture();
    updateView(m_view.rect());
}

void CanvasTextEditing::editorNeedsDisplay(const QRectF &area)
{
    if (m_viewGone)
        return;
    // Only what the change made look different: a letter typed repaints the lines of its
    // paragraph and the caret, not its graphic, let alone the canvas.
    const EditorPicture shown = picture();
    QRegion dirty = EditorPicture::changed(m_shown, shown, ShownAreaMargin);
    m_shown = shown;
    if (!area.isNull())
        dirty += m_view.documentToView(area).toAlignedRect().adjusted(-ShownAreaMargin, -ShownAreaMargin, ShownAreaMargin,
                                                                       ShownAreaMargin);
    updateView(dirty);
}

EditorPicture CanvasTextEditing::picture() const
{
    EditorPicture picture;
    if (!m_graphic || !m_editor)
        return picture;
    picture.shown = true;
    // Placing the editor lays its text out: once for all of the picture.
    picture.toView = editorToView();
    picture.area = shownArea(picture.toView);
    picture.frame = m_view.documentToView(m_graphic->bounds());
    picture.paragraphs = m_editor->layoutManager().layout().paragraphAreas();
    for (AttributedTextLayout::ParagraphArea &paragraph : picture.paragraphs)
        paragraph.area = picture.toView.mapRect(paragraph.area);
    const QList<VTTextRange> ranges = m_editor->selectedRanges();
    picture.selection = ranges.isEmpty() ? VTTextRange {} : ranges.front();
    if (picture.selection.length == 0)
        picture.caret = picture.toView.mapRect(m_editor->caretRect());
    const bool spelling = PreferencesController::sharedPreferenceController().continuallyCheckSpelling();
    picture.marks = spelling ? (SpellingChecker::shared().revision() << 1) | 1 : 0;
    return picture;
}

void CanvasTextEditing::updateView(const QRegion &area)
{
    if (area.isEmpty())
        return;
    m_view.update(area);
    // The overlays lie over the whole view, in its coordinates.
    for (QObject *child : m_view.children()) {
        if (auto *overlay = qobject_cast<ToolOverlay *>(child))
            overlay->update(area);
    }
}

QTransform CanvasTextEditing::editorToView() const
{
    // Editor coordinates -> canvas points -> view units.
    const double zoom = m_view.zoom();
    const QPointF origin = m_view.documentToView(QPointF(0, 0));
    QTransform toView;
    toView.translate(origin.x(), origin.y());
    toView.scale(zoom, zoom);
    return m_graphic->textArea()->editorTransform() * toView;
}

QRect CanvasTextEditing::shownArea(const QTransform &toView) const
{
    if (!m_graphic || !m_editor)
        return {};
    // The text may run past the editor's frame; the frame drawn around the graphic lies on its
    // bounds; the caret and antialiasing take a few pixels more.
    const QRectF text(QPointF(), m_editor->frame().size().expandedTo(m_editor->layoutManager().usedSize()));
    const QRectF area = toView.mapRect(text).united(m_view.documentToView(m_graphic->drawingBounds()));
    return area.toAlignedRect().adjusted(-ShownAreaMargin, -ShownAreaMargin, ShownAreaMargin, ShownAreaMargin);
}

bool CanvasTextEditing::keyPress(QKeyEvent &event)
{
    if (!m_editor)
        return false;
    // The editor may end editing (Escape, Enter), which destroys it.
    bool used = false;
    {
        const TypedKey typed(m_view, m_graphic);
        used = m_editor->keyPressEvent(&event);
    }
    editorNeedsDisplay({});
    scrollCaretToVisible();
    return used;
}

void CanvasTextEditing::inputMethod(QInputMethodEvent &event)
{
    if (!m_editor)
        return;
    {
        const TypedKey typed(m_view, m_graphic);
        m_editor->inputMethodEvent(&event);
    }
    editorNeedsDisplay({});
    scrollCaretToVisible();
}

void CanvasTextEditing::scrollCaretToVisible()
{
    if (!m_editor || !m_graphic || m_viewGone)
        return;
    // The caret with a few window units around it, in canvas points.
    const QRectF caret = m_graphic->textArea()->editorTransform().mapRect(m_editor->caretRect());
    const double margin = ShownAreaMargin / std::max(m_view.pixelsPerPoint(), 0.01);
    m_view.ensureDocumentRectVisible(caret.adjusted(-margin, -margin, margin, margin));
}

bool CanvasTextEditing::mousePress(const QPointF &point, int clickCount, Qt::KeyboardModifiers modifiers)
{
    if (!m_graphic || !m_editor || !m_graphic->drawingBounds().contains(point))
        return false;
    const int index = m_graphic->textArea()->characterIndexAtPoint(point);
    if (clickCount == 1 && !(modifiers & Qt::ShiftModifier)) {
        // A click on a link opens it; any other link (a word without a scheme) does nothing.
        if (const QString link = linkClicked(point, index); !link.isEmpty()) {
            // Through the one opener, which asks before unusual links and never runs programs.
            if (const QUrl url(link); url.isValid() && !url.scheme().isEmpty()) {
                if (Error error; !Link::openURL(url, &error))
                    VTAbstractDocument::presentError(error, m_view.window());
            }
            return true;
        }
    }
    if (clickCount >= 2) {
        m_editor->selectAll();
    } else if (modifiers & Qt::ShiftModifier) {
        const QList<VTTextRange> ranges = m_editor->selectedRanges();
        const int anchor = ranges.isEmpty() ? index : ranges.front().location;
        m_editor->setSelectedRange({std::min(anchor, index), std::abs(index - anchor)});
    } else {
        m_editor->setSelectedRange({index, 0});
        m_dragAnchor = index;
    }
    editorNeedsDisplay({});
    return true;
}

QString CanvasTextEditing::linkClicked(const QPointF &point, int index) const
{
    if (!m_graphic->textArea()->textHitAtPoint(point))
        return {};
    const AttributedString text = m_editor->contents();
    // The caret position nearest the point lies on either side of the character clicked.
    for (const int at : {index, index - 1}) {
        if (at >= 0 && at < text.length()) {
            if (const QString link = text.characterAttributesAt(at).link; !link.isEmpty())
                return link;
        }
    }
    return {};
}

bool CanvasTextEditing::mouseMove(const QPointF &point)
{
    if (m_dragAnchor < 0 || !m_graphic || !m_editor)
        return false;
    const int index = m_graphic->textArea()->characterIndexAtPoint(point);
    m_editor->setSelectedRange({std::min(m_dragAnchor, index), std::abs(index - m_dragAnchor)});
    editorNeedsDisplay({});
    return true;
}

bool CanvasTextEditing::mouseRelease()
{
    const bool wasDragging = m_dragAnchor >= 0;
    m_dragAnchor = -1;
    return wasDragging;
}

void CanvasTextEditing::paint(QPainter &painter) const
{
    if (!m_graphic || !m_editor)
        return;
    painter.save();
    painter.setTransform(editorToView());
    m_editor->draw(painter);
    painter.restore();
    painter.save();
    painter.setPen(QPen(QColor(64, 128, 255), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(m_view.documentToView(m_graphic->bounds()));
    painter.restore();
}
