/*
 * Drags text along the outline of the graphic carrying it, writing each position straight into the
 * graphic and turning the whole drag into one edit at release. make() checks the press, move()
 * follows the pointer, and release() or cancel() ends the gesture; destruction before either
 * counts as a cancel.
 */
#include "TextOnPathGesture.h"

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/UndoStrings.h>

bool TextOnPathGesture::tracksTextOnCurve(const GraphicPtr &graphic, const QPointF &point)
{
    const auto *solid = dynamic_cast<const SolidGraphic *>(graphic.get());
    return solid && solid->textFlow() == VTTextFlow::FollowPath && solid->textArea()->textHitAtPoint(point);
}

std::unique_ptr<TextOnPathGesture> TextOnPathGesture::make(const GraphicPtr &graphic, UndoManager *undo, const QPointF &start)
{
    if (!tracksTextOnCurve(graphic, start))
        return nullptr;
    return std::unique_ptr<TextOnPathGesture>(new TextOnPathGesture(graphic, undo, start));
}

// solid() reads m_graphic, so that member must be initialised before m_startOffset.
TextOnPathGesture::TextOnPathGesture(const GraphicPtr &graphic, UndoManager *undo, const QPointF &start)
    : m_graphic(graphic), m_startOffset(solid().textOffsetProportionalToGraphicCenter()), m_edit(undo)
{
    m_last = start;
}

TextOnPathGesture::~TextOnPathGesture()
{
    if (!m_done)
        cancel();
}

SolidGraphic &TextOnPathGesture::solid() const
{
    // The cast holds because make() has checked the graphic's type and the constructor is private.
    return static_cast<SolidGraphic &>(*m_graphic);
}

void TextOnPathGesture::placeAt(const QPointF &offset)
{
    solid().setTextOffsetProportionalToGraphicCenter(offset);
}

void TextOnPathGesture::move(const QPointF &point, Qt::KeyboardModifiers)
{
    m_last = point;
    SolidGraphic &graphic = solid();
    const QPointF location = graphic.constrainedLocationForPossibleTextOnCurveLocation(point);
    bool invertible = false;
    // The constrained location is on the canvas, while the setter takes the graphic's own
    // coordinates; a transform without an inverse leaves the text where it is.
    const QTransform inverse = graphic.transform().inverted(&invertible);
    if (invertible)
        graphic.setTextOnCurveLocation(inverse.map(location));
}

bool TextOnPathGesture::release(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    move(point, modifiers);
    m_done = true;
    const QPointF reached = solid().textOffsetProportionalToGraphicCenter();
    // The text ended where it began, so the edit is dropped with nothing to restore.
    if (reached == m_startOffset) {
        m_edit.cancel([] {});
        return false;
    }
    m_edit.commit([this] { placeAt(m_startOffset); }, [this, reached] { placeAt(reached); }, UndoStrings::tr("Move Text"));
    return true;
}

void TextOnPathGesture::cancel()
{
    m_done = true;
    m_edit.cancel([this] { placeAt(m_startOffset); });
}
