#pragma once
// The slider every component of the colour picker is built from: an optional short label, a
// track painted with the colours the component runs through, a thin knob at the value, and an
// optional number field. The value is a fraction, 0 at the left end and 1 at the right; the
// slider writes it and then reports each change the user makes (every move of a drag, once more
// at its end, and every value the field writes) through a callback. Changes from elsewhere are
// only shown. A drag's start and end are told too, so the caller can make one undo step of it.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/PaletteControls/ControlBinding.h>

#include <TavloShapes/Color/VTColor.h>

#include <Vanta/NotificationToken.h>

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class NumberFormatter;
class QLabel;
class TextFieldWithSteppers;


class TAVLOUI_EXPORT ColorSliderTrack : public QWidget
{
    Q_OBJECT

public:
    static constexpr double trackCornerRadius = 3;
    static constexpr double knobOverhang = 1;
    static constexpr double knobWidth = 8;
    static constexpr double knobCornerRadius = 4;

    struct Callbacks
    {
        std::function<void(double)> valueChanged;
        std::function<void()> dragBegan;
        std::function<void()> dragEnded;
    };

    ColorSliderTrack(ControlBinding<double> value, Callbacks callbacks, QWidget *parent = nullptr);

    void setColors(std::vector<VTColor> colors);
    const std::vector<VTColor> &colors() const { return m_colors; }
    void setCheckerboard(bool draws);
    /// The value a pointer at `x` (the track's coordinates) stands for.
    double valueAt(double x) const;
    /// The knob's rectangle for the current value.
    QRectF knobRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void drag(double x);
    double trackHeight() const;
    /// The track's rounded edge, drawn once for the track's size, state and palette: an
    /// antialiased outline costs more than the rest of the slider, and colour refreshes
    /// repaint the track often.
    const QImage &edgePicture(const QRectF &track);

    ControlBinding<double> m_value;
    Callbacks m_callbacks;
    std::vector<VTColor> m_colors;
    bool m_checkerboard = false;
    QImage m_edge;
    QRectF m_edgeTrack;
    qint64 m_edgePalette = 0;
    bool m_edgeEnabled = false;
    bool m_dragging = false;
    NotificationToken m_valueToken;
};

class TAVLOUI_EXPORT ColorSlider : public QWidget
{
    Q_OBJECT

public:
    static constexpr int textFieldWidth = 40;
    static constexpr int labelWidth = 20;

    struct Options
    {
        QString label;                               ///< empty: no label
        std::shared_ptr<NumberFormatter> formatter;  ///< null: no number field
        bool drawBackgroundCheckerboard = false;
        double delta = 0.01;
    };

    ColorSlider(ControlBinding<double> value, Options options, ColorSliderTrack::Callbacks callbacks,
                QWidget *parent = nullptr);

    ColorSliderTrack *track() const { return m_track; }
    TextFieldWithSteppers *field() const { return m_field; }
    void setColors(std::vector<VTColor> colors) { m_track->setColors(std::move(colors)); }

private:
    ColorSliderTrack *m_track = nullptr;
    TextFieldWithSteppers *m_field = nullptr;
};
