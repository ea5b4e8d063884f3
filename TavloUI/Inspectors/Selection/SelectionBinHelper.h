#pragma once
// Sorts the graphics of a window's inspected canvases into bins of graphics that look alike
// under the style kinds of the "SelectionFilter" preference, and keeps the bins' selected
// counts. A full rebuild sorts every graphic afresh; a selection refresh keeps the bins and
// only recounts. The owner (the selection view model) sets the flags that say which is due.
//
// The published list holds first the bins of shapes, then those of lines, then the rest; a
// graphic joins the first bin whose first member is like it. Graphics on hidden or locked
// layers are in no bin. A graphic that looks exactly like one sorted before it goes where that
// one went, which is where comparing it would have put it. Main thread only.

#include <TavloUI/Inspectors/Selection/SelectionBin.h>
#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/ObservableValue.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Styles/GraphicSimilarity.h>
#include <TavloShapes/Styles/StyleType.h>

#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class VFPreference;
class VTSelection;
using SelectionList = std::vector<std::shared_ptr<VTSelection>>;

class TAVLOUI_EXPORT SelectionBinHelper
{
public:
    /// "SelectionFilter": the kinds that tell bins apart, an integer bit set.
    static VFPreference *selectionFilterPreference();
    /// The filter as the preference holds it now.
    static StyleTypeMask selectionFilter();

    /// The published bins; observers hear only of another list (bin by bin), and always of
    /// the emptying that starts each rebuild.
    const SelectionBinList &selectionBins() const { return m_selectionBins.get(); }
    [[nodiscard]] NotificationToken observeSelectionBins(std::function<void(const SelectionBinList &)> observer)
    {
        return m_selectionBins.observe(std::move(observer));
    }

    bool selectionChanged = false;
    bool hasSignificantlyChanged = false;
    bool updateUnderway() const { return m_updateUnderway; }
    bool cancelUpdate() const { return m_cancelUpdate; }
    int uniqueShapes() const { return m_uniqueShapes; }
    int uniqueLines() const { return m_uniqueLines; }
    int uniqueGroups() const { return m_uniqueGroups; }

    /// Forgets everything; a running rebuild stops and publishes nothing.
    void reset();
    /// Notes changed graphics; answers whether any was in the last rebuild (a rebuild is due).
    bool recordChangedGraphics(const std::unordered_set<const Graphic *> &graphics);
    /// The same for a notice's list of graphics, read as it stands: a notice of thousands of
    /// graphics none of which was binned is answered without gathering them.
    bool recordChangedGraphics(const GraphicList &graphics);
    /// Whether the graphic's canvas's known selection holds it; a graphic of a master canvas
    /// asks the first of the canvases showing it whose selection is known.
    bool isGraphicSelected(const Graphic &graphic) const;
    /// Recounts the bins' selected graphics (only when selectionChanged is set).
    void refreshSelection(const SelectionList &selections);
    /// Sorts `graphics` into new bins and publishes them.
    void rebuildBins(const GraphicList &graphics, const SelectionList &selections);

private:
    enum class Kind { Shape, Line, Other };
    static Kind kindOf(const Graphic &graphic);
    /// The section of the working list that holds bins of the graphic's kind: start and count.
    std::pair<int, int> binRange(const Graphic &graphic) const;
    /// The bin each look went to in this rebuild.
    using PlacedLooks = std::unordered_map<GraphicSimilarity::Look, SelectionBin *, GraphicSimilarity::LookHash>;
    void sortIntoBin(const GraphicPtr &graphic, StyleTypeMask filter, PlacedLooks &placed);
    void updateSelectionCounts();
    void enterSelections(const SelectionList &selections);
    void finishUpdate();

    ObservableValue<SelectionBinList, SelectionBinListEqual> m_selectionBins;
    bool m_updateUnderway = false;
    bool m_cancelUpdate = false;
    SelectionBinList m_temporarySelectionBins;
    int m_uniqueShapes = 0;
    int m_uniqueLines = 0;
    int m_uniqueGroups = 0;
    std::unordered_set<const Graphic *> m_lastGraphics;
    std::unordered_set<const Graphic *> m_changedGraphics;
    /// The latest selection of every canvas an update has seen.
    std::map<const VTModel *, std::shared_ptr<VTSelection>> m_selectionsByModel;
};
