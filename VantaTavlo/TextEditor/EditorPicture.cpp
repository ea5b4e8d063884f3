#include "EditorPicture.h"

#include <algorithm>

namespace {

/// Whether the two map editor coordinates alike but for where they put them.
bool sameScaleAndTurn(const QTransform &a, const QTransform &b)
{
    return a.m11() == b.m11() && a.m12() == b.m12() && a.m21() == b.m21() && a.m22() == b.m22() && a.m13() == b.m13() &&
           a.m23() == b.m23() && a.m33() == b.m33();
}

} // namespace

QRegion EditorPicture::changed(const EditorPicture &before, const EditorPicture &after, int margin)
{
    // A selection changed shows its highlight elsewhere; a box of another size, or text turned
    // or zoomed, shows everywhere else: all of it is repainted.
    const bool selects = before.selection.length > 0 || after.selection.length > 0;
    if (!before.shown || !after.shown || before.frame != after.frame || !sameScaleAndTurn(before.toView, after.toView) ||
        before.marks != after.marks || (selects && before.selection != after.selection)) {
        QRegion all;
        if (before.shown)
            all += before.area;
        if (after.shown)
            all += after.area;
        return all;
    }
    QRegion changed;
    const auto add = [&](const QRectF &rect) {
        if (!rect.isNull())
            changed += rect.toAlignedRect().adjusted(-margin, -margin, margin, margin);
    };
    // A paragraph laid out alike in the same place draws alike; any other, where it was and is.
    const size_t count = std::max(before.paragraphs.size(), after.paragraphs.size());
    for (size_t i = 0; i < count; ++i) {
        const bool wasThere = i < before.paragraphs.size(), isThere = i < after.paragraphs.size();
        if (wasThere && isThere && before.paragraphs[i] == after.paragraphs[i])
            continue;
        if (wasThere)
            add(before.paragraphs[i].area);
        if (isThere)
            add(after.paragraphs[i].area);
    }
    if (before.caret != after.caret || before.selection != after.selection) {
        add(before.caret);
        add(after.caret);
        // The word at the caret goes without its misspelling's underline: the paragraphs the
        // caret left and entered change too.
        for (const EditorPicture *picture : {&before, &after}) {
            if (picture->caret.isNull())
                continue;
            const QRectF caret = picture->caret.adjusted(-0.5, 0, 0.5, 0);
            for (const AttributedTextLayout::ParagraphArea &paragraph : picture->paragraphs)
                if (paragraph.area.intersects(caret))
                    add(paragraph.area);
        }
    }
    return changed;
}
