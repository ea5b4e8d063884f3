#pragma once
// The canvas navigator: a thumbnail of a canvas with a red frame where the window's visible
// area lies. A click centres the window there, dragging the frame pans, the wheel zooms, and
// in the zoom tool's options dragging outside the frame draws a dashed region the window zooms
// to on release. The frame follows every zoom and scroll of any window.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Model/VTModel.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>
#include <optional>
#include <vector>

class CanvasIcon;
class TavloViewModel;
class WindowControllerInterface;

class TAVLOUI_EXPORT CanvasPreviewPalette : public QWidget
{
    Q_OBJECT

public:
    /// Posted on the default centre (no sender) whenever a canvas view scrolls, and by the
    /// navigator after it scrolled the window.
    static inline const QString CanvasDidLiveScroll = QStringLiteral("NSScrollViewDidLiveScrollNotification");
    /// A release this close to the press is a click.
    static constexpr double ClickTravel = 5;

    CanvasPreviewPalette(TavloViewModel *viewModel, VTModelPtr model, bool forZoom, QWidget *parent = nullptr);
    ~CanvasPreviewPalette() override;

    QRectF visibleFrame() const { return m_frame; }
    QRectF selectRegion() const { return m_region; }
    /// Recomputes the red frame for the window's visible area now.
    void updateFrame();
    QSize sizeHint() const override { return {268, 134}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QRectF canvasExtent() const;
    WindowControllerInterface *windowController() const;
    void scrollTo(const QPointF &point);
    void zoomToRegion(const QRectF &region);

    TavloViewModel *m_viewModel;
    std::weak_ptr<const bool> m_viewModelLifetime;
    VTModelPtr m_model;
    bool m_forZoom;
    std::unique_ptr<CanvasIcon> m_icon;
    QRectF m_frame;
    QRectF m_region;
    /// Moving the frame (true) or drawing a region (false); none between gestures.
    std::optional<bool> m_regionMovement;
    QPointF m_pressAt;
    bool m_pressed = false;
    std::vector<NotificationToken> m_tokens;
};
