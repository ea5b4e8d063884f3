// The theme view model's pictures: one per style of the single theme, cached until the next
// refresh or until the style graphic changes, and the strip preview of the canvas appearance
// palette, drawn from a private canvas of four graphics made once.

#include "ThemeViewModel.h"

#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/Inspectors/Themes/GraphicThemeViewModel.h>
#include <TavloUI/Rendering/VTGraphic2Image.h>

#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Text/AttributedString.h>

#include <QtGui/QPainter>

#include <cmath>

namespace {

/// Device pixels per point of the pictures (crisp on double-density screens, fine elsewhere).
constexpr double previewPixelRatio = 2.0;
// The strip's shapes are 40 high and start at y = 8, which leaves 8 points below them: 8 + 40 + 8
// = 56.
constexpr double stripHeight = 56;

QImage questionMarkImage()
{
    // Drawn on the first call and shared afterwards. The picture is 56 by 56 pixels, but the pixel
    // ratio lets the code below work in 28 by 28 points.
    static const QImage image = [] {
        QImage made(QSize(28, 28) * previewPixelRatio, QImage::Format_ARGB32_Premultiplied);
        made.setDevicePixelRatio(previewPixelRatio);
        made.fill(Qt::transparent);
        QPainter painter(&made);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(110, 110, 110), 1.5));
        painter.drawEllipse(QRectF(3.5, 3.5, 21, 21));
        InspectorRows::picture(QStringLiteral("questionmark")).paint(&painter, QRect(8, 8, 12, 12));
        return made;
    }();
    return image;
}

} // namespace

// Placeholders return early and are not cached, so a style gets its real picture as soon as a
// theme or variant is there. Only drawn pictures go into the cache, and that includes a null one
// from a graphic with empty bounds.
QImage ThemeViewModel::stylePreview(const ThemeStyle &style)
{
    const VTModelPtr theme = singleTheme();
    if (!theme)
        return questionMarkImage();
    if (const auto cached = cachedThemePreviews().find(style); cached != cachedThemePreviews().end())
        return cached->second;
    GraphicPtr graphic;
    if (style.isVariant()) {
        const auto variants = themeVariants();
        if (!variants)
            return questionMarkImage();
        // A negative index would become a huge size_t here and so also count as past the end.
        if (size_t(style.variantIndex()) >= variants->size())
            return GraphicThemeViewModel::circleImage();
        graphic = (*variants)[size_t(style.variantIndex())];
        // Still the base shape style: the half-filled circle says so.
        if (graphic->inheritsAllStyles())
            return GraphicThemeViewModel::circleImage();
    } else {
        graphic = theme->styleGraphic(style);
        if (!graphic)
            return questionMarkImage();
    }
    const QImage image = generateStylePreview(*graphic);
    // The held cache is read-only from here, so the new picture is added to a copy that then
    // replaces the whole map.
    PreviewCache previews = cachedThemePreviews();
    previews[style] = image;
    m_cachedThemePreviews.setAlways(std::move(previews));
    return image;
}

