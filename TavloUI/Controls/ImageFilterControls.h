#pragma once
// Controls that edit the parameters of an image filter: a square pad on which a point is
// dragged, a row of a caption, such a pad and fields for x and y, and a row of a caption, a
// slider and a number field. The rows publish the edited value as `filterValue`.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QPointF>
#include <QtCore/QVariant>
#include <QtWidgets/QWidget>

#include <mutex>

class QLabel;
class QLineEdit;
class QSlider;

/// A pad showing a point as fractions of its size: (0, 0) at the bottom-left corner, (1, 1)
/// at the top-right one. Dragging moves the point, never off the pad.
class TAVLOUI_EXPORT VTPositionControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QPointF position READ position WRITE setPosition NOTIFY positionChanged)

public:
    explicit VTPositionControl(QWidget *parent = nullptr);

    QPointF position() const;
    void setPosition(const QPointF &position);
    void setX(double x);
    void setY(double y);
    /// The marked point in widget coordinates.
    QPointF markerPoint() const;
    /// The fractions for a widget point, clamped onto the pad.
    QPointF positionForPoint(const QPointF &point) const;

signals:
    void positionChanged(const QPointF &position);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void track(const QPointF &point);

    mutable std::mutex m_mutex;
    QPointF m_position;
    QPointF m_lastPoint {-1, -1};
};

/// A caption, a position pad and fields for the point's x and y fractions.
class TAVLOUI_EXPORT VTIImageFiltersPositionControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QVariant filterValue READ filterValue WRITE setFilterValue NOTIFY filterValueChanged)

public:
    static constexpr double controlHeight() { return 35.0; }
    explicit VTIImageFiltersPositionControl(const QRect &frame, QWidget *parent = nullptr);

    QLabel *label() const { return m_label; }
    VTPositionControl *positionView() const { return m_positionView; }
    QLineEdit *xField() const { return m_xField; }
    QLineEdit *yField() const { return m_yField; }

    double positionX() const;
    void setPositionX(double x);
    double positionY() const;
    void setPositionY(double y);

    /// The point (a QPointF); setting a point also moves the pad's marker.
    QVariant filterValue() const;
    void setFilterValue(const QVariant &value);

signals:
    void filterValueChanged(const QVariant &value);

private:
    void positionDidChange();

    QLabel *m_label;
    VTPositionControl *m_positionView;
    QLineEdit *m_xField;
    QLineEdit *m_yField;
    mutable std::mutex m_mutex;
    QVariant m_filterValue;
};

/// A caption, a slider and a number field, all showing `filterValue` (a number).
class TAVLOUI_EXPORT VTIImageFiltersSliderControl : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QVariant filterValue READ filterValue WRITE setFilterValue NOTIFY filterValueChanged)

public:
    /// Slider positions between the minimum and the maximum.
    static constexpr int sliderSteps = 1000;
    explicit VTIImageFiltersSliderControl(const QRect &frame, QWidget *parent = nullptr);

    QLabel *label() const { return m_label; }
    QSlider *slider() const { return m_slider; }
    QLineEdit *input() const { return m_input; }

    void setSliderMin(double minimum);
    void setSliderMax(double maximum);
    double sliderMin() const { return m_min; }
    double sliderMax() const { return m_max; }

    QVariant filterValue() const;
    void setFilterValue(const QVariant &value);

signals:
    void filterValueChanged(const QVariant &value);

private:
    void showValue();

    QLabel *m_label;
    QSlider *m_slider;
    QLineEdit *m_input;
    double m_min = 0.0;
    double m_max = 1.0;
    bool m_showing = false;
    mutable std::mutex m_mutex;
    QVariant m_filterValue;
};
