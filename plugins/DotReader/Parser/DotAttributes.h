#pragma once
// Attribute values and dictionaries of a DOT graph, and the two lookups over lists of them.

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <optional>

/// One attribute value: plain text, the raw text of an HTML-like value (without its outer
/// angle brackets), or, under the key "rank" only, a rank group of the graph.
struct DotValue
{
    enum class Kind { Text, Html, RankGroup };

    Kind kind = Kind::Text;
    QString text;
    int rankGroup = -1; ///< index into DotGraph::rankGroupStore() for Kind::RankGroup

    static DotValue fromText(QString text) { return {Kind::Text, std::move(text), -1}; }
    static DotValue fromHtml(QString text) { return {Kind::Html, std::move(text), -1}; }
    static DotValue fromRankGroup(int group) { return {Kind::RankGroup, {}, group}; }

    bool isHtml() const { return kind == Kind::Html; }
    bool isRankGroup() const { return kind == Kind::RankGroup; }
    bool operator==(const DotValue &other) const = default;
};

/// An attribute dictionary: name to value; a later store under a name replaces the earlier one.
using DotAttributes = QMap<QString, DotValue>;

/// The dictionaries applied to one thing, in order; later dictionaries win.
using DotAttributeList = QList<DotAttributes>;

/// Merges `list` into one dictionary in order, later entries replacing earlier ones.
DotAttributes combineDictionaries(const DotAttributeList &list);

/// The value under `key` in the last dictionary of `list` that holds it, or nothing.
std::optional<DotValue> objectForKey(const QString &key, const DotAttributeList &list);

/// Copies every entry of `from` into `into`, replacing entries of the same name.
void mergeDictionary(DotAttributes *into, const DotAttributes &from);

/// The text under `key` (plain, or an HTML-like value's raw text), or nothing when the key is
/// missing or holds a rank group.
std::optional<QString> attributeText(const DotAttributes &attributes, const char *key);

/// The finite number the text under `key` reads as, or nothing.
std::optional<double> attributeNumber(const DotAttributes &attributes, const char *key);
