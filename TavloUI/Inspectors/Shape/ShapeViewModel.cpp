#include "ShapeViewModel.h"

#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/PaletteAlert.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/CombinedShapes.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Shapes/AdjustableShapes.h>
#include <TavloShapes/Shapes/BezierShape.h>
#include <TavloShapes/Shapes/LoadableShape.h>
#include <TavloShapes/Drawing/VTDrawingViewProperties.h>
#include <TavloShapes/Styles/FillStyleElement.h>
#include <TavloShapes/Styles/ShadowStyleElement.h>
#include <TavloShapes/Styles/StrokeStyleElement.h>
#include <Vanta/CachedDowncast.h>

#include <QtCore/QPointer>
#include <QtGui/QGuiApplication>
#include <QtGui/QIcon>
#include <QtGui/QPainter>
#include <QtGui/QPalette>
#include <QtWidgets/QSpinBox>

#include <algorithm>
#include <cmath>

size_t qHash(const InspectedShape &shape, size_t seed)
{
    return qHash(shape.shape ? shape.shape->shapeName() : QString(), seed);
}

bool isCustomShape(const Shape &shape)
{
    if (dynamic_cast<const BezierShape *>(&shape))
        return true;
    return CombinedShapes::parts(shape.unitFillPath()).size() > 1;
}

namespace {

/// `chosen` fitted to the graphic it goes to: an arrow's head no longer than a third of the
/// width or the height, a star or wedge keeping the parameters of the one it replaces.
ShapePtr adjustedShape(const Shape &chosen, const ShapedGraphic &graphic, const QRectF &bounds)
{
    std::shared_ptr<Shape> copy = chosen.copy();
    if (!copy)
        return nullptr;
    if (const auto *arrow = dynamic_cast<const VTAdjustableArrowShape *>(copy.get())) {
        if (bounds.width() > 0) {
            const double head = std::ceil(std::min(bounds.width() * 0.3333, bounds.height()));
            return arrow->withArrowWidth(head / bounds.width(), arrow->shaftHeightRatio());
        }
        return copy;
    }
    const ShapePtr current = graphic.shape();
    const bool sameAdjustableKind =
        current
        && ((dynamic_cast<const VTAdjustableWedgeShape *>(copy.get()) && dynamic_cast<const VTAdjustableWedgeShape *>(current.get()))
            || (dynamic_cast<const VTAdjustableStarShape *>(copy.get()) && dynamic_cast<const VTAdjustableStarShape *>(current.get())));
    if (sameAdjustableKind && !current->shapeData().isEmpty())
        return copy->shapeWithShapeData(current->shapeData());
    return copy;
}

} // namespace

// FlattenedShapeViewModel --------------------------------------------------------------------------

FlattenedShapeViewModel::FlattenedShapeViewModel(TavloViewModel *viewModel)
    : SolidGraphicInspectorViewModel(viewModel),
      m_radius(
          [](Graphic &graphic) -> std::optional<double> {
              const auto stroke = graphic.strokeStyle();
              return stroke ? std::optional(stroke->cornerRadius()) : std::optional(0.0);
          },
          [](Graphic &graphic, const double &radius) {
              if (!std::isfinite(radius) || radius < 0 || radius > 1.0e7)
                  return;
              auto stroke = graphic.strokeStyle() ? graphic.strokeStyle() : std::make_shared<const StrokeStyleElement>();
              graphic.setStrokeStyle(stroke->styleWithCornerRadius(radius));
          }),
      m_shape(
          [](Graphic &graphic) -> std::optional<InspectedShape> {
              const auto *shaped = cachedDowncast<const ShapedGraphic>(&graphic);
              if (!shaped || !shaped->shape())
                  return std::nullopt;
              return InspectedShape {shaped->shape()};
          },
          [](Graphic &graphic, const InspectedShape &chosen) {
              auto *shaped = cachedDowncast<ShapedGraphic>(&graphic);
              if (!shaped || !chosen.shape)
                  return;
              const QRectF bounds = shaped->geometricBounds();
              if (const ShapePtr shape = adjustedShape(*chosen.shape, *shaped, bounds))
                  shaped->setShape(shape, bounds);
          })
{
}

GraphicList FlattenedShapeViewModel::inspectedGraphics() const
{
    GraphicList graphics = SolidGraphicInspectorViewModel::inspectedGraphics();
    std::erase_if(graphics, [](const GraphicPtr &graphic) { return !cachedDowncast<const ShapedGraphic>(graphic.get()); });
    return graphics;
}

void FlattenedShapeViewModel::updatePalette()
{
    SolidGraphicInspectorViewModel::updatePalette();
    const GraphicList graphics = inspectedGraphics();
    m_shape.update(graphics, *this);
    m_radius.update(graphics, *this);
    didRefresh();
}

// MagnetViewModel -------------------------------------------------------------------------------------

