/*
 * Carries graphics, guides, layers and canvases between the host's canvas and the clipboard, and
 * also duplicates the selection and places image files. A copy fills the clipboard and then resets
 * the paste cascade; a paste goes through `pasteData`, which tries canvases, layers and guides
 * first, then has the reader make graphics and hands them to `place` for position, group and
 * selection. `pasteAbove` and `pasteOnLayer` run that same paste inside their own undo step and
 * then restack what it left. The cascade is the shared state: it has to be prepared with a change
 * count before it is asked for a placement, and told afterwards where the graphics landed.
 */
#include "CanvasClipboard.h"

#include "ClipboardReader.h"
#include "NamedUndoStep.h"
#include "OpenGroupPlacement.h"
#include "EditingHost.h"

#include "Preferences/CanvasPreferences.h"

#include <Vanta/VFPreference.h>

#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/Pasteboard/PasteboardMimeData.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>
#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Graphics/GraphicTranslation.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/SharedLayerCommands.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTManualGuide.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/UndoStrings.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace {

// Shared by every canvas in the process, so a copy in one is seen as new contents by the others.
// It starts at 0 and only grows.
int changeCounter = 0;
// Numbers the private pasteboards of `placeImageFiles`, which turns it into counts of -3, -4 and
// so on, below anything `changeCounter` can reach.
int ownPasteboardCounter = 0;

/// Whether the clipboard holds canvases, layers or guides, which a paste takes before graphics.
bool holdsStructure(const QMimeData &data)
{
    // These are the three kinds `pasteStructure` takes; `pasteData` relies on the two agreeing
    // when it decides whether an open group can refuse the paste.
    return PasteboardHelper::holdsModels(data) || PasteboardHelper::holdsLayers(data)
        || data.hasFormat(PasteboardTypes::GuidesPasteboardType);
}

/// The editor of the selected graphic whose text is being typed, or null: the clipboard
/// commands then act on the text.
VSStyledTextView *textEditorOf(const VTSelection *selection)
{
    if (!selection)
        return nullptr;
    // The first selected solid graphic with an editor wins. Other kinds of graphic are passed
    // over, and the editor stays owned by its text area.
    for (const GraphicPtr &graphic : selection->selectedGraphics()) {
        if (auto *solid = dynamic_cast<SolidGraphic *>(graphic.get())) {
            if (VSStyledTextView *editor = solid->textArea()->personalEditor())
                return editor;
        }
    }
    return nullptr;
}

QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

QRectF boundsOf(const GraphicList &graphics)
{
    // An empty list gives a null rectangle. Bounds of (10, 10, 20, 20) and (50, 0, 10, 10) give
    // (10, 0, 50, 30).
    QRectF bounds;
    for (const GraphicPtr &graphic : graphics)
        bounds = bounds.isNull() ? graphic->geometricBounds() : bounds.united(graphic->geometricBounds());
    return bounds;
}

std::shared_ptr<VTLayer> activeLayerOf(const VTModel &model)
{
    // The model hands out a plain pointer; the search finds the shared pointer that goes with it,
    // which the cascade takes. Null when the active layer is not among the combined layers.
    VTLayer *active = model.activeLayer();
    for (const VTLayerPtr &layer : model.combinedLayers())
        if (layer.get() == active)
            return layer;
    return nullptr;
}

