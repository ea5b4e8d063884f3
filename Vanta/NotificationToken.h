#pragma once
// The handle of one registered observer. Move-only and RAII: destroying the token, assigning
// another token to it, or calling remove() unregisters the observer. A token may outlive the
// centre or property it came from; removing it then does nothing.

#include <Vanta/VantaExport.h>

#include <functional>

class VANTA_EXPORT NotificationToken
{
public:
    NotificationToken() = default;
    /// `remover` is called once, when the observer is to be unregistered.
    explicit NotificationToken(std::function<void()> remover);
    ~NotificationToken();

    NotificationToken(NotificationToken &&other) noexcept;
    NotificationToken &operator=(NotificationToken &&other) noexcept;
    NotificationToken(const NotificationToken &) = delete;
    NotificationToken &operator=(const NotificationToken &) = delete;

    /// Unregisters the observer now; after this call it is never called again, even when this
    /// happens while a notification is being delivered. Safe to call more than once.
    void remove();
    /// Whether the token still holds a registration.
    bool isActive() const { return bool(m_remover); }

private:
    std::function<void()> m_remover;
};
