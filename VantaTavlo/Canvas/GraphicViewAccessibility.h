#pragma once
// What assistive technologies see of the canvas: the canvas view as a canvas element whose
// children stand for the graphics of the shown canvas, in order; a group's element has its
// members as children. An element answers the graphic's name, its text as value, its frame on
// the screen, whether it is selected, and a press action that selects it alone.

#include <VantaTavloApp/VantaTavloAppExport.h>

class GraphicView;
class QAccessibleInterface;
class QObject;
class QString;

namespace GraphicViewAccessibility {

/// Makes the canvas view's accessible interface (installed once as a factory of the application).
VANTATAVLOAPP_EXPORT QAccessibleInterface *interfaceFor(const QString &className, QObject *object);
/// Installs the factory; later calls do nothing.
VANTATAVLOAPP_EXPORT void install();
/// Tells assistive technologies that the selection of `view` changed: the single selected
/// graphic's element takes the focus.
VANTATAVLOAPP_EXPORT void selectionChanged(GraphicView *view);

} // namespace GraphicViewAccessibility
