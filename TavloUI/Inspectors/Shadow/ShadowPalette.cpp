/*
 * Builds the shadow palette's controls on bindings to the view model's gathered values, and paints
 * and drives the offset square. Changes come back through the view model's refresh, which repaints
 * the square and lets applyStates enable or disable the rows. A drag on the square goes past the
 * bindings: the press calls beginOffsetDrag, moves call dragOffset and then updatePalette, and the
 * release calls endOffsetDrag, an order that keeps the moves in one undo group. Without a window
 * or a current canvas the palette stays an empty column.
 */
#include "ShadowPalette.h"

#include <TavloUI/ColorPicker/ColorEnvironment.h>
#include <TavloUI/ColorPicker/ColorWell.h>
#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteSlider.h>
#include <TavloUI/PaletteControls/UnitTextField.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTModel.h>

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include <algorithm>
#include <cmath>

using namespace InspectorRows;

namespace {

// Centred in the 60 point square the disc spans 18 to 42, so a shadow at the largest draggable
// offset of 10 reaches 8 or 52 and stays inside before any blur.
constexpr int discSize = 24;

} // namespace

// ShadowOffsetControl ------------------------------------------------------------------------------

ShadowOffsetControl::ShadowOffsetControl(std::shared_ptr<ShadowViewModel> viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(std::move(viewModel))
{
    setObjectName(QStringLiteral("shadowOffsetControl"));
    setFixedSize(controlWidth, controlWidth);
    if (m_viewModel)
        m_refreshToken = m_viewModel->observeRefresh([this](int) { update(); });
}

QPointF ShadowOffsetControl::offsetForLocation(QPointF location)
{
    // Qt goes on sending moves while the button is held outside the widget, so any location can
    // arrive here. The point (33, 28) gives the offset (3, -2), and (75, 10) gives (45, -20),
    // clamped to (10, -10). As in the widget, y grows downwards.
    const double limit = ShadowViewModel::maxDraggableOffset;
    return QPointF(std::clamp(location.x() - controlWidth / 2.0, -limit, limit),
                   std::clamp(location.y() - controlWidth / 2.0, -limit, limit));
}

void ShadowOffsetControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const MultipleValues<VTShadowType> type = m_viewModel ? m_viewModel->shadowType().wrappedValue() : MultipleValues<VTShadowType>();
    // The square is drawn light whatever the window's appearance, as a sheet would be.
    const QColor background = type.isNone() ? QColor(236, 236, 236) : QColor(Qt::white);
    const QRectF square = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.fillRect(rect(), background);
    p.setPen(QPen(QColor(128, 128, 128, 128), 1));
    p.drawRect(square);
    p.setClipRect(rect());
    const QRectF disc((controlWidth - discSize) / 2.0, (controlWidth - discSize) / 2.0, discSize, discSize);
    // Mixed types have no single picture, so the square stays empty, without even the object's
    // disc.
    if (type.isMultiple())
        return;
    const VTShadowType shown = type.singleValue().value_or(VTShadowType::None);
    const MultipleValues<QPointF> offset = m_viewModel ? m_viewModel->shadowOffset().wrappedValue() : MultipleValues<QPointF>();
    const MultipleValues<VTColor> color = m_viewModel ? m_viewModel->shadowColor().wrappedValue() : MultipleValues<VTColor>();
    const MultipleValues<double> blur = m_viewModel ? m_viewModel->fuzziness().wrappedValue() : MultipleValues<double>();
    // A mixed colour falls back to black and a mixed blur to none, but a mixed offset leaves the
    // shadow out, since both branches below ask for a single one.
    const QColor ink = color.isOne() ? color.singleValue()->toQColor() : QColor(Qt::black);
    const double radius = blur.isOne() ? *blur.singleValue() / 2.0 : 0.0;
    auto softDisc = [&](const QRectF &at, const QColor &fill) {
        // A blurred disc: rings fading outwards stand in for a blur.
        const int rings = std::max(1, int(std::ceil(radius)));
        // Painted from the largest ring inwards, so the overlapping layers add up towards the
        // middle. A blur of 8 gives radius 4 and rings 4 to 0 with factors 0.1, 0.2, 0.3, 0.4 and
        // 0.5; for an opaque colour the middle ends at about 0.85.
        for (int i = rings; i >= 0; --i) {
            QColor c = fill;
            c.setAlphaF(fill.alphaF() * (radius > 0 ? (1.0 - double(i) / (rings + 1)) : 1.0) / (radius > 0 ? 2.0 : 1.0));
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawEllipse(at.adjusted(-i, -i, i, i));
        }
    };
    // Both outer types look the same here. The object's disc is painted over the shadow afterwards
    // and hides the part beneath it.
    if ((shown == VTShadowType::BelowEverything || shown == VTShadowType::LowerLayers) && offset.isOne())
        softDisc(disc.translated(*offset.singleValue()), ink);
    // The disc is filled with the shadow's colour and a white disc is laid over it at the offset,
    // so colour remains on the side away from the offset: (4, 0) leaves it along the left edge.
    // The clip keeps both inside the object, and restoring the painter lifts it before the outline
    // is drawn.
    if (shown == VTShadowType::Inner && offset.isOne()) {
        p.save();
        QPainterPath circle;
        circle.addEllipse(disc);
        p.setClipPath(circle);
        p.fillRect(disc, ink);
        softDisc(disc.translated(*offset.singleValue()), Qt::white);
        p.restore();
    } else {
        p.setBrush(Qt::white);
    }
    // A white fill would cover the inner shadow just painted, so that case gets the outline alone.
    p.setBrush(shown == VTShadowType::Inner && offset.isOne() ? Qt::NoBrush : QBrush(Qt::white));
    p.setPen(QPen(Qt::black, 0.5));
    // The inset is half the pen's width, which keeps the outline within the 24 points of the disc.
    p.drawEllipse(disc.adjusted(0.25, 0.25, -0.25, -0.25));
}

