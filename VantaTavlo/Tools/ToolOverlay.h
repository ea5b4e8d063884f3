#pragma once
// A transparent layer over the canvas view on which the tools draw what is not part of the
// document: the highlight of the graphic a click would act on, and the caret and selection of
// the text being edited. It takes no mouse events.

#include <QtWidgets/QWidget>

class TavloView;
class VTModeController;

class ToolOverlay : public QWidget
{
    Q_OBJECT

public:
    ToolOverlay(TavloView &view, VTModeController &modes);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    TavloView &m_view;
    VTModeController &m_modes;
};
