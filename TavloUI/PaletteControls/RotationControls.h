#pragma once
// The angle row of inspectors: a circular slider and the angle field, both over the angle of
// the selection in degrees. The knob writes `one` of its angle; a mixed or empty angle leaves
// the knob where it stands.

#include "ControlBinding.h"

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/MultipleValues.h>

#include <QtWidgets/QDial>
#include <QtWidgets/QWidget>

class ValuesTextFieldWithSteppers;

class TAVLOUI_EXPORT RotationSlider : public QDial
{
    Q_OBJECT

public:
    explicit RotationSlider(ControlBinding<MultipleValues<double>> value, QWidget *parent = nullptr);
    /// The angle the knob shows, in degrees from 0 to 360.
    double angle() const;
    QSize sizeHint() const override { return QSize(28, 28); }

private:
    void refresh();

    ControlBinding<MultipleValues<double>> m_value;
    NotificationToken m_token;
    bool m_refreshing = false;
};

class TAVLOUI_EXPORT RotationControls : public QWidget
{
    Q_OBJECT

public:
    explicit RotationControls(ControlBinding<MultipleValues<double>> value, QWidget *parent = nullptr);
    RotationSlider *slider() const { return m_slider; }
    ValuesTextFieldWithSteppers *field() const { return m_field; }

private:
    RotationSlider *m_slider;
    ValuesTextFieldWithSteppers *m_field;
};
