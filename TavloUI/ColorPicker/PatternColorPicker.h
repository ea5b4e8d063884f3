#pragma once
// The pattern page of the colour picker: 24 swatches (the plain foreground colour, then the 23
// two-colour pattern tiles drawn in the current colours), a hue-and-saturation wheel with a
// brightness and an opacity slider for the foreground and for the background, and a button
// that swaps the two. Choosing a swatch or changing either colour writes the resulting colour;
// a colour coming in is read back as its pattern and its two colours.

#include "ComponentPickers.h"

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/PaletteControls/ControlBinding.h>
#include <TavloUI/ViewModel/MultipleValues.h>

#include <TavloShapes/Color/VTColor.h>

#include <Vanta/NotificationToken.h>

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QListWidget;
class QSlider;
class QToolButton;

/// A hue-and-saturation wheel at one brightness: hue runs counter-clockwise from red at the
/// right, saturation from white at the centre to full colour at the rim.
class TAVLOUI_EXPORT ColorPickerWheelView : public QWidget
{
    Q_OBJECT

public:
    explicit ColorPickerWheelView(QWidget *parent = nullptr);

    double hue() const { return m_hue; }
    double saturation() const { return m_saturation; }
    double brightness() const { return m_brightness; }
    /// The wheel's colour, opaque.
    VTColor color() const;
    /// Takes hue, saturation and brightness of the colour (read as sRGB).
    void setColor(const VTColor &color);
    void setHueSaturation(double hue, double saturation);
    void setBrightness(double brightness);
    /// Whether the wheel bitmap waits to be rebuilt (after a brightness or size change).
    bool needsNewImage() const { return m_needsNewImage; }
    /// The wheel bitmap of `side` pixels at `brightness`.
    static QImage wheelImage(int side, double brightness);

    QSize sizeHint() const override { return {110, 110}; }

signals:
    void trackingStarted();
    /// The user moved the point.
    void colorPicked();
    void trackingEnded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int side() const;
    void track(QPointF point);

    double m_hue = 0;
    double m_saturation = 0;
    double m_brightness = 1.0;
    bool m_needsNewImage = true;
    QImage m_image;
};

class TAVLOUI_EXPORT PatternColorPicker : public QWidget
{
    Q_OBJECT

public:
    using ColorBinding = ControlBinding<MultipleValues<VTColor>>;
    static constexpr int SwatchCount = 24;

    /// Each drag of a wheel or slider is one `gesture`, so it makes one change to undo.
    explicit PatternColorPicker(ColorBinding color, ColorEditGesture gesture = {}, QWidget *parent = nullptr);
    ~PatternColorPicker() override;

    /// The colour of swatch `index` in two colours: 0 the foreground itself, 1...23 the pattern
    /// tiles, nothing for any other index.
    static std::optional<VTColor> patternColorAtIndex(int index, const VTColor &foreground, const VTColor &background);
    /// The swatch that makes `color` and its two colours: a plain colour is swatch 0 with
    /// itself as foreground (background left empty); a pattern its tile with its two colours.
    static int indexOfPattern(const VTColor &color, std::optional<VTColor> &foreground,
                              std::optional<VTColor> &background);

    int selectedPatternIndex() const { return m_selectedIndex; }
    VTColor foregroundColor() const;
    VTColor backgroundColor() const;
    /// Chooses a swatch (what clicking its row does).
    void choosePattern(int index);
    /// Exchanges the two colours (the swap button).
    void swapColors();

    QListWidget *patternList() const { return m_list; }
    ColorPickerWheelView *wheel(int which) const { return which == 0 ? m_wheel1 : m_wheel2; }
    QSlider *brightnessSlider(int which) const { return which == 0 ? m_brightness1 : m_brightness2; }
    QSlider *alphaSlider(int which) const { return which == 0 ? m_alpha1 : m_alpha2; }
    QToolButton *swapButton() const { return m_swap; }

    /// At least 160 × 230, and never less than the list, the wheels and their sliders need.
    QSize minimumSizeHint() const override;

private:
    void readColor(const MultipleValues<VTColor> &value);
    void setControls(int which, const VTColor &color);
    void colorsChanged();
    void refreshSwatches();
    void selectRow();
    void send();

    ColorBinding m_color;
    ColorEditGesture m_gesture;
    int m_selectedIndex = 0;
    bool m_sending = false;
    QListWidget *m_list = nullptr;
    ColorPickerWheelView *m_wheel1 = nullptr;
    ColorPickerWheelView *m_wheel2 = nullptr;
    QSlider *m_brightness1 = nullptr;
    QSlider *m_brightness2 = nullptr;
    QSlider *m_alpha1 = nullptr;
    QSlider *m_alpha2 = nullptr;
    QToolButton *m_swap = nullptr;
    NotificationToken m_colorToken;
};
