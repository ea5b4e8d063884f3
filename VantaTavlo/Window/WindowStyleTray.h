#pragma once
// A style widget of a document window: the toolbar's ("StyleTray"), always shown, and the
// canvas area's, beside the selection button, whose chits hide while the inspector sidebar
// shows (the inspectors there show the same styles). Each is a style widget controller, fed
// with the window's view model and told whenever the selection or the document's graphics
// change. It answers the widget's questions about the window: the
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
    /// Where the widget sits; the canvas area's hides its chits beside the inspector sidebar.
    enum class Placement { toolbar, canvasArea };

    explicit WindowStyleTray(TavloWindowController &controller, Placement placement = Placement::toolbar);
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
    /// In the canvas area, hides both style matrices while the window shows inspectors in its
    /// sidebar; shows and refreshes them otherwise.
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
    Placement m_placement;
    std::unique_ptr<VTStyleWidgetController> m_widget;
    std::weak_ptr<TavloViewModel> m_viewModel;
    std::vector<NotificationToken> m_tokens;
    std::vector<NotificationToken> m_objectTokens;
};
