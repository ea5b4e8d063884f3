#pragma once
// The shadow palette, the same in every display mode: the shadow type; the colour and the blur;
// and the offset, as a square that previews the shadow and sets its offset by dragging (up to 10
// points either way, one undo step per drag) beside fields for the two components.

#include <TavloUI/Inspectors/Shadow/ShadowViewModel.h>
#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>

/// The offset square: the object as a disc, its shadow drawn at the offset (in points), and a
/// drag that puts the shadow's centre under the pointer, relative to the square's centre.
class TAVLOUI_EXPORT ShadowOffsetControl : public QWidget
{
    Q_OBJECT

public:
    explicit ShadowOffsetControl(std::shared_ptr<ShadowViewModel> viewModel, QWidget *parent = nullptr);
    static constexpr int controlWidth = 60;
    /// How far the pointer moves before a press becomes a drag; a click sets nothing.
    static constexpr double minimumDragDistance = 0.1;
    /// The offset a pointer at `location` (the control's coordinates) sets.
    static QPointF offsetForLocation(QPointF location);
    QSize sizeHint() const override { return QSize(controlWidth, controlWidth); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    /// Whether the pointer at `location` has left the press point far enough to drag.
    bool dragsTo(QPointF location);

    std::shared_ptr<ShadowViewModel> m_viewModel;
    QPointF m_pressedAt;
    bool m_moved = false;
    NotificationToken m_refreshToken;
};

class TAVLOUI_EXPORT ShadowPalette : public QWidget
{
    Q_OBJECT

public:
    ShadowPalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent = nullptr);
    /// The help of the type picker for the gathered type.
    static QString typeHelp(const MultipleValues<VTShadowType> &type);
    /// Makes it the content of every shadow palette.
    static void registerContent();

private:
    void applyStates();

    std::shared_ptr<ShadowViewModel> m_viewModel;
    QWidget *m_type = nullptr;
    QWidget *m_color = nullptr;
    QWidget *m_blur = nullptr;
    QWidget *m_offsetRow = nullptr;
    NotificationToken m_refreshToken;
};
