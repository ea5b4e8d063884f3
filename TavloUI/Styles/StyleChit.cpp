#include "StyleChit.h"

#include "StyleFontInfo.h"

#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Styles/GraphicReferenceContext.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <TavloShapes/Text/FontSubstitution.h>

#include <QtGui/QPainter>

namespace {

const QRectF protoBounds(12, 12, 52, 52);
// Where the prototype lands in the image: a margin keeps strokes and shadows inside.
const QRectF imageFrame(4, 4, StyleChit::ImageSize - 8, StyleChit::ImageSize - 8);

// Chit strokes are one of three widths so that thin and thick strokes both read at chit size.
double tieredWidth(double width)
{
    if (width <= 1.0)
        return 1.0;
    return width <= 3.0 ? 2.0 : 4.0;
}

GraphicPtr prototypeWithStyles(const Graphic &source, StyleTypeMask kinds, bool forceTieredStrokeWidth)
{
    GraphicPtr proto;
    if (source.isConsideredALine()) {
        proto = StyleChit::protoLine();
    } else {
        auto shape = StyleChit::protoShape();
        if (const auto *shaped = dynamic_cast<const ShapedGraphic *>(&source); shaped && (kinds & StyleType::Shape))
            shape->setShape(shaped->shape());
        if (const auto *solid = dynamic_cast<const SolidGraphic *>(&source); solid && (kinds & StyleType::Image))
            shape->setImageFill(solid->imageFill());
        proto = shape;
    }
    PlistDictionary style;
    source.addStyle(kinds, style);
    GraphicReferenceContext::performWithoutInheritanceUpdates([&] { proto->applyStyle(style); });
    if (forceTieredStrokeWidth) {
        const auto stroke = proto->strokeStyle();
        proto->setStrokeStyle(stroke->styleWithLineWidth(tieredWidth(stroke->lineWidth())));
    }
    return proto;
}

} // namespace

QImage StyleChit::styleChitImage(const GraphicPtr &graphic, qint64 cellStyle, bool forceTieredStrokeWidth)
{
    if (!graphic)
        return {};
    const StyleTypeMask kinds = StyleTypeMask(cellStyle) & StyleType::All;
    const auto *table = dynamic_cast<const TableGroup *>(graphic.get());
    // A table shows the look of its first cell.
    const Graphic *source = graphic.get();
    if (table && !table->graphics().empty())
        source = table->graphics().front().get();
    const GraphicPtr proto = prototypeWithStyles(*source, kinds, forceTieredStrokeWidth);

    QImage image(ImageSize, ImageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    VTDrawingViewProperties properties;
    properties.scale = imageFrame.width() / protoBounds.width();
    properties.showEditingMarks = false;
    painter.save();
    painter.translate(imageFrame.topLeft());
    painter.scale(properties.scale, properties.scale);
    painter.translate(-protoBounds.topLeft());
    if (proto->shadowType() != 0)
        proto->drawShadow(painter, properties);
    proto->draw(painter, properties);
    painter.restore();

    if (table) {
        QPen pen(proto->strokeStyle()->color().toQColor());
        pen.setWidthF(1.0);
        painter.setPen(pen);
        painter.drawLine(QPointF(imageFrame.center().x(), imageFrame.top()), QPointF(imageFrame.center().x(), imageFrame.bottom()));
        painter.drawLine(QPointF(imageFrame.left(), imageFrame.center().y()), QPointF(imageFrame.right(), imageFrame.center().y()));
    }
    if (kinds & StyleType::Font) {
        if (auto font = StyleFontInfo::fontOfGraphic(*source)) {
            QFont qfont = fontForAttributes(*font);
            qfont.setPixelSize(12);
            painter.setFont(qfont);
            painter.setPen(font->foregroundColor);
            painter.drawText(imageFrame, Qt::AlignCenter, QStringLiteral("Aa"));
        }
    }
    return image;
}

std::shared_ptr<ShapedGraphic> StyleChit::protoShape()
{
    auto shape = ShapedGraphic::make(protoBounds, QStringLiteral("Rectangle"));
    shape->disallowNotifications();
    return shape;
}

std::shared_ptr<LineGraphic> StyleChit::protoLine()
{
    auto line = LineGraphic::make({protoBounds.bottomLeft(), protoBounds.topRight()});
    line->disallowNotifications();
    return line;
}
