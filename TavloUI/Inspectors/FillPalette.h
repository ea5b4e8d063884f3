#pragma once
// The fill palette. Of its controls it so far holds the radial gradient's centre: while the
// inspected graphics all have radial gradients, a "Center" toggle shows the canvas's centre
// handle, and the options menu offers to adjust the centre (or stop adjusting it) and to put
// it back in the middle. Otherwise it says the palette is not available yet.

#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>

class FillStyleViewModel;
class QLabel;
class QMenu;
class QToolButton;

class TAVLOUI_EXPORT FillPalette : public QWidget
{
    Q_OBJECT

public:
    explicit FillPalette(const PaletteEnvironment &environment, QWidget *parent = nullptr);

    /// The options menu's items for the current inspection, made afresh.
    void fillOptionsMenu(QMenu &menu) const;
    /// Shows what the view model answers now.
    void refresh();

    /// Makes it the content of every fill palette.
    static void registerContent();

private:
    std::shared_ptr<FillStyleViewModel> m_viewModel;
    QWidget *m_gradientRow = nullptr;
    QToolButton *m_centerToggle = nullptr;
    QToolButton *m_options = nullptr;
    QLabel *m_unavailable = nullptr;
    NotificationToken m_refreshes;
};
