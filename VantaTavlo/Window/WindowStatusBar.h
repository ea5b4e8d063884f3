#pragma once
// The strip under a document window's canvas: how many objects of the canvas shown are
// selected, and the zoom of the canvas with buttons that step it. Each element is shown while
// its preference ("StatusTextStatusBarElementShown", "ZoomStatusBarElementShown") is on. It
// follows the window's view model: the canvas shown, its selection, graphics added or removed,
// the focus, and zoom changes. A pop-up between them names the canvas shown; it gives way when
// the window is too narrow for all three.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class CanvasPopupButton;
class HFillView;
class QLabel;
class QToolButton;
class TavloViewModel;

class VANTATAVLOAPP_EXPORT WindowStatusBar : public QWidget
{
    Q_OBJECT

public:
    explicit WindowStatusBar(QWidget *parent = nullptr);
    ~WindowStatusBar() override;

    /// Follows `viewModel` (null: shows nothing).
    void setViewModel(const std::shared_ptr<TavloViewModel> &viewModel);

    QLabel *statusLabel() const { return m_status; }
    QLabel *zoomLabel() const { return m_zoom; }
    QToolButton *zoomInButton() const { return m_zoomIn; }
    QToolButton *zoomOutButton() const { return m_zoomOut; }
    CanvasPopupButton *canvasPopup() const { return m_canvasPopup; }
    /// The row the status bar's elements stand in.
    HFillView *row() const { return m_row; }

    /// Re-reads the texts from the view model.
    void refresh();
    /// The zoom the canvas view shows (it differs from the stored one while fitting the window).
    void setShownZoom(double zoom);

private:
    void applyPreferences();

    std::weak_ptr<TavloViewModel> m_viewModel;
    HFillView *m_row = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_zoom = nullptr;
    QToolButton *m_zoomIn = nullptr;
    QToolButton *m_zoomOut = nullptr;
    QWidget *m_zoomControls = nullptr;
    CanvasPopupButton *m_canvasPopup = nullptr;
    double m_shownZoom = 1.0;
    std::vector<NotificationToken> m_tokens;
    std::vector<NotificationToken> m_preferenceTokens;
};
