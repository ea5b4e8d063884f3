#include "FirstLayoutPass.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>

#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

struct Placement
{
    std::weak_ptr<Graphic> graphic;
    QRectF bounds;
    double rotation = 0;
    bool flippedHorizontally = false;
    bool flippedVertically = false;
    std::optional<std::vector<QPointF>> linePoints;
};

using Snapshot = std::vector<Placement>;

struct CanvasState
{
    std::weak_ptr<const VTModel> canvas;
    bool hadFirstPass = false;
    bool undoing = false;
    quint64 undoingSerial = 0;
    /// The outermost group open now holds the undo of the first layout.
    bool entryOpen = false;
};

/// The state of `canvas`; a record left by a canvas that has gone is started afresh.
CanvasState &stateOf(const VTModel &canvas)
{
    static std::unordered_map<const VTModel *, CanvasState> states;
    // Records of canvases that have gone are dropped now and then.
    if (states.size() > 64)
        std::erase_if(states, [](const auto &entry) { return entry.second.canvas.expired(); });
    CanvasState &state = states[&canvas];
    const std::shared_ptr<const VTModel> alive = state.canvas.lock();
    if (alive.get() != &canvas) {
        state = {};
        state.canvas = canvas.weak_from_this();
    }
    return state;
}

std::shared_ptr<const Snapshot> snapshotOf(const VTModel &canvas)
{
    auto snapshot = std::make_shared<Snapshot>();
    for (const GraphicPtr &graphic : canvas.allGraphics()) {
        Placement placement {graphic, graphic->bounds(), graphic->rotation(), graphic->isFlippedHorizontally(),
                             graphic->isFlippedVertically(), std::nullopt};
        if (const auto *line = dynamic_cast<const LineGraphic *>(graphic.get()))
            placement.linePoints = line->points();
        snapshot->push_back(std::move(placement));
    }
    return snapshot;
}

/// Puts the recorded geometry back: shapes first, so that glued lines then take their own
/// recorded points; groups follow their members.
void restore(const Snapshot &snapshot, const VTModel &canvas)
{
    for (const bool lines : {false, true})
        for (const Placement &placement : snapshot) {
            const GraphicPtr graphic = placement.graphic.lock();
            if (!graphic || graphic->model() != &canvas || placement.linePoints.has_value() != lines)
                continue;
            if (auto *line = dynamic_cast<LineGraphic *>(graphic.get())) {
                line->setPoints(*placement.linePoints);
                line->resetPath();
                continue;
            }
            if (!dynamic_cast<Group *>(graphic.get()))
                graphic->setBounds(placement.bounds);
            graphic->setRotation(placement.rotation);
            if (graphic->isFlippedHorizontally() != placement.flippedHorizontally)
                graphic->flipHorizontally();
            if (graphic->isFlippedVertically() != placement.flippedVertically)
                graphic->flipVertically();
        }
}

void registerFirstLayoutUndo(VTModel &canvas, const std::shared_ptr<const Snapshot> &snapshot);

void undoFirstLayout(const std::weak_ptr<VTModel> &weak, const std::shared_ptr<const Snapshot> &snapshot)
{
    const std::shared_ptr<VTModel> canvas = weak.lock();
    UndoManager *undo = canvas ? canvas->undoManager() : nullptr;
    if (!undo)
        return;
    CanvasState &state = stateOf(*canvas);
    state.hadFirstPass = !state.hadFirstPass;
    FirstLayoutPass::setIsUndoingFirstLayoutPass(*canvas, true);
    VFWithoutUndo(undo, [&] { restore(*snapshot, *canvas); });
    // Redo brings the entry back, and the canvas counts as laid out again.
    undo->registerUndo(canvas.get(), [weak, snapshot] {
        if (const std::shared_ptr<VTModel> again = weak.lock()) {
            registerFirstLayoutUndo(*again, snapshot);
            stateOf(*again).hadFirstPass = true;
        }
    });
}

void registerFirstLayoutUndo(VTModel &canvas, const std::shared_ptr<const Snapshot> &snapshot)
{
    UndoManager *undo = canvas.undoManager();
    if (!undo)
        return;
    const std::weak_ptr<VTModel> weak = canvas.weak_from_this();
    undo->registerUndo(&canvas, [weak, snapshot] { undoFirstLayout(weak, snapshot); });
}

bool laysItselfOut(const VTModel &canvas)
{
    const std::shared_ptr<LayoutInfo> info = canvas.layoutInfo();
    return info && info->autoLayout() == 2;
}

/// Undo and redo replay what was recorded and record nothing new; a group that can record
/// nothing cannot take a layout back either.
bool recordsNothing(const UndoManager &undo)
{
    return undo.isUndoing() || undo.isRedoing() || !undo.isUndoRegistrationEnabled();
}

} // namespace

namespace FirstLayoutPass {

bool hasHadFirstLayoutPass(const VTModel &canvas)
{
    return stateOf(canvas).hadFirstPass;
}

void setHasHadFirstLayoutPass(const VTModel &canvas, bool had)
{
    stateOf(canvas).hadFirstPass = had;
}

bool isUndoingFirstLayoutPass(const VTModel &canvas)
{
    return stateOf(canvas).undoing;
}

void setIsUndoingFirstLayoutPass(const VTModel &canvas, bool undoing)
{
    CanvasState &state = stateOf(canvas);
    state.undoing = undoing;
    const quint64 serial = ++state.undoingSerial;
    if (!undoing || !QCoreApplication::instance())
        return;
    // The latest undo decides when the pause ends.
    std::weak_ptr<const VTModel> weak = state.canvas;
    QTimer::singleShot(UndoingInterval, QCoreApplication::instance(), [weak, serial] {
        if (const std::shared_ptr<const VTModel> canvas = weak.lock()) {
            CanvasState &later = stateOf(*canvas);
            if (later.undoingSerial == serial)
                later.undoing = false;
        }
    });
}

void undoGroupDidOpen(VTModel &canvas, UndoManager &undo)
{
    if (recordsNothing(undo) || !laysItselfOut(canvas) || hasHadFirstLayoutPass(canvas))
        return;
    // Registered first, the entry runs last on undo, after the group's own changes are undone
    // (they register their redo then), and first on redo.
    registerFirstLayoutUndo(canvas, snapshotOf(canvas));
    stateOf(canvas).entryOpen = true;
}

void registerFirstAutoLayoutUndoIfNeeded(VTModel &canvas, UndoManager &undo)
{
    CanvasState &state = stateOf(canvas);
    if (recordsNothing(undo) || !std::exchange(state.entryOpen, false))
        return;
    state.hadFirstPass = true;
}

} // namespace FirstLayoutPass
