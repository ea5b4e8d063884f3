#include "CanvasListIcons.h"

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>

namespace {

CanvasListIcons::Renderer &installed()
{
    static CanvasListIcons::Renderer renderer;
    return renderer;
}

} // namespace

void CanvasListIcons::setRenderer(Renderer renderer)
{
    installed() = std::move(renderer);
}

bool CanvasListIcons::hasRenderer()
{
    return bool(installed());
}

CanvasListIcons::CanvasListIcons(std::function<std::vector<std::shared_ptr<VTModel>>()> canvases,
                                 std::function<void(VTModel &)> redrawn)
    : m_canvases(std::move(canvases)), m_redrawn(std::move(redrawn)), m_settle(std::make_unique<QTimer>())
{
    m_settle->setSingleShot(true);
    m_settle->setInterval(SettleMilliseconds);
    QObject::connect(m_settle.get(), &QTimer::timeout, m_settle.get(), [this] { redrawChanged(); });
}

CanvasListIcons::~CanvasListIcons() = default;

void CanvasListIcons::setPortfolio(VTPortfolio *portfolio)
{
    // Pictures of canvases that went away are dropped (a new canvas may take the address).
    std::unordered_map<const VTModel *, QImage> kept;
    if (portfolio)
        for (const VTModelPtr &canvas : portfolio->models())
            if (auto found = m_icons.find(canvas.get()); found != m_icons.end())
                kept.insert(*found);
    m_icons = std::move(kept);
    // Observed anew each time: another document may have come at the same address.
    if (portfolio != m_portfolio)
        m_changed.clear();
    m_portfolio = portfolio;
    m_tokens.clear();
    if (!portfolio || !portfolio->notificationCenter())
        return;
    for (const char *name : {ModelNotifications::GraphicsInvalidationNotification, ModelNotifications::ModelDidChangeNotification,
                             ModelNotifications::ModelAddedGraphicsNotification,
                             ModelNotifications::ModelRemovedGraphicsNotification,
                             ModelNotifications::LayerDidChangeInModelNotification}) {
        // The sender is the canvas that changed.
        m_tokens.push_back(portfolio->notificationCenter()->addObserver(
            QString::fromLatin1(name), nullptr, [this](const Notification &notification) { noteChange(notification.sender); }));
    }
}

QImage CanvasListIcons::icon(VTModel &canvas)
{
    if (!installed())
        return {};
    if (auto found = m_icons.find(&canvas); found != m_icons.end())
        return found->second;
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QImage picture = installed()(canvas, QSize(IconSide, IconSide) * ratio);
    picture.setDevicePixelRatio(ratio);
    ++m_drawCount;
    m_icons[&canvas] = picture;
    return picture;
}

void CanvasListIcons::noteChange(const void *canvas)
{
    if (!installed() || !canvas || !m_icons.count(static_cast<const VTModel *>(canvas)))
        return;
    m_changed.insert(canvas);
    m_settle->start();
}

void CanvasListIcons::redrawChanged()
{
    m_settle->stop();
    if (m_changed.empty() || !m_canvases)
        return;
    const std::unordered_set<const void *> changed = std::exchange(m_changed, {});
    // Only canvases still shown are drawn: a noted canvas may be gone.
    const std::vector<VTModelPtr> canvases = m_canvases();
    for (const VTModelPtr &canvas : canvases) {
        if (!changed.count(canvas.get()))
            continue;
        m_icons.erase(canvas.get());
        icon(*canvas);
        if (m_redrawn)
            m_redrawn(*canvas);
    }
}
