#pragma once
// The selection as the inspector view models read it, gathered once for a whole refresh of a
// window's palettes rather than once per view model and question: the selected graphics, with
// groups kept or opened into their members, and the editable ones of each list.
//
// While a refresh of a window is open (a Scope), the inspector view models of that window read
// their lists here. A change of the selection, of a graphic or of a layer reported meanwhile
// drops what was gathered, so a later question gathers afresh; so does the question of which
// inspectors inspect the selection as it is. Main thread only.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <optional>
#include <utility>
#include <vector>

class TavloViewModel;
class VTSelection;

class TAVLOUI_EXPORT InspectedSelection
{
public:
    /// Opens the gathering of `window` for as long as it lives; inside an open one it adds
    /// nothing.
    class Scope
    {
    public:
        explicit Scope(const TavloViewModel *window);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        const TavloViewModel *m_window;
        bool m_opened = false;
    };

    /// The open gathering of `window`, or null outside its refreshes.
    static InspectedSelection *during(const TavloViewModel *window);
    /// Drops what was gathered for `window` (its selection or graphics changed).
    static void forget(const TavloViewModel *window);

    /// The selected graphics in selection order; with `openGroups` each group is replaced by
    /// its flattened members.
    const GraphicList &graphics(const VTSelection &selection, bool openGroups);
    /// Of graphics(selection, openGroups), those unlocked on an unlocked layer.
    const GraphicList &editableGraphics(const VTSelection &selection, bool openGroups);

    /// Whether `inspector` was found to inspect graphics(selection, openGroups) as they are
    /// (most inspectors do); absent until rememberInspects() was told for it.
    std::optional<bool> inspects(const void *inspector) const;
    void rememberInspects(const void *inspector, bool inspects);

    /// The selection's graphics as gathered fresh (what graphics() keeps).
    static GraphicList gather(const VTSelection &selection, bool openGroups);
    /// `graphics` that are unlocked on an unlocked layer (what editableGraphics() keeps).
    static GraphicList editableOf(const GraphicList &graphics);

private:
    struct Lists
    {
        std::optional<GraphicList> graphics;
        std::optional<GraphicList> editable;
    };
    Lists &lists(const VTSelection &selection, bool openGroups);

    const VTSelection *m_selection = nullptr;
    Lists m_kept;
    Lists m_opened;
    std::vector<std::pair<const void *, bool>> m_inspectors;
};
