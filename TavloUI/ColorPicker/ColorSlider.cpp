/*
 * Paints a colour gradient as a slider track and turns mouse positions into values from 0 to 1,
 * with an optional label and number field beside it. The track holds no value of its own: a drag
 * writes to the binding, and the binding's observer repaints the track with the knob in its new
 * place. The number field works through the same binding, so a typed number moves the knob and a
 * drag changes the field.
 */
#include "ColorSlider.h"

#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PaletteLabel.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/Palettes/PaletteConstants.h>

#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QBrush checkerboard(double side)
{
    // One period of the pattern: squares of half the side, white and light grey at half alpha.
    const int s = std::max(2, int(side));
    QImage tile(s, s, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    const QColor white(255, 255, 255, 128), grey(170, 170, 170, 128);
    // The second half takes the odd pixel: a side of 15 splits into 7 and 8, so the four squares
    // cover the tile without a gap.
    const int half = s / 2;
    painter.fillRect(0, 0, half, half, white);
    painter.fillRect(half, half, s - half, s - half, white);
    painter.fillRect(half, 0, s - half, half, grey);
    painter.fillRect(0, half, half, s - half, grey);
    return QBrush(tile);
}

} // namespace

ColorSliderTrack::ColorSliderTrack(ControlBinding<double> value, Callbacks callbacks, QWidget *parent)
    : QWidget(parent), m_value(std::move(value)), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("colorSliderTrack"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The observer uses this track, so its token is kept as a member and ends with it.
    m_valueToken = m_value.observe([this](double) { update(); });
}

double ColorSliderTrack::trackHeight() const
{
    return PaletteConstants::shared().colorSliderHeight();
}

QSize ColorSliderTrack::sizeHint() const
{
    return QSize(160, int(trackHeight() + 2 * trackCornerRadius));
}

QSize ColorSliderTrack::minimumSizeHint() const
{
    return QSize(int(knobWidth * 3), int(trackHeight() + 2 * trackCornerRadius));
}

void ColorSliderTrack::setColors(std::vector<VTColor> colors)
{
    // Every refresh of a colour control sets its tracks again: the same colours repaint nothing.
    if (colors == m_colors)
        return;
    // The gradient is built from these colours at each paint, so a repaint is all that a change
    // needs.
    m_colors = std::move(colors);
    update();
}

void ColorSliderTrack::setCheckerboard(bool draws)
{
    if (draws == m_checkerboard)
        return;
    m_checkerboard = draws;
    update();
}

double ColorSliderTrack::valueAt(double x) const
{
    // The inverse of knobRect(): both work over the width less one knob. With a span of 200, x 50
    // gives 0.25 and x 230 is held at 1. A track no wider than its knob gives 0, which also avoids
    // dividing by zero.
    const double span = width() - knobWidth;
    if (span <= 0)
        return 0;
    return std::clamp(x / span, 0.0, 1.0);
}

QRectF ColorSliderTrack::knobRect() const
{
    const double h = trackHeight();
    // The span is never negative, as std::clamp requires, and a value outside 0 to 1 keeps the
    // knob on the track: with a span of 200, a value of 1.5 puts it at 200.
    const double span = std::max(0.0, width() - knobWidth);
    const double x = std::clamp(span * m_value.value(), 0.0, span);
    const double top = (height() - h) / 2 - knobOverhang;
    return QRectF(x, top, knobWidth, h + 2 * knobOverhang);
}

void ColorSliderTrack::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double h = trackHeight();
    const double w = width();
    const QRectF track(0, (height() - h) / 2, w, h);
    QPainterPath shape;
    // The fill starts one point in, where the outline from edgePicture() ends: that line is
    // centred at 0.5 and covers 0 to 1.
    shape.addRoundedRect(track.adjusted(1, 1, -1, -1), trackCornerRadius, trackCornerRadius);
    const bool enabled = isEnabled();
    // The clip is meant for the checkerboard and the gradient only; restore() must come before the
    // knob, which is drawn past the track by knobOverhang.
    painter.save();
    painter.setClipPath(shape);
    // Painted before the gradient, so it shows through colours that are not opaque.
    if (m_checkerboard)
        painter.fillRect(track, checkerboard(h));
    if (!m_colors.empty()) {
        // Half a knob inside each end, so the colour under the knob's middle is the value's.
        QLinearGradient gradient(QPointF(knobWidth / 2, 0), QPointF(w - knobWidth / 2, 0));
        const size_t n = m_colors.size();
        for (size_t i = 0; i < n; ++i) {
            QColor c = m_colors[i].toQColor();
            if (!enabled)
                c = PaletteColors::withSystemEffect(c, PaletteColors::SystemEffect::Disabled, palette());
            // The stops are spread evenly: three colours sit at 0, 0.5 and 1. A single colour goes
            // to 0, as the division would otherwise be 0 by 0.
            gradient.setColorAt(n == 1 ? 0.0 : double(i) / double(n - 1), c);
        }
        painter.fillRect(track, gradient);
    }
    painter.restore();
    painter.drawImage(QPointF(0, 0), edgePicture(track));
    if (!enabled)
        return; // knob and shadow are clear while disabled
    const QRectF knob = knobRect();
    const bool dark = PaletteColors::isDark(palette());
    const QColor systemGray(142, 142, 147);
    painter.setPen(QPen(QColor(systemGray.red(), systemGray.green(), systemGray.blue(), 160), 1.0));
    painter.setBrush(dark ? systemGray : PaletteColors::control(palette()));
    painter.drawRoundedRect(knob.adjusted(0.5, 0.5, -0.5, -0.5), knobCornerRadius, knobCornerRadius);
}

