#pragma once
// Where pasted and duplicated graphics land. Repeated pastes of the same clipboard content
// step down and to the right by a delta, starting from the copied graphics; content from
// elsewhere keeps its own place when it shows, else lands centred in view. A click on the
// canvas makes the next paste land there. Arrow-key nudges between pastes teach the delta.
// Duplicates cascade the same way with a delta of their own.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <memory>

class VTLayer;
class VTModel;

class VANTATAVLOAPP_EXPORT PasteCascade
{
public:
    static constexpr double DefaultDelta = 9.0;

    struct Placement
    {
        QPointF offset;
        bool inView = false;
    };

    // Paste ------------------------------------------------------------------------------------
    /// A copy of graphics at `corner` (clipboard change count `changeCount`) on `layer`.
    void resetForCopy(const QPointF &corner, int changeCount, double minorGridSpacing,
                      const std::shared_ptr<VTLayer> &layer);
    /// Before a paste: content that changed since the last copy or paste starts a new cascade.
    /// Without grid snapping the delta keeps whole window units only.
    void prepareForPaste(int changeCount, double minorGridSpacing, bool snapsToGrid, const QSizeF &windowUnit);
    /// The offset for graphics with bounds `bounds`, the view showing `visible` at
    /// `devicePixelsPerPoint`; a paste at a click lands on the interesting point nearest it.
    Placement placement(const QRectF &bounds, const QRectF &visible, const VTModel &model,
                        double devicePixelsPerPoint) const;
    /// Whether the paste keeps the graphics where they were copied: asked to, or copied on
    /// another layer and visible. Remembers `activeLayer` when it does.
    bool keepsLocation(bool preserveLocation, const std::shared_ptr<VTLayer> &activeLayer, bool inView);
    /// After a placement: the graphics' new corner.
    void placed(const QPointF &corner);

    /// A click on the canvas at `point`: the next paste goes there.
    void recordClick(const QPointF &point);
    void clearClick() { m_useClick = false; }
    bool usesClick() const { return m_useClick; }

    /// An arrow-key nudge of the selection.
    void nudged(const QPointF &delta);

    int number() const { return m_number; }
    QPointF delta() const { return m_delta; }
    QPointF lastLocation() const { return m_lastLocation; }
    int changeCount() const { return m_changeCount; }

    // Duplicate --------------------------------------------------------------------------------
    /// A selection change other than a duplicate's own.
    void resetDuplicate(double minorGridSpacing);
    /// The offset of the next duplicate of graphics with bounds `bounds` that draw within
    /// `drawingBounds` (whole points); a repeat out of sight is judged by what they draw.
    QPointF duplicateOffset(const QRectF &bounds, const QRectF &drawingBounds, const QRectF &visible,
                            const QRectF &viewBounds, double minorGridSpacing, bool snapsToGrid,
                            const QSizeF &windowUnit) const;
    void duplicated() { ++m_duplicateCount; }
    int duplicateCount() const { return m_duplicateCount; }
    QPointF duplicateDelta() const { return m_duplicateDelta; }

private:
    int m_changeCount = -1;
    int m_number = 0;
    QPointF m_lastLocation;
    QPointF m_delta {DefaultDelta, DefaultDelta};
    std::weak_ptr<VTLayer> m_layerOfLastCopy;
    bool m_useClick = false;
    QPointF m_click;

    QPointF m_duplicateDelta {DefaultDelta, DefaultDelta};
    int m_duplicateCount = 0;
};
