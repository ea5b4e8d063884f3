#include "GradientColorPicker.h"

#include <TavloUI/Palettes/PaletteConstants.h>

#include <TavloUI/ColorPicker/ColorPickerPopover.h>

#include <QtGui/QContextMenuEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QLinearGradient>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr double dragThreshold = 3;
constexpr double barRadius = 3;

std::shared_ptr<ColorStop> copyOf(const ColorStop &stop)
{
    return ColorStop::create(stop.colorStorage(), stop.location(), stop.midpoint());
}

QPolygonF diamond(QPointF centre, double half)
{
    return QPolygonF({centre + QPointF(0, -half), centre + QPointF(half, 0), centre + QPointF(0, half),
                      centre + QPointF(-half, 0), centre + QPointF(0, -half)});
}

} // namespace

double GradientColorPicker::barHeight()
{
    return PaletteConstants::shared().colorWellSize();
}

double GradientColorPicker::markerSize()
{
    return PaletteConstants::shared().colorStopSize();
}

double GradientColorPicker::tickHeight()
{
    const PaletteControlSize size = PaletteConstants::shared().controlSize.get();
    return size == PaletteControlSize::mini || size == PaletteControlSize::small ? 9 : 11;
}

GradientColorPicker::GradientColorPicker(StopsBinding stops, TavloViewModel *window, QWidget *parent)
    : QWidget(parent), m_binding(std::move(stops)), m_window(window)
{
    setFocusPolicy(Qt::ClickFocus);
    // Tracked so that a midpoint tick under the pointer can show it moves left and right.
    setMouseTracking(true);
    m_token = m_binding.observe([this](const MultipleValues<FillColorStops> &) {
        if (!m_dragTarget)
            readStops();
    });
    m_picker = new ColorPickerPopover(
        this,
        ColorPickerPopover::ColorBinding(
            [this] {
                return m_pickerIndex < m_stops.size() ? MultipleValues<VTColor>::one(m_stops[m_pickerIndex]->color())
                                                      : MultipleValues<VTColor>();
            },
            [this](const MultipleValues<VTColor> &color) {
                const std::shared_ptr<const ColorStop> shown = shownStop(m_pickerIndex);
                if (color.singleValue() && shown && m_recolor)
                    m_recolor(*shown, *color.singleValue());
            }),
        window,
        [this](const VTColor &color) {
            const std::shared_ptr<const ColorStop> shown = shownStop(m_pickerIndex);
            if (shown && m_recolor)
                m_recolor(*shown, color);
        });
    readStops();
}

GradientColorPicker::~GradientColorPicker()
{
    endSession();
}

void GradientColorPicker::endSession()
{
    if (!std::exchange(m_sessionOpen, false))
        return;
    if (m_endDrag)
        m_endDrag();
}

void GradientColorPicker::readStops()
{
    m_stops.clear();
    if (const std::optional<FillColorStops> shown = m_binding.value().singleValue())
        for (const auto &stop : *shown)
            m_stops.push_back(copyOf(*stop));
    update();
}

std::shared_ptr<const ColorStop> GradientColorPicker::shownStop(size_t index) const
{
    const std::optional<FillColorStops> shown = m_binding.value().singleValue();
    return shown && index < shown->size() ? (*shown)[index] : nullptr;
}

double GradientColorPicker::width01() const
{
    return std::max(0.0, double(width() - markerSize()));
}

double GradientColorPicker::stopX(size_t index) const
{
    const double location = index < m_stops.size() ? std::clamp(m_stops[index]->location(), 0.0, 1.0) : 0.0;
    return markerSize() / 2.0 + width01() * location;
}

double GradientColorPicker::midpointX(size_t index) const
{
    if (index + 1 >= m_stops.size())
        return stopX(index);
    const double from = stopX(index);
    const double to = stopX(index + 1);
    const double x = from + (to - from) * m_stops[index]->midpoint();
    return std::clamp(x, std::min(from, to), std::max(from, to));
}

QSize GradientColorPicker::sizeHint() const
{
    return QSize(200, int(barHeight()) + 2);
}

QSize GradientColorPicker::minimumSizeHint() const
{
    return QSize(int(4 * markerSize()), int(barHeight()) + 2);
}

void GradientColorPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bar(markerSize() / 2.0, 1, width01(), barHeight());
    QLinearGradient gradient(bar.topLeft(), bar.topRight());
    for (size_t i = 0; i < m_stops.size(); ++i) {
        const ColorStop &stop = *m_stops[i];
        gradient.setColorAt(std::clamp(stop.location(), 0.0, 1.0), stop.color().toQColor());
        if (i + 1 < m_stops.size() && stop.midpoint() != ColorStop::DefaultMidpoint) {
            const ColorStop &next = *m_stops[i + 1];
            const QColor a = stop.color().toQColor();
            const QColor b = next.color().toQColor();
            const QColor mixed = QColor::fromRgbF((a.redF() + b.redF()) / 2, (a.greenF() + b.greenF()) / 2,
                                                  (a.blueF() + b.blueF()) / 2, (a.alphaF() + b.alphaF()) / 2);
            const double at = stop.location() + (next.location() - stop.location()) * stop.midpoint();
            gradient.setColorAt(std::clamp(at, 0.0, 1.0), mixed);
        }
    }
    QPainterPath outline;
    outline.addRoundedRect(bar, barRadius, barRadius);
    painter.fillPath(outline, m_stops.empty() ? QBrush(palette().color(QPalette::Button)) : QBrush(gradient));
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawPath(outline);
    // The track the markers ride on.
    const QRectF track(bar.left() - 1, bar.center().y() - 1.5, bar.width() + 2, 3);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::gray);
    painter.drawRect(track);

    const double centreY = bar.center().y();
    for (size_t i = 0; i + 1 < m_stops.size(); ++i) {
        const QRectF tick(midpointX(i) - 1.5, centreY - tickHeight() / 2.0, 3, tickHeight());
        // A soft grey shadow around the tick.
        painter.setPen(Qt::NoPen);
        for (int ring = 4; ring >= 1; --ring) {
            painter.setBrush(QColor(128, 128, 128, 14));
            painter.drawRoundedRect(tick.adjusted(-ring, -ring, ring, ring), 1.5 + ring, 1.5 + ring);
        }
        painter.setPen(QPen(Qt::white, 1));
        painter.setBrush(Qt::gray);
        painter.drawRoundedRect(tick, 1.5, 1.5);
    }
    for (size_t i = 0; i < m_stops.size(); ++i) {
        const bool active = m_picker && m_picker->popover.value() && m_pickerIndex == i;
        const QPointF centre(stopX(i), centreY);
        const double half = markerSize() / 2.0 - 1;
        painter.setPen(QPen(Qt::gray, active ? 2 : 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(diamond(centre, half + (active ? 2 : 1)));
        painter.setPen(QPen(Qt::white, active ? 2 : 1));
        painter.setBrush(m_stops[i]->color().toQColor());
        painter.drawPolygon(diamond(centre, half));
    }
}

std::optional<GradientColorPicker::Target> GradientColorPicker::targetAt(double x) const
{
    // The nearest stop or tick within half the bar's height; a stop wins over its own tick.
    const double reach = barHeight() * 0.5;
    std::optional<Target> best;
    double bestDistance = 0;
    for (size_t i = 0; i < m_stops.size(); ++i) {
        const double d = std::fabs(stopX(i) - x);
        if (d < reach && (!best || d < bestDistance)) {
            best = Target {i, false};
            bestDistance = d;
        }
        if (i + 1 < m_stops.size()) {
            const double dm = std::fabs(midpointX(i) - x);
            if (dm < reach && (!best || dm < bestDistance)) {
                best = Target {i, true};
                bestDistance = dm;
            }
        }
    }
    return best;
}

void GradientColorPicker::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    m_pressAt = event->position();
    m_dragMoved = false;
    m_dragTarget = targetAt(event->position().x());
    m_saved.clear();
    for (const auto &stop : m_stops)
        m_saved.emplace_back(stop->location(), stop->midpoint());
}

void GradientColorPicker::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressAt || !m_dragTarget) {
        const std::optional<Target> hovered = event->buttons() == Qt::NoButton ? targetAt(event->position().x()) : std::nullopt;
        if (hovered && hovered->midpoint)
            setCursor(Qt::SizeHorCursor);
        else
            unsetCursor();
        return;
    }
    if (!m_dragMoved && std::fabs(event->position().x() - m_pressAt->x()) < dragThreshold)
        return;
    if (!std::exchange(m_dragMoved, true) && m_beginDrag && m_endDrag) {
        m_sessionOpen = true;
        m_beginDrag();
    }
    applyDrag(event->position().x());
}

