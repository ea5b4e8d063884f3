#pragma once
// The frame of an inspector palette that also sits in the ruler bar: there it leads with the
// palette's button (which opens the whole palette in a popover) and shows its controls beside
// it only while the width offered holds them; in the other display modes it shows the
// controls alone.

#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/Palettes/PaletteType.h>
#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QWidget>

class TAVLOUI_EXPORT RulerFittingPalette : public QWidget
{
    Q_OBJECT

public:
    RulerFittingPalette(PaletteType type, const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent = nullptr);

    /// The controls, or null while none are set.
    QWidget *details() const { return m_details; }
    /// The ruler form's button, or null in the other modes.
    QWidget *paletteButton() const { return m_button; }
    QSize minimumSizeHint() const override;

protected:
    /// Places the controls (once, from the subclass's constructor).
    void setDetails(QWidget *details, DisplayMode mode);
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitRulerWidth(int width);

    QWidget *m_details = nullptr;
    QWidget *m_button = nullptr;
};
