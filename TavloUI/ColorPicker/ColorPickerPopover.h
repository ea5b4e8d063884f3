#pragma once
// Opens the full colour picker in a popover from a small control (the colour well's button),
// and hands the shared colour panel to that control: when the user asks the picker for the
// panel, the popover closes, the panel shows the colour, and from then on every colour the
// panel sends is written to the control's owner, until the panel closes, another control
// takes it, a colour well of the window goes away, or the control is clicked again.
//
// States: idle (popover closed, panel elsewhere), picking (popover open; holds the panel when
// the panel is on screen), panel (popover closed, holds the panel: systemColorPanelTarget).

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/PaletteControls/ControlBinding.h>
#include <TavloUI/ViewModel/MultipleValues.h>

#include <TavloShapes/Color/VTColor.h>

#include <Vanta/NotificationToken.h>
#include <Vanta/Property.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtWidgets/QFrame>

#include <functional>
#include <memory>

class ColorPanelListener;

class QWidget;
class TavloViewModel;

class TAVLOUI_EXPORT ColorPickerPopover : public QObject
{
    Q_OBJECT

public:
    using ColorBinding = ControlBinding<MultipleValues<VTColor>>;

    /// `opener` is the view the user clicks; the popover attaches to its vertical middle.
    ColorPickerPopover(QWidget *opener, ColorBinding color, TavloViewModel *viewModel,
                       std::function<void(const VTColor &)> systemColorPanelAction);
    ~ColorPickerPopover() override;

    /// Whether the picker popover is shown; the owner may set it to open the popover.
    Property<bool> popover{false};
    /// True while the shared colour panel edits this control's colour (set here only).
    Property<bool> systemColorPanelTarget{false};

    /// A click on the opener: releases the panel when this control holds it, else opens the
    /// popover.
    void tapped();
    /// The picker's colour-panel command: shows the panel with the single colour and hands it
    /// to this control.
    void openSystemColorPanel();

    const std::shared_ptr<ColorPanelListener> &listener() const { return m_listener; }
    /// The popover's window while it is shown.
    QFrame *popoverWindow() const { return m_window; }

private:
    void popoverChanged(bool shown);
    void listenerChanged();
    /// Makes this control the receiver of the panel's colours.
    void takePanel();

    QPointer<QWidget> m_opener;
    ColorBinding m_color;
    TavloViewModel *viewModel() const;

    std::weak_ptr<const bool> m_viewModelLifetime;
    TavloViewModel *m_viewModel = nullptr;
    std::function<void(const VTColor &)> m_systemColorPanelAction;
    std::shared_ptr<ColorPanelListener> m_listener;
    QPointer<QFrame> m_window;
    NotificationToken m_popoverToken;
    NotificationToken m_listenerToken;
};