namespace {
int &defaultMagnetCount()
{
    static int count = 10;
    return count;
}
} // namespace

MagnetViewModel::MagnetViewModel(TavloViewModel *viewModel)
    : SolidGraphicInspectorViewModel(viewModel),
      m_magnetSet(
          [](Graphic &graphic) -> std::optional<int> {
              if (const auto *group = cachedDowncast<const Group>(&graphic))
                  return group->onlyConnectToTheGroup() ? std::optional(0) : std::nullopt;
              const auto *magnetic = cachedDowncast<const VTMagneticGraphic>(&graphic);
              return magnetic ? std::optional(magnetic->magnetTag()) : std::nullopt;
          },
          [](Graphic &graphic, const int &code) {
              if (auto *group = cachedDowncast<Group>(&graphic)) {
                  group->setOnlyConnectToTheGroup(true);
                  return;
              }
              if (auto *magnetic = cachedDowncast<VTMagneticGraphic>(&graphic))
                  magnetic->setMagnetTag(code);
          })
{
}

int MagnetViewModel::defaultNumberOfMagnets()
{
    return defaultMagnetCount();
}

bool MagnetViewModel::assignMagnetsPerSide(int count)
{
    if (count < 0 || count > 20)
        return false;
    defaultMagnetCount() = count;
    const GraphicList graphics = editableGraphics();
    const bool allMagnetic = !graphics.empty() && std::all_of(graphics.begin(), graphics.end(), [](const GraphicPtr &g) {
        return cachedDowncast<VTMagneticGraphic>(g.get()) != nullptr;
    });
    if (!allMagnetic)
        return false;
    performEdit([&] {
        for (const GraphicPtr &graphic : graphics)
            cachedDowncast<VTMagneticGraphic>(graphic.get())->setSpacedMagnets(count);
    });
    return true;
}

void MagnetViewModel::runCustomMagnetsAlert(QWidget *parent)
{
    if (!parent)
        return;
    auto *field = new QSpinBox;
    field->setObjectName(QStringLiteral("customMagnetsField"));
    field->setRange(0, 20);
    field->setValue(defaultNumberOfMagnets());
    field->setFixedSize(60, 22);
    const std::weak_ptr<InspectorViewModel> weak = weak_from_this();
    // The alert and its field go once it is answered.
    auto alert = std::make_shared<QPointer<AlertWithAccessory>>();
    auto done = [alert, field] {
        field->deleteLater();
        if (*alert)
            (*alert)->deleteLater();
    };
    auto presented = ControlBinding<bool>::constant(false);
    *alert = new AlertWithAccessory(parent, QObject::tr("Number of magnets per side"), presented,
                                    {{QObject::tr("Assign Magnets"),
                                      [weak, field, done] {
                                          if (auto self = std::static_pointer_cast<MagnetViewModel>(weak.lock()))
                                              self->assignMagnetsPerSide(field->value());
                                          done();
                                      }},
                                     {QObject::tr("Cancel"), done}},
                                    QString(), field);
    presented.setValue(true);
}

void MagnetViewModel::updatePalette()
{
    SolidGraphicInspectorViewModel::updatePalette();
    const GraphicList graphics = inspectedGraphics();
    const bool allMagnetic = std::all_of(graphics.begin(), graphics.end(), [](const GraphicPtr &graphic) {
        return cachedDowncast<const VTMagneticGraphic>(graphic.get()) || cachedDowncast<const Group>(graphic.get());
    });
    m_magnetSet.update(allMagnetic ? graphics : GraphicList(), *this);
    didRefresh();
}

// ShapeViewModel --------------------------------------------------------------------------------------

ShapeViewModel::ShapeViewModel(TavloViewModel *viewModel)
    : SolidGraphicInspectorViewModel(viewModel),
      m_flattened(std::make_shared<FlattenedShapeViewModel>(viewModel)),
      m_magnets(std::make_shared<MagnetViewModel>(viewModel)),
      m_connectToMembers(
          [](Graphic &graphic) -> std::optional<bool> {
              const auto *group = cachedDowncast<const Group>(&graphic);
              return group ? !group->onlyConnectToTheGroup() : false;
          },
          [](Graphic &graphic, const bool &toMembers) {
              if (auto *group = cachedDowncast<Group>(&graphic))
                  group->setOnlyConnectToTheGroup(!toMembers);
          }),
      // A group always takes lines: as a whole, or through its members.
      m_allowsConnections(
          [](Graphic &graphic) -> std::optional<bool> {
              if (graphic.asGroup())
                  return true;
              const auto *magnetic = cachedDowncast<const VTMagneticGraphic>(&graphic);
              return magnetic ? std::optional(magnetic->allowConnections()) : std::nullopt;
          },
          [](Graphic &graphic, const bool &allow) {
              if (auto *magnetic = cachedDowncast<VTMagneticGraphic>(&graphic))
                  magnetic->setAllowConnections(allow);
          })
{
    sortBuiltInShapes();
    updateDocumentShapes();
}

