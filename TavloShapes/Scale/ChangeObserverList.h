#pragma once
// A list of change callbacks for an observable model object, called synchronously in the
// order they were added. A callback may add or remove callbacks while it runs; one removed
// during a round is not called later in that round.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

template<typename Subject>
class ChangeObserverList
{
public:
    using Observer = std::function<void(const Subject &)>;

    /// Answers the id that remove() takes.
    int add(Observer observer)
    {
        const int id = m_nextId++;
        m_observers.emplace_back(id, std::move(observer));
        return id;
    }

    void remove(int id)
    {
        std::erase_if(m_observers, [id](const auto &entry) { return entry.first == id; });
    }

    void notify(const Subject &subject) const
    {
        const auto observers = m_observers;
        for (const auto &[id, observer] : observers) {
            const bool present = std::any_of(m_observers.begin(), m_observers.end(),
                                             [id = id](const auto &entry) { return entry.first == id; });
            if (present && observer)
                observer(subject);
        }
    }

private:
    int m_nextId = 1;
    std::vector<std::pair<int, Observer>> m_observers;
};
