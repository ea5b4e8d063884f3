/*
 * Merges attribute dictionaries and reads typed values from them; later dictionaries win in both
 * the merge and the list lookup.
 */
#include "DotAttributes.h"

#include <cmath>

DotAttributes combineDictionaries(const DotAttributeList &list)
{
    DotAttributes combined;
    for (const DotAttributes &dictionary : list)
        mergeDictionary(&combined, dictionary);
    return combined;
}

std::optional<DotValue> objectForKey(const QString &key, const DotAttributeList &list)
{
    // Searching from the back finds the same value as merging the list first, without building a
    // map.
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

std::optional<QString> attributeText(const DotAttributes &attributes, const char *key)
{
    const auto found = attributes.constFind(QString::fromLatin1(key));
    if (found == attributes.cend() || found->isRankGroup())
        return std::nullopt;
    return found->text;
}

std::optional<double> attributeNumber(const DotAttributes &attributes, const char *key)
{
    const std::optional<QString> text = attributeText(attributes, key);
    bool ok = false;
    const double value = text ? text->toDouble(&ok) : 0.0;
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}
