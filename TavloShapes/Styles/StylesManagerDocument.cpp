// Where the saved styles live: one canvas per kind of style in the user's styles document.
#include "StylesManager.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>

namespace {

// The order in which canvases are added to a document and read back from it.
constexpr StylesManager::Kind Kinds[] = {StylesManager::Kind::Shape, StylesManager::Kind::Line, StylesManager::Kind::Text};

// Finds a canvas by its exact title, the first one if several match. Null means there is no
// portfolio or no such canvas; a canvas that was given another title counts as absent.
VTModel *canvasFor(GraphDocument &document, StylesManager::Kind kind)
{
    if (!document.portfolio())
        return nullptr;
    for (const VTModelPtr &canvas : document.portfolio()->models())
        if (canvas && canvas->sheetTitle() == StylesManager::canvasTitle(kind))
            return canvas.get();
    return nullptr;
}

// Used in both directions, so the manager and the document never share a graphic. Order is kept
// and nulls are skipped.
GraphicList copiesOf(const GraphicList &graphics)
{
    GraphicList copies;
    for (const GraphicPtr &graphic : graphics)
        if (graphic)
            copies.push_back(graphic->copy());
    return copies;
}

} // namespace

// These titles are the lookup keys of canvasFor(), so they are left untranslated: changing one
// would make existing canvases unfindable.
QString StylesManager::canvasTitle(Kind kind)
{
    switch (kind) {
    case Kind::Line:
        return QStringLiteral("Line Styles");
    case Kind::Text:
        return QStringLiteral("Text Styles");
    case Kind::Shape:
        break;
    }
    return QStringLiteral("Shape Styles");
}

void StylesManager::prepareStylesDocument(GraphDocument &document)
{
    if (!document.portfolio())
        return;
    VFWithoutUndo(document.undoManager(), [&] {
        for (const Kind kind : Kinds) {
            // A canvas that exists keeps its contents, so repeated calls are harmless to it. A
            // document with only "Shape Styles" gains the line and text canvases, already filled.
            if (canvasFor(document, kind))
                continue;
            VTModel *canvas = document.portfolio()->addModel();
            canvas->internalSetSheetTitle(canvasTitle(kind));
            canvas->addGraphics(copiesOf(styles(kind)));
        }
    });
}

void StylesManager::adoptStylesDocument(std::shared_ptr<GraphDocument> document)
{
    m_document = std::move(document);
    // Cleared before the null check, so adopting null also gives up the old document's token. The
    // style lists then stay as they were.
    m_documentObserver = {};
    if (!m_document)
        return;
    const void *sender = m_document.get();
    m_documentObserver = NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(ModelNotifications::StylesDidChange), sender, [this](const Notification &) {
            if (!m_document)
                return;
            // A reread document is adopted in place of the current one, which registers a new
            // observer for it and reads its styles. Without a reloader, or when it answers null,
            // the open document's canvases are read instead.
            if (m_reloader) {
                if (std::shared_ptr<GraphDocument> reread = m_reloader(*m_document)) {
                    adoptStylesDocument(std::move(reread));
                    return;
                }
            }
            readStylesFromDocument();
        });
    readStylesFromDocument();
}

void StylesManager::readStylesFromDocument()
{
    if (!m_document)
        return;
    // Stays set through the setStyles() calls below. Each of them notifies observers, so one
    // reading gives three notices, and an observer can ask isReadingDocument() to avoid writing
    // the same styles straight back.
    m_readingDocument = true;
    for (const Kind kind : Kinds) {
        // A missing canvas empties the list of its kind. Since the copies are new graphics, the
        // previews of the previous styles are dropped on every reading.
        VTModel *canvas = canvasFor(*m_document, kind);
        // The manager keeps copies: editing the document's canvases never changes a style.
        setStyles(kind, canvas ? copiesOf(canvas->graphics()) : GraphicList());
    }
    m_readingDocument = false;
}

void StylesManager::writeStylesToDocument()
{
    if (!m_document || !m_document->portfolio())
        return;
    // Adds any missing canvas first, which is why the loop below can use canvasFor() without a
    // null check.
    prepareStylesDocument(*m_document);
    VFWithoutUndo(m_document->undoManager(), [&] {
        for (const Kind kind : Kinds) {
            VTModel *canvas = canvasFor(*m_document, kind);
            // The contents are replaced whole, not merged, and outside undo, so undoing in the
            // styles document does not bring back an earlier set.
            canvas->removeGraphics(canvas->graphics());
            canvas->addGraphics(copiesOf(styles(kind)));
        }
    });
}
