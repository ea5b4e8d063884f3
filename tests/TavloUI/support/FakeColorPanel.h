#pragma once
// A stand-in for the shared colour panel, for tests of who receives its colours.

#include <TavloUI/ViewModel/ColorPanelRelay.h>

#include <Vanta/CallbackList.h>

/// A colour panel that shows on request and hands out the colour the test picks.
class FakeColorPanel : public SharedColorPanel
{
public:
    bool isVisible() const override { return shown; }
    VTColor color() const override { return current; }
    void show(const std::optional<VTColor> &color) override
    {
        shown = true;
        if (color)
            current = *color;
    }
    void setAction(std::function<void()> newAction) override { action = std::move(newAction); }
    NotificationToken observeWillClose(std::function<void()> observer) override { return closing.add(std::move(observer)); }
    void pick(const VTColor &color)
    {
        current = color;
        if (action)
            action();
    }
    void close()
    {
        closing.notify();
        shown = false;
    }
    bool shown = false;
    VTColor current;
    std::function<void()> action;
    CallbackList<> closing;
};
