#pragma once
// The shared colour panel: one window per process holding the colour picker over a colour of
// its own. Each colour the user makes in it goes to the control that holds the panel (through
// the window view model's hand-off), or, while none does, to the panel's default action.
// Showing it with a colour sends nothing. Its frame is kept from one run to the next.

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/ViewModel/ColorPanelRelay.h>
#include <TavloUI/ViewModel/MultipleValues.h>

#include <Vanta/CallbackList.h>
#include <Vanta/Property.h>

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class ColorPicker;

class TAVLOUI_EXPORT ColorPanelWindow final : public SharedColorPanel
{
public:
    /// The preference that keeps the panel's frame.
    static constexpr const char *FrameKey = "VTColorPanel";

    static ColorPanelWindow &shared();
    ColorPanelWindow();
    ~ColorPanelWindow() override;

    bool isVisible() const override;
    VTColor color() const override { return m_color.value().singleValue().value_or(VTColor::whiteColor()); }
    void show(const std::optional<VTColor> &color) override;
    void hide() override;
    bool showsAlpha() const override { return m_showsAlpha; }
    void setShowsAlpha(bool shows) override;
    void setAction(std::function<void()> action) override { m_action = std::move(action); }
    void setDefaultAction(std::function<void(const VTColor &)> action) override { m_defaultAction = std::move(action); }
    NotificationToken observeWillClose(std::function<void()> observer) override { return m_willClose.add(std::move(observer)); }
    QWidget *window() const override { return m_window; }

    /// Whether the panel's swatches (and every picker's list of colour lists) offer the
    /// shipped pencil colours; the application sets it at launch.
    bool includesPencils() const;
    void setIncludesPencils(bool includes);

    /// The picker inside the panel, once shown.
    ColorPicker *picker() const;
    /// A colour made in the panel, as the picker writes it.
    void userChose(const VTColor &color);

private:
    QWidget *ensureWindow();

    Property<MultipleValues<VTColor>> m_color{MultipleValues<VTColor>::one(VTColor::whiteColor())};
    QPointer<QWidget> m_window;
    std::function<void()> m_action;
    std::function<void(const VTColor &)> m_defaultAction;
    CallbackList<> m_willClose;
    bool m_showsAlpha = true;
    bool m_loading = false;
};