// Keeps the outline as a picture of the whole widget and draws it again only when the pixel size,
// pixel ratio, track, enabled state or palette changes, so the repaints of a drag reuse it.
// Anything new that the drawing depends on must join the comparison, or a stale picture is
// returned. The reference is to the member, whose content the next call may replace.
const QImage &ColorSliderTrack::edgePicture(const QRectF &track)
{
    const double ratio = devicePixelRatioF();
    // Rounded up so that a fractional ratio cuts nothing off: a width of 101 at 1.5 is 151.5 and
    // takes 152 pixels.
    const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    const bool enabled = isEnabled();
    if (m_edge.size() == pixels && m_edge.devicePixelRatio() == ratio && m_edgeTrack == track && m_edgeEnabled == enabled
        && m_edgePalette == palette().cacheKey())
        return m_edge;
    m_edge = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // Set before the painter is opened, so the path below can use the widget's own coordinates.
    m_edge.setDevicePixelRatio(ratio);
    m_edge.fill(Qt::transparent);
    m_edgeTrack = track;
    m_edgeEnabled = enabled;
    m_edgePalette = palette().cacheKey();
    QColor border = QColor::fromRgbF(0.5f, 0.5f, 0.5f, 0.3f);
    if (!enabled)
        border = PaletteColors::withSystemEffect(border, PaletteColors::SystemEffect::Disabled, palette());
    QPainter painter(&m_edge);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath edge;
    edge.addRoundedRect(track.adjusted(0.5, 0.5, -0.5, -0.5), trackCornerRadius, trackCornerRadius);
    painter.setPen(QPen(border, 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(edge);
    return m_edge;
}

void ColorSliderTrack::drag(double x)
{
    m_value.setValue(valueAt(x));
    // The callback gets the value read back from the binding, not the one computed from the mouse,
    // so it reports what the binding now holds.
    if (m_callbacks.valueChanged)
        m_callbacks.valueChanged(m_value.value());
}

void ColorSliderTrack::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    // dragBegan runs before the first value is written, and mouseReleaseEvent() writes the last
    // value before dragEnded, so every change made by the mouse falls between the two.
    if (m_callbacks.dragBegan)
        m_callbacks.dragBegan();
    drag(event->position().x());
}

void ColorSliderTrack::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        drag(event->position().x());
}

void ColorSliderTrack::mouseReleaseEvent(QMouseEvent *event)
{
    // Releasing another button during a drag does not end it.
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    drag(event->position().x());
    m_dragging = false;
    if (m_callbacks.dragEnded)
        m_callbacks.dragEnded();
}

ColorSlider::ColorSlider(ControlBinding<double> value, Options options, ColorSliderTrack::Callbacks callbacks,
                         QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (!options.label.isEmpty()) {
        auto *label = new PaletteLabel(options.label, std::nullopt, this);
        label->setAlignment(Qt::AlignCenter);
        label->setFixedWidth(labelWidth);
        row->addWidget(label);
    }
    // Copied before callbacks is moved into the track, because the number field reports its
    // changes through the same function.
    const std::function<void(double)> changed = callbacks.valueChanged;
    m_track = new ColorSliderTrack(value, std::move(callbacks), this);
    m_track->setCheckerboard(options.drawBackgroundCheckerboard);
    row->addWidget(m_track, 1);
    if (options.formatter) {
        NumberFieldSettings settings;
        settings.formatter = options.formatter;
        settings.delta = options.delta;
        settings.showSteppers = false;
        settings.textAlignment = Qt::AlignCenter;
        // 40 points, or what "100%" needs in this font with the field's frame.
        const int fits = m_track->fontMetrics().horizontalAdvance(QStringLiteral("100%")) + 14;
        // If the text measures 30, it needs 44 with the frame and the field grows to that; at 20
        // it needs 34 and the field keeps textFieldWidth.
        const int fieldWidth = std::max(textFieldWidth, fits);
        settings.maximumTextFieldWidth = fieldWidth;
        // Adapts the slider's plain number to the optional one the field edits. An empty entry is
        // ignored, so the old value stays; a typed number is written and reported through
        // valueChanged, without dragBegan or dragEnded.
        const ControlBinding<std::optional<double>> field(
            [value] { return std::optional<double>(value.value()); },
            [value, changed](const std::optional<double> &typed) {
                if (!typed)
                    return;
                value.setValue(*typed);
                if (changed)
                    changed(*typed);
            },
            [value](auto observer) { return value.observe([observer](double v) { observer(v); }); });
        m_field = new TextFieldWithSteppers(field, settings, this);
        m_field->setFixedWidth(fieldWidth);
        row->addWidget(m_field);
    }
}
