#include "GraphTextView.h"

#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/TextStyles/VSLayoutManager.h>

#include <Vanta/VFPreference.h>

#include <QtGui/QPainter>

#include <cmath>

namespace {

bool preference(const QString &key)
{
    return VFPreference::preferenceForKey(key)->boolValue();
}

/// The editor's frame colour (and caret colour).
const QColor TextEditorBorder(64, 128, 255);

} // namespace

void GraphTextView::registerDefaults()
{
    VFPreference::registerDefaults({{ReturnInsertsNewlineKey, true}, {TabInsertsTabKey, false}});
}

void GraphTextView::install()
{
    registerDefaults();
    TextArea::setEditorFactory([](TextArea &area) { return std::make_unique<GraphTextView>(&area); });
}

GraphTextView::GraphTextView(TextArea *area)
{
    setInsertionPointColor(TextEditorBorder);
    SolidGraphic *graphic = area ? area->solidGraphic() : nullptr;
    if (!graphic)
        return;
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
    const bool inserts = preference(ReturnInsertsNewlineKey) != isEnterTheCurrentEvent();
    runWithFieldEditor(!inserts, [this] { VSStyledTextView::insertNewline(); });
}

void GraphTextView::insertNewlineIgnoringFieldEditor()
{
    const bool inserts = preference(ReturnInsertsNewlineKey) == isEnterTheCurrentEvent();
    runWithFieldEditor(!inserts, [this] { VSStyledTextView::insertNewline(); });
}

void GraphTextView::insertTab()
{
    runWithFieldEditor(!preference(TabInsertsTabKey), [this] { VSStyledTextView::insertTab(); });
}

void GraphTextView::insertTabIgnoringFieldEditor()
{
    runWithFieldEditor(preference(TabInsertsTabKey), [this] { VSStyledTextView::insertTab(); });
}

void GraphTextView::insertTextTag(const QString &tagString)
{
    breakUndoCoalescing();
    insertText(QStringLiteral("<%%1%>").arg(tagString));
    breakUndoCoalescing();
}

void GraphTextView::script(int direction)
{
    changeSelectedAttributes([direction](CharacterAttributes &attributes) {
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
    qreal normal = 0;
    for (int index = 0; index < text.length();) {
        int start = 0;
        int length = 0;
        const CharacterAttributes attributes = text.attributesAt(index, &start, &length).character;
        if (attributes.superscript == 0) {
            normal = attributes.fontSize;
            break;
        }
        index = std::max(index + 1, start + length);
    }
    changeSelectedAttributes([normal](CharacterAttributes &attributes) {
        if (attributes.superscript != 0 && normal > 0)
            attributes.fontSize = normal;
        attributes.superscript = 0;
    });
}

void GraphTextView::draw(QPainter &painter) const
{
    const AttributedTextLayout &layout = layoutManager().layout();
    painter.save();
    const QList<VTTextRange> ranges = selectedRanges();
    const VTTextRange range = ranges.isEmpty() ? VTTextRange{0, 0} : ranges.front();
    if (range.length > 0) {
        QColor highlight(TextEditorBorder);
        highlight.setAlphaF(0.3);
        for (const QRectF &rect : layout.rangeRects(range.location, range.length))
            painter.fillRect(rect, highlight);
    } else {
        const QRectF caret = layout.cursorRect(range.location);
        painter.setPen(QPen(insertionPointColor(), 0));
        painter.drawLine(caret.topLeft(), caret.bottomLeft());
    }
    painter.restore();
}
