#pragma once
// Tells a palette that its inspector view model has refreshed, so that it re-reads every value
// at once instead of observing each one; observers get the count of refreshes so far.

#include <Vanta/CallbackList.h>
#include <Vanta/NotificationToken.h>

#include <functional>

class InspectorRefreshNotice
{
public:
    void tell() { m_observers.notify(++m_count); }
    [[nodiscard]] NotificationToken observe(std::function<void(int)> observer) { return m_observers.add(std::move(observer)); }

private:
    int m_count = 0;
    CallbackList<int> m_observers;
};
