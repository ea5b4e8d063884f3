/*
 * Edits a pattern or plain colour through two sets of controls, one wheel with two sliders for
 * each of the two colours. The controls themselves hold the two colours: foregroundColor() and
 * backgroundColor() read them whenever a swatch is drawn or a colour is sent. A user's change ends
 * in send(), which writes to the binding with m_sending set so that readColor() ignores the echo.
 * A colour from outside goes the other way, through readColor() into the controls, the swatch
 * icons and the selected row, with signals blocked so that reading never causes a write.
 */
#include "PatternColorPicker.h"
#include "ColorSwatch.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QSlider>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Smaller differences do not repaint the wheel. It lies below one slider step (0.001), so a single
// step of brightness still counts as a change.
constexpr double Unchanged = 0.0001;
// Sliders hold whole numbers, so a component from 0 to 1 is kept in thousandths: 0.3 is position
// 300.
constexpr int SliderSteps = 1000;
constexpr int SwatchSide = 40;

double sliderValue(const QSlider *slider)
{
    return double(slider->value()) / SliderSteps;
}

// Sets the position without valueChanged, which would otherwise write a colour. Values are clamped
// and rounded: 0.4567 becomes 457 and 1.2 becomes 1000.
void setSliderValue(QSlider *slider, double value)
{
    const QSignalBlocker blocker(slider);
    slider->setValue(int(std::lround(std::clamp(value, 0.0, 1.0) * SliderSteps)));
}

QSlider *componentSlider(Qt::Orientation orientation, const QString &name, const QString &tip, QWidget *parent)
{
    auto *slider = new QSlider(orientation, parent);
    slider->setObjectName(name);
    slider->setToolTip(tip);
    slider->setRange(0, SliderSteps);
    return slider;
}

} // namespace

ColorPickerWheelView::ColorPickerWheelView(QWidget *parent)
    : QWidget(parent)
{
    setMinimumSize(60, 60);
}

VTColor ColorPickerWheelView::color() const
{
    return VTColor::fromHSB(m_hue, m_saturation, m_brightness, 1.0);
}

// Like the two setters it calls, this emits no colorPicked(); only track() does, so a colour set
// from code is not taken for a user's choice.
void ColorPickerWheelView::setColor(const VTColor &color)
{
    const VTColor rgb = color.colorUsingSRGB();
    setHueSaturation(rgb.hueComponent(), rgb.saturationComponent());
    setBrightness(rgb.brightnessComponent());
}

void ColorPickerWheelView::setHueSaturation(double hue, double saturation)
{
    if (std::abs(hue - m_hue) < Unchanged && std::abs(saturation - m_saturation) < Unchanged)
        return;
    // Hue and saturation only move the marker, so a repaint is enough and the bitmap is kept.
    m_hue = hue;
    m_saturation = saturation;
    update();
}

void ColorPickerWheelView::setBrightness(double brightness)
{
    if (std::abs(brightness - m_brightness) < Unchanged)
        return;
    m_brightness = brightness;
    // Brightness is part of every pixel's colour, so the next paint must build the bitmap again.
    m_needsNewImage = true;
    update();
}

