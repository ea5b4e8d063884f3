#pragma once
// The rubber stamp's options under the context palette's tool header: a picture of the graphic
// the stamp holds, on the current canvas's colour, or "The stamp is empty". The picture comes
// from the window controller and is read again whenever a tool's settings change
// (TavloViewModel::ToolPreferencesDidChange, from any sender), as the stamp posts when it picks
// up a graphic or is cleared. It only shows; picking up and clearing are the tool's.

#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <memory>

class TavloViewModel;

class TAVLOUI_EXPORT StampToolPalette : public QWidget
{
    Q_OBJECT

public:
    static constexpr int previewHeight = 120;
    static constexpr int margin = 13;
    static constexpr double cornerRadius = 6;

    explicit StampToolPalette(TavloViewModel *viewModel, QWidget *parent = nullptr);

    /// The picture shown; null while the stamp is empty or there is no window controller.
    QImage previewImage() const { return m_preview; }
    /// Reads the stamp's picture again from the window controller.
    void refresh();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    /// The view model while it lives (the popover can outlive its window).
    TavloViewModel *liveViewModel() const;

    TavloViewModel *m_viewModel;
    std::weak_ptr<const bool> m_viewModelLifetime;
    QImage m_preview;
    NotificationToken m_token;
};