void ShadowOffsetControl::mousePressEvent(QMouseEvent *event)
{
    if (!m_viewModel || event->button() != Qt::LeftButton || !isEnabled())
        return;
    // The press changes no offset; it notes the point from which dragsTo measures.
    m_pressedAt = event->position();
    m_moved = false;
    m_viewModel->beginOffsetDrag();
    event->accept();
}

bool ShadowOffsetControl::dragsTo(QPointF location)
{
    // Once passed, the threshold is not tested again until the next press. A press at (30, 30)
    // moved to (30, 30.5) becomes a drag, and coming back to (30, 30) still sets the offset to
    // zero.
    if (!m_moved) {
        const QPointF distance = location - m_pressedAt;
        m_moved = std::hypot(distance.x(), distance.y()) >= minimumDragDistance;
    }
    return m_moved;
}

void ShadowOffsetControl::mouseMoveEvent(QMouseEvent *event)
{
    // beginOffsetDrag may have declined, for want of a canvas or an undo manager; the moves then
    // do nothing.
    if (!m_viewModel || !m_viewModel->isDraggingOffset() || !dragsTo(event->position()))
        return;
    m_viewModel->dragOffset(offsetForLocation(event->position()));
    // Gathers the values again at once, so the square and the fields follow the pointer during the
    // drag.
    m_viewModel->updatePalette();
}

void ShadowOffsetControl::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_viewModel || !m_viewModel->isDraggingOffset())
        return;
    // A press released where it began is a click: it leaves the shadow, and no undo step.
    const bool dragged = dragsTo(event->position());
    // The release can lie beyond the last move, so its position is applied too, before
    // endOffsetDrag closes the undo group.
    if (dragged)
        m_viewModel->dragOffset(offsetForLocation(event->position()));
    m_viewModel->endOffsetDrag();
    if (dragged)
        m_viewModel->updatePalette();
}

// ShadowPalette ------------------------------------------------------------------------------------

