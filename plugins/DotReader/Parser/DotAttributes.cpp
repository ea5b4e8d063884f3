#include "DotAttributes.h"

DotAttributes combineDictionaries(const DotAttributeList &list)
{
    DotAttributes combined;
    for (const DotAttributes &dictionary : list)
        mergeDictionary(&combined, dictionary);
    return combined;
}

std::optional<DotValue> objectForKey(const QString &key, const DotAttributeList &list)
{
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        const auto found = it->constFind(key);
        if (found != it->cend())
            return *found;
    }
    return std::nullopt;
}

void mergeDictionary(DotAttributes *into, const DotAttributes &from)
{
    for (auto it = from.cbegin(); it != from.cend(); ++it)
        into->insert(it.key(), it.value());
}
