#pragma once
// The options of the zoom tool (the canvas navigator with region zoom, above the zoom
// controls) and of the hand tool (the navigator alone).

#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class CanvasPreviewPalette;
class QPushButton;
class TavloViewModel;

class TAVLOUI_EXPORT ZoomToolPalette : public QWidget
{
    Q_OBJECT

public:
    explicit ZoomToolPalette(TavloViewModel *viewModel, QWidget *parent = nullptr);

    CanvasPreviewPalette *navigator() const { return m_navigator; }
    QPushButton *button(const QString &name) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showFit();
    /// The view model while it lives (the popover can outlive its window).
    TavloViewModel *liveViewModel() const;

    TavloViewModel *m_viewModel;
    std::weak_ptr<const bool> m_viewModelLifetime;
    CanvasPreviewPalette *m_navigator = nullptr;
    QPushButton *m_fit = nullptr;
    std::vector<NotificationToken> m_tokens;
};

class TAVLOUI_EXPORT HandToolPalette : public QWidget
{
    Q_OBJECT

public:
    explicit HandToolPalette(TavloViewModel *viewModel, QWidget *parent = nullptr);
    CanvasPreviewPalette *navigator() const { return m_navigator; }

private:
    CanvasPreviewPalette *m_navigator = nullptr;
};
