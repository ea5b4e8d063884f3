#pragma once
// The shared colour panel of the process, and who receives its colours. A colour well or the
// colour palette sets the window view model's listener when the user opens the panel from it;
// the view model then routes the panel's colours to that listener until the panel closes.
// While no control holds it, the panel's colours go to its default action (the text colour of
// the selection, which Show Colors edits).

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Color/VTColor.h>

#include <Vanta/NotificationToken.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

/// Receives the shared colour panel's colours.
class TAVLOUI_EXPORT ColorPanelListener
{
public:
    explicit ColorPanelListener(std::function<void(const VTColor &)> action) : action(std::move(action)) {}
    std::function<void(const VTColor &)> action;
};

class TavloViewModel;

/// Who the panel's colours go to, told to the colour controls of each window.
namespace ColorPanelHandOff {
/// Calls `observer` after every write of `viewModel`'s colour-panel listener (also when it
/// stays the same), until the token goes away.
[[nodiscard]] TAVLOUI_EXPORT NotificationToken observe(const TavloViewModel *viewModel, std::function<void()> observer);
/// Tells the observers of `viewModel` (the view model does, after each write).
TAVLOUI_EXPORT void announce(const TavloViewModel *viewModel);
} // namespace ColorPanelHandOff

/// The process's colour panel as the view model drives it.
class TAVLOUI_EXPORT SharedColorPanel
{
public:
    virtual ~SharedColorPanel();
    /// The panel of the running application (a window of the colour picker, made on first use).
    static SharedColorPanel &shared();

    virtual bool isVisible() const = 0;
    virtual VTColor color() const = 0;
    /// Shows the panel, with `color` when given (it sends no colour for that).
    virtual void show(const std::optional<VTColor> &color) { (void)color; }
    virtual void hide() {}
    /// Whether the panel offers opacity (on unless switched off).
    virtual bool showsAlpha() const { return true; }
    virtual void setShowsAlpha(bool shows) { (void)shows; }
    /// Sends every colour the user picks to `action`; null stops sending.
    virtual void setAction(std::function<void()> action) = 0;
    /// What the user's colours do while no action is set.
    virtual void setDefaultAction(std::function<void(const VTColor &)> action) { (void)action; }
    /// Calls `observer` when the panel is about to close, until the token goes away.
    [[nodiscard]] virtual NotificationToken observeWillClose(std::function<void()> observer) = 0;
    /// The panel's window, once made; null for panels without one.
    virtual QWidget *window() const { return nullptr; }
};