QImage ThemeViewModel::generatePreview(const Graphic &graphic)
{
    // Rounding outwards keeps antialiased edges inside the picture: a span from 0.3 to 10.7
    // becomes 0 to 11, so 11 points or 22 pixels.
    const QRect bounds = graphic.drawingBounds().toAlignedRect();
    if (bounds.isEmpty())
        return {};
    QImage image(bounds.size() * previewPixelRatio, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    image.setDevicePixelRatio(previewPixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    // Moves the graphic's top left corner to the image origin; one lying at (100, 50) would
    // otherwise be painted outside its own small image.
    painter.translate(-bounds.topLeft());
    VTDrawingViewProperties properties;
    properties.scale = previewPixelRatio;
    properties.showEditingMarks = false;
    // The shadow goes first so that the graphic covers it.
    if (graphic.shadowType() != 0)
        graphic.drawShadow(painter, properties);
    graphic.draw(painter, properties);
    return image;
}

QImage ThemeViewModel::generateStylePreview(const Graphic &style)
{
    // A line style drawn along its own, often flat, path reads as a bar once fitted into a
    // tile: lines show their look on a loose two-point copy across a square.
    const auto *line = dynamic_cast<const LineGraphic *>(&style);
    if (!line)
        return generatePreview(style);
    // y grows downwards, so the line rises from bottom left to top right. Only the three styles
    // set below are carried over; the style graphic itself is just read.
    const auto copy = LineGraphic::make({QPointF(0, 80), QPointF(80, 0)});
    copy->disallowNotifications();
    copy->setStrokeStyle(line->strokeStyle());
    copy->setLineStyle(line->lineStyle());
    copy->setShadowStyle(line->shadowStyle());
    return generatePreview(*copy);
}

QImage ThemeViewModel::generatePreview(const LineGraphic &line, const VTModel &)
{
    return generateStylePreview(line);
}

// Must run once per view model: the flag set at the end keeps themePreview from adding the same
// four graphics again. The end shape's x is provisional, as themePreview moves it to suit the
// width.
void ThemeViewModel::configurePreviewModel()
{
    m_startGraphic->setBounds(QRectF(30, 8, 40, 40));
    m_endGraphic->setBounds(QRectF(200, 8, 40, 40));
    m_lineGraphic->setHead(VTConnection(m_startGraphic));
    m_lineGraphic->setTail(VTConnection(m_endGraphic));
    if (auto *label = dynamic_cast<SolidGraphic *>(m_lineLabel.get())) {
        label->setTextContents(AttributedString(QStringLiteral("Label")));
        label->setTextFlow(VTTextFlow::ResizeToFit, false);
    }
    m_previewModel->addGraphics({m_startGraphic, m_lineLabel, m_lineGraphic, m_endGraphic});
    m_previewModelConfigured = true;
}

QImage ThemeViewModel::themePreview(double width)
{
    // Width is the only key, compared in points (480 pixels count as 240). A change of theme or
    // canvas therefore shows only after invalidateThemePreview.
    if (!m_cachedThemePreview.isNull() && m_cachedThemePreview.deviceIndependentSize().width() == width)
        return m_cachedThemePreview;
    // Written as a negation so that NaN is refused along with zero and negative widths.
    if (!(width > 0) || !std::isfinite(width))
        return {};
    if (!m_previewModelConfigured)
        configurePreviewModel();
    // Themes are counted once each and canvases without one are skipped: two canvases sharing a
    // theme give 1, unthemed ones give 0. Both cases draw the first canvas's look; two or more
    // themes give a strip without graphics or background.
    const size_t themes = inspectedThemes().size();
    const std::vector<VTModelPtr> canvases = inspectedModels();
    auto *label = dynamic_cast<SolidGraphic *>(m_lineLabel.get());
    if (themes < 2 && !canvases.empty() && canvases.front()) {
        VTModel &canvas = *canvases.front();
        if (VTPortfolio *portfolio = canvas.portfolio()) {
            for (const GraphicPtr &graphic : m_previewModel->graphics())
                graphic->configureTextStyleWithStyleContext(&portfolio->styleContext());
            m_startGraphic->setTextContents(AttributedString(QStringLiteral("A")));
            m_endGraphic->setTextContents(AttributedString(QStringLiteral("A")));
        }
        // The label takes the canvas colour as its fill and keeps the rest of its fill style. If
        // the colour cannot be converted, the previous fill stays.
        if (label)
            if (const std::optional<VTColor> color = VTColor::fromQColor(canvas.canvasColor()))
                label->setFillStyle(label->fillStyle()->styleWithColor(*color));
        m_previewModel->copyCanvasBackgroundGraphicFromModel(canvas);
        // The theme is applied to the private preview canvas; the inspected canvas is only read.
        if (const VTModelPtr theme = canvas.theme())
            theme->applyToModel(*m_previewModel);
        // Comes after the theme so that the label is measured with the text styles now in force.
        if (label)
            label->sizeToFitTextWithTokensResolved(true);
    }
    // The four graphics live on between calls, so visibility is set both ways; otherwise they
    // would stay hidden after a mixed selection.
    for (const GraphicPtr &graphic : m_previewModel->graphics())
        graphic->setIsVisible(themes < 2);
    const QRectF end = m_endGraphic->geometricBounds();
    // Keeps a 30 point margin on the right for the 40 point shape: a width of 300 gives x = 230
    // and a right edge at 270.
    m_endGraphic->setBounds(QRectF(width - 30 - 40, end.y(), end.width(), end.height()));

    VTGraphic2Image renderer(m_previewModel->graphics(), m_previewModel.get());
    renderer.setUseChitImages(false);
    renderer.setDrawBackground(themes < 2);
    if (themes < 2)
        renderer.setBackgroundGraphic(m_previewModel->canvasBackgroundGraphic());
    renderer.setBounds(QRectF(0, 0, width, stripHeight));
    renderer.setThinnestPossibleLine(0.4);
    renderer.setBorderType(1);
    m_cachedThemePreview = renderer.screenImage(previewPixelRatio);
    // Counts attempts, including one that yields a null image; such a result is not reused, so the
    // next call draws again.
    ++m_themePreviewRenders;
    return m_cachedThemePreview;
}