// Computes each pixel from its angle (hue) and its distance from the centre (saturation). A side
// of zero or less gives a null image and the loops do not run, so the divisions by c never meet
// zero.
QImage ColorPickerWheelView::wheelImage(int m, double brightness)
{
    QImage image(std::max(m, 0), std::max(m, 0), QImage::Format_RGBA8888_Premultiplied);
    const double c = m / 2.0;
    const double v = brightness * 255;
    for (int y = 0; y < m; ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < m; ++x) {
            uchar *pixel = row + 4 * x;
            const double dx = x - c;
            // Image rows run downwards; the flip makes angles grow counter-clockwise.
            const double dy = c - y;
            const double d = std::hypot(dx, dy);
            if (d > c) {
                // A new QImage has undefined contents, so pixels outside the circle must be
                // cleared too.
                std::fill(pixel, pixel + 4, uchar(0));
                continue;
            }
            // Alpha falls from 255 to 0 across the last pixel before the rim, which smooths the
            // edge: half a pixel inside it is 127.
            const double a = d > c - 1 ? std::floor(std::min((c - d) * 255, 255.0)) : 255.0;
            const double theta = std::atan2(dy, dx) * 180 / std::numbers::pi;
            // The share of white is 1 at the centre and 0 at the rim; it sets the lowest channel,
            // so the centre has all three channels at full brightness.
            const double w = std::max(0.0, 1 - d / c);
            const double low = w * v;
            double channel[3];
            int full;
            double t;
            // The circle is cut into three sectors of 120 degrees, each around the hue of its full
            // channel (red 0, green 120, blue -120). t runs from -1 to 1 across a sector, with 0
            // at the pure hue. At 180 degrees the green and blue sectors both give cyan, so there
            // is no seam.
            if (theta >= -60 && theta < 60) {
                full = 0;
                t = theta / 60;
            } else if (theta >= 60) {
                full = 1;
                t = (theta - 120) / 60;
            } else {
                full = 2;
                t = (theta + 120) / 60;
            }
            // The other two channels in the order "below, above" the full one's hue.
            const int before = (full + 2) % 3;
            const int after = (full + 1) % 3;
            // The middle channel rises from the lowest value at the pure hue to the full value at
            // the sector's edge. At 30 degrees on the rim with brightness 1, t is 0.5, so red is
            // 255, green 127.5 and blue 0, an orange.
            const double middle = v - (v - low) * (1 - std::abs(t));
            channel[full] = v;
            channel[t < 0 ? before : after] = middle;
            channel[t < 0 ? after : before] = low;
            for (int i = 0; i < 3; ++i)
                pixel[i] = uchar(std::floor(a / 255 * channel[i]));
            pixel[3] = uchar(a);
        }
    }
    return image;
}

// Leaves at least 2 points on each side, so the 4-point marker has room at the rim: a 110-point
// widget gets a wheel of 106.
int ColorPickerWheelView::side() const
{
    return std::max(0, int(std::min(width(), height()) - 4));
}

void ColorPickerWheelView::paintEvent(QPaintEvent *)
{
    const int n = side();
    if (m_needsNewImage || m_image.isNull()) {
        const qreal ratio = devicePixelRatioF();
        // Built in device pixels for a sharp wheel: 106 points at a ratio of 2 make a bitmap of
        // 212 pixels, drawn back into 106 points.
        m_image = wheelImage(int(n * ratio), m_brightness);
        m_image.setDevicePixelRatio(ratio);
        m_needsNewImage = false;
    }
    QPainter painter(this);
    const QPoint origin((width() - n) / 2, (height() - n) / 2);
    painter.drawImage(QRect(origin, QSize(n, n)), m_image);
    const double r = n / 2.0;
    const double angle = 2 * std::numbers::pi * m_hue;
    // Widget y runs downwards, hence the minus sign: hue 0.25 at full saturation lies straight
    // above the centre.
    const QPointF centre = QPointF(origin) + QPointF(r, r)
                           + QPointF(std::cos(angle), -std::sin(angle)) * m_saturation * r;
    // The edges fall on half coordinates, so the one-pixel outline is sharp.
    const QRectF marker(std::round(centre.x() - 2) - 0.5, std::round(centre.y() - 2) + 0.5, 4, 4);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(marker);
}

void ColorPickerWheelView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_needsNewImage = true;
}

void ColorPickerWheelView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Comes before track(), so that the gesture is open when the first colour is written.
    emit trackingStarted();
    track(event->position());
}

void ColorPickerWheelView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit trackingEnded();
}

void ColorPickerWheelView::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        track(event->position());
}

// Turns a point into hue and saturation, the reverse of the marker's placing. atan2 gives -0.5 to
// 0.5 of a turn, and negative results get a full turn added: straight below the centre is -0.25,
// hence 0.75. Beyond the rim saturation stays 1, so a drag outside the wheel still follows the
// hue.
void ColorPickerWheelView::track(QPointF point)
{
    const double radius = side() / 2.0;
    const double x = point.x() - std::floor(width() / 2.0);
    const double y = std::floor(height() / 2.0) - point.y();
    double hue = std::atan2(y, x) / (2 * std::numbers::pi);
    if (hue < 0)
        hue += 1;
    const double saturation = radius > 0 ? std::min(std::hypot(x, y) / radius, 1.0) : 0.0;
    setHueSaturation(hue, saturation);
    emit colorPicked();
}

