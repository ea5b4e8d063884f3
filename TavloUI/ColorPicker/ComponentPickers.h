#pragma once
// The editors of the colour picker's slider tabs, each over one optional colour: RGB, CMYK and
// HSB sliders, the grey slider with five grey swatches, the opacity slider, and the hex field.
// Each keeps its component values, reads them back from the colour after every change of it
// (from here or elsewhere), and writes a new colour from them when the user moves a slider;
// the new colour keeps the alpha of the one it replaces. A drag's start and end go to the
// gesture, so one drag makes one change to undo.

#include "ColorComponents.h"

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/PaletteControls/ControlBinding.h>

#include <TavloShapes/Color/VTColor.h>

#include <Vanta/NotificationToken.h>
#include <Vanta/Property.h>

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ColorSlider;
class PaletteTextField;
class QLineEdit;

using OptionalColorBinding = ControlBinding<std::optional<VTColor>>;

/// What opens and closes one continuous edit (a slider drag) of the edited colour.
struct ColorEditGesture
{
    std::function<void()> begin;
    std::function<void()> end;
};

class TAVLOUI_EXPORT ColorComponentPicker : public QWidget
{
    Q_OBJECT

public:
    ColorComponentPicker(ColorComponentSpace space, OptionalColorBinding color, ColorEditGesture gesture = {},
                         QWidget *parent = nullptr);
    ~ColorComponentPicker() override;

    ColorComponentSpace space() const { return m_space; }
    std::vector<double> values() const;
    ColorSlider *slider(int index) const { return m_sliders.at(size_t(index)); }
    /// The grey swatches (grey picker only), for 0, 0.25, 0.5, 0.75 and 1.
    const std::vector<QWidget *> &graySwatches() const { return m_graySwatches; }
    /// Writes the colour with component `index` at `value`.
    void setComponent(int index, double value);

private:
    void readColor();
    void refreshTracks();

    ColorComponentSpace m_space;
    OptionalColorBinding m_color;
    std::vector<std::unique_ptr<Property<double>>> m_values;
    std::vector<ColorSlider *> m_sliders;
    std::vector<QWidget *> m_graySwatches;
    NotificationToken m_colorToken;
};

class TAVLOUI_EXPORT AlphaPicker : public QWidget
{
    Q_OBJECT

public:
    AlphaPicker(OptionalColorBinding color, const QString &label, bool textField, ColorEditGesture gesture = {},
                QWidget *parent = nullptr);
    ~AlphaPicker() override;

    double alpha() const { return m_alpha.value(); }
    ColorSlider *slider() const { return m_slider; }
    void setAlpha(double alpha);

private:
    void readColor();

    OptionalColorBinding m_color;
    Property<double> m_alpha{1.0};
    ColorSlider *m_slider = nullptr;
    NotificationToken m_colorToken;
};

/// "Hex Color #" and a field of six hex digits. Typed text that is not a code changes nothing
/// and stays as typed; a code sets the colour (keeping its alpha) and is shown again in upper
/// case.
class TAVLOUI_EXPORT HexField : public QWidget
{
    Q_OBJECT

public:
    explicit HexField(OptionalColorBinding color, QWidget *parent = nullptr);
    ~HexField() override;

    QString text() const { return m_text; }
    /// What typing does with each new text.
    void setText(const QString &text);
    QLineEdit *lineEdit() const { return m_field; }

private:
    void updateText();

    OptionalColorBinding m_color;
    QString m_text;
    QLineEdit *m_field = nullptr;
    NotificationToken m_colorToken;
};
