#pragma once
// The stroke palette, in every display mode, and the compact stroke row of the line-and-stroke
// palette.
//
//   full, medium   the type picker; a row that depends on the single stroke type (plastic:
//                  width with the stroke and highlight colours, then the curve slider and the
//                  highlight angle; double: width with the stroke and gap colours; freehand:
//                  width and colour; otherwise width, colour and the position control); then
//                  pattern, join, cap
//   hud            colour, width, position and pattern
//   smart          colour, width and pattern
//   ruler          the palette's button, the colour and the width in points; the button alone
//                  when the ruler bar is too narrow
//   line-and-stroke  width and pattern
//
// Widths are shown in the current canvas's units while the preference "UseCanvasUnitsForStroke"
// is on (except in the ruler), in points otherwise. With manual guides selected only the guide
// colour can be changed, so the other controls are disabled; the colour wells then edit the
// guides' colour, and those of the hud, smart and ruler forms offer the grid's colour list.

#include <TavloUI/Inspectors/Stroke/StrokeStyleViewModel.h>

#include <TavloUI/Inspectors/InspectorRebuild.h>
#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>
#include <optional>
#include <vector>

class ColorWell;
class TavloViewModel;
class VTModel;
class VTScale;

/// The preference that shows stroke widths in canvas units.
inline constexpr const char *UseCanvasUnitsForStrokeKey = "UseCanvasUnitsForStroke";

class TAVLOUI_EXPORT StrokePaletteDetails : public QWidget
{
    Q_OBJECT

public:
    /// `lineStroke`: the compact row of the line-and-stroke palette (width and pattern, no
    /// colour), in the smart mode.
    StrokePaletteDetails(TavloViewModel *window, DisplayMode mode, bool lineStroke = false, QWidget *parent = nullptr);

    /// The scale widths are shown in: the canvas's with the preference on, else points.
    static std::shared_ptr<VTScale> widthScale(TavloViewModel *window);

private:
    /// What decides which rows there are.
    struct Shape
    {
        std::optional<VTStrokeType> type;
        bool guides = false;
        const VTModel *canvas = nullptr; // compared, never followed
        bool canvasUnits = false;
        bool operator==(const Shape &) const = default;
    };
    Shape currentShape() const;
    void refresh();
    void rebuild();
    void applyStates();
    void buildRegular(QLayout *into);
    /// The stroke type whose row the regular layout shows.
    VTStrokeType rowType() const;
    /// The colour well of the HUD, smart and ruler forms.
    ColorWell *sharedColorWell();
    QWidget *segmented(const QString &name, bool join);

    TavloViewModel *m_window;
    std::shared_ptr<StrokeStyleViewModel> m_viewModel;
    DisplayMode m_mode;
    bool m_lineStroke = false;
    Shape m_built;
    InspectorRebuild m_rebuild;
    NotificationToken m_refreshToken;
    NotificationToken m_preferenceToken;

    QWidget *m_type = nullptr;
    QWidget *m_width = nullptr;
    QWidget *m_position = nullptr;
    QWidget *m_patternRow = nullptr;
    QWidget *m_pattern = nullptr;
    QWidget *m_plasticRow = nullptr;
    QWidget *m_colorRow = nullptr;
    ColorWell *m_colorWell = nullptr;
    bool m_colorWellFollowsDisabled = true;
};

class TAVLOUI_EXPORT StrokePalette : public QWidget
{
    Q_OBJECT

public:
    StrokePalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent = nullptr);
    /// Makes it the content of every stroke palette and of the line-and-stroke palette.
    static void registerContent();
};
