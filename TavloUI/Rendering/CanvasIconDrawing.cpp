#include "CanvasIconDrawing.h"

#include "VTGraphic2Image.h"

#include <TavloUI/Pasteboard/PasteboardHelper.h>

#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/PlistKeys.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <algorithm>

namespace CanvasIconDrawing {

namespace {

/// Switches the portfolio's change notices off for a scope, and on again however it is left.
class QuietPortfolio
{
public:
    explicit QuietPortfolio(VTPortfolio *portfolio) : m_portfolio(portfolio)
    {
        if (m_portfolio)
            m_portfolio->disallowNotifications();
    }
    ~QuietPortfolio()
    {
        if (m_portfolio)
            m_portfolio->allowNotifications();
    }
    QuietPortfolio(const QuietPortfolio &) = delete;
    QuietPortfolio &operator=(const QuietPortfolio &) = delete;

private:
    VTPortfolio *m_portfolio;
};

} // namespace

double iconScale(const VTModel &canvas, const QSizeF &size)
{
    const QRectF rect = canvas.finiteCanvasRect();
    double scale = 1.0;
    if (rect.width() > 0)
        scale = std::min(scale, size.width() / rect.width());
    if (rect.height() > 0)
        scale = std::min(scale, size.height() / rect.height());
    return scale;
}

GraphicList iconDrawableGraphics(const VTModel &canvas, const GraphicList &candidates, double scale)
{
    const QRectF rect = canvas.finiteCanvasRect();
    GraphicList drawable;
    if (scale * rect.width() < MinimumIconExtent || scale * rect.height() < MinimumIconExtent)
        return drawable;
    for (const GraphicPtr &graphic : candidates) {
        // Graphics too small to leave a mark at the icon's scale are left out.
        const QRectF drawn = graphic->drawingBounds();
        if (std::max(drawn.width(), drawn.height()) * scale < 0.25)
            continue;
        drawable.push_back(graphic);
    }
    return drawable;
}

GraphicList iconDrawableGraphics(const VTModel &canvas, double scale)
{
    GraphicList visible = canvas.graphics();
    std::erase_if(visible, [](const GraphicPtr &graphic) { return graphic->layer() && !graphic->layer()->isVisible(); });
    return iconDrawableGraphics(canvas, visible, scale);
}

std::unique_ptr<VTGraphic2Image> sidebarIconRenderer(VTModel &canvas, const QSizeF &size, const GraphicList &graphics,
                                                     bool drawBackground)
{
    auto renderer = std::make_unique<VTGraphic2Image>(graphics, &canvas);
    renderer->setUseChitImages(true);
    renderer->setDrawBackground(drawBackground);
    renderer->setScale(iconScale(canvas, size));
    renderer->setBounds(canvas.finiteCanvasRect());
    renderer->setThinnestPossibleLine(SidebarIconThinnestLine);
    if (canvas.isMasterModel()) {
        // The worker draws its own copy: the canvas's grid may change meanwhile.
        renderer->setGrid(canvas.gridInfo() ? canvas.gridInfo()->copy() : nullptr);
        if (const std::optional<CanvasScaleSettings> settings = PasteboardHelper::scaleSettings(canvas))
            renderer->setRulerOrigin(settings->rulerOrigin);
    }
    renderer->setBackgroundGraphic(RenderSnapshot::detachedCopy(canvas.canvasBackgroundGraphic()));
    renderer->setBorderType(drawBackground ? 1 : 0);
    return renderer;
}

QImage drawCanvasSidebarIcon(VTModel &canvas, const QSizeF &size, const GraphicList &graphics, bool drawBackground)
{
    return sidebarIconRenderer(canvas, size, graphics, drawBackground)->screenImage(1.0);
}

PlistDictionary graphicsDictionaryForIconDrawing(VTModel &canvas, const QSizeF &size)
{
    QuietPortfolio quiet(canvas.portfolio());
    PlistArray list;
    PropertyListExportContext context(canvas.portfolio());
    for (const GraphicPtr &graphic : iconDrawableGraphics(canvas, iconScale(canvas, size)))
        list.push_back(GraphicCoding::propertyListRepresentation(*graphic, context));
    PlistDictionary icon;
    icon.insert(PlistKeys::GraphicsList, std::move(list));
    return icon;
}

GraphicList restoreIconDrawingGraphicsFromDictionary(VTModel &canvas, const PlistDictionary &icon)
{
    PropertyListImportContext context(icon);
    GraphicList graphics;
    for (const Plist &entry : icon.arrayValue(PlistKeys::GraphicsList)) {
        if (!entry.isDictionary())
            continue;
        Error error;
        if (GraphicPtr graphic =
                GraphicCoding::graphicWithPropertyListRepresentation(entry.toDictionary(), context, false, &error))
            graphics.push_back(std::move(graphic));
    }
    context.resolveDeferred(canvas);
    return graphics;
}

} // namespace CanvasIconDrawing