PatternColorPicker::PatternColorPicker(ColorBinding color, ColorEditGesture gesture, QWidget *parent)
    : QWidget(parent)
    , m_color(std::move(color))
    , m_gesture(std::move(gesture))
{
    // Either end of the gesture may be empty, and calling an empty std::function throws.
    const auto begin = [this] {
        if (m_gesture.begin)
            m_gesture.begin();
    };
    const auto end = [this] {
        if (m_gesture.end)
            m_gesture.end();
    };
    setObjectName(QStringLiteral("patternColorPicker"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("patternSwatches"));
    m_list->setIconSize(QSize(SwatchSide, SwatchSide));
    m_list->setSpacing(0);
    m_list->setFixedWidth(SwatchSide + 24);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The rows start empty; refreshSwatches() finds them by index and gives them their icons, so
    // they must exist before its first call.
    for (int i = 0; i < SwatchCount; ++i)
        m_list->addItem(new QListWidgetItem);
    row->addWidget(m_list);

    auto *controls = new QGridLayout;
    // Builds one colour's controls in grid rows line and line + 1. The pointers are set in the
    // members first, then copied into the connected lambda, which outlives this local function.
    const auto addColor = [&](int line, ColorPickerWheelView *&wheel, QSlider *&brightness, QSlider *&alpha,
                              const QString &which) {
        wheel = new ColorPickerWheelView(this);
        wheel->setObjectName(which + QStringLiteral("Wheel"));
        brightness = componentSlider(Qt::Vertical, which + QStringLiteral("Brightness"), tr("Brightness"), this);
        alpha = componentSlider(Qt::Horizontal, which + QStringLiteral("Opacity"), tr("Opacity"), this);
        controls->addWidget(wheel, line, 0);
        controls->addWidget(brightness, line, 1);
        controls->addWidget(alpha, line + 1, 0, 1, 2);
        connect(wheel, &ColorPickerWheelView::colorPicked, this, [this] { colorsChanged(); });
        connect(brightness, &QSlider::valueChanged, this, [this, wheel, brightness] {
            // The wheel must have the new brightness first, because colorsChanged() reads the
            // colour from the wheel.
            wheel->setBrightness(sliderValue(brightness));
            colorsChanged();
        });
        connect(alpha, &QSlider::valueChanged, this, [this] { colorsChanged(); });
        connect(wheel, &ColorPickerWheelView::trackingStarted, this, begin);
        connect(wheel, &ColorPickerWheelView::trackingEnded, this, end);
        for (QSlider *slider : {brightness, alpha}) {
            connect(slider, &QSlider::sliderPressed, this, begin);
            connect(slider, &QSlider::sliderReleased, this, end);
        }
    };
    addColor(0, m_wheel1, m_brightness1, m_alpha1, QStringLiteral("foreground"));
    m_swap = new QToolButton(this);
    m_swap->setObjectName(QStringLiteral("swapPatternColors"));
    m_swap->setText(QStringLiteral("⇅"));
    m_swap->setToolTip(tr("Swap Colors"));
    m_swap->setAutoRaise(true);
    controls->addWidget(m_swap, 2, 0, 1, 2, Qt::AlignCenter);
    addColor(3, m_wheel2, m_brightness2, m_alpha2, QStringLiteral("background"));
    row->addLayout(controls, 1);

    // The sliders start at 0, so without these defaults a mixed value, which readColor() skips,
    // would leave both colours clear and black.
    setControls(0, VTColor::whiteColor());
    setControls(1, VTColor::blackColor());
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int index) {
        if (index >= 0)
            choosePattern(index);
    });
    connect(m_swap, &QToolButton::clicked, this, [this] { swapColors(); });
    m_colorToken = m_color.observe([this](const MultipleValues<VTColor> &value) { readColor(value); });
    // Needed for a mixed value as well, where readColor() returns before it draws the icons.
    refreshSwatches();
    readColor(m_color.value());
}

QSize PatternColorPicker::minimumSizeHint() const
{
    return QWidget::minimumSizeHint().expandedTo(QSize(160, 230));
}

PatternColorPicker::~PatternColorPicker() = default;

std::optional<VTColor> PatternColorPicker::patternColorAtIndex(int index, const VTColor &foreground,
                                                               const VTColor &background)
{
    // Swatch 0 is not a tile but the foreground itself, and the background plays no part in it.
    if (index == 0)
        return foreground;
    return VTColor::pattern(index, foreground, background);
}

int PatternColorPicker::indexOfPattern(const VTColor &color, std::optional<VTColor> &foreground,
                                       std::optional<VTColor> &background)
{
    // Both results are cleared first, so a plain colour leaves the background empty and not at the
    // caller's earlier value.
    foreground.reset();
    background.reset();
    if (color.space() != VTColor::Space::Pattern) {
        foreground = color;
        return 0;
    }
    foreground = color.patternForeground();
    background = color.patternBackground();
    return color.patternIndex();
}

