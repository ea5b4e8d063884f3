/*
 * Draws a three by three grid of dots and turns a left click on a dot into the view model's anchor
 * point. Painting and hit testing start from the same table, widget centre, dot size and angle, so
 * a dot is hit where it is drawn, also when the grid is turned. The control keeps no copy of the
 * anchor or the angle: both are read again when needed, and a notification merely asks for a
 * repaint.
 */
#include "GeometryAnchorControl.h"

#include "GeometryViewModel.h"

#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/VFPreference.h>

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <cmath>

namespace {

using Anchor = Graphic::AnchorPoint;

/// The dots row by row from the top, left to right.
constexpr Anchor dots[3][3] = {
    {Anchor::TopLeft, Anchor::TopMid, Anchor::TopRight},
    {Anchor::LeftMid, Anchor::Center, Anchor::RightMid},
    {Anchor::BottomLeft, Anchor::BottomMid, Anchor::BottomRight},
};

// Between the edges of neighbouring dots, so their centres lie a dot's diameter plus this apart.
constexpr double gap = SpacingConstants::normal;

} // namespace

GeometryAnchorControl::GeometryAnchorControl(std::shared_ptr<GeometryViewModel> viewModel,
                                             ControlBinding<MultipleValues<double>> rotation, QWidget *parent)
    : QWidget(parent), m_viewModel(std::move(viewModel)), m_rotation(std::move(rotation))
{
    setObjectName(QStringLiteral("geometryAnchorControl"));
    m_rotationToken = m_rotation.observe([this](const MultipleValues<double> &) { update(); });
    // A null view model is accepted: the grid then paints with the top left dot chosen and takes
    // no clicks.
    if (m_viewModel)
        m_refreshToken = m_viewModel->observeRefresh([this](int) { update(); });
}

double GeometryAnchorControl::dotDiameter()
{
    VFPreference *preference = TavloViewModel::paletteControlSizePreference();
    // A missing preference counts as the regular size, which gives 8.
    const int size = preference ? preference->enumeratedValue() : int(VTPaletteControlSize::Regular);
    return size == int(VTPaletteControlSize::Mini) || size == int(VTPaletteControlSize::Small) ? 6 : 8;
}

double GeometryAnchorControl::gridAngle() const
{
    const MultipleValues<double> rotation = m_rotation.value();
    // Mixed rotations, no rotation and a value that is not finite leave the grid upright; such a
    // value must not reach the painter's transform.
    return rotation.isOne() && std::isfinite(*rotation.singleValue()) ? *rotation.singleValue() : 0;
}

QSize GeometryAnchorControl::sizeHint() const
{
    // Room for the grid turned any way: its diagonal.
    const double side = 3 * dotDiameter() + 2 * gap;
    // A side of 40, for example, has a diagonal of 56.57, which rounds up to 57 and makes a room
    // of 59.
    const int room = int(std::ceil(side * std::sqrt(2.0))) + 2;
    return {room, room};
}

QPointF GeometryAnchorControl::dotCentre(Graphic::AnchorPoint anchor) const
{
    const double d = dotDiameter();
    const QPointF centre = QRectF(rect()).center();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            if (dots[row][column] == anchor) {
                // The point is turned about the origin first and moved to the centre afterwards.
                // At 90 degrees the top right dot's offset (step, -step) becomes (step, step), so
                // it shows at the lower right.
                QTransform turn;
                turn.translate(centre.x(), centre.y());
                turn.rotate(gridAngle());
                return turn.map(QPointF((column - 1) * (d + gap), (row - 1) * (d + gap)));
            }
    // An anchor that is not in the table gets the middle of the control, as Center does.
    return centre;
}

void GeometryAnchorControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colours = palette();
    const bool enabled = isEnabled();
    auto dimmed = [&](const QColor &colour) {
        return enabled ? colour : PaletteColors::withSystemEffect(colour, PaletteColors::SystemEffect::Disabled, colours);
    };
    const double d = dotDiameter();
    const double step = d + gap;
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.rotate(gridAngle());

    // The frame through the corner dots' centres.
    QPen frame(dimmed(PaletteColors::quaternaryLabel(colours)), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(frame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(-step, -step, 2 * step, 2 * step));

    const Anchor current = m_viewModel ? m_viewModel->anchorPoint() : Anchor::TopLeft;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const bool chosen = dots[row][column] == current;
            const double border = chosen ? 3 : 1;
            // A disabled control keeps the thick border on the chosen dot, but in the dimmed label
            // colour instead of the accent.
            const QColor borderColour = chosen && enabled ? PaletteColors::controlAccent(colours)
                                                          : dimmed(PaletteColors::tertiaryLabel(colours));
            const QRectF dot((column - 1) * step - d / 2, (row - 1) * step - d / 2, d, d);
            painter.setPen(Qt::NoPen);
            painter.setBrush(dimmed(PaletteColors::control(colours)));
            painter.drawEllipse(dot);
            // The border lies inside the dot's edge.
            const double inset = std::min(border, d / 2) / 2;
            // A pen straddles its path, so insetting by half its width puts the outer edge on the
            // dot's edge. With an 8 point dot and a border of 3 the path has radius 2.5 and the
            // ink runs from 1 to 4. With a 6 point dot it runs from 0 to 3 and fills the dot.
            painter.setPen(QPen(borderColour, std::min(border, d / 2), Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(dot.adjusted(inset, inset, -inset, -inset));
        }
}

void GeometryAnchorControl::mousePressEvent(QMouseEvent *event)
{
    if (!m_viewModel || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Two points beyond the dot's edge still count: 6 from the centre for an 8 point dot, 5 for a
    // 6 point one. A left click outside all the dots changes nothing.
    const double reach = dotDiameter() / 2 + 2;
    for (const auto &row : dots)
        for (Anchor anchor : row) {
            const QPointF offset = event->position() - dotCentre(anchor);
            if (std::hypot(offset.x(), offset.y()) <= reach) {
                m_viewModel->setAnchorPoint(anchor);
                update();
                return;
            }
        }
}
