#pragma once
// The colour spectrum: a picture of colours (hues from left to right, lighter towards the top
// and darker towards the bottom, greys along a band at the right) stretched over the view. A
// click or drag writes the colour under the pointer, read from the picture as drawn at the
// view's size, with the alpha of the colour it replaces; a scope marker shows where it was
// taken until the colour changes elsewhere. A double click opens a larger copy in a popover.
// The picture is drawn once per size and kept, so a drag reads one pixel per move.

#include <TavloUI/TavloUIExport.h>

#include "ComponentPickers.h"

#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

#include <optional>



class TAVLOUI_EXPORT ColorSmear : public QWidget
{
    Q_OBJECT

public:
    static constexpr int markerSize = 16;
    static constexpr int largestPopoverSide = 450;

    /// `height` is the view's height when not full size.
    ColorSmear(OptionalColorBinding color, int height, bool fullSize, ColorEditGesture gesture = {},
               QWidget *parent = nullptr);
    ~ColorSmear() override;

    /// The spectrum picture at a size (the last few sizes asked for are kept).
    static QImage spectrum(const QSize &size);
    /// The natural size of the picture, and the popover's size for it.
    static QSize pictureSize();
    static QSize popoverSize(const QSize &picture);

    /// What a click or drag at `point` does.
    void setColorAt(QPointF point);
    /// The marker's place, or nothing when no marker is shown.
    std::optional<QPointF> targetLocation() const;
    void setTargetLocation(const QPointF &point) { m_targetLocation = point; update(); }
    QFrame *fullSizePopover() const { return m_popover; }
    /// A double click at `point`.
    void openFullSize(const QPointF &point);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    OptionalColorBinding m_color;
    ColorEditGesture m_gesture;
    int m_height;
    bool m_fullSize;
    QPointF m_targetLocation;
    std::optional<VTColor> m_cachedColor;
    bool m_dragging = false;
    QPointer<QFrame> m_popover;
    NotificationToken m_colorToken;
};