/// With a shared layer's clone active, pasted graphics that landed elsewhere join the shared
/// layer: the clone passes what it is given on to its master layer. A hidden or locked clone,
/// or a locked master layer, takes nothing.
void moveOntoActiveSharedLayer(VTModel &model, const GraphicList &graphics)
{
    auto *clone = dynamic_cast<VTLayerClone *>(model.activeLayer());
    if (!clone || !clone->isVisible() || !SharedLayerCommands::layerReceivingMovedGraphics(model, clone))
        return;
    const VTLayerPtr master = clone->masterLayer();
    // Members of a group are left out because they travel with their group, and so are graphics on
    // no layer or already on the master layer. The list also keeps the graphics alive between
    // their removal and the adding below.
    GraphicList moving;
    for (const GraphicPtr &graphic : graphics)
        if (!graphic->group() && graphic->layer() && graphic->layer() != master.get())
            moving.push_back(graphic);
    if (moving.empty())
        return;
    // Together, canvas by canvas, so that lines between them stay glued.
    std::vector<VTModel *> owners;
    // The owners are gathered before anything is removed, since they are found through the
    // graphics' present layers. Each canvas is listed once, however many graphics it holds.
    for (const GraphicPtr &graphic : moving) {
        VTModel *owner = graphic->layer()->model();
        if (owner && std::find(owners.begin(), owners.end(), owner) == owners.end())
            owners.push_back(owner);
    }
    for (VTModel *owner : owners)
        owner->removeGraphics(moving);
    model.addGraphics(moving, clone);
}

} // namespace

int CanvasClipboard::clipboardChangeCount()
{
    // The static initialiser makes the connection once, on the first call; changes before that are
    // not counted. Callers compare the count only with earlier ones, so where it starts does not
    // matter.
    static const bool connected = [] {
        if (QClipboard *board = clipboard())
            QObject::connect(board, &QClipboard::dataChanged, board, [] { ++changeCounter; });
        return true;
    }();
    (void)connected;
    return changeCounter;
}

double CanvasClipboard::minorGridSpacing() const
{
    VTModel *model = m_host.graphModel();
    const auto grid = model ? model->gridInfo() : nullptr;
    // Without a canvas or a grid the cascade still needs a step, so the default one stands in.
    return grid ? grid->minorGridSpacing() : PasteCascade::DefaultDelta;
}

bool CanvasClipboard::snapsToGrid() const
{
    VTModel *model = m_host.graphModel();
    const auto grid = model ? model->gridInfo() : nullptr;
    return grid && grid->snapsToGrid();
}

GraphicList CanvasClipboard::graphicsToCopy() const
{
    VTSelection *selection = m_host.selection();
    VTModel *model = m_host.graphModel();
    if (!selection || !model)
        return {};
    GraphicList list;
    // A label can be selected itself and also belong to a selected line; the set lets it into the
    // list once.
    std::unordered_set<const Graphic *> listed;
    auto add = [&](const GraphicPtr &graphic) {
        if (graphic && listed.insert(graphic.get()).second)
            list.push_back(graphic);
    };
    for (const GraphicPtr &graphic : selection->orderedSelectedGraphics()) {
        add(graphic);
        // A line brings its labels along even when they are not selected.
        if (auto *line = dynamic_cast<LineGraphic *>(graphic.get()))
            for (const GraphicPtr &label : line->labels())
                add(label);
    }
    // The canvas's stacking order; graphics it does not list come first.
    std::unordered_map<const Graphic *, qsizetype> rank;
    const GraphicList order = model->allGraphics();
    for (qsizetype i = 0; i < qsizetype(order.size()); ++i)
        rank.emplace(order[size_t(i)].get(), i);
    // Unlisted graphics rank -1, ahead of index 0, and the stable sort keeps them in selection
    // order. With a canvas order of A, B, C, the selection C, X, A becomes X, A, C, where X is not
    // on the list.
    auto rankOf = [&rank](const GraphicPtr &graphic) {
        const auto it = rank.find(graphic.get());
        return it == rank.end() ? qsizetype(-1) : it->second;
    };
    std::stable_sort(list.begin(), list.end(),
                     [&](const GraphicPtr &a, const GraphicPtr &b) { return rankOf(a) < rankOf(b); });
    return list;
}

bool CanvasClipboard::canCopy() const
{
    VTSelection *selection = m_host.selection();
    // Guides are tested apart from the count, so a selection of guides alone can be copied.
    return m_host.graphModel() && selection && (!selection->selectedGuides().empty() || selection->count() > 0);
}

