#pragma once
// The style widget of a document window's toolbar ("StyleTray"): the window's style widget
// controller, fed with the window's view model and told whenever the selection or the
// document's graphics change. It answers the widget's questions about the window: the
// serialised form of a dragged style, the current tool and its prototype. A double click on a
// chit brings up the matching palettes in the active document window.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloUI/Styles/VTStyleToolDelegate.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QPointer>

#include <memory>
#include <vector>

class TavloViewModel;
class TavloWindowController;
class VTStyleWidgetController;
class QWidget;

class VANTATAVLOAPP_EXPORT WindowStyleTray : public VTStyleToolDelegate
{
public:
    explicit WindowStyleTray(TavloWindowController &controller);
    ~WindowStyleTray() override;
    WindowStyleTray(const WindowStyleTray &) = delete;
    WindowStyleTray &operator=(const WindowStyleTray &) = delete;

    VTStyleWidgetController &widgetController() const { return *m_widget; }
    /// The widget the toolbar shows; the toolbar takes it over.
    QWidget *view() const;
    /// Follows this view model's selection and graphics (none: shows nothing more).
    void setViewModel(const std::shared_ptr<TavloViewModel> &viewModel);
    /// Asks the widget to show what the window works on now (nothing while its matrices are
    /// hidden).
    void graphicsDidChange();
    /// Hides both style matrices while the window shows inspectors in its sidebar, shows and
    /// refreshes them otherwise.
    void updateMatrixVisibility();

    std::optional<QByteArray> dataForStyle(const PlistDictionary &style) override;
    int currentToolType() const override;
    bool isInspectingTool(int toolType) const override;
    GraphicPtr prototypeFor(int toolType, VTModel *canvas) const override;

    /// The palettes a double click on a chit brings up, for the widget's inspector identifiers.
    static void presentInspectors(const QSet<QString> &identifiers);

private:
    void subscribe();

    TavloWindowController &m_controller;
    std::unique_ptr<VTStyleWidgetController> m_widget;
    std::weak_ptr<TavloViewModel> m_viewModel;
    std::vector<NotificationToken> m_tokens;
    std::vector<NotificationToken> m_objectTokens;
};
