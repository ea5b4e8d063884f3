#pragma once
// Holds the canvases' invalidation notices (GraphicsInvalidationNotification) while one of these
// lives: each canvas that invalidated posts one notice when the last hold ends, naming every
// graphic it held once and the area they all covered. Moving many graphics at once then costs
// each observer (the canvas views, the spatial index, the overlay) one notice instead of one
// per graphic. Notices are posted on the main thread only, so are holds.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QRectF>

#include <span>
#include <vector>

class VTModel;

class TAVLOSHAPES_EXPORT HeldInvalidations
{
public:
    HeldInvalidations();
    ~HeldInvalidations();
    HeldInvalidations(const HeldInvalidations &) = delete;
    HeldInvalidations &operator=(const HeldInvalidations &) = delete;

    /// Keeps the notice `canvas` is about to post, while a hold lives; false when none does.
    static bool hold(VTModel &canvas, const GraphicList &graphics, const std::vector<QRectF> &areas);
    /// The same for the change of one graphic, covering `areas`.
    static bool hold(VTModel &canvas, const Graphic &graphic, std::span<const QRectF> areas);
    /// Whether anyone follows the invalidation notices of `canvas` (a view, the overlay, the
    /// spatial index). Where a graphic draws, which lays its text out, is worked out only for
    /// them: a script run without windows changes thousands of graphics nobody repaints.
    static bool isHeard(const VTModel &canvas);
};
