#pragma once
// The ruler-bar form of an inspector palette: the palette's own button, then its compact
// controls on one line of the ruler control height. When the bar offers less width than the
// controls need beside the button, the button stands alone.
//
// `placeContent` is the frame of a palette that also sits in the ruler bar: the row there, the
// controls alone in the other display modes.

#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/Palettes/PaletteType.h>
#include <TavloUI/TavloUIExport.h>

#include <QtWidgets/QWidget>

class TAVLOUI_EXPORT InspectorRulerRow : public QWidget
{
    Q_OBJECT

public:
    /// `controls` (which may be null) becomes a child of the row.
    InspectorRulerRow(PaletteType type, const PaletteEnvironment &environment, QWidget *controls,
                      QWidget *parent = nullptr);

    /// Makes `controls` (which may be null) the whole content of `palette`, in a row after the
    /// palette's button in the ruler mode.
    static void placeContent(QWidget *palette, PaletteType type, const PaletteEnvironment &environment,
                             DisplayMode mode, QWidget *controls);

    QWidget *paletteButton() const { return m_button; }
    QWidget *controls() const { return m_controls; }
    /// The button alone: the bar may narrow the row that far.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_button;
    QWidget *m_controls;
};