void GradientColorPicker::applyDrag(double x)
{
    const Target target = *m_dragTarget;
    if (target.index >= m_stops.size())
        return;
    const double w = width01();
    if (w <= 0)
        return;
    ColorStop &stop = *m_stops[target.index];
    const double at = (x - markerSize() / 2.0) / w;
    if (!target.midpoint) {
        stop.setLocation(std::clamp(at, 0.0, 1.0));
    } else if (target.index + 1 < m_stops.size()) {
        const double span = m_stops[target.index + 1]->location() - stop.location();
        // Two stops at one place have no midpoint to move: it keeps its value.
        if (std::fabs(span) > 1e-9) {
            const double midpoint = (at - stop.location()) / span;
            if (std::isfinite(midpoint))
                stop.setMidpoint(std::clamp(midpoint, 0.0, 1.0));
        }
    }
    // Written as it goes, so that the canvas shows it; the session records none of it.
    if (m_sessionOpen)
        write();
    update();
}

void GradientColorPicker::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const bool moved = m_dragMoved;
    const std::optional<Target> target = m_dragTarget;
    // Ended while the drag is still on, so that the fills put back do not replace the stops
    // it moved.
    endSession();
    m_pressAt.reset();
    m_dragMoved = false;
    m_dragTarget.reset();
    if (moved) {
        submit();
    } else if (target && !target->midpoint) {
        openColorPicker(target->index);
    }
}

void GradientColorPicker::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || targetAt(event->position().x()))
        return;
    const double w = width01();
    addStop(w > 0 ? (event->position().x() - markerSize() / 2.0) / w : 0.0);
}

void GradientColorPicker::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_dragTarget) {
        cancelDrag();
        return;
    }
    QWidget::keyPressEvent(event);
}

void GradientColorPicker::cancelDrag()
{
    if (m_saved.size() == m_stops.size())
        for (size_t i = 0; i < m_stops.size(); ++i) {
            m_stops[i]->setLocation(m_saved[i].first);
            m_stops[i]->setMidpoint(m_saved[i].second);
        }
    m_dragTarget.reset();
    m_pressAt.reset();
    m_dragMoved = false;
    if (m_sessionOpen) {
        // The session puts the fills back; the editor then shows them as they are.
        endSession();
        readStops();
        return;
    }
    update();
}

void GradientColorPicker::write()
{
    if (m_stops.empty())
        return;
    FillColorStops copies;
    for (const auto &stop : m_stops)
        copies.push_back(copyOf(*stop));
    std::stable_sort(copies.begin(), copies.end(), [](const auto &a, const auto &b) { return a->location() < b->location(); });
    m_binding.setValue(MultipleValues<FillColorStops>::one(std::move(copies)));
}

void GradientColorPicker::submit()
{
    write();
    readStops();
}

void GradientColorPicker::addStop(double location)
{
    if (m_stops.empty())
        return;
    const double at = std::isfinite(location) ? std::clamp(location, 0.0, 1.0) : 0.0;
    auto added = ColorStop::create(VTColorStorage(VTColor::srgb(1, 0, 0, 1)), at);
    const auto after = std::find_if(m_stops.begin(), m_stops.end(), [at](const auto &stop) { return stop->location() > at; });
    m_stops.insert(after, added);
    submit();
}

void GradientColorPicker::stopMenu(QMenu &menu, size_t index)
{
    QAction *remove = menu.addAction(tr("Delete"));
    remove->setObjectName(QStringLiteral("deleteColorStop"));
    remove->setEnabled(m_stops.size() >= 3 && index < m_stops.size());
    connect(remove, &QAction::triggered, this, [this, index] {
        if (index >= m_stops.size() || m_stops.size() < 3)
            return;
        m_stops.erase(m_stops.begin() + std::ptrdiff_t(index));
        submit();
    });
    QAction *recolor = menu.addAction(tr("Set Color\u2026"));
    recolor->setObjectName(QStringLiteral("setColorStopColor"));
    connect(recolor, &QAction::triggered, this, [this, index] { openColorPicker(index); });
}

void GradientColorPicker::midpointMenu(QMenu &menu, size_t index)
{
    QAction *recenter = menu.addAction(tr("Recenter"));
    recenter->setObjectName(QStringLiteral("recenterMidpoint"));
    connect(recenter, &QAction::triggered, this, [this, index] {
        if (index >= m_stops.size() || m_stops[index]->midpoint() == ColorStop::DefaultMidpoint)
            return;
        m_stops[index]->setMidpoint(ColorStop::DefaultMidpoint);
        submit();
    });
}

void GradientColorPicker::openColorPicker(size_t index)
{
    if (index >= m_stops.size())
        return;
    m_pickerIndex = index;
    m_picker->tapped();
    update();
}

void GradientColorPicker::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu;
    const std::optional<Target> target = targetAt(event->pos().x());
    if (target && !target->midpoint)
        stopMenu(menu, target->index);
    else if (target)
        midpointMenu(menu, target->index);
    else if (m_options)
        m_options(menu);
    if (!menu.isEmpty())
        menu.exec(event->globalPos());
}