bool CanvasClipboard::canPaste() const
{
    if (!m_host.graphModel() || m_host.isReadOnly())
        return false;
    const QMimeData *data = clipboard() ? clipboard()->mimeData() : nullptr;
    // Any format at all enables the command. Whether the contents can be read shows only at the
    // paste, which then reports the refusal.
    return data && !data->formats().isEmpty();
}

void CanvasClipboard::addSelectedGuidesToClipboard()
{
    // Guides join what the clipboard holds; a later paste takes the guides first.
    const QMimeData *held = clipboard()->mimeData();
    // The held data belongs to the clipboard and goes away when `setMimeData` replaces it, so its
    // contents are carried into a new object first. The clipboard then owns that one.
    QMimeData *data = held ? PasteboardMimeData::keepingContentsOf(*held) : new QMimeData;
    PasteboardHelper().loadGuides(m_host.selection()->selectedGuides(), *data);
    clipboard()->setMimeData(data);
}

void CanvasClipboard::copy()
{
    VTModel *model = m_host.graphModel();
    VTSelection *selection = m_host.selection();
    if (!model || !selection)
        return;
    // The order of the tests decides what is copied: text being typed, then guides, then graphics.
    // With guides and graphics both selected, only the guides are copied, and the cascade is not
    // reset.
    if (VSStyledTextView *editor = textEditorOf(selection)) {
        editor->copy();
        return;
    }
    if (!selection->selectedGuides().empty()) {
        addSelectedGuidesToClipboard();
        return;
    }
    PasteboardHelper helper;
    const GraphicList graphics = graphicsToCopy();
    if (graphics.empty())
        return;
    // True only when this canvas is the one its portfolio keeps as the reference for graphics.
    const bool replaceBookmark = model->portfolio() && model->portfolio()->referenceGraphicsModel().get() == model;
    auto *data = new PasteboardMimeData;
    const QColor background = Qt::white;
    helper.loadGraphics(graphics, model, background, m_host.pixelsPerPoint(), *data, replaceBookmark);
    // The images go into the same data as the native form, so the receiver can choose whichever it
    // reads.
    helper.addImageTypes(*data, graphics, model, {PasteboardTypes::PDF, PasteboardTypes::PNG, PasteboardTypes::TIFF},
                         background, 1.0);
    clipboard()->setMimeData(data);
    // The count is read after the clipboard is filled: taken earlier, it would belong to the
    // previous contents. The corner and the active layer tell later pastes where the originals
    // were.
    m_cascade.resetForCopy(boundsOf(graphics).topLeft(), clipboardChangeCount(),
                           minorGridSpacing(), activeLayerOf(*model));
}

void CanvasClipboard::cut()
{
    VTModel *model = m_host.graphModel();
    VTSelection *selection = m_host.selection();
    if (!model || !selection || m_host.isReadOnly())
        return;
    if (VSStyledTextView *editor = textEditorOf(selection)) {
        editor->cut();
        return;
    }
    // The copy comes first because the deletion takes away what it reads. It also stays outside
    // the undo step, so undoing a cut restores the graphics and leaves the clipboard alone.
    copy();
    namedStep(model->undoManager(), UndoStrings::tr("Cut"), [&] { model->deleteSelection(*selection); });
}

void CanvasClipboard::copyAs(PictureType type)
{
    VTModel *model = m_host.graphModel();
    const GraphicList graphics = graphicsToCopy();
    if (!model || graphics.empty())
        return;
    // Only the click is cleared: the cascade is not reset as in `copy`, since the data written
    // here holds a picture and no native graphics.
    m_cascade.clearClick();
    auto *data = new QMimeData;
    const QString mime = type == PictureType::PDF   ? PasteboardTypes::PDF
                         : type == PictureType::PNG ? PasteboardTypes::PNG
                         : type == PictureType::TIFF ? PasteboardTypes::TIFF
                                                     : PasteboardTypes::SVG;
    PasteboardHelper().addImageTypes(*data, graphics, model, {mime}, Qt::white, 1.0);
    // An SVG document is text as well, for editors that read only text.
    if (type == PictureType::SVG)
        data->setText(QString::fromUtf8(data->data(mime)));
    clipboard()->setMimeData(data);
}

