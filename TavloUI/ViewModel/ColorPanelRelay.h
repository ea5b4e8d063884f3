#pragma once
// The shared colour panel of the process, and who receives its colours. A colour well or the
// colour palette sets the window view model's listener when the user opens the panel from it;
// the view model then routes the panel's colours to that listener until the panel closes.

#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtGui/QColor>

#include <functional>
#include <memory>

/// Receives the shared colour panel's colours.
class TAVLOUI_EXPORT ColorPanelListener
{
public:
    explicit ColorPanelListener(std::function<void(const QColor &)> action) : action(std::move(action)) {}
    std::function<void(const QColor &)> action;
};

/// The process's colour panel as the view model drives it.
class TAVLOUI_EXPORT SharedColorPanel
{
public:
    virtual ~SharedColorPanel();
    /// The panel of the running application (a non-modal colour dialog made on first use).
    static SharedColorPanel &shared();

    virtual bool isVisible() const = 0;
    virtual QColor color() const = 0;
    /// Shows the panel with `color` (it sends no colour for that).
    virtual void show(const QColor &color) { (void)color; }
    /// Whether the panel offers opacity (on unless switched off).
    virtual bool showsAlpha() const { return true; }
    virtual void setShowsAlpha(bool shows) { (void)shows; }
    /// Sends every colour the user picks to `action`; null stops sending.
    virtual void setAction(std::function<void()> action) = 0;
    /// Calls `observer` when the panel is about to close, until the token goes away.
    [[nodiscard]] virtual NotificationToken observeWillClose(std::function<void()> observer) = 0;
};
