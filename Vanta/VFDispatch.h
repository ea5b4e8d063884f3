#pragma once
// Running blocks on the main thread: now, later, after a delay, or once however often
// asked. The main thread is the thread of the QCoreApplication object; every function
// may be called from any thread.

#include <Vanta/VantaExport.h>

#include <QtCore/QByteArray>

#include <functional>

class QObject;

using VFBlock = std::function<void()>;

/// Whether the caller runs on the main thread (true when there is no application yet).
VANTA_EXPORT bool VFIsMainThread();

/// Runs `block` on the main thread and returns when it has run: directly when called on
/// the main thread, else by waiting on the main event loop (which must be running).
/// Without an application object it runs directly. Never call it from a thread the main
/// thread is waiting for: the two would wait for each other.
VANTA_EXPORT void VFMainThreadPerformBlockSynchronously(const VFBlock &block);

/// Runs `block` on a later turn of the main event loop; never before this call returns.
VANTA_EXPORT void VFMainThreadPerformBlockAsynchronously(VFBlock block);

/// Runs `block` on the main thread after `seconds`; 0 (or less) means a later turn of the
/// event loop.
VANTA_EXPORT void VFAfterDelayPerformBlock(double seconds, VFBlock block);

/// Asks for `block` to run once on a later turn of the main event loop on behalf of
/// (`object`, `name`). Further requests for the same pair before it has run are folded
/// into that one run (their blocks are dropped); a request made while or after it runs
/// queues a new run. Nothing runs when `object` is destroyed first. Answers whether this
/// request queued a new run.
VANTA_EXPORT bool VFQueueOnce(QObject *object, const QByteArray &name, VFBlock block);

/// Runs `block` once the application's event loop runs (on its first turn, or on the
/// next one when it already runs). Needs an application object.
VANTA_EXPORT void VFPerformBlockWhenRunning(VFBlock block);
