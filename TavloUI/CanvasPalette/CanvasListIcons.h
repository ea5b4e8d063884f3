#pragma once
// The small pictures of the canvases in the canvases palette's list. The application installs
// the renderer (it draws a canvas's sidebar icon); without one the list shows no pictures.
// Pictures are drawn on first request and kept; when a canvas's graphics or settings change,
// its picture is drawn again once the changes have settled, not on every change.

#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QSize>
#include <QtGui/QImage>

#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QTimer;
class VTModel;
class VTPortfolio;

class TAVLOUI_EXPORT CanvasListIcons
{
public:
    using Renderer = std::function<QImage(VTModel &canvas, const QSize &size)>;
    /// The process's renderer (none: no pictures).
    static void setRenderer(Renderer renderer);
    static bool hasRenderer();

    /// The side of a picture, in device-independent pixels.
    static constexpr int IconSide = 32;
    /// How long changes must pause before the changed pictures are drawn again.
    static constexpr int SettleMilliseconds = 250;

    /// `canvases` answers the canvases shown now, still in their document (which may have
    /// gone since the last call of setPortfolio); `redrawn` is told of each canvas whose picture was drawn again.
    CanvasListIcons(std::function<std::vector<std::shared_ptr<VTModel>>()> canvases,
                    std::function<void(VTModel &canvas)> redrawn);
    ~CanvasListIcons();

    /// Follows the canvases of `portfolio` (none: nothing) and forgets the pictures of others.
    void setPortfolio(VTPortfolio *portfolio);
    /// The picture of `canvas`, drawn now when there is none yet; null without a renderer.
    QImage icon(VTModel &canvas);
    /// Draws the pictures of the canvases that changed since the last time, at once.
    void redrawChanged();
    /// How many pictures were drawn (for the tests and the benchmark).
    int drawCount() const { return m_drawCount; }

private:
    void noteChange(const void *canvas);

    std::function<std::vector<std::shared_ptr<VTModel>>()> m_canvases;
    std::function<void(VTModel &)> m_redrawn;
    /// Only compared, never followed: the document may be gone.
    const VTPortfolio *m_portfolio = nullptr;
    std::unordered_map<const VTModel *, QImage> m_icons;
    std::unordered_set<const void *> m_changed;
    std::unique_ptr<QTimer> m_settle;
    std::vector<NotificationToken> m_tokens;
    int m_drawCount = 0;
};
