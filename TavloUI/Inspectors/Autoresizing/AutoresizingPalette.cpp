/*
 * Shows the autoresizing options of the inspected graphics and changes them by clicks. The strut
 * control and the preview share one AutoresizingViewModel and repaint when it refreshes, so a
 * click reaches the preview through the model. Painting and hit testing both use strutFrame, which
 * keeps the picture and the clickable areas together. The control knows nothing of the preview: it
 * emits pause and resume signals, which the palette connects to the animation that it also starts
 * and stops as the pointer enters and leaves.
 */
#include "AutoresizingPalette.h"

#include "AutoresizingViewModel.h"

#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>

namespace {

// The order decides clicks where frames overlap or touch, since clickAt takes the first match. The
// width and height frames cross in the middle: (38, 45) lies in both but outside the centre
// square, so it toggles the width.
constexpr int struts[] = {Graphic::MinXMargin, Graphic::MinYMargin, Graphic::WidthSizable, Graphic::HeightSizable,
                          Graphic::MaxYMargin, Graphic::MaxXMargin};

bool isVertical(int option)
{
    return option == Graphic::MinYMargin || option == Graphic::HeightSizable || option == Graphic::MaxYMargin;
}

QColor grey(double white)
{
    return QColor::fromRgbF(float(white), float(white), float(white));
}

/// One axis of the preview's rectangle: its start and length in a group of length `side`.
std::pair<double, double> previewAxis(double side, bool low, bool size, bool high)
{
    // With the group at its smallest, 80 * 0.5 = 40, a fixed length of 30 and a margin of 5 on
    // either side just fit. Changing one of these numbers, or the animation's end value, calls for
    // checking the others.
    constexpr double margin = 5;
    constexpr double fixedLength = 30;
    double length = fixedLength;
    // For a side of 80, a flexible size takes 53.3 when both margins flex, 70 when neither does,
    // and 37.5 when one does.
    if (size && low && high)
        length = side * 2 / 3;
    else if (size && !low && !high)
        length = side - 2 * margin;
    else if (size)
        length = (side - margin) / 2;
    // Slack goes to the flexible margins. With side 80 and a fixed size, both margins give a start
    // of 25, the low one alone 45 and the high one alone 5. With nothing flexible the start stays
    // at 5, so the slack ends up on the high side.
    const bool lowGrows = low;
    const bool highGrows = high || (!low && !size);
    const double spare = side - length;
    double start = margin;
    if (lowGrows && highGrows)
        start = spare / 2;
    else if (lowGrows)
        start = spare - margin;
    return {start, length};
}

} // namespace

// The axes are worked out independently, each from its own three bits. With side 80 and only
// WidthSizable and MinYMargin set, the result is x 5, y 45, width 70, height 30.
QRectF autoresizingPreviewRect(double side, int options)
{
    const auto [x, width] = previewAxis(side, options & Graphic::MinXMargin, options & Graphic::WidthSizable,
                                        options & Graphic::MaxXMargin);
    const auto [y, height] = previewAxis(side, options & Graphic::MinYMargin, options & Graphic::HeightSizable,
                                         options & Graphic::MaxYMargin);
    return {x, y, width, height};
}

// AutoresizingStrutControl ----------------------------------------------------------------------------

AutoresizingStrutControl::AutoresizingStrutControl(std::shared_ptr<AutoresizingViewModel> model, QWidget *parent)
    : QWidget(parent), m_model(std::move(model))
{
    setObjectName(QStringLiteral("autoresizingStruts"));
    // strutFrame returns fixed coordinates in a 90 by 90 box, so the widget must not be stretched
    // by its layout.
    setFixedSize(90, 90);
    if (m_model)
        m_refreshToken = m_model->observeRefresh([this](int) {
            setEnabled(!m_model->disabled());
            update();
        });
}

// Along each axis the box divides into 25, 40 and 25, and the 15 wide beams are centred on 45. Any
// value that isn't one of the six options gets the centre square, not just 0.
QRectF AutoresizingStrutControl::strutFrame(int option)
{
    switch (option) {
    case Graphic::MinXMargin:
        return {0, 37.5, 25, 15};
    case Graphic::MaxXMargin:
        return {65, 37.5, 25, 15};
    case Graphic::MinYMargin:
        return {37.5, 0, 15, 25};
    case Graphic::MaxYMargin:
        return {37.5, 65, 15, 25};
    case Graphic::WidthSizable:
        return {25, 37.5, 40, 15};
    case Graphic::HeightSizable:
        return {37.5, 25, 15, 40};
    default:
        return {40, 40, 10, 10};
    }
}

void AutoresizingStrutControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &colours = palette();
    painter.setPen(QPen(PaletteColors::secondaryLabel(colours), 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(QPen(grey(0.7), 1));
    // The half-pixel inset puts the one-pixel line inside the square from 25 to 65, where the
    // margin frames end and the size frames begin.
    painter.drawRect(QRectF(25.5, 25.5, 39, 39));
    if (!m_model)
        return;
    for (int option : struts) {
        const MultipleValues<bool> &value = m_model->flexible(option).wrappedValue();
        const bool disabled = m_model->isToggleDisabled(option);
        QColor colour = Qt::red;
        double width = 1;
        bool dashed = false;
        if (value.isOne() && *value.singleValue()) {
            colour = grey(0.7);
        } else if (value.isOne()) {
            // Only a fixed strut shows that its toggle is disabled, by turning mid-grey instead of
            // red. A flexible one looks the same either way.
            colour = disabled ? grey(0.5) : QColor(Qt::red);
            width = 2;
        } else {
            dashed = true;
        }
        QPen pen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        // Qt measures dashes in pen widths, so dividing by the width keeps them 3 pixels long
        // whatever the pen. The flat cap stops them from growing into the gaps.
        if (dashed)
            pen.setDashPattern({3.0 / width, 3.0 / width});
        painter.setPen(pen);
        // The inset applies to the drawing only and separates beams whose frames share an edge;
        // clicks still count over the full frame.
        const QRectF beam = strutFrame(option).adjusted(SpacingConstants::small, SpacingConstants::small,
                                                        -SpacingConstants::small, -SpacingConstants::small);
        if (isVertical(option)) {
            painter.drawLine(QPointF(beam.left(), beam.top()), QPointF(beam.right(), beam.top()));
            painter.drawLine(QPointF(beam.center().x(), beam.top()), QPointF(beam.center().x(), beam.bottom()));
            painter.drawLine(QPointF(beam.left(), beam.bottom()), QPointF(beam.right(), beam.bottom()));
        } else {
            painter.drawLine(QPointF(beam.left(), beam.top()), QPointF(beam.left(), beam.bottom()));
            painter.drawLine(QPointF(beam.left(), beam.center().y()), QPointF(beam.right(), beam.center().y()));
            painter.drawLine(QPointF(beam.right(), beam.top()), QPointF(beam.right(), beam.bottom()));
        }
    }
}

void AutoresizingStrutControl::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        clickAt(event->position());
}

void AutoresizingStrutControl::clickAt(const QPointF &point)
{
    if (!m_model || m_model->disabled())
        return;
    // The centre square lies inside both the width and the height frame, so it has to be tested
    // before the struts or it could never be hit.
    if (strutFrame(0).contains(point)) {
        toggleCentre();
        return;
    }
    for (int option : struts)
        if (strutFrame(option).contains(point)) {
            // A strut that may not be toggled still uses up the click. Without the return below, a
            // click in the crossing would go on to the height strut.
            if (!m_model->isToggleDisabled(option))
                toggle(option);
            return;
        }
}

void AutoresizingStrutControl::pauseAnimation()
{
    emit animationPaused();
    QPointer<AutoresizingStrutControl> self(this);
    // Passing this as the timer's context drops the call if the control is destroyed within the
    // 200 milliseconds.
    QTimer::singleShot(200, this, [self] {
        if (self)
            emit self->animationResumed();
    });
}

// The caller must have checked isToggleDisabled, as nothing here tests it again.
void AutoresizingStrutControl::toggle(int option)
{
    pauseAnimation();
    auto &value = m_model->flexible(option);
    const MultipleValues<bool> shown = value.wrappedValue();
    // A mixed selection becomes fixed on the first click and flexible on the next; a shared value
    // is simply inverted.
    const bool flexible = shown.isOne() ? !*shown.singleValue() : false;
    inspectorBinding(m_model, value).setValue(MultipleValues<bool>::one(flexible));
    update();
}

void AutoresizingStrutControl::toggleCentre()
{
    pauseAnimation();
    const MultipleValues<bool> width = m_model->widthFlexible().wrappedValue();
    const MultipleValues<bool> height = m_model->heightFlexible().wrappedValue();
    // Both flexible gives fixed, while one or neither gives flexible for both, so an uneven pair
    // is first made equal. If either option is mixed, both become fixed.
    const bool flexible = width.isOne() && height.isOne() ? !(*width.singleValue() && *height.singleValue()) : false;
    // Both answers are taken before the edit, so writing the width can't change whether the height
    // is written. An axis whose toggle is disabled keeps its value while the other still changes.
    const bool widthOff = m_model->isToggleDisabled(Graphic::WidthSizable);
    const bool heightOff = m_model->isToggleDisabled(Graphic::HeightSizable);
    m_model->performEdit([&] {
        if (!widthOff)
            m_model->widthFlexible().setWrappedValue(MultipleValues<bool>::one(flexible));
        if (!heightOff)
            m_model->heightFlexible().setWrappedValue(MultipleValues<bool>::one(flexible));
    });
    m_model->updatePalette();
    update();
}

// AutoresizingPreview ---------------------------------------------------------------------------------

