#pragma once
// Where dragged graphics land on a canvas: under the picture the drag shows, with Shift held
// in the row (or column) of the current selection, on the grid, and for a single graphic on
// the smart guides it comes near. The outline and preview the view draws during the drag use
// the same offset as the drop itself, so the graphics land exactly where they were shown.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QLineF>
#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <vector>

class VTModel;

class VANTATAVLOAPP_EXPORT DropLanding
{
public:
    /// Window units within which a smart guide catches a dropped graphic.
    static constexpr double GuideTripDistance = 4.0;

    struct Input
    {
        /// Where the drag's picture is drawn (canvas points); an empty size when the drag shows
        /// none, and the origin is then the pointer.
        QRectF pictureFrame;
        /// Shift: keep the selection's row or column. `selectionBounds` is empty without one.
        bool keepSelectionLine = false;
        QRectF selectionBounds;
        double pixelsPerPoint = 1.0;
        /// Ctrl turns smart guides the other way for the moment, as during a move.
        bool reverseSmartGuides = false;
        /// What smart guides are taken from.
        GraphicList guideGraphics;
    };

    struct Result
    {
        QPointF offset;
        /// The smart guides that caught (canvas coordinates), for the view to show.
        std::vector<QLineF> guides;
        /// Whether a distance guide is among them.
        bool measuring = false;
    };

    /// The offset by which `graphics` must move to land on `model` as `input` says.
    static Result offset(const GraphicList &graphics, const VTModel &model, const Input &input);

    /// The area the landing outline covers: the graphics' drawing bounds without hidden graphics
    /// or shadows.
    static QRectF outlineBounds(const GraphicList &graphics);
    /// The union of the graphics' geometric bounds.
    static QRectF geometricBounds(const GraphicList &graphics);
};
