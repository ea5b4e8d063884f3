#pragma once
// Hands a large value that is no longer needed (a document's property-list tree once it is
// encoded, say) to a worker thread to destroy, so the caller need not wait for millions of
// small frees. The value must share nothing that another thread changes without atomics
// (implicitly shared Qt values and plain containers of them qualify).

#include <QtCore/QThreadPool>

#include <memory>
#include <utility>

template<typename T>
void VFReleaseInBackground(T &&value)
{
    auto held = std::make_shared<std::decay_t<T>>(std::forward<T>(value));
    QThreadPool::globalInstance()->start([held = std::move(held)]() mutable { held.reset(); });
}
