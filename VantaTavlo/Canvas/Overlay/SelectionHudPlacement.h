#pragma once
// Where the selection HUD goes: above or below the selection, inside the visible area. All
// rectangles are in the HUD layer's coordinates, origin at the bottom left, y growing upwards.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QRectF>
#include <QtCore/QSizeF>

struct VANTATAVLOAPP_EXPORT SelectionHudPlacement
{
    enum class Side { Below, Above, Fallback };

    /// Room the bar needs on a side: its height, the gap and the popover arrow (30 + 13 + 20).
    static constexpr double Room = 63.0;
    static constexpr double Gap = 13.0;
    static constexpr double BarHeight = 30.0;
    static constexpr double Margin = 8.0;

    bool hidden = false; // the selection is out of sight: hide the bar for the moment
    Side side = Side::Fallback;
    QRectF frame;
    /// The popover arrow sits on the bar's bottom edge: true exactly when the bar is below.
    bool arrowOnBottomEdge() const { return side == Side::Below; }

    /// `selection` and `visible` as above, `bar` the bar's size; while text is edited the bar
    /// prefers the side above the selection.
    static SelectionHudPlacement place(const QRectF &selection, const QRectF &visible, const QSizeF &bar, bool editing);
};
