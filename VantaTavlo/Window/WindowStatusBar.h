#pragma once
// The strip at the bottom of a document window: a pop-up that names the canvas shown, and the
// canvas view's selection button, which says what is selected. The zoom and the status text
// stand in the palette toolbar under the canvas. The pop-up gives way when the window is too
// narrow for both.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class CanvasPopupButton;
class HFillView;
class QToolButton;
class TavloViewModel;

class VANTATAVLOAPP_EXPORT WindowStatusBar : public QWidget
{
    Q_OBJECT

public:
    /// `selectionButton` (the canvas view controller's) moves into the strip.
    explicit WindowStatusBar(QToolButton *selectionButton, QWidget *parent = nullptr);
    ~WindowStatusBar() override;

    /// Follows `viewModel` (null: shows nothing).
    void setViewModel(const std::shared_ptr<TavloViewModel> &viewModel);

    QToolButton *selectionButton() const { return m_selectionButton; }
    CanvasPopupButton *canvasPopup() const { return m_canvasPopup; }
    /// The row the status bar's elements stand in.
    HFillView *row() const { return m_row; }

private:
    std::weak_ptr<TavloViewModel> m_viewModel;
    HFillView *m_row = nullptr;
    QToolButton *m_selectionButton = nullptr;
    CanvasPopupButton *m_canvasPopup = nullptr;
    std::vector<NotificationToken> m_tokens;
};
