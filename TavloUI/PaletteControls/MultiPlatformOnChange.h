#pragma once
// Runs an action when a watched value changes: never for the value it starts with, never for
// an equal value, once with the new value for every change.

#include "ControlBinding.h"

#include <functional>
#include <optional>

template<typename T>
class MultiPlatformOnChange
{
public:
    MultiPlatformOnChange(const ControlBinding<T> &value, std::function<void(const T &)> action)
        : m_last(value.value()), m_action(std::move(action))
    {
        m_token = value.observe([this](const T &newValue) { changed(newValue); });
    }
    MultiPlatformOnChange(const MultiPlatformOnChange &) = delete;
    MultiPlatformOnChange &operator=(const MultiPlatformOnChange &) = delete;

    /// Compares `newValue` with the value seen last (for owners that poll).
    void changed(const T &newValue)
    {
        if (newValue == m_last)
            return;
        m_last = newValue;
        if (m_action)
            m_action(newValue);
    }

private:
    T m_last;
    std::function<void(const T &)> m_action;
    NotificationToken m_token;
};
