#include "AutomaticLayout.h"

#include "Canvas/FirstLayoutPass.h"

#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Layout/LayoutManager.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <algorithm>
#include <cmath>

AutomaticLayout::AutomaticLayout(QObject *parent) : QObject(parent)
{
    // Every request of one turn comes to one.
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    connect(&m_turn, &QTimer::timeout, this, &AutomaticLayout::layoutCanvas);
    m_delay.setSingleShot(true);
    connect(&m_delay, &QTimer::timeout, this, &AutomaticLayout::startDelayedLayout);
}

AutomaticLayout::~AutomaticLayout() = default;

void AutomaticLayout::setCanvas(VTModel *canvas)
{
    if (canvas == m_canvas.lock().get())
        return;
    m_tokens.clear();
    m_turn.stop();
    m_delay.stop();
    m_canvas = canvas ? canvas->weak_from_this() : std::weak_ptr<VTModel>();
    if (!canvas || !canvas->portfolio())
        return;
    NotificationCenter &center = *canvas->portfolio()->notificationCenter();
    for (const char *name : {ModelNotifications::ModelDidChangeNotification, ModelNotifications::ModelAddedGraphicsNotification,
                             ModelNotifications::ModelRemovedGraphicsNotification})
        m_tokens.push_back(center.addObserver(QString::fromLatin1(name), canvas,
                                              [this](const Notification &notification) { canvasChanged(notification); }));
}

bool AutomaticLayout::wantsLayout() const
{
    const std::shared_ptr<VTModel> canvas = m_canvas.lock();
    return canvas && canvas->layoutInfo() && canvas->layoutInfo()->autoLayout() == 2;
}

bool AutomaticLayout::holdsBack(const VTModel &canvas)
{
    // Undo and redo replay the layouts recorded with the changes; a new one would wipe redo.
    const UndoManager *undo = canvas.undoManager();
    return (undo && (undo->isUndoing() || undo->isRedoing())) || FirstLayoutPass::isUndoingFirstLayoutPass(canvas);
}

void AutomaticLayout::canvasChanged(const Notification &notification)
{
    const std::shared_ptr<VTModel> canvas = m_canvas.lock();
    if (!canvas)
        return;
    // A layout asked for by the change that undo takes back is not wanted any more.
    if (holdsBack(*canvas)) {
        cancel();
        return;
    }
    // A new size or a view setting is no reason to lay the canvas out again.
    if (notification.name == QLatin1String(ModelNotifications::ModelDidChangeNotification)
        && (notification.userInfo.contains(QLatin1String(ModelNotifications::ModelDidChangeCanvasSizeNotification))
            || notification.userInfo.contains(QLatin1String(ModelNotifications::ModelViewSettingChangeKey))))
        return;
    requestLayout();
}

void AutomaticLayout::requestLayout()
{
    if (wantsLayout())
        m_turn.start();
}

void AutomaticLayout::layoutCanvas()
{
    const std::shared_ptr<VTModel> canvas = m_canvas.lock();
    if (!canvas || !wantsLayout() || LayoutManager::layoutOperationInQueue(canvas.get()))
        return;
    // A burst of changes gives one layout, the delay after the last one.
    const double seconds = VFPreference::preferenceForKey(DelayPreferenceKey)->doubleValue();
    const int delay = std::isfinite(seconds) ? int(std::clamp(seconds, 0.0, 3600.0) * 1000) : 0;
    m_delay.start(delay);
}

void AutomaticLayout::startDelayedLayout()
{
    const std::shared_ptr<VTModel> canvas = m_canvas.lock();
    if (!canvas || !wantsLayout() || holdsBack(*canvas))
        return;
    LayoutManager *manager = LayoutManager::layoutManagerForModel(canvas.get());
    if (!manager)
        return;
    m_laidOut = canvas;
    ++m_started;
    manager->layout();
}

LayoutManager *AutomaticLayout::currentLayoutManager() const
{
    const std::shared_ptr<VTModel> canvas = m_laidOut.lock();
    return canvas ? LayoutManager::layoutOperationInQueue(canvas.get()) : nullptr;
}

void AutomaticLayout::cancel()
{
    m_turn.stop();
    m_delay.stop();
    if (LayoutManager *running = currentLayoutManager())
        running->stopLayout();
}