void ShapeViewModel::invalidate()
{
    m_flattened->invalidate();
    m_magnets->invalidate();
    SolidGraphicInspectorViewModel::invalidate();
}

void ShapeViewModel::sortBuiltInShapes()
{
    for (const QString &name : Shape::allShapeNames()) {
        const ShapePtr shape = Shape::shapeWithShapeName(name);
        if (!shape)
            continue;
        const double position = shape->inspectorPosition();
        if (dynamic_cast<const BezierShape *>(shape.get()) || shape->shouldExport() || isCustomShape(*shape))
            m_builtInDocument.push_back(shape);
        else if (position <= 10.0)
            m_common.push_back(shape);
        else if (position < 10.4)
            m_adjustable.push_back(shape);
        else
            m_uncommon.push_back(shape);
    }
}

const ShapeList &ShapeViewModel::documentShapes() const
{
    workOutDocumentShapes();
    return m_document;
}

const ShapeList &ShapeViewModel::allShapes() const
{
    workOutDocumentShapes();
    return m_all;
}

void ShapeViewModel::workOutDocumentShapes() const
{
    if (!m_documentShapesStale)
        return;
    m_documentShapesStale = false;
    ShapeList shapes = m_builtInDocument;
    VTModel *canvas = viewModel() ? viewModel()->currentModel() : nullptr;
    VTPortfolio *portfolio = canvas ? canvas->portfolio() : nullptr;
    auto take = [&](bool bezier) {
        ShapeList taken;
        for (const VTModelPtr &model : portfolio ? portfolio->models() : std::vector<VTModelPtr>())
            for (const GraphicPtr &graphic : model->allGraphics()) {
                const auto *shaped = cachedDowncast<const ShapedGraphic>(graphic.get());
                const ShapePtr shape = shaped ? shaped->shape() : nullptr;
                if (!shape || bool(dynamic_cast<const BezierShape *>(shape.get())) != bezier || (!bezier && !shape->canExport()))
                    continue;
                auto similar = [&](const ShapePtr &other) { return other->isSimilarToShape(*shape); };
                if (std::none_of(shapes.begin(), shapes.end(), similar) && std::none_of(taken.begin(), taken.end(), similar))
                    taken.push_back(shape);
            }
        shapes.insert(shapes.end(), taken.begin(), taken.end());
    };
    take(false);
    take(true);
    m_document = std::move(shapes);
    m_all.clear();
    for (const ShapeList *list : {&m_common, &m_adjustable, &m_uncommon, static_cast<const ShapeList *>(&m_document)})
        m_all.insert(m_all.end(), list->begin(), list->end());
}

std::vector<VTMagneticGraphic *> ShapeViewModel::inspectedMagneticGraphics() const
{
    std::vector<VTMagneticGraphic *> magnetic;
    for (const GraphicPtr &graphic : inspectedGraphics())
        if (auto *m = cachedDowncast<VTMagneticGraphic>(graphic.get()))
            magnetic.push_back(m);
    return magnetic;
}

void ShapeViewModel::runOnSelection(bool (VTModel::*command)(VTSelection &))
{
    TavloViewModel *window = viewModel();
    VTModel *canvas = window ? window->currentModel() : nullptr;
    VTSelection *selection = window ? window->currentSelection() : nullptr;
    if (canvas && selection && !window->readOnly())
        (canvas->*command)(*selection);
}

void ShapeViewModel::unionShapes()
{
    runOnSelection(&VTModel::unionShapesInSelection);
}

void ShapeViewModel::intersectShapes()
{
    runOnSelection(&VTModel::intersectShapesInSelection);
}

void ShapeViewModel::subtractShapes()
{
    runOnSelection(&VTModel::subtractShapesInSelection);
}

void ShapeViewModel::uncombineShapes()
{
    runOnSelection(&VTModel::uncombineShapesInSelection);
}

bool ShapeViewModel::canCombineShapes() const
{
    const GraphicList graphics = inspectedGraphics();
    return graphics.size() >= 2 && std::none_of(graphics.begin(), graphics.end(), [](const GraphicPtr &graphic) {
               return graphic->asGroup() != nullptr;
           });
}

bool ShapeViewModel::hasCombinedShapes() const
{
    const GraphicList graphics = editableGraphics();
    return std::any_of(graphics.begin(), graphics.end(), [](const GraphicPtr &graphic) {
        const auto *shaped = cachedDowncast<const ShapedGraphic>(graphic.get());
        return shaped && !CombinedShapes::combinedShapes(*shaped).empty();
    });
}