AutoresizingPreview::AutoresizingPreview(std::shared_ptr<AutoresizingViewModel> model, QWidget *parent)
    : QWidget(parent), m_model(std::move(model)), m_animation(this, "animateFactor")
{
    setObjectName(QStringLiteral("autoresizingPreview"));
    setMinimumSize(90, 90);
    // The animation writes the factor through the animateFactor property named in the constructor,
    // so that name must match the Q_PROPERTY. The range from 1.0 to 0.5 gives a group of 80 down
    // to 40 pixels.
    m_animation.setStartValue(1.0);
    m_animation.setEndValue(0.5);
    m_animation.setDuration(750);
    m_animation.setLoopCount(-1);
    m_animation.setEasingCurve(QEasingCurve::Linear);
    // Each loop runs the other way, so the square shrinks and grows back.
    connect(&m_animation, &QAbstractAnimation::currentLoopChanged, this, [this](int loop) {
        m_animation.setDirection(loop % 2 ? QAbstractAnimation::Backward : QAbstractAnimation::Forward);
    });
    if (m_model)
        m_refreshToken = m_model->observeRefresh([this](int) {
            setEnabled(!m_model->disabled());
            update();
        });
}

void AutoresizingPreview::setAnimateFactor(double factor)
{
    m_factor = factor;
    update();
}

// Starting leaves a running animation where it is. Stopping alone would freeze the square at its
// momentary size, so the factor is set back to 1.0 and the still picture shows the full group.
void AutoresizingPreview::setAnimating(bool animating)
{
    if (animating) {
        if (!isAnimating())
            m_animation.start();
    } else {
        m_animation.stop();
        setAnimateFactor(1.0);
    }
}

// A disabled preview or one without a model never counts as mixed; otherwise a single option on
// which the graphics disagree is enough.
bool AutoresizingPreview::isMixed() const
{
    if (!isEnabled() || !m_model)
        return false;
    for (int option : struts)
        if (!m_model->flexible(option).wrappedValue().isOne())
            return true;
    return false;
}

void AutoresizingPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &colours = palette();
    painter.setPen(QPen(PaletteColors::tertiaryLabel(colours), 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    // With nothing inspected there are no options to picture, so only the outer frame is drawn.
    if (!m_model || m_model->inspected().empty())
        return;
    if (isMixed()) {
        QFont italic = font();
        italic.setItalic(true);
        painter.setFont(italic);
        painter.setPen(PaletteColors::tertiaryLabel(colours));
        painter.drawText(rect(), Qt::AlignCenter, tr("mixed selection"));
        return;
    }
    // Reached only when the selection is not reported as mixed, so one combined set of bits can
    // stand for all the graphics.
    int options = 0;
    for (int bit : m_model->mask())
        options |= bit;
    const double side = 80 * m_factor;
    // The corner is derived from the full size of 80, not from the current side, so the top left
    // stays put and only the right and bottom edges move. In a 90 by 90 widget it is (5, 5) at
    // every factor.
    const QPointF corner(width() / 2.0 - 40, height() / 2.0 - 40);
    const QRectF group(corner, QSizeF(side, side));
    painter.setPen(QPen(PaletteColors::tertiaryLabel(colours), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(group.adjusted(0.5, 0.5, -0.5, -0.5));
    // The rectangle is computed within the group, from the shrunken side, and then moved by the
    // group's corner.
    const QRectF graphic = autoresizingPreviewRect(side, options).translated(corner);
    painter.setPen(QPen(PaletteColors::secondaryLabel(colours), 1));
    painter.setBrush(Qt::red);
    painter.drawRect(graphic.adjusted(0.5, 0.5, -0.5, -0.5));
}

// AutoresizingPalette ---------------------------------------------------------------------------------

AutoresizingPalette::AutoresizingPalette(const PaletteEnvironment &environment, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("autoresizingPalette"));
    // If the environment holds another kind of view model, or none, the model is null: both
    // widgets then draw just their frames, and clicks do nothing.
    auto *window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    const std::shared_ptr<AutoresizingViewModel> model = window ? window->autoresizingViewModel.get() : nullptr;
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(SpacingConstants::normal));
    m_control = new AutoresizingStrutControl(model);
    m_preview = new AutoresizingPreview(model);
    row->addWidget(m_control, 0, Qt::AlignVCenter);
    row->addWidget(m_preview, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Pausing also returns the preview to full size, so for a moment after a click the new options
    // are seen at rest.
    connect(m_control, &AutoresizingStrutControl::animationPaused, this, [this] { m_preview->setAnimating(false); });
    connect(m_control, &AutoresizingStrutControl::animationResumed, this, [this] { m_preview->setAnimating(true); });
    // Sets the state the widgets start with; later changes arrive through their own refresh
    // observers.
    if (model) {
        m_control->setEnabled(!model->disabled());
        m_preview->setEnabled(!model->disabled());
    }
}

void AutoresizingPalette::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_preview->setAnimating(true);
}

void AutoresizingPalette::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_preview->setAnimating(false);
}

void AutoresizingPalette::registerContent()
{
    // The widget is made without a parent, so whoever asks the registry for it has to take
    // ownership.
    PaletteContentRegistry::registerMaker(PaletteType::autoresizing, [](const Palette &, const PaletteEnvironment &environment) {
        return static_cast<QWidget *>(new AutoresizingPalette(environment));
    });
}
