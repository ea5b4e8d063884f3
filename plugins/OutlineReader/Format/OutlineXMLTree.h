#pragma once
// A small read-only tree of an XML document, parsed by libxml2 without network access,
// without loading external DTDs and without substituting declared entities (references to
// them are left out). Whitespace-only text between elements is dropped, except inside the
// elements named as keeping it. The node count is capped, and libxml2's own depth limit
// applies, so a hostile file ends in an Error.

#include <Vanta/Error.h>

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <vector>

struct OutlineXMLNode
{
    bool isText = false;
    QString name; ///< element name (empty for text)
    QString text; ///< text of a text node
    QHash<QString, QString> attributes;
    std::vector<std::unique_ptr<OutlineXMLNode>> children;

    bool isElement() const { return !isText; }
    QString attribute(const QString &key) const { return attributes.value(key); }
    bool hasAttribute(const QString &key) const { return attributes.contains(key); }
    /// The first child element named `childName`, or null.
    const OutlineXMLNode *firstChild(const QString &childName) const;
    /// The text of the first child node when it is a text node, else empty.
    QString firstChildText() const;
};

namespace OutlineXMLTree {

/// The most nodes one document may hold.
inline constexpr qsizetype MaximumNodes = 4 * 1024 * 1024;

/// The root element of `data`, or null with `error` set (domain TavloErrorDomain).
std::unique_ptr<OutlineXMLNode> parse(const QByteArray &data, const QStringList &keepWhitespaceInside,
                                      Error *error);

} // namespace OutlineXMLTree