VTColor PatternColorPicker::foregroundColor() const
{
    const double alpha = sliderValue(m_alpha1);
    const VTColor color = m_wheel1->color();
    // Position 1000 divides to exactly 1.0, so a full slider gives the wheel's colour unchanged.
    return alpha < 1.0 ? color.colorWithAlphaComponent(alpha) : color;
}

VTColor PatternColorPicker::backgroundColor() const
{
    const double alpha = sliderValue(m_alpha2);
    const VTColor color = m_wheel2->color();
    return alpha < 1.0 ? color.colorWithAlphaComponent(alpha) : color;
}

void PatternColorPicker::choosePattern(int index)
{
    m_selectedIndex = index;
    selectRow();
    send();
}

void PatternColorPicker::swapColors()
{
    // Taken before the first setControls(), which overwrites the controls it is read from. Both
    // colours are then set silently and written in one go by colorsChanged().
    const VTColor foreground = foregroundColor();
    setControls(0, backgroundColor());
    setControls(1, foreground);
    colorsChanged();
}

void PatternColorPicker::readColor(const MultipleValues<VTColor> &value)
{
    // Reading back the picker's own colour would lose what the controls still know: at brightness
    // 0 the colour is black and no longer tells its hue or saturation. A mixed value leaves the
    // controls as they are.
    if (m_sending || !value.singleValue())
        return;
    std::optional<VTColor> foreground;
    std::optional<VTColor> background;
    m_selectedIndex = indexOfPattern(*value.singleValue(), foreground, background);
    if (foreground)
        setControls(0, *foreground);
    // A plain colour keeps the present background, ready for when a tile is chosen next.
    if (m_selectedIndex != 0 && background)
        setControls(1, *background);
    refreshSwatches();
    selectRow();
}

void PatternColorPicker::setControls(int which, const VTColor &color)
{
    const VTColor rgb = color.colorUsingSRGB();
    setSliderValue(brightnessSlider(which), rgb.brightnessComponent());
    setSliderValue(alphaSlider(which), rgb.alphaComponent());
    // The blocked brightness slider does not pass its value on, so the wheel is set here directly,
    // and with the unrounded brightness.
    wheel(which)->setColor(rgb);
}

void PatternColorPicker::colorsChanged()
{
    refreshSwatches();
    send();
}

// Draws all the icons again in the present colours, since every tile depends on them. An index
// that gives no colour gets a transparent icon.
void PatternColorPicker::refreshSwatches()
{
    const VTColor foreground = foregroundColor();
    const VTColor background = backgroundColor();
    const qreal ratio = devicePixelRatioF();
    for (int i = 0; i < SwatchCount; ++i) {
        QImage image(QSize(SwatchSide, SwatchSide) * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The insets leave a swatch of 34 by 36 points in the 40-point icon, so neighbouring rows
        // do not touch.
        path.addRoundedRect(QRectF(0, 0, SwatchSide, SwatchSide).adjusted(3, 2, -3, -2), 3, 3);
        painter.setClipPath(path);
        if (const auto color = patternColorAtIndex(i, foreground, background))
            ColorSwatchControl::paint(painter, path.boundingRect(), MultipleValues<VTColor>::one(*color));
        // Painting must have ended before the image is turned into a pixmap.
        painter.end();
        m_list->item(i)->setIcon(QIcon(QPixmap::fromImage(image)));
    }
}

void PatternColorPicker::selectRow()
{
    // Without the block, setCurrentRow() would emit currentRowChanged and so call choosePattern(),
    // which writes a colour.
    const QSignalBlocker blocker(m_list);
    // A negative index stands for no matching swatch: nothing is selected and the list goes back
    // to its top.
    if (m_selectedIndex < 0) {
        m_list->clearSelection();
        m_list->setCurrentRow(-1);
        m_list->scrollToItem(m_list->item(0));
        return;
    }
    m_list->setCurrentRow(m_selectedIndex);
    m_list->scrollToItem(m_list->item(m_selectedIndex));
}

void PatternColorPicker::send()
{
    const auto color = patternColorAtIndex(m_selectedIndex, foregroundColor(), backgroundColor());
    // An index without a colour writes nothing, so the binding keeps its value.
    if (!color)
        return;
    m_sending = true;
    m_color.setValue(MultipleValues<VTColor>::one(*color));
    m_sending = false;
}
