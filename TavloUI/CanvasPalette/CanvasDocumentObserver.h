#pragma once
// Tells the canvases palette's views when the window's document changes its list of canvases
// or one of its canvases changes (a new name or size), following the window to another
// document.

#include <Vanta/NotificationToken.h>

#include <QtCore/QVariantMap>

#include <functional>
#include <vector>

class TavloViewModel;
class VTModel;
class VTPortfolio;

class CanvasDocumentObserver
{
public:
    /// `canvasesChanged` runs after canvases were added, removed or moved (and when the window
    /// shows another document); `canvasChanged` with the canvas that changed; `canvasRestored`,
    /// after `canvasesChanged`, with the canvas an undo or redo put back into the document.
    CanvasDocumentObserver(TavloViewModel &viewModel, std::function<void()> canvasesChanged,
                           std::function<void(const VTModel *)> canvasChanged,
                           std::function<void(VTModel *)> canvasRestored = {});

private:
    void observe(VTPortfolio *portfolio);
    /// The first canvas of the document that the notice's previous canvases lack.
    VTModel *insertedCanvas(const QVariantMap &info) const;

    std::function<void()> m_canvasesChanged;
    std::function<void(const VTModel *)> m_canvasChanged;
    std::function<void(VTModel *)> m_canvasRestored;
    VTPortfolio *m_portfolio = nullptr;
    NotificationToken m_portfolioToken;
    NotificationToken m_documentToken;
    NotificationToken m_canvasToken;
};
