#pragma once
// The split view of a sidebar column whose groups do not all keep a fixed height: one pane per
// segment of groups (each flexible group with the fixed ones before it), stacked top to bottom.
// A divider stays where its panes remain usable: a pane never gets less than 44 points per group,
// a pane of fixed groups keeps its minimum, and a flexible pane's divider snaps to that minimum
// within 230 points of either end. Divider positions are kept per column (its autosave name,
// else its identifier).

#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QSplitter>

#include <functional>

class TAVLOUI_EXPORT PaletteSplitView : public QSplitter
{
    Q_OBJECT

public:
    /// The height counted for a pane that hosts no segment.
    static constexpr double emptyPaneHeight = 31;
    /// The least height of a flexible group.
    static constexpr double flexibleMinimum = 230;
    /// The least height per group of a segment (a tab strip and the card's insets).
    static constexpr double groupMinimum = 44;

    using GroupViewMaker = std::function<QWidget *(const PaletteGroupPtr &group)>;

    PaletteSplitView(const PaletteContainerPtr &container, const QList<PaletteGroupList> &segments,
                     GroupViewMaker makeGroupView, QWidget *parent = nullptr);

    const QList<PaletteGroupList> &segments() const { return m_segments; }
    /// The least height of a pane showing `segment` (none: a pane without a segment).
    static double minimumSegmentHeight(const PaletteGroupList *segment);
    /// Where divider `divider` goes when dragged to `proposed` in a split view `height` tall,
    /// with `segment` the segment of the pane above it.
    static double constrainedSplitPosition(const PaletteGroupList *segment, double proposed, int divider,
                                           double height);
    /// Whether no group of `segment` takes spare height (each is fixed or collapsed).
    static bool isAllFixedHeight(const PaletteGroupList &segment);
    /// The key the divider positions are kept under.
    QString autosaveKey() const;
    /// Moves divider `divider` as a drag to `proposed` would (what the handles do).
    void dragDivider(int divider, int proposed);
    /// Shrinks every pane whose groups all keep a fixed height (a flexible group collapsed,
    /// say) to the height its groups need, giving the rest to the flexible panes.
    void fitFixedPanes();
    /// Opens a flexible pane shorter than a flexible group to just over that height, when its
    /// groups carry the priority equal to the column's group count (the column's one big pane).
    void openShortFlexiblePanes();

protected:
    QSplitterHandle *createHandle() override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    const PaletteGroupList *segmentAt(int index) const;
    void saveDividers();

    PaletteContainerPtr m_container;
    QList<PaletteGroupList> m_segments;
    bool m_restoring = false;
};