bool ShapeViewModel::editableGraphicsAreAllGroups() const
{
    const GraphicList graphics = editableGraphics();
    return std::all_of(graphics.begin(), graphics.end(),
                       [](const GraphicPtr &graphic) { return cachedDowncast<const Group>(graphic.get()); });
}

QImage ShapeViewModel::renderPreview(const Shape &shape, bool selected, bool hollow, int size) const
{
    if (size <= 0)
        return {};
    const QPalette colours = QGuiApplication::palette();
    const QColor ink = selected ? colours.color(QPalette::HighlightedText) : PaletteColors::label(colours);
    const QColor fill = PaletteColors::tertiarySystemFill(colours);
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                            .arg(shape.shapeName(), QString::number(qHash(shape.shapeData().size())))
                            .arg(size)
                            .arg(int(selected))
                            .arg(int(hollow))
                            .arg(ink.rgba())
                            .arg(fill.rgba());
    // Adjustable shapes of one name differ by their parameters: those are not cached.
    const bool cacheable = shape.shapeData().isEmpty();
    if (cacheable)
        if (const auto found = m_previews.find(key); found != m_previews.end())
            return found->second;
    // Drawn by a graphic of its own in device pixels, so the preview looks as the shape will
    // on the canvas: filled, outlined and with a soft shadow below.
    const qreal ratio = std::max<qreal>(1.0, qApp ? qApp->devicePixelRatio() : 1.0);
    const double pixels = size * ratio;
    const QRectF bounds(ratio, ratio, pixels - 2 * ratio, pixels - 2 * ratio);
    ShapePtr drawn = shape.copy();
    if (const auto *arrow = dynamic_cast<const VTAdjustableArrowShape *>(drawn.get()))
        drawn = arrow->withArrowWidth(10.0 / bounds.width(), 0.5); // a head 10 pixels long
    const std::shared_ptr<ShapedGraphic> graphic = ShapedGraphic::make(bounds);
    graphic->setShape(drawn, bounds);
    graphic->setFillStyle(graphic->fillStyle()
                              ->styleWithDraws(!hollow)
                              ->styleWithFillType(VTFillType::Solid)
                              ->styleWithColor(VTColor::fromQColor(fill).value_or(VTColor::gray(0.5, 0.2))));
    graphic->setShadowStyle(graphic->shadowStyle()
                                ->styleWithDraws(true)
                                ->styleWithShadowVector(0.0, 1.0)
                                ->styleWithFuzziness(1.0)
                                ->styleWithColor(VTColor::gray(0.0, 0.1)));
    graphic->setStrokeStyle(graphic->strokeStyle()
                                ->styleWithDraws(true)
                                ->styleWithLineWidth(1.0)
                                ->styleWithColor(VTColor::fromQColor(ink).value_or(VTColor::gray(0.0))));
    graphic->disableInheritance();
    const int side = int(std::ceil(pixels));
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    VTDrawingViewProperties properties;
    properties.showEditingMarks = false;
    properties.drawBackground = false;
    graphic->draw(painter, properties);
    painter.end();
    image.setDevicePixelRatio(ratio);
    if (cacheable)
        m_previews[key] = image;
    return image;
}

QImage ShapeViewModel::preview(const Shape &shape) const
{
    return renderPreview(shape, false, false, previewSize);
}

QImage ShapeViewModel::largePreview(const Shape &shape, bool selected) const
{
    return renderPreview(shape, selected, false, largePreviewSize);
}

QImage ShapeViewModel::hudPreview() const
{
    const MultipleValues<InspectedShape> &shape = m_flattened->shape().wrappedValue();
    if (shape.isOne() && shape.singleValue()->shape)
        if (QImage image = preview(*shape.singleValue()->shape); !image.isNull())
            return image;
    // Mixed shapes and no shape have pictures of their own.
    const QString name = shape.isMultiple() ? QStringLiteral("square.on.circle") : QStringLiteral("circle.slash");
    const qreal ratio = std::max<qreal>(1.0, qApp ? qApp->devicePixelRatio() : 1.0);
    QImage image = InspectorRows::picture(name).pixmap(QSize(previewSize, previewSize), ratio).toImage();
    image.setDevicePixelRatio(ratio);
    return image;
}

void ShapeViewModel::updatePalette()
{
    SolidGraphicInspectorViewModel::updatePalette();
    updateDocumentShapes();
    const GraphicList graphics = inspectedGraphics();
    GraphicList groups, connectable;
    for (const GraphicPtr &graphic : graphics) {
        if (graphic->asGroup())
            groups.push_back(graphic);
        if (graphic->asGroup() || cachedDowncast<const VTMagneticGraphic>(graphic.get()))
            connectable.push_back(graphic);
    }
    m_allowsConnections.update(connectable, *this);
    m_connectToMembers.update(groups, *this);
    m_flattened->updatePalette();
    m_magnets->updatePalette();
    didRefresh();
}
