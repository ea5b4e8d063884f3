#pragma once
// The pair of stepper arrows beside palette fields: the upper half steps up, the lower half
// down; holding the button repeats.

#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QWidget>

#include <functional>

class QTimer;

class TAVLOUI_EXPORT PaletteStepper : public QWidget
{
    Q_OBJECT

public:
    explicit PaletteStepper(QWidget *parent = nullptr);

    void setIncrementAction(std::function<void()> action) { m_increment = std::move(action); }
    void setDecrementAction(std::function<void()> action) { m_decrement = std::move(action); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class Half { None, Up, Down };
    void step();

    std::function<void()> m_increment;
    std::function<void()> m_decrement;
    Half m_pressed = Half::None;
    QTimer *m_repeat = nullptr;
};
