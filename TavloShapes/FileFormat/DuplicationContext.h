#pragma once
// Copies graphics, a layer's graphics or a whole canvas inside one document, keeping what
// links the originals: lines glued between copied graphics are glued to the copies, images
// are shared, instances keep their reference graphic. Copies made for previews (theme and
// canvas thumbnails) post nothing and take no part in undo.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <memory>
#include <unordered_map>

class Error;
class VSStyleContext;
class VTLayer;
class VTModel;
class VTPortfolio;
using VTModelPtr = std::shared_ptr<VTModel>;

class TAVLOSHAPES_EXPORT DuplicationContext
{
public:
    /// Copies from `model`; with `includeLayers` a canvas copy takes its layers along.
    DuplicationContext(VTModel *model, bool includeLayers);
    /// Copies the graphics of `layer`.
    explicit DuplicationContext(VTLayer *layer);

    VTModel *model() const { return m_model; }
    VTLayer *layer() const { return m_layer; }
    bool includesLayers() const { return m_includeLayers; }

    /// Copies for previews: their notices are held and undo is never registered.
    bool isForPreviewGeneration() const { return m_forPreview; }
    void setForPreviewGeneration(bool preview) { m_forPreview = preview; }
    /// Whether a preview copy of a canvas shows the graphics of its shared layers.
    bool previewIncludesCloneLayerGraphics() const { return m_previewIncludesClones; }
    void setPreviewIncludesCloneLayerGraphics(bool include) { m_previewIncludesClones = include; }
    /// The named text styles the copies' texts are configured with (none: they keep theirs).
    void setStyleContext(const VSStyleContext *context) { m_styleContext = context; }

    /// Copies of `graphics` (not placed), in the same order; lines glued between them are
    /// glued to the copies. Copies made earlier through this context count as well, so graphics
    /// copied in several calls keep their links.
    GraphicList duplicateGraphics(const GraphicList &graphics);
    /// Copies of the graphics of the context's layer.
    GraphicList duplicateLayerGraphics();
    /// The copy made of `original`, or null.
    GraphicPtr copyOf(const Graphic *original) const;

    /// A copy of the context's canvas for `portfolio` (not added to it), with fresh identity:
    /// no unique ID, a new UUID, new layer identifiers; without `includesLayers()` the canvas's
    /// settings with one empty layer. Null, with `error` set, when the canvas cannot be copied.
    VTModelPtr duplicateModel(VTPortfolio &portfolio, Error *error = nullptr);

private:
    VTModel *m_model = nullptr;
    VTLayer *m_layer = nullptr;
    bool m_includeLayers = false;
    bool m_forPreview = false;
    bool m_previewIncludesClones = false;
    const VSStyleContext *m_styleContext = nullptr;
    std::unordered_map<const Graphic *, GraphicPtr> m_copies;
};
