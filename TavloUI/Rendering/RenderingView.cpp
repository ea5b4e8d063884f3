#include "RenderingView.h"

#include "GridDrawing.h"

#include <TavloShapes/Drawing/GraphicsPainter.h>
#include <TavloShapes/Model/GridInfo.h>
#include <TavloShapes/Text/TextHyphenator.h>

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>

RenderingView::RenderingView(const QRectF &frame, RenderItems items)
    : m_frame(frame)
    , m_bounds(frame)
    , m_items(std::move(items))
{
}

RenderingView::~RenderingView() = default;

double RenderingView::pixelsPerPoint() const
{
    if (m_exporting && m_exportScale != 0.0)
        return m_exportScale;
    if (m_bounds.width() > 0.0 && m_frame.width() > 0.0)
        return m_frame.width() / m_bounds.width() * m_backingScale;
    return m_backingScale;
}

VTDrawingViewProperties RenderingView::drawingProperties() const
{
    VTDrawingViewProperties properties;
    properties.scale = m_backingScale;
    properties.pixelsPerPoint = pixelsPerPoint();
    properties.thinnestLine = m_thinnestLine;
    properties.printing = m_printing;
    properties.exporting = m_exporting;
    properties.vector = m_vector;
    properties.useChitImages = m_useChitImages;
    properties.useDownscaledImages = m_useDownscaledImages;
    properties.drawBackground = m_drawBackground;
    properties.showEditingMarks = false;
    properties.canvasColor = canvasColor();
    properties.model = m_displayModel;
    return properties;
}

bool RenderingView::drawsLayer(const std::optional<RenderLayerState> &layer) const
{
    if (!layer)
        return true;
    if (m_printing || m_exporting)
        return (layer->printable || m_ignorePrintable) && layer->visible && !layer->artboard;
    return layer->visible || m_ignoreVisibility;
}

void RenderingView::drawGrid(QPainter &painter, const QRectF &rect) const
{
    if (!m_grid || !m_grid->showsGrid())
        return;
    const double ppp = std::max(pixelsPerPoint(), 1e-6);
    const double lineWidth = 1.0 / ppp;
    GridDrawing::drawGridWithSettingsInRect(painter, m_grid->gridColor(), m_grid->minorGridSpacing(), rect, rulerOrigin(),
                                            lineWidth);
    if (m_grid->drawMajorGrid())
        GridDrawing::drawGridWithSettingsInRect(painter, m_grid->majorGridColor(),
                                                m_grid->minorGridSpacing() * m_grid->minorGridSteps(), rect, rulerOrigin(),
                                                lineWidth);
}

void RenderingView::drawRect(QPainter &painter, const QRectF &rect) const
{
    const TextHyphenator::Waiting hyphenated;
    VTDrawingViewProperties properties = drawingProperties();
    const RenderItems &items = graphics();
    painter.save();
    if (m_drawBackground) {
        if (m_fillVoidSpaceWithWhite)
            painter.fillRect(rect, Qt::white);
        if (const GraphicPtr background = backgroundGraphic())
            background->draw(painter, properties);
        else if (const auto color = backgroundColor())
            painter.fillRect(rect, *color);
    }
    if (m_clippingGraphic)
        painter.setClipPath(m_clippingGraphic->outlinePath(), Qt::IntersectClip);
    const bool gridShows = m_grid && (!m_printing || m_grid->printsGrid());
    if (gridShows && !m_grid->gridInFront())
        drawGrid(painter, rect);
    for (const LayerRuns::Run &run : LayerRuns::backToFront(items)) {
        if (!drawsLayer(run.layer))
            continue;
        GraphicList runGraphics;
        runGraphics.reserve(size_t(run.last - run.first + 1));
        for (qsizetype i = run.first; i <= run.last; ++i)
            runGraphics.push_back(items[size_t(i)].graphic);
        const double opacity = run.layer ? run.layer->opacity : 1.0;
        properties.opacity = opacity;
        painter.save();
        painter.setOpacity(opacity);
        GraphicsPainter::Options options;
        options.layer = run.layer && run.layer->artboard ? GraphicsPainter::LayerKind::Artboard
                                                          : GraphicsPainter::LayerKind::Ordinary;
        GraphicsPainter::drawLayerGraphics(painter, runGraphics, properties, options);
        painter.restore();
    }
    if (gridShows && m_grid->gridInFront())
        drawGrid(painter, rect);
    painter.restore();
}

void RenderingView::render(QPainter &painter) const
{
    if (!(m_bounds.width() > 0.0) || !(m_bounds.height() > 0.0))
        return;
    painter.save();
    painter.translate(m_frame.topLeft());
    painter.scale(m_frame.width() / m_bounds.width(), m_frame.height() / m_bounds.height());
    painter.translate(-m_bounds.topLeft());
    painter.setClipRect(m_bounds, Qt::IntersectClip);
    drawRect(painter, m_bounds);
    painter.restore();
}
