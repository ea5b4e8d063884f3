#include "NotificationToken.h"

#include <utility>

NotificationToken::NotificationToken(std::function<void()> remover)
    : m_remover(std::move(remover))
{
}

NotificationToken::~NotificationToken()
{
    remove();
}

NotificationToken::NotificationToken(NotificationToken &&other) noexcept
    : m_remover(std::exchange(other.m_remover, nullptr))
{
}

NotificationToken &NotificationToken::operator=(NotificationToken &&other) noexcept
{
    if (this != &other) {
        remove();
        m_remover = std::exchange(other.m_remover, nullptr);
    }
    return *this;
}

void NotificationToken::remove()
{
    // Cleared before the call, so a remover that ends up destroying this token is harmless.
    if (auto remover = std::exchange(m_remover, nullptr))
        remover();
}
