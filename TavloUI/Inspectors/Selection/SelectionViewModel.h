#pragma once
// The selection palette's view model: keeps the bins of look-alike graphics of the window's
// inspected canvases up to date, holds the style kinds that tell bins apart (stored in the
// "SelectionFilter" preference), and carries out the palette's commands on the canvas
// selection. A change of the selection alone only recounts the bins; a change of the filter,
// of a layer, of binned graphics, of the graphics on a shown canvas or of the inspected
// canvases regroups them. Either runs once
// per turn of the event loop, however many notices arrive, and none while the window previews
// a palette control's drag (previewingControlDrag): the bins catch up as it ends. Main thread
// only.

#include <TavloUI/Inspectors/Selection/SelectionBinHelper.h>
#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/InspectorViewModel.h>

#include <Vanta/NotificationToken.h>

#include <vector>

struct Notification;

class TAVLOUI_EXPORT SelectionViewModel : public InspectorViewModel
{
public:
    explicit SelectionViewModel(TavloViewModel *viewModel);
    ~SelectionViewModel() override;

    /// The base refresh, then an update of the bins.
    void updatePalette() override;

    SelectionBinHelper &selectionHelper() { return m_selectionHelper; }
    const SelectionBinHelper &selectionHelper() const { return m_selectionHelper; }
    const SelectionBinList &selectionBins() const { return current(m_selectionHelper).selectionBins(); }
    [[nodiscard]] NotificationToken observeSelectionBins(std::function<void(const SelectionBinList &)> observer)
    {
        return m_selectionHelper.observeSelectionBins(std::move(observer));
    }

    StyleTypeMask filter() const { return m_filter.get(); }
    [[nodiscard]] NotificationToken observeFilter(std::function<void(const StyleTypeMask &)> observer)
    {
        return m_filter.observe(std::move(observer));
    }
    /// Whether every bit of `kind` is in the filter.
    bool filterContains(StyleTypeMask kind) const { return kind && (m_filter.get() & kind) == kind; }
    /// Adds `kind` to the filter, or takes it out when it is in.
    void toggleFilter(StyleTypeMask kind);
    /// Stores the filter and the preference, and regroups (also when the filter is unchanged).
    void applyFilter(StyleTypeMask filter);

    /// Brings the bins up to date now: a recount, or a regrouping when one is due.
    void updateSelectionHelper();

    // Commands of the bins; none does anything without the window or its current selection.
    /// Selects the bin's graphics alone.
    void selectOnly(const SelectionBin &bin) const;
    /// Deselects the bin's graphics when all are selected, else selects all of them.
    void toggleBinSelection(const SelectionBin &bin) const;
    /// Selects the bins from the earliest bin holding a selected graphic to `bin` (or from
    /// `bin` to the nearest such bin after it); nothing when no other bin holds one.
    void extendSelection(const SelectionBin &bin) const;
    void clear() const;
    /// Gives the keyboard focus back to the canvas.
    void clearFirstResponder() const;

private:
    void requestUpdate();
    void selectionDidChange(const Notification &notification);
    void layerInModelChanged(const Notification &notification);
    void graphicsDidChange(const Notification &notification);
    void canvasGraphicsChanged(const Notification &notification);
    bool isOwnPortfolio(const void *portfolio) const;

    SelectionBinHelper m_selectionHelper;
    ObservableValue<StyleTypeMask> m_filter;
    /// The selections of the inspected canvases at the last regrouping.
    SelectionList m_cachedSelections;
    /// An update was asked for while a control's drag previewed on the canvas.
    bool m_heldForDrag = false;
    std::vector<NotificationToken> m_tokens;
};
