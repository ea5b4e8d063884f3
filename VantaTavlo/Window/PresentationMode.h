#pragma once
// Presentation mode of a document window: the canvas alone, full screen, zoomed to fit its
// graphics, with the toolbar, sidebars, status bar and menus away. A click on a graphic runs its
// action; the pointer hides after three seconds without movement; Escape (or the command again)
// brings back exactly what showed before, and leaves full screen unless the window was in full
// screen already.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtCore/QTimer>

#include <functional>

class QMainWindow;
class QShortcut;
class QWidget;
class TavloView;

class VANTATAVLOAPP_EXPORT PresentationMode : public QObject
{
    Q_OBJECT

public:
    static constexpr int PointerHidingDelayMilliseconds = 3000;

    /// What the window shows around its canvas, hidden while presenting.
    struct Chrome
    {
        std::function<bool()> statusBarShown;
        std::function<void(bool)> setStatusBarShown;
        std::function<void(bool)> setPalettesShown;
        std::function<bool()> rulersShown;
        std::function<void(bool)> setRulersShown;
        QPointer<QWidget> toolbar;
        /// Zooms the canvas to fit its graphics (and back to the canvas's own zoom).
        std::function<void()> zoomToFitGraphics;
        std::function<void()> restoreZoom;
        /// Gives the keyboard focus back to the canvas.
        std::function<void()> focusCanvas;
        /// Makes the browse tool current (true: clicks run the graphics' actions) or the
        /// selection tool (false).
        std::function<void(bool)> setBrowsing;
        /// The shared colour panel: whether it shows, and showing or hiding it.
        std::function<bool()> colorPanelShown;
        std::function<void(bool)> setColorPanelShown;
        /// The right and left arrow keys while presenting: the next and previous artboard.
        std::function<void()> nextArtboard;
        std::function<void()> previousArtboard;
    };

    PresentationMode(QMainWindow &window, TavloView &canvas, Chrome chrome, QObject *parent = nullptr);
    ~PresentationMode() override;

    bool isPresenting() const { return m_presenting; }
    /// Starts presentation, or ends it while presenting.
    void toggle();
    void start();
    void stop();
    /// The rulers flag as it was before presentation (what the window saves while presenting).
    bool rulersShownBefore() const { return m_wasShowingRulers; }
    bool isPointerHidden() const { return m_pointerHidden; }

signals:
    void presentingChanged(bool presenting);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restartPointerTimer();
    void showPointer();
    void hidePointer();

    QPointer<QMainWindow> m_window;
    QPointer<TavloView> m_canvas;
    Chrome m_chrome;
    QShortcut *m_escape = nullptr;
    QTimer m_pointerTimer;
    bool m_presenting = false;
    bool m_pointerHidden = false;
    bool m_wasShowingStatusBar = false;
    bool m_wasShowingRulers = false;
    bool m_wasShowingToolbar = false;
    bool m_wasShowingColorPanel = false;
    bool m_wasShowingMenus = false;
    bool m_wasInFullScreen = false;
    bool m_wasMaximized = false;
    QRect m_normalGeometry;
};
