#pragma once
// A list of callbacks for one kind of change, used by properties, preferences and the undo
// manager. Single-threaded: add, remove and notify on the thread that owns the list.
//
// Callbacks may add or remove callbacks (their own included) while a notification is being
// delivered: a removed callback is not called afterwards, an added one is first called by the
// next notification. The list may be destroyed before the tokens it handed out.

#include <Vanta/NotificationToken.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

template<typename... Args>
class CallbackList
{
public:
    using Callback = std::function<void(Args...)>;

    CallbackList() = default;
    ~CallbackList()
    {
        // A notification in progress (one whose callback destroyed the owner) stops here.
        for (const auto &entry : m_state->entries)
            entry->removed = true;
    }
    CallbackList(const CallbackList &) = delete;
    CallbackList &operator=(const CallbackList &) = delete;

    /// Registers `callback` until the returned token goes away. A null callback registers nothing.
    [[nodiscard]] NotificationToken add(Callback callback)
    {
        if (!callback)
            return {};
        auto entry = std::make_shared<Entry>(Entry{std::move(callback), false});
        m_state->entries.push_back(entry);
        std::weak_ptr<State> weakState = m_state;
        std::weak_ptr<Entry> weakEntry = entry;
        return NotificationToken([weakState, weakEntry] {
            auto entry = weakEntry.lock();
            if (!entry)
                return;
            entry->removed = true;
            if (auto state = weakState.lock())
                std::erase(state->entries, entry);
        });
    }

    /// Calls every callback registered before this call, in the order of registration.
    void notify(Args... args) const
    {
        notifyWhile([] { return true; }, args...);
    }

    /// As notify(), but stops as soon as `shouldContinue()` answers false (checked before each
    /// callback), e.g. because a callback made the value being delivered stale.
    template<typename Predicate>
    void notifyWhile(Predicate shouldContinue, Args... args) const
    {
        if (m_state->entries.empty())
            return;
        const auto snapshot = m_state->entries;
        for (const auto &entry : snapshot) {
            if (!shouldContinue())
                return;
            if (!entry->removed)
                entry->callback(args...);
        }
    }

    bool isEmpty() const { return m_state->entries.empty(); }
    std::size_t size() const { return m_state->entries.size(); }

private:
    struct Entry
    {
        Callback callback;
        bool removed;
    };
    struct State
    {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<State> m_state = std::make_shared<State>();
};