bool CanvasClipboard::holdsLayers(const QMimeData &data)
{
    return PasteboardHelper::holdsLayers(data);
}

bool CanvasClipboard::pasteStructure(const QMimeData &data)
{
    VTModel *model = m_host.graphModel();
    VTPortfolio *portfolio = model ? model->portfolio() : nullptr;
    PasteboardHelper helper;
    Error error;
    // A refusal returns true as well: the contents were recognised, and the caller must not go on
    // to read them as graphics.
    auto refuse = [&] {
        m_host.showMessage(error.localizedDescription());
        return true;
    };
    // Canvases need a document to go into. Without one the test fails and the other kinds are
    // tried.
    if (PasteboardHelper::holdsModels(data) && portfolio && portfolio->document()) {
        if (!helper.unloadModelsFromPasteboard(data, *portfolio->document(), &error))
            return refuse();
        return true;
    }
    if (holdsLayers(data)) {
        // Nothing unloaded and no message still counts as handled, so the paste ends quietly. The
        // model is used unchecked from here on; `pasteData` has already made sure of it.
        if (helper.unloadLayersFromPasteboard(data, *model, true, &error).empty() && !error.localizedDescription().isEmpty())
            return refuse();
        return true;
    }
    if (data.hasFormat(PasteboardTypes::GuidesPasteboardType)) {
        const auto guides = helper.unloadGuidesFromPasteboard(data, *model, &error);
        if (guides.empty() && !error.localizedDescription().isEmpty())
            return refuse();
        if (VTSelection *selection = m_host.selection())
            selection->clearAndSelectGuides(guides);
        m_host.redisplay();
        return true;
    }
    return false;
}

GraphicList CanvasClipboard::paste()
{
    return paste(PasteOptions());
}

GraphicList CanvasClipboard::paste(PasteOptions options)
{
    const QMimeData *data = clipboard() ? clipboard()->mimeData() : nullptr;
    if (!data)
        return {};
    // Text takes the paste before any graphic can. The empty result tells `pasteAbove` and
    // `pasteOnLayer` that there is nothing to restack.
    if (VSStyledTextView *editor = textEditorOf(m_host.selection()); editor && !m_host.isReadOnly()) {
        editor->paste();
        return {};
    }
    return pasteData(*data, true, options);
}

GraphicList CanvasClipboard::pasteData(const QMimeData &data, bool fromClipboard, PasteOptions options)
{
    VTModel *model = m_host.graphModel();
    if (!model || m_host.isReadOnly())
        return {};
    // The canvas's own graphics bound for an open group that refuses them stop the paste before
    // anything is read: nothing is placed or selected, and there is nothing to undo.
    if (!(fromClipboard && holdsStructure(data)) && ClipboardReader::holdsGraphics(data)
        && OpenGroupPlacement::refusesPastedGraphics(m_host))
        return {};
    GraphicList placed;
    namedStep(model->undoManager(), UndoStrings::tr("Paste"), [&] {
        // Run inside the step, so that pasted structure is undone as a paste too. The return
        // leaves only the lambda, and `placed` stays empty.
        if (fromClipboard && pasteStructure(data))
            return;
        // The cascade compares this count with the one it remembers to tell a repeated paste from
        // new contents. Data from elsewhere leaves it unprepared, as `place` does not shift such
        // graphics.
        if (fromClipboard)
            m_cascade.prepareForPaste(clipboardChangeCount(), minorGridSpacing(), snapsToGrid(), m_host.windowUnitSize());
        ClipboardReader reader(*model);
        ClipboardReader::Options reading;
        reading.onePerLine = options.onePerLine;
        reading.keepTextStyle = options.keepTextStyle;
        // What another application put on the clipboard comes in as the canvas page says.
        if (fromClipboard && !options.keepTextStyle) {
            using Kind = CanvasPreferenceView::PasteKind;
            const auto kind = Kind(CanvasPreferenceView::pasteKindPreference()->enumeratedValue());
            reading.keepTextStyle = kind == Kind::keepStyle;
            reading.plainText = kind == Kind::plainText;
        }
        ClipboardReader::Result result = reader.read(data, reading);
        // A message is shown only when nothing could be read; graphics that came with a refusal
        // are still placed.
        if (!result.refusal.isEmpty() && result.graphics.empty()) {
            m_host.showMessage(result.refusal);
            return;
        }
        // A picture comes in at (0, 0); it starts on the grid point that centres it in view.
        if (result.source == ClipboardReader::Source::Picture && result.graphics.size() == 1) {
            const GraphicPtr &picture = result.graphics.front();
            const QRectF bounds = picture->geometricBounds();
            // With the view centred on (400, 300) and a picture of 200 by 100, the corner starts
            // at (300, 250) before it goes to the grid.
            const QPointF corner =
                model->forceGridPoint(m_host.visibleRect().center() - QPointF(bounds.width() / 2, bounds.height() / 2));
            // The move leaves no undo entry of its own, and the placement below starts from the
            // moved bounds.
            VFWithoutUndo(model->undoManager(), [&] { picture->moveBy(corner - bounds.topLeft()); });
        }
        place(result.graphics, fromClipboard, options.preserveLocation, result.closesOpenGroupOutOfSight());
        placed = result.graphics;
    });
    if (!placed.empty() && options.scrollToPasted)
        m_host.scrollSelectionToVisible();
    return placed;
}

