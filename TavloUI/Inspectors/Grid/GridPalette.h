#pragma once
// The grid palette: snapping and showing the grid, its spacing and steps (with the minor
// spacing they give), and at full size which lines show, in front, printing and whether the
// minor colour is one of its own. The major and minor colours are picked in colour wells.

#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class CanvasLengthFields;
class ColorWell;
class GridViewModel;
class QLabel;
class QToolButton;
class TavloViewModel;

class TAVLOUI_EXPORT GridPalette : public QWidget
{
    Q_OBJECT

public:
    GridPalette(const PaletteEnvironment &environment, DisplayMode displayMode, QWidget *parent = nullptr);
    ~GridPalette() override;
    static void registerContent();

private:
    void refresh();
    /// Whether the steps are one value other than the default.
    bool hasOwnSteps() const;
    void buildStepsField();
    /// Disabled while nothing can be written, and while the symbols canvas is edited.
    void applyDisabled();

    TavloViewModel *m_window = nullptr;
    std::shared_ptr<GridViewModel> m_viewModel;
    std::unique_ptr<CanvasLengthFields> m_lengths;
    QLabel *m_minorSpacing = nullptr;
    QWidget *m_steps = nullptr;
    bool m_stepsBuiltOwn = false;
    QToolButton *m_resetMajorColor = nullptr;
    QWidget *m_minorRow = nullptr;
    ColorWell *m_minorColor = nullptr;
    std::vector<NotificationToken> m_tokens;
};
