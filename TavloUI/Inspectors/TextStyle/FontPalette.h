#pragma once
// The font palette: how the inspected text looks, in every display mode.
//
//   full     family and size; typeface, underline and strikethrough, colour; then
//            capitalisation, kerning and line spacing, with their reset buttons
//   medium   the first two rows of full
//   smart    family and size; colour and the bold, italic, underline, strikethrough group
//   ruler    the palette's button, colour and size; the button alone when the bar is narrow
//   hud      family (an icon), typeface, underline and strikethrough, size, colour; then the
//            text's alignment, vertical placement and text flow
//
// Also the compact font palettes: fontSize (the size field alone), and fontOnly and
// fontEmphasis, which show nothing. Every control is bound to the window's
// TextStyleViewModel (the second HUD row to its TextPositionViewModel); the rows are made
// again when the faces offered change, and otherwise follow the view model's refreshes.

#include <TavloUI/Inspectors/TextStyle/TextStyleViewModel.h>
#include <TavloUI/Inspectors/InspectorRebuild.h>
#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <vector>

class PtNumberFormatter;
class TextFieldWithSteppers;
class TavloViewModel;

class TAVLOUI_EXPORT FontPaletteBody : public QWidget
{
    Q_OBJECT

public:
    static constexpr double sizeControlWidth = 80;
    static constexpr double colorWellWidth = 60;
    static constexpr double underlineAndStrikethroughControlWidth = 60;
    static constexpr double capitalizationControlWidth = 100;
    static constexpr double kerningControlWidth = 80;
    static constexpr double lineSpacingControlWidth = 80;
    /// What a field's stepper arrows take of its width.
    static constexpr double stepperWidth = 13;

    FontPaletteBody(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent = nullptr);

    const std::shared_ptr<TextStyleViewModel> &viewModel() const { return m_viewModel; }
    DisplayMode displayMode() const { return m_mode; }
    /// Makes the rows again when the faces offered changed (on a later turn), otherwise
    /// enables and shows what the values allow.
    void refresh();

    /// The unit field of the font size, in points.
    static QWidget *fontSizeField(const std::shared_ptr<TextStyleViewModel> &viewModel, double maximumTextWidth);

private:
    void rebuild();
    void applyStates();
    QWidget *fullLayout();
    QWidget *smartLayout();
    QWidget *rulerControls();
    QWidget *hudLayout();
    QWidget *hudPlacementRow();
    QWidget *familyButton(bool iconOnly);
    QWidget *facePicker();
    QWidget *lineToggles();
    QWidget *colorWell(bool fixedWidth);
    QWidget *kerningRow();
    QWidget *lineSpacingRow();

    TavloViewModel *m_window = nullptr;
    PaletteEnvironment m_environment;
    std::shared_ptr<TextStyleViewModel> m_viewModel;
    DisplayMode m_mode;
    QStringList m_builtFaces;
    InspectorRebuild m_rebuild;
    NotificationToken m_refreshToken;
    std::shared_ptr<PtNumberFormatter> m_kerningFormatter;

    // What the states touch; remade with the rows.
    std::vector<QWidget *> m_disabledWithModel;
    std::vector<QWidget *> m_disabledWithoutEditable;
    QWidget *m_faces = nullptr;
    QWidget *m_kerningReset = nullptr;
    QWidget *m_lineSpacingReset = nullptr;
    TextFieldWithSteppers *m_lineSpacingField = nullptr;
    std::vector<std::function<void()>> m_refreshers;
};

class TAVLOUI_EXPORT FontPalette : public QWidget
{
    Q_OBJECT

public:
    FontPalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent = nullptr);

    /// The layout, or null without a window view model.
    FontPaletteBody *body() const { return m_body; }

    /// Makes it the content of every font palette, and the compact font palettes theirs.
    static void registerContent();

private:
    FontPaletteBody *m_body = nullptr;
};
