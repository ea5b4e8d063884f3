#pragma once
// The guide commands of a canvas view: show, hide and lock guides, the smart and distance
// guide switches, new guides at a free place of the visible area, clearing guides (all, or
// those off the canvas), default colours, selecting guides and putting them on the grid; and
// the two questions of the view's tools and mouse handling: where a point snaps to the guides,
// and which guide lies under a point.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QPointF>
#include <QtCore/QSizeF>

#include <memory>
#include <vector>

class EditingHost;
class VTManualGuide;
class VTModel;
class VTPortfolio;

class VANTATAVLOAPP_EXPORT GuideCommands
{
public:
    /// Points within which a point snaps to a guide, whatever the zoom.
    static constexpr double SnapDistance = 4.0;
    /// Candidates nearer than this to a guide are taken.
    static constexpr double TakenDistance = 1.0;
    /// The search for a free place stops after this many halvings.
    static constexpr int MaximumPasses = 16;

    explicit GuideCommands(EditingHost &host) : m_host(host) {}

    bool isShowingGuides() const;
    bool areGuidesLocked() const;
    void showGuides();
    void lockGuides();
    void toggleSmartGuides();
    void toggleDistanceGuides();
    void toggleSmartAndDistanceGuides();
    std::shared_ptr<VTManualGuide> newHorizontalGuide() { return newGuide(false); }
    std::shared_ptr<VTManualGuide> newVerticalGuide() { return newGuide(true); }
    void clearGuides();
    void clearUnreachableGuides();
    void resetGuideColorToDefault();
    void selectGuides();
    void alignGuidesToGrid();

    /// The two questions for any canvas view showing `model`: `point` snapped to the nearest
    /// guides (where new graphics land), and the guide that a click at `point` takes (none
    /// while guides are hidden or locked; a horizontal guide wins where two cross).
    /// `tolerance` is the size of two window units in canvas points.
    static QPointF guidedPoint(const VTModel *model, const QPointF &point);
    static std::shared_ptr<VTManualGuide> guideUnderPoint(const VTModel *model, const QPointF &point,
                                                          const QSizeF &tolerance);

    /// The first free place among base + span/2, base + span/4, base + 3 span/4, ... along an
    /// axis holding guides at `taken`; the middle when every place tried is taken.
    static double freePosition(double base, double span, const std::vector<double> &taken);
    /// The guide of `guides` nearest to `position`, or null.
    static std::shared_ptr<VTManualGuide> nearestGuide(const std::vector<std::shared_ptr<VTManualGuide>> &guides,
                                                       double position);

private:
    VTPortfolio *portfolio() const;
    std::shared_ptr<VTManualGuide> newGuide(bool vertical);
    void deselectGuides();

    EditingHost &m_host;
};
