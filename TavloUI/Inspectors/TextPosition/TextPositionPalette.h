#pragma once
// The text position palette: where and how text sits in the inspected shapes.
//
//   full          horizontal and vertical alignment; text flow and wrapping; then margins,
//                 rotation, offset and the text area's size, with resets
//   medium, hud   alignment, text flow and wrapping
//   smart         alignment and vertical placement pop-ups and the flow picker on one row
//   ruler         the palette's button, vertical placement and alignment; the button alone
//                 when the bar is narrow
//
// Text that follows its shape's path takes no wrapping, margins, rotation or area. Every
// control is bound to the window's TextPositionViewModel; the rotation angle controls are
// made again when the rotation kind changes.

#include <TavloUI/Inspectors/TextPosition/TextPositionViewModel.h>
#include <TavloUI/Inspectors/InspectorRebuild.h>
#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <vector>

class TavloViewModel;

class TAVLOUI_EXPORT TextPositionPaletteBody : public QWidget
{
    Q_OBJECT

public:
    TextPositionPaletteBody(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent = nullptr);

    const std::shared_ptr<TextPositionViewModel> &viewModel() const { return m_viewModel; }
    /// Whether the text flow picker is disabled: nothing to edit, or the context palette shows
    /// for the text tool alone, the artboard tool or an artboard.
    bool disableTextFlow() const;
    void refresh();

private:
    void rebuild();
    void applyStates();
    QWidget *smartLayout();
    QWidget *rulerControls();
    QWidget *inspectorLayout();
    QWidget *marginsGroup();
    QWidget *rotationGroup();
    QWidget *percentGroup(bool offset);

    TavloViewModel *m_window = nullptr;
    PaletteEnvironment m_environment;
    std::shared_ptr<TextPositionViewModel> m_viewModel;
    DisplayMode m_mode;
    TextRotationType m_builtRotation = TextRotationType::none;
    InspectorRebuild m_rebuild;
    NotificationToken m_refreshToken;
    NotificationToken m_cachedToken;

    std::vector<QWidget *> m_disabledWithModel;
    std::vector<QWidget *> m_disabledFollowingPath;
    QWidget *m_flowPicker = nullptr;
    QWidget *m_linkToggle = nullptr;
    QWidget *m_offsetReset = nullptr;
    QWidget *m_areaReset = nullptr;
    std::vector<std::function<void()>> m_refreshers;
};

class TAVLOUI_EXPORT TextPositionPalette : public QWidget
{
    Q_OBJECT

public:
    TextPositionPalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent = nullptr);

    TextPositionPaletteBody *body() const { return m_body; }
    static void registerContent();

private:
    TextPositionPaletteBody *m_body = nullptr;
};
