#pragma once
// What the canvas view adds to a guide being dragged (one pressed on the canvas or one pulled
// out of a ruler): the position tip, the ruler's marker line across the guide, snapping to
// the view's nearest interesting points, showing the guides, and selecting the dragged guide
// alone when other guides are selected.

#include "CanvasGestures.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <memory>

class GraphicView;
class VTManualGuide;

VANTATAVLOAPP_EXPORT GuideGesture::Hooks guideDragHooks(GraphicView &view, const std::shared_ptr<VTManualGuide> &guide);
