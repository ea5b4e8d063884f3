#pragma once
// Named notifications delivered synchronously to observers, and a counter that lets a model
// object switch its own posting off and on.
//
// A notification is delivered on the thread that posts it, before post() returns, to every
// observer whose name and sender filters match, in the order the observers were added. The model
// posts only on the main thread. Observers added while a post is being delivered are not called
// for that post; observers removed during it are not called after their removal.

#include <Vanta/NotificationToken.h>
#include <Vanta/VantaExport.h>

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <functional>
#include <memory>

struct Notification
{
    QString name;
    /// The posting object's identity; compared, never dereferenced by the centre.
    const void *sender = nullptr;
    QVariantMap userInfo;
};

namespace detail {
struct NotificationCenterState;
}

class VANTA_EXPORT NotificationCenter
{
public:
    using Callback = std::function<void(const Notification &)>;

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter &) = delete;
    NotificationCenter &operator=(const NotificationCenter &) = delete;

    /// The process-wide centre through which the model and the UI talk. Lives for the process.
    static NotificationCenter &defaultCenter();

    /// Calls `callback` for every notification named `name` (an empty name: any name) posted by
    /// `sender` (nullptr: any sender), until the token is removed or destroyed. A null callback
    /// registers nothing and answers an inactive token. Thread-safe.
    [[nodiscard]] NotificationToken addObserver(const QString &name, const void *sender, Callback callback);

    /// Delivers a notification synchronously. An empty name posts nothing.
    void post(const QString &name, const void *sender = nullptr, const QVariantMap &userInfo = {}) const;
    void post(const Notification &notification) const;

    /// Whether a notification named `name` would reach an observer now, whatever its sender:
    /// a poster of many notices nobody follows may leave them out. Thread-safe.
    bool hasObservers(const QString &name) const;

    /// The number of observers currently registered (for diagnostics and tests).
    int observerCount() const;

private:
    std::shared_ptr<detail::NotificationCenterState> m_state;
};

/// The "disallow / allow notifications" counter of a model object: disallow() and allow() nest,
/// and the object posts only while isAllowed(). Unbalanced allow() calls are ignored (logged),
/// so a stray call can never switch notifications on for an outer caller that switched them off.
class VANTA_EXPORT NotificationSuppression
{
public:
    void disallow() { ++m_level; }
    void allow();
    bool isAllowed() const { return m_level == 0; }
    int level() const { return m_level; }

    /// Disallows notifications for its own lifetime.
    class Scope
    {
    public:
        explicit Scope(NotificationSuppression &suppression) : m_suppression(suppression) { m_suppression.disallow(); }
        ~Scope() { m_suppression.allow(); }
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        NotificationSuppression &m_suppression;
    };

private:
    int m_level = 0;
};
