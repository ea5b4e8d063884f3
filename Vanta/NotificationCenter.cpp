#include "NotificationCenter.h"

#include <QtCore/QHash>
#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

Q_LOGGING_CATEGORY(lcNotifications, "vanta.notifications", QtWarningMsg)

namespace detail {

struct NotificationObserver
{
    QString name;
    const void *sender;
    NotificationCenter::Callback callback;
    std::atomic<bool> removed{false};

    bool matches(const Notification &notification) const
    {
        return (name.isEmpty() || name == notification.name) && (!sender || sender == notification.sender);
    }
};

struct NotificationCenterState
{
    mutable std::mutex mutex;
    std::vector<std::shared_ptr<NotificationObserver>> observers;
    /// How many observers follow each name, and how many every name: hasObservers() is asked
    /// for each graphic changed, among hundreds of observers.
    QHash<QString, int> followers;
    int followAll = 0;

    void count(const QString &name, int change)
    {
        if (name.isEmpty()) {
            followAll += change;
        } else if (const int now = followers.value(name) + change; now > 0) {
            followers.insert(name, now);
        } else {
            followers.remove(name);
        }
    }
};

} // namespace detail

NotificationCenter::NotificationCenter()
    : m_state(std::make_shared<detail::NotificationCenterState>())
{
}

NotificationCenter::~NotificationCenter()
{
    std::lock_guard lock(m_state->mutex);
    for (const auto &observer : m_state->observers)
        observer->removed = true;
}

NotificationCenter &NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

NotificationToken NotificationCenter::addObserver(const QString &name, const void *sender, Callback callback)
{
    if (!callback)
        return {};
    auto observer = std::make_shared<detail::NotificationObserver>();
    observer->name = name;
    observer->sender = sender;
    observer->callback = std::move(callback);
    {
        std::lock_guard lock(m_state->mutex);
        m_state->observers.push_back(observer);
        m_state->count(name, 1);
    }
    std::weak_ptr<detail::NotificationCenterState> weakState = m_state;
    std::weak_ptr<detail::NotificationObserver> weakObserver = observer;
    return NotificationToken([weakState, weakObserver] {
        auto observer = weakObserver.lock();
        if (!observer)
            return;
        observer->removed = true;
        if (auto state = weakState.lock()) {
            std::lock_guard lock(state->mutex);
            if (std::erase(state->observers, observer) > 0)
                state->count(observer->name, -1);
        }
    });
}

void NotificationCenter::post(const QString &name, const void *sender, const QVariantMap &userInfo) const
{
    post(Notification{name, sender, userInfo});
}

void NotificationCenter::post(const Notification &notification) const
{
    if (notification.name.isEmpty()) {
        qCWarning(lcNotifications) << "ignoring a notification without a name";
        return;
    }
    // Deliver from a snapshot taken under the lock and call outside it, so observers may add and
    // remove observers (or post) without deadlocking; the removed flag covers removals meanwhile.
    std::vector<std::shared_ptr<detail::NotificationObserver>> matching;
    {
        std::lock_guard lock(m_state->mutex);
        for (const auto &observer : m_state->observers)
            if (observer->matches(notification))
                matching.push_back(observer);
    }
    for (const auto &observer : matching)
        if (!observer->removed)
            observer->callback(notification);
}

bool NotificationCenter::hasObservers(const QString &name) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->followAll > 0 || m_state->followers.contains(name);
}

int NotificationCenter::observerCount() const
{
    std::lock_guard lock(m_state->mutex);
    return int(m_state->observers.size());
}

void NotificationSuppression::allow()
{
    if (m_level == 0) {
        qCWarning(lcNotifications) << "allowNotifications without a matching disallowNotifications";
        return;
    }
    --m_level;
}
