#include "ControlHelpers.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QScreen>
#include <QtWidgets/QWidget>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ControlHelpers {

void clipRoundedRect(QPainter &painter, const QRectF &rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.setClipPath(path);
}

QSize zoomedSheetSize(const QSizeF &inside, int padding, const QSize &minimum, const QWidget *window)
{
    const QScreen *screen = window ? window->screen() : QGuiApplication::primaryScreen();
    const QSize largest = screen ? screen->availableSize().expandedTo(minimum) : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Compared as numbers before any becomes an int: a stored 1e15 is as wide as the screen.
    const auto side = [padding](double stored, int least, int most) {
        if (!(stored >= 0)) // negative or not a number
            return least;
        return std::clamp(int(std::min(stored + 2.0 * padding, double(most))), least, most);
    };
    return {side(inside.width(), minimum.width(), largest.width()), side(inside.height(), minimum.height(), largest.height())};
}

QStringList allowedImageTypes()
{
    static const QStringList eps {QStringLiteral("image/x-eps"), QStringLiteral("image/eps"),
                                  QStringLiteral("application/eps"), QStringLiteral("application/x-eps")};
    QStringList types;
    for (const QByteArray &type : QImageReader::supportedMimeTypes()) {
        const QString name = QString::fromLatin1(type);
        if (!eps.contains(name))
            types.append(name);
    }
    return types;
}

namespace {
// A monotonic clock: setting the system clock back or forth changes no wait. Script commands
// run on the main thread only, so this needs no lock.
QElapsedTimer lastScriptCommandStart;
} // namespace

void noteScriptCommandStarted()
{
    lastScriptCommandStart.start();
}

double timeSinceLastScriptCommand()
{
    if (!lastScriptCommandStart.isValid())
        return std::numeric_limits<double>::infinity();
    return double(lastScriptCommandStart.nsecsElapsed()) / 1.0e9;
}

int scriptCommandWaitMilliseconds()
{
    const double wait = ScriptCommandDelay - timeSinceLastScriptCommand();
    if (!(wait > 0))
        return 0;
    return int(std::ceil(std::min(wait, ScriptCommandDelay) * 1000.0));
}

} // namespace ControlHelpers
