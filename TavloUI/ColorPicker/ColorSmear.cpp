/*
 * Paints a picture of hues, tints, shades and greys, and turns pointer positions into colours by
 * looking them up in that same picture. Mouse events go through setColorAt, which writes the
 * pixel's colour to the binding, while paintEvent draws the picture and the marker at
 * m_targetLocation. The observer set in the constructor clears that marker when the binding
 * reports a colour other than m_cachedColor, so each write has to keep the two in step. A double
 * click picks a colour and then presents a second ColorSmear on the same binding and gesture.
 */
#include "ColorSmear.h"

#include "ColorPopover.h"

#include <TavloUI/PaletteControls/PaletteColors.h>

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// The spectrum's colour at a fraction of its width and height.
QRgb spectrumColor(double u, double v)
{
    // The rightmost twentieth is a grey band, white at the top to black at the bottom.
    constexpr double grayBand = 0.95;
    // At a width of 360, u is x / 359, so the greys take columns 342 to 359.
    if (u >= grayBand) {
        const int g = int(std::lround((1.0 - v) * 255));
        return qRgb(g, g, g);
    }
    const double hue = u / grayBand;
    // Upper half: from white to the full hue; lower half: from the hue to black.
    const double saturation = v < 0.5 ? v * 2 : 1.0;
    // The halves meet at v = 0.5 in the full hue. For example, v = 0.25 gives saturation 0.5 at
    // brightness 1, and v = 0.75 gives saturation 1 at brightness 0.5.
    const double brightness = v < 0.5 ? 1.0 : 1.0 - (v - 0.5) * 2;
    const VTColor c = VTColor::fromHSB(hue, saturation, brightness);
    return qRgb(int(std::lround(c.component(0) * 255)), int(std::lround(c.component(1) * 255)),
                int(std::lround(c.component(2) * 255)));
}

} // namespace

ColorSmear::ColorSmear(OptionalColorBinding color, int height, bool fullSize, ColorEditGesture gesture, QWidget *parent)
    : QWidget(parent), m_color(std::move(color)), m_gesture(std::move(gesture)), m_height(height), m_fullSize(fullSize)
{
    setObjectName(QStringLiteral("colorSmear"));
    setCursor(Qt::CrossCursor);
    if (fullSize)
        setFixedSize(popoverSize(pictureSize()));
    else
        setFixedHeight(height);
    setSizePolicy(fullSize ? QSizePolicy::Fixed : QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_colorToken = m_color.observe([this](const std::optional<VTColor> &now) {
        // A colour from anywhere else takes the marker away.
        if (now != m_cachedColor) {
            // The null point stands for no marker; targetLocation() turns it into nullopt.
            m_targetLocation = QPointF();
            update();
        }
    });
}

ColorSmear::~ColorSmear()
{
    if (m_popover)
        delete m_popover.data();
}

QSize ColorSmear::sizeHint() const
{
    return m_fullSize ? popoverSize(pictureSize()) : QSize(250, m_height);
}

QSize ColorSmear::pictureSize()
{
    return QSize(360, 110);
}

// Fits the picture into a square of largestPopoverSide and keeps its proportions; a picture that
// already fits is returned unscaled, and an empty one gives the full square. 900 by 300 becomes
// 450 by 150. 500 by 1000 would be 900 high at full width, too tall, so it becomes 225 by 450.
QSize ColorSmear::popoverSize(const QSize &picture)
{
    const double w = picture.width(), h = picture.height(), side = largestPopoverSide;
    if (w <= 0 || h <= 0)
        return QSize(largestPopoverSide, largestPopoverSide);
    if (w > side) {
        const double scaled = side * h / w;
        if (scaled > side)
            return QSize(int(side * side / scaled), largestPopoverSide);
        return QSize(largestPopoverSide, int(scaled));
    }
    if (h > side)
        return QSize(int(side * w / h), largestPopoverSide);
    return picture;
}

QImage ColorSmear::spectrum(const QSize &size)
{
    // The strip, the tab and the popover each draw at their own size: keep a few sizes.
    static std::vector<QImage> cached;
    if (size.isEmpty())
        return QImage();
    for (const QImage &image : cached)
        if (image.size() == size)
            return image;
    QImage image(size, QImage::Format_RGB32);
    const double w = size.width(), h = size.height();
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Dividing by the last index makes the final row and column reach exactly 1; a side of one
        // pixel would divide by zero and uses 0.
        const double v = h > 1 ? y / (h - 1) : 0;
        for (int x = 0; x < size.width(); ++x)
            line[x] = spectrumColor(w > 1 ? x / (w - 1) : 0, v);
    }
    // Eviction goes by age: a fifth size drops the picture drawn first, even if it was used just
    // now.
    if (cached.size() >= 4)
        cached.erase(cached.begin());
    cached.push_back(image);
    return image;
}

