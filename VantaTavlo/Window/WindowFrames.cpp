#include "WindowFrames.h"

#include <TavloShapes/FileFormat/GeometryCoding.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <algorithm>
#include <cmath>

namespace WindowFrames {

double primaryScreenHeight()
{
    const QScreen *primary = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                 ? QGuiApplication::primaryScreen()
                                 : nullptr;
    return primary ? primary->geometry().height() : NoScreenArea.height();
}

QRectF toDesktop(const QRectF &qtRect, double primaryHeight)
{
    return {qtRect.x(), primaryHeight - qtRect.y() - qtRect.height(), qtRect.width(), qtRect.height()};
}

QRectF fromDesktop(const QRectF &desktopRect, double primaryHeight)
{
    // The conversion is its own inverse.
    return toDesktop(desktopRect, primaryHeight);
}

QList<Screen> currentScreens()
{
    QList<Screen> screens;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return screens;
    const double height = primaryScreenHeight();
    QList<QScreen *> all = QGuiApplication::screens();
    std::stable_partition(all.begin(), all.end(), [](QScreen *s) { return s == QGuiApplication::primaryScreen(); });
    for (const QScreen *screen : all)
        screens.append({toDesktop(screen->geometry(), height), toDesktop(screen->availableGeometry(), height)});
    return screens;
}

QRectF rectFromString(const QString &text)
{
    return GeometryCoding::rectFromString(text).value_or(QRectF());
}

QString stringFromRect(const QRectF &rect)
{
    return GeometryCoding::stringFromRect(rect);
}

bool pointInRect(const QPointF &point, const QRectF &rect)
{
    return point.x() >= rect.left() && point.x() < rect.left() + rect.width() && point.y() >= rect.top() &&
           point.y() < rect.top() + rect.height();
}

QRectF restoredFrame(const PlistDictionary &info, const QList<Screen> &screens,
                     const std::function<QRectF()> &defaultFrame, const std::function<QRectF(const QRectF &)> &cascade,
                     bool *consumedCascade)
{
    if (consumedCascade)
        *consumedCascade = false;
    if (!info.contains(FrameKey))
        return defaultFrame();
    QRectF frame = rectFromString(info.stringValue(FrameKey));
    if (!info.contains(ShowInfoKey))
        frame.setWidth(frame.width() + ShowInfoWidth);
    if (info.boolValue(CascadeFrameKey, false)) {
        frame = cascade(frame);
        if (consumedCascade)
            *consumedCascade = true;
    }
    // y is up: the top-left corner is (x, y + height).
    const QPointF topLeft(frame.x(), frame.y() + frame.height());
    const bool onScreen = std::any_of(screens.begin(), screens.end(),
                                      [&](const Screen &screen) { return pointInRect(topLeft, screen.visibleFrame); });
    if (!onScreen)
        frame.moveTo(defaultFrame().topLeft());
    return frame;
}

QRectF defaultFrame(const std::optional<Screen> &screen,
                    const std::function<QRectF(const QRectF &proposed)> &standardFrame,
                    const std::function<QRectF(const QRectF &)> &cascade)
{
    const QRectF visible = screen ? screen->visibleFrame : NoScreenArea;
    QRectF frame = standardFrame(QRectF(visible.topLeft(), QSizeF(400, 400)));
    if (screen) {
        const double height = std::min(frame.height(), visible.height());
        frame = QRectF(std::floor(visible.x() + visible.width() / 2 - frame.width() / 2),
                       std::ceil(visible.y() + visible.height() - height), frame.width(), height);
    }
    frame.setSize(QSizeF(std::floor(frame.width()), std::floor(frame.height())));
    return cascade(frame);
}

QRectF fillingFrame(const Screen &screen)
{
    const QRectF visible = screen.visibleFrame;
    const QPointF origin(std::ceil(visible.x()), std::ceil(visible.y()));
    return QRectF(origin, QSizeF(std::floor(visible.x() + visible.width() - origin.x()),
                                 std::floor(visible.y() + visible.height() - origin.y())));
}

QRectF standardFrame(const StandardFrameInput &input)
{
    QSizeF content = input.drawingSize;
    if (input.autosizesFreely) {
        const QRectF inset = input.screenVisibleFrame.adjusted(
            input.screenVisibleFrame.width() / 10, input.screenVisibleFrame.height() / 10,
            -input.screenVisibleFrame.width() / 10, -input.screenVisibleFrame.height() / 10);
        content = inset.size();
    }
    if (!input.fitInWindow)
        content *= input.zoom; // canvas points to window units
    if (input.rulersShown)
        content += QSizeF(input.verticalRulerWidth, input.horizontalRulerHeight);
    QSizeF size = content + QSizeF(2 * input.scrollFrameMargin, 2 * input.scrollFrameMargin);
    size.rheight() += input.toolbarHeight;
    // The sidebars widen the window while it stays well inside the screen; a window that would
    // fill it keeps the canvas's width and folds its sidebars away.
    if (input.screenVisibleFrame.isEmpty() || size.width() + input.sidebarsWidth <= 0.9 * input.screenVisibleFrame.width())
        size.rwidth() += input.sidebarsWidth;
    size += QSizeF(-3, 31);
    if (!input.screenVisibleFrame.isEmpty())
        size = size.boundedTo(input.screenVisibleFrame.size());
    size = size.expandedTo(input.minimumSize);
    // The top edge stays where it is.
    const QPointF origin(input.currentFrame.x(), input.currentFrame.y() + input.currentFrame.height() - size.height());
    const QRectF frame(origin, size);
    const double left = std::floor(frame.left());
    const double bottom = std::floor(frame.top());
    return {left, bottom, std::ceil(frame.left() + frame.width()) - left,
            std::ceil(frame.top() + frame.height()) - bottom};
}

QRectF WindowCascade::nextWindowFrame(const QRectF &start, const QList<QRectF> &avoid, const QList<QRectF> &openWindows,
                                      const QRectF &visibleArea) const
{
    QRectF frame = start;
    auto topLeft = [](const QRectF &r) { return QPointF(r.x(), r.y() + r.height()); };
    for (const QRectF &window : avoid) {
        if (pointInRect(topLeft(frame), window))
            frame.moveLeft(window.x() + window.width());
    }
    auto occupied = [&](const QRectF &candidate) {
        return std::any_of(openWindows.begin(), openWindows.end(), [&](const QRectF &window) {
            const QPointF a = topLeft(candidate), b = topLeft(window);
            return std::abs(a.x() - b.x()) < Step / 2 && std::abs(a.y() - b.y()) < Step / 2;
        });
    };
    // Bounded: a crowded screen gets an overlapping frame rather than a loop.
    for (int i = 0; i <= openWindows.size() && occupied(frame); ++i) {
        frame.translate(Step, -Step);
        if (!visibleArea.isEmpty() &&
            (frame.x() + frame.width() > visibleArea.x() + visibleArea.width() || frame.y() < visibleArea.y()))
            frame.moveTo(visibleArea.x(), visibleArea.y() + visibleArea.height() - frame.height());
    }
    return frame;
}

} // namespace WindowFrames