void CanvasClipboard::place(const GraphicList &graphics, bool fromClipboard, bool preserveLocation, bool closeOutOfSight,
                            bool ownPasteboard)
{
    if (graphics.empty())
        return;
    VTModel &model = *m_host.graphModel();
    // Done before anything is measured, so that the bounds and the placement are those of the
    // graphics on their final layer.
    moveOntoActiveSharedLayer(model, graphics);
    const QRectF bounds = boundsOf(graphics);
    const PasteCascade::Placement placement = m_cascade.placement(bounds, m_host.visibleRect(), model, m_host.devicePixelsPerPoint());
    QPointF offset = placement.offset;
    // Data that is not from the clipboard is treated as if its location were to be preserved. A
    // pasteboard of its own skips the question and takes the cascade's offset in every case.
    if (!ownPasteboard && m_cascade.keepsLocation(preserveLocation || !fromClipboard, activeLayerOf(model), placement.inView))
        offset = QPointF();
    // The cascade learns the corner the graphics will have after the move: (10, 20) with an offset
    // of (5, 5) is recorded as (15, 25).
    m_cascade.placed(bounds.topLeft() + offset);
    // As one move, so that labels and glued lines follow their graphics once.
    VFWithoutUndo(model.undoManager(), [&] {
        if (!offset.isNull())
            GraphicTranslation::moveGraphicsBy(graphics, offset);
    });
    // Follows the move, so the open group receives the graphics at their final position.
    OpenGroupPlacement::place(m_host, graphics, nullptr, closeOutOfSight, OpenGroupPlacement::Instances::Refuse);
    if (VTSelection *selection = m_host.selection()) {
        // Clearing and selecting are bracketed as one selection change. The new selection matters
        // to the callers: `pasteOnLayer` moves it, and scrolling goes to it.
        selection->beginSelectionChange();
        selection->clearSelection();
        selection->selectGraphics(graphics);
        selection->endSelectionChange();
    }
}

