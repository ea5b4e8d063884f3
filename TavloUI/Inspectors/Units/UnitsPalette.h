#pragma once
// The units palette: the display units, the drawing scale in an editable combo box of
// presets, whether graphics rescale with the scale, and the ruler origin with its commands.

#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class CanvasLengthFields;
class UnitsViewModel;

/// The scale combo box: the view model's presets, and any scale typed.
class TAVLOUI_EXPORT ScaleComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ScaleComboBox(std::shared_ptr<UnitsViewModel> viewModel, QWidget *parent = nullptr);
    /// Shows the view model's scale and presets.
    void refresh();

private:
    void commit(const QString &text);

    std::shared_ptr<UnitsViewModel> m_viewModel;
    bool m_refreshing = false;
};

class TAVLOUI_EXPORT UnitsPalette : public QWidget
{
    Q_OBJECT

public:
    UnitsPalette(const PaletteEnvironment &environment, DisplayMode displayMode, QWidget *parent = nullptr);
    ~UnitsPalette() override;
    static void registerContent();

private:
    std::shared_ptr<UnitsViewModel> m_viewModel;
    ScaleComboBox *m_scale = nullptr;
    std::unique_ptr<CanvasLengthFields> m_lengths;
    std::vector<NotificationToken> m_tokens;
};
