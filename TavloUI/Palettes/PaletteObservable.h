#pragma once
// The change notice of the palette layout records: views that show a record observe it and are
// rebuilt after a change. A store of an equal value notifies nobody; edits in place of a list
// always notify. Main thread only.

#include <Vanta/CallbackList.h>
#include <Vanta/NotificationToken.h>

#include <functional>

class PaletteObservable
{
public:
    PaletteObservable() = default;
    PaletteObservable(const PaletteObservable &) = delete;
    PaletteObservable &operator=(const PaletteObservable &) = delete;

    /// Calls `observer` after every change of the record until the token goes away.
    [[nodiscard]] NotificationToken observe(std::function<void()> observer) const
    {
        return m_observers.add(std::move(observer));
    }

protected:
    ~PaletteObservable() = default;
    void didChange() const { m_observers.notify(); }

    /// Stores `value` into `field` and notifies when it differs; answers whether it changed.
    template<typename T>
    bool store(T &field, const T &value)
    {
        if (field == value)
            return false;
        field = value;
        didChange();
        return true;
    }

private:
    mutable CallbackList<> m_observers;
};
