#pragma once
// Tells the canvases palette's views when the window's document changes its list of canvases
// or one of its canvases changes (a new name or size), following the window to another
// document.

#include <Vanta/NotificationToken.h>

#include <functional>
#include <vector>

class TavloViewModel;
class VTModel;
class VTPortfolio;

class CanvasDocumentObserver
{
public:
    /// `canvasesChanged` runs after canvases were added, removed or moved (and when the window
    /// shows another document); `canvasChanged` with the canvas that changed.
    CanvasDocumentObserver(TavloViewModel &viewModel, std::function<void()> canvasesChanged,
                           std::function<void(const VTModel *)> canvasChanged);

private:
    void observe(VTPortfolio *portfolio);

    std::function<void()> m_canvasesChanged;
    std::function<void(const VTModel *)> m_canvasChanged;
    VTPortfolio *m_portfolio = nullptr;
    NotificationToken m_portfolioToken;
    NotificationToken m_documentToken;
    NotificationToken m_canvasToken;
};
