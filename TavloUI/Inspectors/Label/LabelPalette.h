#pragma once
// The label palette: how far the selected line labels sit off their lines (up to 40 points
// either way on the slider), where along the line they sit, their orientation with the custom
// angle, and whether labels clip their lines' stroke.
//
//   smart          the offset and position rows with their pictures
//   other modes    "Offset:", "Position:" and "Orientation:" rows, a divider and the clipping
//                  checkbox
//
// The position is disabled while a selected line carries more than one label; the custom
// angle shows only while every label has the custom orientation.

#include <TavloUI/Inspectors/Label/LabelViewModel.h>
#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>

class TAVLOUI_EXPORT LabelPalette : public QWidget
{
    Q_OBJECT

public:
    LabelPalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent = nullptr);
    /// Makes it the content of every label palette.
    static void registerContent();

private:
    void applyStates();

    std::shared_ptr<LabelViewModel> m_viewModel;
    QWidget *m_all = nullptr;
    QWidget *m_position = nullptr;
    QWidget *m_angle = nullptr;
    QWidget *m_clipping = nullptr;
    NotificationToken m_refreshToken;
};
