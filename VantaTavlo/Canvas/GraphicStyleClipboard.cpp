/*
 * Carries a graphic's style over the system clipboard as a binary property list: copying writes
 * the style dictionary under one MIME type, and pasting reads that type back and offers it to each
 * graphic.
 */
#include "GraphicStyleClipboard.h"

#include <TavloUI/Styles/VTStyleMatrix.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/Plist.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

namespace {
/// Every kind of style a graphic has.
constexpr StyleTypeMask AllStyleTypes = 0xFFFFFF;
} // namespace

void GraphicStyleClipboard::copyStyleOf(const Graphic &graphic)
{
    PlistDictionary style;
    graphic.addStyle(AllStyleTypes, style);
    // The clipboard takes ownership in setMimeData, so this is not deleted here.
    auto *data = new QMimeData;
    data->setData(VTStyleMatrix::GraphicStyleType, PlistIO::write(Plist(style), PlistIO::Format::Binary));
    QGuiApplication::clipboard()->setMimeData(data);
}

bool GraphicStyleClipboard::pasteStyleOnto(const GraphicList &graphics, UndoManager *undo)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // When the clipboard lacks this type, data() returns an empty byte array rather than failing.
    const Plist style = data ? PlistIO::read(data->data(VTStyleMatrix::GraphicStyleType), nullptr) : Plist();
    if (!style.isDictionary())
        return false; // not a property list: nothing to paste
    // Every path from here must reach endUndoGrouping, so the loop skips graphics instead of
    // returning; with a null `undo` the style is applied ungrouped.
    if (undo)
        undo->beginUndoGrouping();
    bool pasted = false;
    for (const GraphicPtr &g : graphics) {
        if (g->isLocked() || !g->canApplyStyle(style.toDictionary()))
            continue;
        g->applyStyle(style.toDictionary());
        pasted = true;
    }
    if (undo) {
        if (pasted)
            undo->setActionName(UndoStrings::tr("Paste Style"));
        undo->endUndoGrouping();
    }
    return pasted;
}
