#pragma once
// One default line of the canvas styles in the canvas appearance palette: its title and the
// button that opens the whole line palette for it, the line type, and the tail and head ends.
// Beside it the divider between the palette's groups, and the content of the line palette
// popover of the canvas styles' lines.

#include <TavloUI/Inspectors/Line/LineStyleViewModel.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>

class TavloViewModel;

class TAVLOUI_EXPORT LineStyleSection : public QWidget
{
    Q_OBJECT

public:
    /// `title` shows as it is given.
    LineStyleSection(const QString &title, const PaletteEnvironment &environment,
                     std::shared_ptr<LineStyleViewModel> lineViewModel, QWidget *parent = nullptr);

    /// The side of the popover button for the palettes' control size.
    static int popoverButtonSide();

private:
    void applyStates();

    std::shared_ptr<LineStyleViewModel> m_lineViewModel;
    NotificationToken m_refreshToken;
};

/// A line between two groups of a palette, with room above and below it.
class TAVLOUI_EXPORT PaletteDivider : public QWidget
{
    Q_OBJECT

public:
    explicit PaletteDivider(QWidget *parent = nullptr);
};

/// The line palette over a canvas styles' line: its title with the line palette's picture,
/// then the full line palette.
class TAVLOUI_EXPORT CanvasAppearanceLinePalettePopover : public QWidget
{
    Q_OBJECT

public:
    explicit CanvasAppearanceLinePalettePopover(std::shared_ptr<LineStyleViewModel> viewModel, QWidget *parent = nullptr);
    /// Makes it the content of the canvas styles' line and connection palettes.
    static void registerContent();

    static constexpr int minimumContentWidth = 266;
};
