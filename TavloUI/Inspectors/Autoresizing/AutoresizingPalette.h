#pragma once
// The autoresizing palette: the strut diagram beside an animated preview.
//
// AutoresizingStrutControl draws the four margins and the width and height of the inspected
// graphics as I-beams: grey and thin when flexible, red and thick when fixed, red and dashed
// when the selection disagrees. A click on a strut toggles its option; a click in the middle
// of the box toggles width and height together. The last flexible option of an axis cannot
// be fixed.
//
// AutoresizingPreview: while the pointer rests on the palette, a white square (the group)
// shrinks to half and grows back, and a red rectangle (the graphic) follows it as the options
// say; "mixed selection" when the options differ.

#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPropertyAnimation>
#include <QtWidgets/QWidget>

#include <memory>

class AutoresizingViewModel;

/// Where the graphic's rectangle lies in a square group of side `side` for the flexible
/// `options` (Graphic::AutoresizingFlag bits).
TAVLOUI_EXPORT QRectF autoresizingPreviewRect(double side, int options);

class TAVLOUI_EXPORT AutoresizingStrutControl : public QWidget
{
    Q_OBJECT

public:
    explicit AutoresizingStrutControl(std::shared_ptr<AutoresizingViewModel> model, QWidget *parent = nullptr);

    /// The strut frame of one option, or the centre square for 0.
    static QRectF strutFrame(int option);
    /// A click at `point`: on a strut, or the centre square.
    void clickAt(const QPointF &point);
    QSize sizeHint() const override { return {90, 90}; }

signals:
    /// The preview pauses while a strut changes, and goes on a moment later.
    void animationPaused();
    void animationResumed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void toggle(int option);
    void toggleCentre();
    void pauseAnimation();

    std::shared_ptr<AutoresizingViewModel> m_model;
    NotificationToken m_refreshToken;
};

class TAVLOUI_EXPORT AutoresizingPreview : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double animateFactor READ animateFactor WRITE setAnimateFactor)

public:
    explicit AutoresizingPreview(std::shared_ptr<AutoresizingViewModel> model, QWidget *parent = nullptr);

    double animateFactor() const { return m_factor; }
    void setAnimateFactor(double factor);
    void setAnimating(bool animating);
    bool isAnimating() const { return m_animation.state() == QAbstractAnimation::Running; }
    bool isMixed() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<AutoresizingViewModel> m_model;
    double m_factor = 1.0;
    QPropertyAnimation m_animation;
    NotificationToken m_refreshToken;
};

class TAVLOUI_EXPORT AutoresizingPalette : public QWidget
{
    Q_OBJECT

public:
    explicit AutoresizingPalette(const PaletteEnvironment &environment, QWidget *parent = nullptr);
    AutoresizingStrutControl *control() const { return m_control; }
    AutoresizingPreview *preview() const { return m_preview; }
    static void registerContent();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    AutoresizingStrutControl *m_control = nullptr;
    AutoresizingPreview *m_preview = nullptr;
};