std::optional<QPointF> ColorSmear::targetLocation() const
{
    if (m_targetLocation.isNull())
        return std::nullopt;
    return m_targetLocation;
}

void ColorSmear::setColorAt(QPointF point)
{
    const double w = width(), h = height();
    if (!QRectF(0, 0, w, h).contains(point) || point.x() >= w || point.y() >= h) {
        // A drag keeps sending moves after the pointer has left the view, so the point is pulled
        // back to the edge: in a view 360 wide, x = 400 becomes 359 and x = -12 becomes 0.
        if (point.x() > w)
            point.setX(w - 1);
        if (point.x() < 0)
            point.setX(0);
        if (point.y() > h)
            point.setY(h - 1);
        if (point.y() < 0)
            point.setY(0);
    }
    const QImage picture = spectrum(QSize(int(w), int(h)));
    if (picture.isNull())
        return;
    const int column = std::clamp(int(point.x()), 0, picture.width() - 1);
    const int row = std::clamp(int(point.y()), 0, picture.height() - 1);
    const QRgb pixel = picture.pixel(column, row);
    const std::optional<VTColor> current = m_color.value();
    const double alpha = current ? current->alphaComponent() : 1.0;
    const VTColor picked = VTColor::deviceRGB(qRed(pixel) / 255.0, qGreen(pixel) / 255.0, qBlue(pixel) / 255.0, alpha);
    // Set before the write, since an observer that runs inside setValue compares against it. It is
    // read back afterwards because the binding may hold a value that differs from the one written.
    m_cachedColor = picked;
    m_color.setValue(picked);
    m_targetLocation = point;
    m_cachedColor = m_color.value();
    update();
}

void ColorSmear::openFullSize(const QPointF &point)
{
    setColorAt(point);
    const QPointF unit(width() > 0 ? point.x() / width() : 0, height() > 0 ? point.y() / height() : 0);
    if (m_popover)
        return;
    auto *large = new ColorSmear(m_color, 110, true, m_gesture);
    // The marker keeps its relative place: 125, 25 in a 250 by 50 view becomes 180, 55 in the 360
    // by 110 copy.
    if (!unit.isNull()) {
        const QSize size = popoverSize(pictureSize());
        large->setTargetLocation(QPointF(size.width() * unit.x(), size.height() * unit.y()));
        // Without this the copy's observer would take the current colour for a foreign one and
        // remove the marker just placed.
        large->m_cachedColor = m_color.value();
    }
    const QRect anchor(int(point.x()), int(point.y()), 1, 1);
    m_popover = ColorPopover::present(large, this, anchor, std::nullopt, {});
}

void ColorSmear::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), spectrum(size()));
    painter.setPen(QPen(PaletteColors::tertiaryLabel(palette()), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    if (!isEnabled())
        painter.fillRect(rect(), PaletteColors::withSystemEffect(PaletteColors::controlBackground(palette()),
                                                                 PaletteColors::SystemEffect::Disabled, palette()));
    if (const auto at = targetLocation()) {
        // The scope: a ring with four ticks, centred on the picked point.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(142, 142, 147, 128), 1.5));
        const QRectF box(at->x() - markerSize / 2.0, at->y() - markerSize / 2.0, markerSize, markerSize);
        painter.drawEllipse(box.adjusted(3, 3, -3, -3));
        painter.drawLine(QPointF(box.center().x(), box.top()), QPointF(box.center().x(), box.top() + 4));
        painter.drawLine(QPointF(box.center().x(), box.bottom() - 4), QPointF(box.center().x(), box.bottom()));
        painter.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.left() + 4, box.center().y()));
        painter.drawLine(QPointF(box.right() - 4, box.center().y()), QPointF(box.right(), box.center().y()));
    }
}

void ColorSmear::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    if (m_gesture.begin)
        m_gesture.begin();
    setColorAt(event->position());
}

void ColorSmear::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging)
        setColorAt(event->position());
}

void ColorSmear::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_dragging || event->button() != Qt::LeftButton)
        return;
    m_dragging = false;
    if (m_gesture.end)
        m_gesture.end();
}

// Qt sends this in place of the second press, so m_dragging stays false and the release that
// follows ends no gesture.
void ColorSmear::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        openFullSize(event->position());
}