GraphicList CanvasClipboard::pasteAbove()
{
    VTModel *model = m_host.graphModel();
    VTSelection *selection = m_host.selection();
    const GraphicList chosen = selection ? selection->selectedGraphics() : GraphicList();
    if (!model || chosen.empty() || m_host.isReadOnly())
        return {};
    // The first selected graphic among its siblings: its group's members, else its layer's.
    const GraphicPtr first = chosen.front();
    Group *group = first->group();
    VTLayer *layer = first->layer();
    // Checked before the paste, since everything after it counts positions from this graphic. If
    // its group or layer does not list it, nothing is pasted.
    const bool listed = group ? std::find(group->graphics().begin(), group->graphics().end(), first) != group->graphics().end()
                              : layer && layer->indexOfGraphic(first.get()) >= 0;
    if (!listed)
        return {};
    // The centre and the click are read now because the paste works on the same cascade and
    // selects the new graphics instead of the chosen ones.
    const QPointF centre = boundsOf(chosen).center();
    const bool clicked = m_cascade.usesClick();
    GraphicList pasted;
    namedStep(model->undoManager(), UndoStrings::tr("Paste"), [&] {
        pasted = paste();
        if (pasted.empty())
            return;
        // Inside the group they went into, just in front of the first selected graphic, where
        // the paste placed them.
        if (group && std::all_of(pasted.begin(), pasted.end(), [group](const GraphicPtr &g) { return g->group() == group; })) {
            // The members are rebuilt in one list and set once. With A, B, P, Q and B the first
            // selected, P and Q are taken out and put back before B, giving A, P, Q, B; a lower
            // index is further in front.
            GraphicList members = group->graphics();
            std::erase_if(members, [&](const GraphicPtr &g) { return std::find(pasted.begin(), pasted.end(), g) != pasted.end(); });
            members.insert(std::find(members.begin(), members.end(), first), pasted.begin(), pasted.end());
            group->setGraphics(members);
            return;
        }
        // On the canvas, just in front of the first selected graphic (of its outermost group
        // when the group took nothing), centred on the selection unless a click chose the place.
        Graphic *anchor = group ? first->greatestAncestor() : first.get();
        VTLayer *anchorLayer = anchor->layer();
        if (!anchorLayer)
            return;
        // Each in turn just in front of the anchor and behind the one before it, so that
        // the pasted graphics keep their order.
        for (const GraphicPtr &graphic : pasted) {
            if (graphic->group())
                continue; // went into the open group
            // The index is looked up again for each graphic, as each move shifts the anchor. In P,
            // X, Y, A the anchor A is at 3; once P has left it is at 2, so P goes to 2 and gives
            // X, Y, P, A. A graphic from behind the anchor or from another layer needs no
            // correction.
            qsizetype to = anchorLayer->indexOfGraphic(anchor);
            if (graphic->layer() == anchorLayer && anchorLayer->indexOfGraphic(graphic.get()) < to)
                --to; // counted once the pasted one has left
            model->moveGraphic(graphic, to, anchorLayer);
        }
        if (!clicked) {
            // Moving all of them by one offset keeps their arrangement. A selection centred on
            // (100, 100) and a paste centred on (130, 120) give a move of (-30, -20).
            GraphicTranslation::moveGraphicsBy(pasted, centre - boundsOf(pasted).center());
            m_host.scrollSelectionToVisible();
        }
    });
    return pasted;
}

GraphicList CanvasClipboard::pasteOnLayer(VTLayer *layer)
{
    VTModel *model = m_host.graphModel();
    const QMimeData *data = clipboard() ? clipboard()->mimeData() : nullptr;
    if (!model || !layer || !data || m_host.isReadOnly())
        return {};
    GraphicList pasted;
    namedStep(model->undoManager(), UndoStrings::tr("Paste"), [&] {
        // Whole layers are put in at the position of the given layer, and the paste of graphics is
        // not tried.
        if (holdsLayers(*data)) {
            const std::vector<VTLayerPtr> layers = model->combinedLayers();
            const auto at = std::find_if(layers.begin(), layers.end(), [layer](const VTLayerPtr &l) { return l.get() == layer; });
            Error error;
            // The position is an index into the combined layers; for a layer not among them it
            // equals the length of the list.
            if (PasteboardHelper().unloadLayersFromPasteboard(*data, *model, int(at - layers.begin()), false, &error).empty()
                && !error.localizedDescription().isEmpty())
                m_host.showMessage(error.localizedDescription());
            return;
        }
        // An ordinary paste first, which leaves its graphics selected; moving the selection then
        // brings them to the layer. When text, guides or canvases took the paste the result is
        // empty, and the selection stays where it is.
        pasted = paste();
        if (VTSelection *selection = m_host.selection(); selection && !pasted.empty())
            model->moveSelection(*selection, layer);
    });
    m_host.redisplay();
    return pasted;
}

