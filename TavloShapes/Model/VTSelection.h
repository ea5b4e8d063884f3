#pragma once
// The selection of one canvas view: graphics (held weakly, in the order they were selected),
// the selected knobs of a single selected graphic, and selected guides. Not persisted.
//
// Every change posts GraphicsSelectionWillChangeNotification before and
// GraphicsSelectionDidChangeNotification after it (sender: the selection). Changes nest
// between beginSelectionChange() and endSelectionChange(): only the outermost bracket posts,
// once, and its did-change notice carries SelectionHadNoActualChangeKey = true when the
// selection ended as it started. A single call that would change nothing posts nothing.
// Graphics removed from the canvas leave the selection.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <TavloShapes/Interaction/VTKnob.h>

#include <Vanta/NotificationCenter.h>

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class VTManualGuide;
class VTModel;

class TAVLOSHAPES_EXPORT VTSelection
{
public:
    /// Posts through `center`; null: the canvas's portfolio's centre, else the default one.
    explicit VTSelection(NotificationCenter *center = nullptr);
    ~VTSelection();
    VTSelection(const VTSelection &) = delete;
    VTSelection &operator=(const VTSelection &) = delete;

    VTModel *graphModel() const { return m_model; }
    /// Changes the canvas and clears the selection.
    void setGraphModel(VTModel *model);

    // Graphics ---------------------------------------------------------------------------
    /// In the order they were selected; graphics that went away are left out.
    GraphicList selectedGraphics() const;
    /// In stacking order of the canvas (front-most first).
    GraphicList orderedSelectedGraphics() const;
    std::unordered_set<const Graphic *> selectedGraphicsSet() const;
    bool graphicIsSelected(const Graphic *graphic) const;
    qsizetype count() const;
    /// The number of selected graphics, counting no further than `limit`: asked for each graphic
    /// drawn or changed, whether one or several are selected costs no more than looking at two.
    qsizetype countUpTo(qsizetype limit) const;

    void clearSelection();
    /// Adds graphics of the canvas; graphics on hidden or locked layers are skipped.
    void selectGraphic(const GraphicPtr &graphic);
    void selectGraphics(const GraphicList &graphics);
    void deselectGraphic(const Graphic *graphic);
    void deselectGraphics(const GraphicList &graphics);
    void clearAndSelectGraphic(const GraphicPtr &graphic);
    void clearAndSelectGraphics(const GraphicList &graphics);
    /// As clearAndSelectGraphic(), also when the graphic's layer is locked or hidden.
    void clearAndSelectGraphicIgnoringLockedLayer(const GraphicPtr &graphic);

    // Knobs (of the one selected graphic) ---------------------------------------------------
    const std::vector<VTKnob> &selectedKnobs() const { return m_knobs; }
    std::vector<int> selectedKnobIndexes() const;
    bool isKnobSelected(const VTKnob &knob) const;
    void setSelectedKnob(const VTKnob &knob);
    void addSelectedKnob(const VTKnob &knob);
    void clearKnobSelection();

    // Guides -----------------------------------------------------------------------------
    const std::vector<std::shared_ptr<VTManualGuide>> &selectedGuides() const { return m_guides; }
    /// Whether every selected guide has the direction of the first.
    bool allGuidesSimilar() const;
    void selectGuide(const std::shared_ptr<VTManualGuide> &guide);
    void deselectGuide(const std::shared_ptr<VTManualGuide> &guide);
    void clearSelectedGuides();
    void clearAndSelectGuide(const std::shared_ptr<VTManualGuide> &guide);
    void clearAndSelectGuides(const std::vector<std::shared_ptr<VTManualGuide>> &guides);

    // Change bracketing ------------------------------------------------------------------
    void beginSelectionChange();
    void endSelectionChange();
    bool doingSelectionChange() const { return m_depth > 0; }
    /// Posts the will/did pair with SelectionHadNoActualChangeKey set (views refresh).
    void postSelectionChangeWithoutActualChange();
    /// False when the did-change notice says nothing actually changed.
    static bool notificationIncludesActualChange(const Notification &notification);

private:
    struct State
    {
        std::vector<const Graphic *> graphics;
        std::vector<VTKnob> knobs;
        std::vector<const VTManualGuide *> guides;
        bool operator==(const State &) const = default;
    };
    State state() const;
    NotificationCenter &center() const;
    void post(const char *name, const QVariantMap &userInfo = {}) const;
    bool canSelect(const Graphic &graphic, bool ignoreLayer) const;
    void prune();
    void observeModel();
    template<typename F>
    void change(F &&f);

    NotificationCenter *m_center;
    VTModel *m_model = nullptr;
    std::vector<std::weak_ptr<Graphic>> m_graphics;
    /// Where each selected graphic sits in m_graphics, made again on the first question after a
    /// change: asked for every graphic drawn or changed, it keeps large selections linear.
    mutable std::unordered_map<const Graphic *, std::size_t> m_positions;
    mutable bool m_positionsStale = true;
    std::vector<VTKnob> m_knobs;
    std::vector<std::shared_ptr<VTManualGuide>> m_guides;
    int m_depth = 0;
    State m_start;
    NotificationToken m_removedToken;
};
