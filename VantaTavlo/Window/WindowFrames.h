#pragma once
// Window placement arithmetic: restoring a saved frame, the default frame of a new window,
// cascading new windows past the open ones, and the frame the zoom button asks for.
//
// Everything here works in desktop coordinates as the document file stores them: points with
// the origin at the bottom left of the primary screen and y growing upwards, so a document
// saved on one system places its window the same way on another. `toDesktop` and `fromDesktop`
// convert from and to Qt's screen coordinates (origin top left, y down). Frames are the
// window's client area (without the decoration the window manager adds), which makes a saved
// frame come back exactly whatever the decoration.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/Plist.h>

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <functional>
#include <optional>

class QScreen;

namespace WindowFrames {

/// Keys of the window information a document stores.
inline const QString ZoomValuesKey = QStringLiteral("ZoomValues");
inline const QString FrameKey = QStringLiteral("Frame");
inline const QString VisibleRegionKey = QStringLiteral("VisibleRegion");
inline const QString ShowRulerKey = QStringLiteral("ShowRuler");
inline const QString ShowInfoKey = QStringLiteral("ShowInfo");
inline const QString CascadeFrameKey = QStringLiteral("CascadeFrame");

/// A saved frame from a record without "ShowInfo" grows by this width when restored.
constexpr double ShowInfoWidth = 292;
/// The visible area assumed when there is no screen at all.
inline const QRectF NoScreenArea {0, 0, 1024, 768};

/// One screen in desktop coordinates: its whole frame and the part windows may use.
struct Screen
{
    QRectF frame;
    QRectF visibleFrame;
};

/// The screens of the running session, the primary one first.
VANTATAVLOAPP_EXPORT QList<Screen> currentScreens();
/// Converts between Qt's coordinates and desktop coordinates (see above).
VANTATAVLOAPP_EXPORT QRectF toDesktop(const QRectF &qtRect, double primaryScreenHeight);
VANTATAVLOAPP_EXPORT QRectF fromDesktop(const QRectF &desktopRect, double primaryScreenHeight);
/// The primary screen's height, the pivot of both conversions (768 without a screen).
VANTATAVLOAPP_EXPORT double primaryScreenHeight();

/// The rectangle of a "Frame" or "VisibleRegion" string; text that does not parse gives the
/// zero rectangle.
VANTATAVLOAPP_EXPORT QRectF rectFromString(const QString &text);
VANTATAVLOAPP_EXPORT QString stringFromRect(const QRectF &rect);

/// Whether the point lies in the rectangle (its left and bottom edges included).
VANTATAVLOAPP_EXPORT bool pointInRect(const QPointF &point, const QRectF &rect);

/// The frame the window takes from the held window information. `defaultFrame` and
/// `cascade` are asked only when needed. When "CascadeFrame" was used, `consumedCascade`
/// is set and the caller drops the entry from its copy of the record.
VANTATAVLOAPP_EXPORT QRectF restoredFrame(const PlistDictionary &info, const QList<Screen> &screens,
                                          const std::function<QRectF()> &defaultFrame,
                                          const std::function<QRectF(const QRectF &)> &cascade,
                                          bool *consumedCascade = nullptr);

/// The frame of a window that fills `screen`'s visible area, in whole points inside it.
VANTATAVLOAPP_EXPORT QRectF fillingFrame(const Screen &screen);

/// The default frame of a new window: the standard frame, centred at the top of `screen`'s
/// visible area (within NoScreenArea, uncentred, without a screen), whole points, cascaded.
VANTATAVLOAPP_EXPORT QRectF defaultFrame(const std::optional<Screen> &screen,
                                         const std::function<QRectF(const QRectF &proposed)> &standardFrame,
                                         const std::function<QRectF(const QRectF &)> &cascade);

/// What the zoom button's frame is computed from.
struct StandardFrameInput
{
    QSizeF drawingSize;          ///< the canvas view's drawing size, in canvas points
    bool autosizesFreely = false; ///< the canvas sizes itself and is not measured in pages
    bool fitInWindow = false;
    double zoom = 1;
    bool rulersShown = false;
    double horizontalRulerHeight = 0;
    double verticalRulerWidth = 0;
    double scrollFrameMargin = 0; ///< what the scroll view adds around its content, per side
    double toolbarHeight = 0;     ///< 0 when no toolbar is shown
    double sidebarsWidth = 0;     ///< what the palette sidebars beside the canvas need, if there is room
    QRectF screenVisibleFrame;
    QSizeF minimumSize;
    QRectF currentFrame;
};
VANTATAVLOAPP_EXPORT QRectF standardFrame(const StandardFrameInput &input);

/// Places new windows so that they do not hide the open ones: a starting frame moves down and
/// to the right while its top-left corner sits on that of an open window, and back to the top
/// left of the visible area when it would leave it. Windows to avoid push it to their right.
class VANTATAVLOAPP_EXPORT WindowCascade
{
public:
    static constexpr double Step = 22;

    QRectF nextWindowFrame(const QRectF &start, const QList<QRectF> &avoid, const QList<QRectF> &openWindows,
                           const QRectF &visibleArea) const;
};

} // namespace WindowFrames
