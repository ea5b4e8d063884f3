#pragma once
// What a drag of canvases out of a window's canvas list carries: a property list of the
// canvases, their document and their identities, offered to drops inside this process only
// (the canvas list reads it back). The data is made when a drop asks for it.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/FileFormat/DragIdentities.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/Plist.h>

#include <QtCore/QMimeData>

#include <optional>
#include <vector>

class QMimeData;

namespace CanvasDragPayload {

/// The drag type of canvases, and the format that tells this process's drags apart.
inline const QString CanvasMimeType = QStringLiteral("application/x-vantatavlo-canvas");
inline const QString ProcessMimeType = QStringLiteral("application/x-vantatavlo-canvas-process");
/// Keys added to the clipboard form of the canvases.
inline const QString &DragIDKey = DragIdentities::DragIDKey;
inline const QString &DragBookmarkKey = DragIdentities::DragBookmarkKey;

/// The clipboard form of `models` (canvases of one document) with their unique IDs under
/// "ModelDragID", their document (DragIdentities) and, when the first canvas's document was
/// saved, its file under "ModelDragBookmark". None for an empty list.
TAVLOUI_EXPORT std::optional<PlistDictionary> dragPropertyList(const std::vector<VTModelPtr> &models);
/// The unique ID of each canvas, in order.
TAVLOUI_EXPORT PlistArray modelIDs(const std::vector<VTModelPtr> &models);
/// Drag data for `models`; the property list is made (binary) when the data is asked for.
TAVLOUI_EXPORT QMimeData *itemProvider(const std::vector<VTModelPtr> &models);
/// Whether `data` is a canvas drag of this process.
TAVLOUI_EXPORT bool isFromThisProcess(const QMimeData &data);

} // namespace CanvasDragPayload
