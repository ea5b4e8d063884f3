/*
 * Parses XML bytes with libxml2 and copies the result into a tree of Qt strings that no longer
 * depends on the library. The parse function guards the input size, lets Converter copy elements
 * and text, and frees the libxml2 document at the end. Failures come back as a null root with the
 * error set; a partly copied tree is not handed out.
 */
#include "OutlineXMLTree.h"

#include "OutlineStrings.h"

#include <TavloShapes/Document/TavloErrors.h>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <limits>

const OutlineXMLNode *OutlineXMLNode::firstChild(const QString &childName) const
{
    for (const auto &child : children)
        if (child->isElement() && child->name == childName)
            return child.get();
    return nullptr;
}

// Looks at the very first child only: text that follows a child element is not found.
QString OutlineXMLNode::firstChildText() const
{
    if (children.empty() || !children.front()->isText)
        return {};
    return children.front()->text;
}

namespace {

QString fromXml(const xmlChar *text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char *>(text)) : QString();
}

// Empty text counts as whitespace too.
bool isWhitespace(const QString &text)
{
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

// Serves one document: count and overflow run on through the whole walk. The list of names is held
// by reference and must outlive the converter.
struct Converter
{
    const QStringList &keep;
    qsizetype count = 0;
    bool overflow = false;

    // The walk is iterative over libxml2's tree so that no document depth reaches our stack.
    std::unique_ptr<OutlineXMLNode> convert(xmlNode *rootElement)
    {
        auto root = std::make_unique<OutlineXMLNode>();
        struct Frame
        {
            xmlNode *source;
            OutlineXMLNode *target;
            bool keepsWhitespace;
        };
        // The targets are plain pointers into the new tree. They stay valid while the child
        // vectors grow, because only the owning pointers move, not the nodes.
        std::vector<Frame> stack;
        fillElement(rootElement, root.get());
        stack.push_back({rootElement, root.get(), keep.contains(root->name)});
        while (!stack.empty() && !overflow) {
            // Copied, not referenced, because the pushes below reuse the stack's storage.
            const Frame frame = stack.back();
            stack.pop_back();
            // All children of an element are appended in this one loop, so they keep document
            // order although the stack takes up the last element first.
            for (xmlNode *child = frame.source->children; child; child = child->next) {
                // Nodes that are dropped later, such as comments and blank text, count towards the
                // limit as well.
                if (++count > OutlineXMLTree::MaximumNodes) {
                    overflow = true;
                    break;
                }
                if (child->type == XML_ELEMENT_NODE) {
                    auto node = std::make_unique<OutlineXMLNode>();
                    fillElement(child, node.get());
                    // Keeping whitespace passes down to all descendants of a named element.
                    const bool keeps = frame.keepsWhitespace || keep.contains(node->name);
                    stack.push_back({child, node.get(), keeps});
                    frame.target->children.push_back(std::move(node));
                } else if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
                    const QString text = fromXml(child->content);
                    if (!frame.keepsWhitespace && isWhitespace(text))
                        continue;
                    auto node = std::make_unique<OutlineXMLNode>();
                    node->isText = true;
                    node->text = text;
                    frame.target->children.push_back(std::move(node));
                }
                // Comments, processing instructions and references to declared entities
                // contribute nothing.
            }
        }
        return root;
    }

    static void fillElement(xmlNode *element, OutlineXMLNode *node)
    {
        node->name = fromXml(element->name);
        for (xmlAttr *attribute = element->properties; attribute; attribute = attribute->next) {
            // The library allocates this string, so it must be freed after the copy. An attribute
            // with a null value is still inserted, so hasAttribute finds it.
            xmlChar *value = xmlNodeListGetString(element->doc, attribute->children, 1);
            node->attributes.insert(fromXml(attribute->name), fromXml(value));
            xmlFree(value);
        }
    }
};

Error parseError(const QString &reason)
{
    return Error(TavloErrors::Domain, TavloErrors::ParseFailed, OutlineStrings::readFailure(), reason);
}

} // namespace

std::unique_ptr<OutlineXMLNode> OutlineXMLTree::parse(const QByteArray &data, const QStringList &keepWhitespaceInside,
                                                      Error *error)
{
    // xmlReadMemory takes the size as an int, so a longer array would be cut by the cast below.
    if (data.size() > std::numeric_limits<int>::max()) {
        setError(error, parseError(QStringLiteral("The document is too large.")));
        return nullptr;
    }
    // No network, no external DTD, no entity substitution and libxml2's default size and
    // depth limits (XML_PARSE_HUGE stays off).
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    xmlDoc *document = xmlReadMemory(data.constData(), int(data.size()), nullptr, nullptr, options);
    if (!document) {
        const xmlError *last = xmlGetLastError();
        const QString reason = last && last->message ? QString::fromUtf8(last->message).trimmed()
                                                     : QStringLiteral("The document is not well-formed XML.");
        setError(error, parseError(reason));
        return nullptr;
    }
    std::unique_ptr<OutlineXMLNode> root;
    if (xmlNode *element = xmlDocGetRootElement(document)) {
        Converter converter{keepWhitespaceInside};
        root = converter.convert(element);
        if (converter.overflow) {
            root.reset();
            setError(error, parseError(QStringLiteral("The document holds more than %1 nodes.").arg(MaximumNodes)));
        }
    } else {
        setError(error, parseError(QStringLiteral("The document has no root element.")));
    }
    // The tree holds copies of all names and texts, so the document can go here, whether or not
    // the conversion succeeded.
    xmlFreeDoc(document);
    return root;
}
