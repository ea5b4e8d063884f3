/*
 * Turns pointer movement into a position along a line and an offset across it for an attached
 * label. Each move asks one of two solvers for a new value, positionAlong normally and
 * offsetAcross with Shift, and place writes the result to the label's connection. The values read
 * at construction are the baseline: release compares against them to choose between committing an
 * undo entry and dropping the edit, and cancel puts them back. A gesture destroyed before release
 * or cancel takes back its own changes.
 */
#include "LabelGesture.h"

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/UndoStrings.h>

#include <algorithm>
#include <cmath>

namespace {

double distance(const QPointF &a, const QPointF &b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// The point of segment ab nearest `p`, as its fraction t (0..1) of the way from a to b.
double fractionAlong(const QPointF &a, const QPointF &b, const QPointF &p)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    // A zero-length segment would divide by zero below, so its start stands for the whole of it.
    if (length2 <= 0.0)
        return 0.0;
    return std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0);
}

// The first padding from FirstPadding up to `last` (by two) within which `gap` lies.
bool withinSomePadding(double gap, double last)
{
    // The first padding and both limits in use are odd, so stepping 5, 7, 9 and on lands on the
    // limit exactly and the outcome equals gap <= last: with 79, a gap of 79 passes and 79.5
    // fails.
    for (double padding = LabelGesture::FirstPadding; padding <= last; padding += 2.0)
        if (gap <= padding)
            return true;
    return false;
}

} // namespace

std::unique_ptr<LabelGesture> LabelGesture::make(const GraphicPtr &label, UndoManager *undo, const QPointF &start)
{
    const auto &connection = label ? label->labelConnection() : nullptr;
    std::shared_ptr<LineGraphic> line = connection ? connection->target() : nullptr;
    // The constructor dereferences the connection unchecked and relies on this test.
    if (!line)
        return nullptr;
    return std::unique_ptr<LabelGesture>(new LabelGesture(label, std::move(line), undo, start));
}

LabelGesture::LabelGesture(const GraphicPtr &label, std::shared_ptr<LineGraphic> line, UndoManager *undo,
                           const QPointF &start)
    : m_label(label), m_line(std::move(line)), m_start(start), m_toStartingCentre(label->geometricBounds().center() - start),
      m_startPosition(label->labelConnection()->position()), m_startOffset(label->labelConnection()->offset()),
      m_edit(undo)
{
    m_last = start;
}

LabelGesture::~LabelGesture()
{
    if (!m_done)
        cancel();
}

std::optional<double> LabelGesture::positionAlong(const LineGraphic &line, const QPointF &wanted, double offset)
{
    const double rough = line.getPositionForPoint(wanted);
    if (!withinSomePadding(distance(line.getPointForPosition(rough), wanted), LastAlongPadding))
        return std::nullopt;
    // Refined in a coarse and a fine sweep around the nearest point, with the label's offset.
    auto gapAt = [&](double position) {
        double angle = 0.0;
        return distance(wanted, line.getPointForPosition(std::clamp(position, 0.0, 1.0), offset, &angle));
    };
    double best = rough;
    double bestGap = 100000.0;
    // Ten candidates a sweep, from five steps below the best so far to four above. From a rough
    // 0.5 the coarse sweep tries 0.45 to 0.54; if 0.47 wins, the fine one tries 0.465 to 0.474.
    for (double step : {0.01, 0.001}) {
        const double from = best - 5 * step;
        for (int i = 0; i < 10; ++i) {
            const double candidate = from + i * step;
            const double gap = gapAt(candidate);
            if (gap < bestGap) {
                bestGap = gap;
                best = candidate;
            }
        }
    }
    // Candidates may run past the ends of the line; gapAt measures those at the clamped end, so
    // the winner needs the same clamp.
    return std::clamp(best, 0.0, 1.0);
}

std::optional<double> LabelGesture::offsetAcross(const LineGraphic &line, double position, const QPointF &point)
{
    double angle = 0.0;
    const QPointF a = line.getPointForPosition(position, -AcrossReach, &angle);
    const QPointF b = line.getPointForPosition(position, AcrossReach, &angle);
    const double t = fractionAlong(a, b, point);
    if (!withinSomePadding(distance(point, a + t * (b - a)), LastAcrossPadding))
        return std::nullopt;
    // Maps t from 0..1 to -40..40: 0.5 lies on the line, and 0.75 gives 2 * 40 * 0.75 - 40 = 20.
    return 2 * AcrossReach * t - AcrossReach;
}

void LabelGesture::place(double position, double offset)
{
    const auto &connection = m_label->labelConnection();
    if (!connection)
        return;
    if (connection->position() != position)
        connection->setPosition(position);
    if (connection->offset() != offset)
        connection->setOffset(offset);
    connection->computeLabelLocation();
}

void LabelGesture::move(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    m_last = point;
    const auto &connection = m_label->labelConnection();
    if (!connection || (modifiers & Qt::MetaModifier))
        return;
    // The pointer itself sets the offset here, whereas the other branch adds m_toStartingCentre,
    // so that a label grabbed off its centre does not jump to the pointer.
    if (modifiers & Qt::ShiftModifier) {
        if (const auto offset = offsetAcross(*m_line, connection->position(), point))
            place(connection->position(), *offset);
    } else if (const auto position = positionAlong(*m_line, point + m_toStartingCentre, connection->offset())) {
        place(*position, connection->offset());
    }
}

bool LabelGesture::release(const QPointF &point, Qt::KeyboardModifiers modifiers)
{
    move(point, modifiers);
    m_done = true;
    const auto &connection = m_label->labelConnection();
    const double position = connection ? connection->position() : m_startPosition;
    const double offset = connection ? connection->offset() : m_startOffset;
    // A drag that ends on its starting values leaves no undo entry, and the cancel function is
    // empty because nothing needs restoring.
    if (position == m_startPosition && offset == m_startOffset) {
        m_edit.cancel([] {});
        return false;
    }
    m_edit.commit([this] { place(m_startPosition, m_startOffset); }, [this, position, offset] { place(position, offset); },
                  UndoStrings::tr("Move"));
    return true;
}

void LabelGesture::cancel()
{
    m_done = true;
    m_edit.cancel([this] { place(m_startPosition, m_startOffset); });
}
