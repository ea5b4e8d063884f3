#pragma once
// What the text editor on a canvas view showed at a repaint, kept until the next so that a key
// repaints only what it changed: the paragraphs whose lines changed or moved, the caret where it
// was and where it is, and all of it when the box changed size or the text turned or zoomed.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Text/AttributedTextLayout.h>
#include <TavloShapes/TextStyles/VTTextEditorInterface.h>

#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtGui/QRegion>
#include <QtGui/QTransform>

#include <vector>

struct VANTATAVLOAPP_EXPORT EditorPicture
{
    /// False for a view showing no editor.
    bool shown = false;
    /// All the editor draws over (its text and the frame of its graphic), in view units.
    QRect area;
    /// The frame drawn around the edited graphic, in view units.
    QRectF frame;
    /// Editor coordinates to view units.
    QTransform toView;
    /// The text's paragraphs, their areas in view units.
    std::vector<AttributedTextLayout::ParagraphArea> paragraphs;
    VTTextRange selection;
    /// Where the caret is drawn (view units); null while characters are selected.
    QRectF caret;
    /// What else the drawing follows, as one value (the spelling underlines' state).
    quint64 marks = 0;

    /// The view's area (view units) that shows differently in `after` than in `before`, with
    /// `margin` view units around each change for antialiasing and the caret's width.
    static QRegion changed(const EditorPicture &before, const EditorPicture &after, int margin);
};
