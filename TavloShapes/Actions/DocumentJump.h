#pragma once
// A click action that moves the view: to a graphic, a point, another canvas (given, previous
// or next). Canvases and graphics are held weakly and persisted by their identifiers.

#include <TavloShapes/TavloShapesExport.h>
#include <TavloShapes/Graphics/Graphic.h>

#include <Vanta/Plist.h>

#include <QtCore/QPointF>
#include <QtCore/QRectF>

#include <memory>

class VTModel;
class VTPortfolio;

/// Raw values are stored in documents. ZoomToRect is only read from older documents.
enum class DocumentJumpType { HighlightObject = 1, CenterOnPoint = 2, ZoomToRect = 3, PreviousModel = 4, NextModel = 5,
                              GivenModel = 6 };
/// How the target canvas is shown.
enum class CanvasJumpRegion { AsIs = 1, EntireCanvas = 2, MatchZoomAndScroll = 3 };

class TAVLOSHAPES_EXPORT DocumentJump
{
public:
    static DocumentJump previousModelJumpWithRegion(CanvasJumpRegion region);
    static DocumentJump nextModelJumpWithRegion(CanvasJumpRegion region);
    /// A jump to `model` (a given canvas).
    DocumentJump(const std::shared_ptr<VTModel> &model, CanvasJumpRegion region);
    static DocumentJump toGraphic(const GraphicPtr &graphic);
    static DocumentJump toPoint(const std::shared_ptr<VTModel> &model, const QPointF &center);

    DocumentJumpType type() const { return m_type; }
    CanvasJumpRegion jumpRegion() const { return m_region; }
    std::shared_ptr<VTModel> model() const { return m_model.lock(); }
    GraphicPtr graphic() const { return m_graphic.lock(); }
    QPointF centerPoint() const { return m_center; }
    QRectF zoomRect() const { return m_zoomRect; }
    /// Whether the jump still has a target.
    bool isValid() const;

    /// "Type", "Region", "ModelID", "GraphicID", "CenterPoint", "ZoomRect".
    PlistDictionary propertyListRepresentation() const;
    /// Null when the type is unknown; targets are found in `portfolio` (may stay missing).
    static std::optional<DocumentJump> fromPropertyList(const PlistDictionary &plist, VTPortfolio *portfolio);

    bool operator==(const DocumentJump &other) const;

private:
    DocumentJump() = default;
    DocumentJumpType m_type = DocumentJumpType::NextModel;
    CanvasJumpRegion m_region = CanvasJumpRegion::AsIs;
    std::weak_ptr<VTModel> m_model;
    std::weak_ptr<Graphic> m_graphic;
    QPointF m_center;
    QRectF m_zoomRect;
};
