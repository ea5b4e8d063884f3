#pragma once
// An ordered set of shared objects, held weakly: the objects a user picked, in the order they
// were picked, without keeping any of them alive. Objects that went away drop out of it.

#include <QtCore/QtGlobal>

#include <algorithm>
#include <memory>
#include <vector>

template<typename T>
class VFSelectionSet
{
public:
    VFSelectionSet() = default;
    VFSelectionSet(std::initializer_list<std::shared_ptr<T>> objects)
    {
        for (const auto &object : objects)
            add(object);
    }

    /// Adds `object` at the end; answers false for null or an object already present.
    bool add(const std::shared_ptr<T> &object)
    {
        if (!object || contains(object.get()))
            return false;
        m_objects.push_back(object);
        return true;
    }
    bool remove(const T *object)
    {
        auto it = std::find_if(m_objects.begin(), m_objects.end(), [&](const std::weak_ptr<T> &w) { return w.lock().get() == object; });
        if (it == m_objects.end())
            return false;
        m_objects.erase(it);
        return true;
    }
    bool contains(const T *object) const
    {
        return object && std::any_of(m_objects.begin(), m_objects.end(),
                                     [&](const std::weak_ptr<T> &w) { return w.lock().get() == object; });
    }
    /// The objects still alive, in the order they were added.
    std::vector<std::shared_ptr<T>> objects() const
    {
        std::vector<std::shared_ptr<T>> alive;
        for (const auto &w : m_objects)
            if (auto object = w.lock())
                alive.push_back(std::move(object));
        return alive;
    }
    qsizetype count() const { return qsizetype(objects().size()); }
    bool isEmpty() const { return objects().empty(); }
    void clear() { m_objects.clear(); }

private:
    std::vector<std::weak_ptr<T>> m_objects;
};
