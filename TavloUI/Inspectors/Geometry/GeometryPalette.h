#pragma once
// The geometry palette: where the selection lies and how big it is, in every display mode.
//
//   full          position row, size row, then the anchor grid with the proportion and scale
//                 toggles, and the rotation, skew and flip controls
//   medium, hud   position and size
//   smart         position, size and the proportion toggle (a row of the context palette)
//   ruler         the palette's button, then position, size and rotation on one line; the
//                 button alone when the ruler bar is too narrow for them
//
// Guides and point knobs show their x and y instead (points with a count line); a kind of
// selection that has no size shows the size row disabled. Every control is bound to the
// window's GeometryViewModel; the rows are made again when the kind of selection or the
// current canvas changes, and otherwise follow the view model's refreshes.

#include <TavloUI/Inspectors/Geometry/GeometryViewModel.h>
#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class QLabel;
class QToolButton;
class TavloViewModel;
class VTModel;

class TAVLOUI_EXPORT GeometryPaletteDetails : public QWidget
{
    Q_OBJECT

public:
    GeometryPaletteDetails(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent = nullptr);

    const std::shared_ptr<GeometryViewModel> &viewModel() const { return m_viewModel; }
    DisplayMode displayMode() const { return m_mode; }
    /// Makes the rows again when the kind of selection or the canvas changed (on a later turn,
    /// so that a control that wrote the value is not deleted under itself); otherwise updates
    /// which controls are enabled.
    void refresh();

    /// The tooltips, as the palette shows them.
    static QString xAnchorToolTip();
    static QString yAnchorToolTip();

private:
    void rebuild();
    void applyStates();
    QLayout *positionSection();
    QLayout *sizeSection();
    QWidget *optionsGroup();
    QWidget *aspectRatioToggle();
    QWidget *rotationControl(bool narrow);
    QWidget *positionField(bool horizontal);
    void updateAnchorButton(QToolButton *button, bool horizontal) const;
    /// "3 points selected" for the selected points.
    QString pointCountText() const;

    TavloViewModel *m_window = nullptr;
    std::shared_ptr<GeometryViewModel> m_viewModel;
    DisplayMode m_mode;
    GeometryInspectedType m_builtType = GeometryInspectedType::labels;
    const VTModel *m_builtCanvas = nullptr; // compared, never followed
    bool m_built = false;
    bool m_rebuildQueued = false;
    NotificationToken m_refreshToken;
    NotificationToken m_scaleOptionsToken;

    // What the states touch; remade with the rows.
    std::vector<QWidget *> m_positionFields;
    QWidget *m_guideXRow = nullptr;
    QWidget *m_guideYRow = nullptr;
    std::vector<QWidget *> m_sizeWidgets;
    QWidget *m_options = nullptr;
    QWidget *m_scaleLine = nullptr;
    QWidget *m_rotation = nullptr;
    QWidget *m_aspectToggle = nullptr;
    QLabel *m_pointCount = nullptr;
    QToolButton *m_xAnchor = nullptr;
    QToolButton *m_yAnchor = nullptr;
};

class TAVLOUI_EXPORT GeometryPalette : public QWidget
{
    Q_OBJECT

public:
    GeometryPalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent = nullptr);

    /// The rows, or null without a window view model.
    GeometryPaletteDetails *details() const { return m_details; }

    /// Makes it the content of every geometry palette.
    static void registerContent();

private:
    GeometryPaletteDetails *m_details = nullptr;
};
