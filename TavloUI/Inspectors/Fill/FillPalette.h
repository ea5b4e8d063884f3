#pragma once
// The fill palette, over the selection's fill or (in the canvas appearance palette) the canvas
// background's, in every display mode.
//
//   full           the type picker; the section of the fill type (colour well and
//                  transparency, the gradient editor and its row, or a pattern's colour pair,
//                  sliders and angle); then, not for the canvas, the blend mode and effect rows
//   medium, smart,
//   hud            the same without the blend mode and effect rows
//   ruler          the palette's button and the fill colour well; the button alone when the
//                  ruler bar is too narrow
//
// The rows are made again when the fill type or the gradient kind changes; otherwise each
// refresh only enables and disables them.

#include <TavloUI/Inspectors/Fill/FillStyleViewModel.h>
#include <TavloUI/Inspectors/InspectorRebuild.h>
#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class QMenu;
class QToolButton;
class TavloViewModel;

class TAVLOUI_EXPORT FillPaletteContents : public QWidget
{
    Q_OBJECT

public:
    FillPaletteContents(TavloViewModel *window, std::shared_ptr<FillStyleViewModel> viewModel, DisplayMode mode,
                        bool editCanvas, QWidget *parent = nullptr);

    const std::shared_ptr<FillStyleViewModel> &viewModel() const { return m_viewModel; }
    /// The gradient options: reverse, distribute, and the direction presets (linear) or the
    /// centre commands (radial).
    void fillOptionsMenu(QMenu &menu) const;
    /// Whether the effect warning shows: the effect cannot be seen through an opaque fill
    /// drawn normally.
    bool effectWarningShown() const;

private:
    /// What decides which rows there are.
    struct Shape
    {
        std::optional<VTFillType> type;
        std::optional<bool> linear;
        /// The amount field's format and help follow the effect.
        std::optional<VTFillFilterType> effect;
        bool referenceGraphics = false;
        bool operator==(const Shape &) const = default;
    };
    Shape currentShape() const;
    void refresh();
    void rebuild();
    void applyStates();

    QWidget *typeRow();
    QWidget *colorRow();
    QWidget *gradientSection();
    QWidget *gradientRow();
    QWidget *patternSection(VTFillType type);
    QWidget *effectsBlock();
    QWidget *rulerContent();
    void addDirectionItems(QMenu &menu) const;

    TavloViewModel *m_window;
    std::shared_ptr<FillStyleViewModel> m_viewModel;
    DisplayMode m_mode;
    bool m_editCanvas;
    Shape m_built;
    InspectorRebuild m_rebuild;
    NotificationToken m_refreshToken;
    NotificationToken m_centeringToken;

    QWidget *m_type = nullptr;
    QWidget *m_colorWell = nullptr;
    QWidget *m_alpha = nullptr;
    QWidget *m_effects = nullptr;
    QWidget *m_effectAmount = nullptr;
    QWidget *m_warning = nullptr;
    QWidget *m_column = nullptr;
    QToolButton *m_centerToggle = nullptr;
};

class TAVLOUI_EXPORT FillPalette : public QWidget
{
    Q_OBJECT

public:
    /// `editCanvas` edits the current canvases' backgrounds instead of the selection.
    FillPalette(const PaletteEnvironment &environment, DisplayMode mode, bool editCanvas = false,
                QWidget *parent = nullptr);

    FillPaletteContents *contents() const { return m_contents; }
    /// The gradient options of the palette's contents.
    void fillOptionsMenu(QMenu &menu) const;

    /// Makes it the content of every fill palette.
    static void registerContent();

private:
    FillPaletteContents *m_contents = nullptr;
};