ShadowPalette::ShadowPalette(const PaletteEnvironment &environment, DisplayMode, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("shadowPalette"));
    auto *window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    m_viewModel = window ? window->shadowViewModel.get() : nullptr;
    VTModel *canvas = window ? window->currentModel() : nullptr;
    auto *stack = column(PaletteVerticalSpacing);
    setLayout(stack);
    // The control pointers stay null on this path. That is harmless to applyStates, which is
    // called and observed only at the end of the full construction.
    if (!m_viewModel || !canvas)
        return;

    using Picker = MultipleValuesPickerExtended<VTShadowType>;
    std::vector<Picker::Item> items;
    for (VTShadowType type : allCases<VTShadowType>())
        items.push_back(Picker::Item::main(label(type), type));
    auto *type = new Picker(std::move(items), inspectorBinding(m_viewModel, m_viewModel->shadowType()));
    type->setObjectName(QStringLiteral("shadowTypePicker"));
    m_type = type;
    stack->addWidget(type);

    auto *colorRow = row(SpacingConstants::large);
    auto *well = new ColorWell(inspectorBinding(m_viewModel, m_viewModel->shadowColor()), window);
    well->setObjectName(QStringLiteral("shadowColorWell"));
    well->setFixedWidth(ColorWell::idealWidth);
    well->setToolTip(tr("Shadow color"));
    ColorEnvironment::setCustomColorList(well, StyleType::Shadow);
    const std::weak_ptr<ShadowViewModel> weak = m_viewModel;
    // The action stored on the well holds a weak reference, so it does not keep the view model
    // alive.
    ColorEnvironment::setClearColorAction(well, [weak] {
        if (const auto model = weak.lock())
            model->clearShadow();
    });
    m_color = well;
    colorRow->addWidget(well);
    auto *blurRow = row(SpacingConstants::small);
    blurRow->addWidget(pictureLabel(QStringLiteral("shadowBlur"), QStringLiteral("shadowImage")));
    auto *blur = new SliderWithValuesTextField({}, inspectorBinding(m_viewModel, m_viewModel->fuzziness()), 1, {0, 20}, nullptr, 1,
                                               std::nullopt, tr("mixed"));
    blur->setObjectName(QStringLiteral("shadowBlur"));
    blurRow->addWidget(blur, 1);
    m_blur = holder(blurRow, QStringLiteral("shadowBlurRow"));
    m_blur->setToolTip(tr("Shadow blur radius (larger is blurrier)"));
    colorRow->addWidget(m_blur, 1);
    stack->addLayout(colorRow);

    auto *offsetRow = row(SpacingConstants::large);
    offsetRow->addWidget(new ShadowOffsetControl(m_viewModel));
    auto *fields = column(6);
    UnitFieldOptions options;
    options.includeSteppers = true;
    options.currentScale = canvas->displayScale();
    // Offsets to the left or upwards are negative. The fields write through xOffset and yOffset,
    // whose setters do not apply the 10 point limit of dragging.
    options.allowNegatives = true;
    options.allowZero = true;
    options.incrementByTinyUnits = true;
    const struct
    {
        const char *image;
        const char *name;
        ViewModelInspectedValue<Graphic, double> &value;
        QString help;
    } components[] = {{"positionX", "shadowXOffsetField", m_viewModel->xOffset(), tr("Horizontal offset")},
                      {"positionY", "shadowYOffsetField", m_viewModel->yOffset(), tr("Vertical offset")}};
    for (const auto &component : components) {
        auto *line = row(6);
        line->addWidget(pictureLabel(QString::fromLatin1(component.image), QStringLiteral("shadowImage")));
        auto *field = NewUnitValuesTextField::forLengths(options, inspectorBinding(m_viewModel, component.value), std::nullopt, tr("mixed"));
        field->setObjectName(QString::fromLatin1(component.name));
        line->addWidget(field, 1);
        QWidget *holderRow = holder(line, QString::fromLatin1(component.name) + QStringLiteral("Row"));
        holderRow->setToolTip(component.help);
        fields->addWidget(holderRow);
    }
    offsetRow->addLayout(fields, 1);
    // One holder around the square and the fields lets applyStates switch them together, as Qt
    // disables children with their parent.
    m_offsetRow = holder(offsetRow, QStringLiteral("shadowOffsetRow"));
    m_offsetRow->setFixedHeight(60);
    stack->addWidget(m_offsetRow);
    // applyStates uses all four control pointers, so it is connected and first called after they
    // are set.
    m_refreshToken = m_viewModel->observeRefresh([this](int) { applyStates(); });
    applyStates();
}

QString ShadowPalette::typeHelp(const MultipleValues<VTShadowType> &type)
{
    if (!type.isOne())
        return {};
    switch (*type.singleValue()) {
    case VTShadowType::None:
        return {};
    case VTShadowType::BelowEverything:
        return tr("Shadow casts on anything below it");
    case VTShadowType::LowerLayers:
        return tr("Shadow does not cast on objects on the same layer, only lower layers");
    case VTShadowType::Inner:
        return tr("Shadow casts inside the shape");
    }
    return {};
}

void ShadowPalette::applyStates()
{
    // The type and the colour stay usable without a shadow because choosing either can turn one
    // on; blur and offset wait until every gathered type is a shadow.
    const bool shadow = m_viewModel->hasShadow();
    m_type->setEnabled(!m_viewModel->disabled());
    m_color->setEnabled(!m_viewModel->disabled());
    m_type->setToolTip(typeHelp(m_viewModel->shadowType().wrappedValue()));
    m_blur->setEnabled(shadow);
    m_offsetRow->setEnabled(shadow);
}

void ShadowPalette::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::shadow, [](const Palette &palette, const PaletteEnvironment &environment) {
        return static_cast<QWidget *>(new ShadowPalette(environment, palette.userDisplayMode()));
    });
}