GraphicList CanvasClipboard::placeImageFiles(const QList<QUrl> &files, bool link)
{
    VTModel *model = m_host.graphModel();
    if (!model || files.isEmpty() || m_host.isReadOnly())
        return {};
    QMimeData data;
    // The file addresses travel in a local object, so the clipboard's contents are not touched.
    data.setUrls(files);
    GraphicList placed;
    namedStep(model->undoManager(), UndoStrings::tr("Paste"), [&] {
        // A pasteboard of its own: a change count no clipboard content has starts a new cascade.
        m_cascade.prepareForPaste(-2 - ++ownPasteboardCounter, minorGridSpacing(), snapsToGrid(), m_host.windowUnitSize());
        ClipboardReader reader(*model);
        ClipboardReader::Options reading;
        reading.linkImages = link;
        ClipboardReader::Result result = reader.read(data, reading);
        if (!result.refusal.isEmpty() && result.graphics.empty()) {
            m_host.showMessage(result.refusal);
            return;
        }
        // The last argument makes the cascade's offset apply without asking whether the location
        // is to be kept.
        place(result.graphics, true, false, result.closesOpenGroupOutOfSight(), true);
        placed = result.graphics;
    });
    if (!placed.empty())
        m_host.scrollSelectionToVisible();
    return placed;
}

void CanvasClipboard::duplicate()
{
    VTModel *model = m_host.graphModel();
    VTSelection *selection = m_host.selection();
    if (!model || !selection || m_host.isReadOnly())
        return;
    if (!selection->selectedGuides().empty()) {
        // Their copies go straight onto the canvas: the clipboard keeps what the person copied,
        // which a later Paste would otherwise give up for the guides.
        std::vector<std::shared_ptr<VTManualGuide>> copies;
        for (const auto &guide : selection->selectedGuides()) {
            // A guide has a single coordinate, so its copy moves along one axis: from 100 to 110
            // with a spacing of 10.
            auto copy = VTManualGuide::make(guide->isVertical(), guide->position() + minorGridSpacing());
            copy->setStoredGuideColor(guide->storedGuideColor());
            // Only copies the canvas accepts are kept, and so only those are selected.
            if (model->addGuide(copy))
                copies.push_back(copy);
        }
        selection->clearAndSelectGuides(copies);
        m_host.redisplay();
        return;
    }
    // Stays set until the end of the method; an early return added below would have to clear it.
    m_duplicating = true;
    GraphicList locked;
    for (const GraphicPtr &graphic : selection->selectedGraphics())
        if (graphic->ancestorIsLocked())
            locked.push_back(graphic);
    // `duplicateSelection` works on the selection itself, so graphics that are locked or lie in
    // something locked must leave it first. They are collected beforehand, so that the loop does
    // not run over a selection that is changing.
    selection->deselectGraphics(locked);
    // Read again after the deselection. When everything was locked the list is empty, and nothing
    // is duplicated or scrolled.
    const GraphicList graphics = selection->selectedGraphics();
    if (!graphics.empty()) {
        // The cascade gets the geometric bounds and the larger area the graphics draw on, with the
        // visible and the whole view, to choose an offset.
        const QPointF offset =
            m_cascade.duplicateOffset(boundsOf(graphics), VTGraphic2Image::integralDrawingBoundsForGraphics(graphics),
                                      m_host.visibleRect(), m_host.viewBounds(), minorGridSpacing(), snapsToGrid(),
                                      m_host.windowUnitSize());
        namedStep(model->undoManager(), UndoStrings::tr("Duplicate"),
                  [&] { model->duplicateSelection(*selection, offset); });
        // Told only after the copies exist, so that the next duplicate can build on this one.
        m_cascade.duplicated();
        m_host.scrollSelectionToVisible();
    }
    m_duplicating = false;
}
