#include "TextToShapes.h"

#include <TavloShapes/Color/VTColor.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Model/CommandSupport.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Shapes/BezierShape.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/UndoStrings.h>

namespace TextToShapes {

namespace {

std::vector<SolidGraphic *> graphicsWithText(const VTModel &canvas, const GraphicList &graphics)
{
    std::vector<SolidGraphic *> found;
    for (const GraphicPtr &graphic : CommandSupport::graphicsToChange(canvas, graphics, true)) {
        auto *solid = dynamic_cast<SolidGraphic *>(graphic.get());
        if (solid && !solid->textContents().isEmpty() && solid->layer())
            found.push_back(solid);
    }
    return found;
}

/// A filled, unstroked shape of `path` (canvas coordinates) in `colour`; null for an empty path.
GraphicPtr filledShape(const QPainterPath &path, const QColor &colour)
{
    QRectF bounds;
    auto shape = BezierShape::bezierShapeWithPath(path, nullptr, &bounds);
    if (!shape || bounds.isEmpty())
        return nullptr;
    auto made = ShapedGraphic::make(QRectF(0, 0, 1, 1));
    const VTColor fill = VTColor::fromQColor(colour).value_or(VTColor::blackColor());
    made->setFillStyle(made->fillStyle()->styleWithColor(fill)->styleWithDraws(true));
    made->setStrokeStyle(made->strokeStyle()->styleWithDraws(false));
    made->setShape(shape, bounds);
    return made;
}

/// Whether the graphic shows anything once its text is gone.
bool drawsWithoutText(const SolidGraphic &graphic)
{
    const auto fill = graphic.fillStyle();
    const auto stroke = graphic.strokeStyle();
    return (fill && fill->draws()) || (stroke && stroke->draws());
}

} // namespace

bool graphicsHaveConvertibleText(const VTModel &canvas, const GraphicList &graphics)
{
    return !graphicsWithText(canvas, graphics).empty();
}

QPainterPath textOutlineOfGraphic(const SolidGraphic &graphic)
{
    QPainterPath outline;
    for (const auto &[path, colour] : graphic.textArea()->glyphOutlinesAsDrawn())
        outline.addPath(path);
    return outline;
}

bool convertTextInSelectedGraphicsToShapes(VTModel &canvas, VTSelection &selection)
{
    const std::vector<SolidGraphic *> sources = graphicsWithText(canvas, selection.selectedGraphics());
    if (sources.empty())
        return false;
    return CommandSupport::runCommand(canvas, UndoStrings::tr("Convert Text to Shapes"), [&] {
        GraphicList made;
        selection.clearSelection();
        for (SolidGraphic *source : sources) {
            // Runs of one colour become one shape, in the order the text has them.
            QList<std::pair<QPainterPath, QColor>> byColour;
            for (const auto &[path, colour] : source->textArea()->glyphOutlinesAsDrawn()) {
                const QColor &runColour = colour;
                auto same = std::find_if(byColour.begin(), byColour.end(),
                                         [&runColour](const auto &entry) { return entry.second == runColour; });
                if (same == byColour.end())
                    byColour.append({path, colour});
                else
                    same->first.addPath(path);
            }
            GraphicList shapes;
            for (const auto &[path, colour] : byColour) {
                if (GraphicPtr shape = filledShape(path.simplified(), colour))
                    shapes.push_back(shape);
            }
            if (shapes.empty())
                continue;
            VTLayer *layer = source->layer();
            const qsizetype place = layer->indexOfGraphic(source);
            const GraphicPtr owner = source->shared_from_this();
            if (drawsWithoutText(*source)) {
                source->setTextContents(AttributedString());
                canvas.insertGraphics(shapes, place, layer);
            } else {
                canvas.removeGraphics({owner});
                canvas.insertGraphics(shapes, place, layer);
            }
            made.insert(made.end(), shapes.begin(), shapes.end());
        }
        selection.clearAndSelectGraphics(made);
    });
}

} // namespace TextToShapes
