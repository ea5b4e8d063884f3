/*
 * Keeps, per canvas, the style graphic found for each role, so that repeated lookups skip the
 * walk. Lookups fill the memo and the forget functions drop it; a mutex guards the table they
 * share.
 */
#include "StyleGraphicMemo.h"

#include <TavloShapes/Model/VTModel.h>

#include <QtCore/QMutex>

#include <atomic>

namespace {

using StyleGraphicMemo::Roles;

struct Memos
{
    QMutex mutex;
    // Keyed by address, so a canvas must be forgotten before it goes away: a later canvas could
    // get the same address.
    QHash<const VTModel *, Roles> byCanvas;
    // Lets forget() return without taking the mutex while no canvas has a memo.
    std::atomic<bool> empty {true};
};

Memos &memos()
{
    // Never destroyed: canvases held by other statics forget their memos as the process ends.
    static Memos *shared = new Memos;
    return *shared;
}

} // namespace

namespace StyleGraphicMemo {

GraphicPtr graphicOfRole(const VTModel &canvas, const QString &role, const std::function<Roles()> &findRoles)
{
    Memos &all = memos();
    {
        QMutexLocker lock(&all.mutex);
        const auto found = all.byCanvas.constFind(&canvas);
        if (found != all.byCanvas.constEnd())
            return found->value(role).lock();
    }
    // The walk runs without the lock. A result with no roles is stored too, so a canvas without
    // style graphics is not walked at each question.
    Roles roles = findRoles();
    const GraphicPtr answer = roles.value(role).lock();
    QMutexLocker lock(&all.mutex);
    all.byCanvas.insert(&canvas, std::move(roles));
    all.empty = false;
    return answer;
}

void forget(const VTModel *canvas)
{
    Memos &all = memos();
    if (!canvas || all.empty.load(std::memory_order_acquire))
        return;
    QMutexLocker lock(&all.mutex);
    all.byCanvas.remove(canvas);
    all.empty = all.byCanvas.isEmpty();
}

void forgetFor(const VTModel *canvas, const Graphic &graphic)
{
    if (canvas && !graphic.userData().isEmpty() && !graphic.userData().stringValue(VTModel::themeMetadataKey()).isEmpty())
        forget(canvas);
}

} // namespace StyleGraphicMemo
