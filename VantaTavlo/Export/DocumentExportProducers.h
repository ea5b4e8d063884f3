#pragma once
// What each export type makes of a document. Every producer is asked on the main thread: it
// takes what it needs of the document there (copies of the graphics to render, texts, the
// export settings of the running export) and answers the step that makes the files, which
// may then run on any thread.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "ExportOperation.h"

#include <TavloShapes/Export/VTExportSettings.h>
#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloUI/Rendering/RenderPreferences.h>

#include <vector>

class VTAbstractDocument;
class VTModel;

namespace DocumentExportProducers {

/// A copy of `graphic` that no document owns, for a rendering on another thread (none for none).
VANTATAVLOAPP_EXPORT GraphicPtr detachedCopy(const GraphicPtr &graphic);

/// The export failure of a type: "Failure when trying to produce data of type %1 - check the
/// console for messages" with the type's identifier.
VANTATAVLOAPP_EXPORT Error errorForFailedExportWithType(ExportType type);

/// One rendered image (bitmap, EPS or single-page PDF) named by the specifier.
VANTATAVLOAPP_EXPORT ExportStep imageExport(VTAbstractDocument &document, const VTExportSettings &settings,
                                            ExportType type, bool artboards, const ExportImageSpecifier &specifier);
/// The image, then the HTML page with its map.
VANTATAVLOAPP_EXPORT ExportStep htmlImageMapExport(VTAbstractDocument &document, const VTExportSettings &settings,
                                                   HTMLImageMapImageType imageType, const ExportImageSpecifier &specifier);
/// One PDF of the pages in order, one outline item per page.
VANTATAVLOAPP_EXPORT ExportStep pdfExport(VTAbstractDocument &document, const VTExportSettings &settings,
                                          const std::vector<ExportImageSpecifier> &pages, const QString &filename);
/// One layered Photoshop file of `bounds` of the canvas at `scale`.
VANTATAVLOAPP_EXPORT ExportStep photoshopExport(VTAbstractDocument &document, const VTExportSettings &settings,
                                                const QRectF &bounds, float scale, const VTModelPtr &canvas,
                                                const QString &filename);
/// The outliner package ("contents.xml" in a folder) of every canvas, or of some graphics.
VANTATAVLOAPP_EXPORT ExportStep outlinerExport(VTAbstractDocument &document, bool compress);
VANTATAVLOAPP_EXPORT ExportStep outlinerExportForGraphics(const GraphicList &graphics, VTModel &canvas, bool compress);
VANTATAVLOAPP_EXPORT FileWrapper outlinerPackage(const QByteArray &xml, bool compress);
/// The Visio XML drawing of every canvas.
VANTATAVLOAPP_EXPORT ExportStep visioExport(VTAbstractDocument &document);
/// SVG of canvases or artboards (one file, or a folder of one file per drawing, each named by
/// its specifier) or of a selection.
VANTATAVLOAPP_EXPORT ExportStep svgExport(VTAbstractDocument &document, const VTExportSettings &settings,
                                          const std::vector<ExportImageSpecifier> &drawings);
VANTATAVLOAPP_EXPORT ExportStep svgSelectionExport(VTAbstractDocument &document, const VTExportSettings &settings,
                                                   const GraphicList &graphics, const VTModelPtr &canvas);
/// A native copy, written now into a private folder.
VANTATAVLOAPP_EXPORT ExportStep nativeExport(VTAbstractDocument &document, const QString &filename);

} // namespace DocumentExportProducers
