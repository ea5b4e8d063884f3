/*
 * Copies an element's subtree in two passes of the same walk: the first adds up the space needed,
 * the second fills and links the copies inside one block. The second pass moves its cursors
 * forward without checking bounds, so both passes must visit the same nodes and count the same
 * strings. Attribute values made of several parts are joined in the first pass and handed over in
 * visiting order.
 */
#include "VisioElementCopy.h"

#include <cstring>
#include <vector>

namespace {

/// The name libxml2 gives text nodes.
const xmlChar *const TextName = reinterpret_cast<const xmlChar *>("text");

/// Visits `root` and the nodes under it in document order: `enter` for every node (true to
/// visit its children), `leave` for every element whose children were visited. No recursion,
/// so the depth the parser allows costs no stack.
template<typename Enter, typename Leave>
void walk(const xmlNode *root, Enter enter, Leave leave)
{
    const xmlNode *n = root;
    for (;;) {
        if (enter(n) && n->children) {
            n = n->children;
            continue;
        }
        for (;;) {
            // Tested before the sibling step, so the walk never strays to the siblings of the
            // root.
            if (n == root)
                return;
            if (n->next) {
                n = n->next;
                break;
            }
            n = n->parent;
            leave(n);
        }
    }
}

// Other kinds of node, such as entity references, are copied with a null content.
bool holdsContent(xmlElementType type)
{
    return type == XML_TEXT_NODE || type == XML_CDATA_SECTION_NODE || type == XML_COMMENT_NODE || type == XML_PI_NODE;
}

/// An attribute's value as one text, when it is not one already (entities in it): what
/// xmlGetProp gives for it.
bool valueIsOneText(const xmlAttr *attribute)
{
    const xmlNode *c = attribute->children;
    // An attribute without children passes too: there is nothing to join, and its copy gets no
    // value node.
    return !c || (!c->next && (c->type == XML_TEXT_NODE || c->type == XML_CDATA_SECTION_NODE));
}

size_t stringSize(const xmlChar *s)
{
    // Counts the terminating zero; a null string takes no bytes and stays null in the copy.
    return s ? std::strlen(reinterpret_cast<const char *>(s)) + 1 : 0;
}

} // namespace

VisioElementCopy VisioElementCopy::of(const xmlNode *element, bool keepsDocument)
{
    VisioElementCopy copy;
    if (!element || element->type != XML_ELEMENT_NODE)
        return copy;
    xmlDoc *document = keepsDocument && element->doc && (element->doc->intSubset || element->doc->extSubset)
        ? element->doc
        : nullptr;

    // First the sizes: nodes, attributes, the bytes of every name and text; attribute
    // values made of several parts are joined here, once.
    size_t nodes = 0, attributes = 0, bytes = 0;
    std::vector<xmlChar *> joinedValues;
    walk(
        element,
        [&](const xmlNode *n) {
            ++nodes;
            bytes += stringSize(n->name);
            if (holdsContent(n->type))
                bytes += stringSize(n->content);
            // Only elements are descended into. The children of an entity reference lead to the
            // entity's declaration, which lies outside this subtree, and climbing back from there
            // would miss the root.
            if (n->type != XML_ELEMENT_NODE)
                return false;
            for (const xmlAttr *a = n->properties; a; a = a->next) {
                ++attributes;
                bytes += stringSize(a->name);
                if (valueIsOneText(a)) {
                    if (a->children) {
                        // An attribute's text is an xmlNode as well, so it takes a place among the
                        // nodes.
                        ++nodes;
                        bytes += stringSize(a->children->name) + stringSize(a->children->content);
                    }
                    continue;
                }
                xmlChar *joined = xmlNodeListGetString(a->doc, a->children, 1);
                // A null result is stored too, keeping one entry per joined attribute so that the
                // second pass stays in step.
                joinedValues.push_back(joined);
                if (joined) {
                    ++nodes;
                    bytes += stringSize(TextName) + stringSize(joined);
                }
            }
            return true;
        },
        [](const xmlNode *) {});

    // For an element V with attribute F="x" and text "1" this gives 3 nodes, 1 attribute and 18
    // bytes: 2 each for V, F, x and 1, and 5 for each of the two "text" names.
    const size_t nodeBytes = nodes * sizeof(xmlNode), attributeBytes = attributes * sizeof(xmlAttr);
    // Zeroed memory leaves every link that is not set below null, namespaces included. Nodes come
    // first, then attributes, then the strings, which need no alignment.
    void *block = std::calloc(1, nodeBytes + attributeBytes + bytes);
    if (!block) {
        for (xmlChar *joined : joinedValues)
            xmlFree(joined);
        return copy;
    }
    copy.m_block.reset(block);
    auto *nextNode = static_cast<xmlNode *>(block);
    auto *nextAttribute = reinterpret_cast<xmlAttr *>(static_cast<char *>(block) + nodeBytes);
    auto *nextByte = reinterpret_cast<xmlChar *>(static_cast<char *>(block) + nodeBytes + attributeBytes);
    const auto copyOfString = [&](const xmlChar *s) -> xmlChar * {
        if (!s)
            return nullptr;
        const size_t size = stringSize(s);
        std::memcpy(nextByte, s, size);
        xmlChar *result = nextByte;
        nextByte += size;
        return result;
    };
    // Content is passed separately because the caller decides whether the node's own content may
    // be copied.
    const auto newNode = [&](const xmlNode *from, const xmlChar *content) {
        xmlNode *n = nextNode++;
        n->type = from->type;
        n->name = copyOfString(from->name);
        n->content = copyOfString(content);
        n->doc = document;
        n->line = from->line;
        return n;
    };
    const auto appendChild = [](xmlNode *parent, xmlNode *c) {
        c->parent = parent;
        c->prev = parent->last;
        if (parent->last)
            parent->last->next = c;
        else
            parent->children = c;
        parent->last = c;
    };

    auto joined = joinedValues.begin();
    // The copy of the element whose children are being visited; null while the root itself is
    // copied.
    xmlNode *parent = nullptr;
    walk(
        element,
        [&](const xmlNode *n) {
            xmlNode *c = newNode(n, holdsContent(n->type) ? n->content : nullptr);
            if (parent)
                appendChild(parent, c);
            else
                copy.m_root = c;
            if (n->type != XML_ELEMENT_NODE)
                return false;
            xmlAttr *last = nullptr;
            for (const xmlAttr *a = n->properties; a; a = a->next) {
                xmlAttr *ca = nextAttribute++;
                ca->type = XML_ATTRIBUTE_NODE;
                ca->name = copyOfString(a->name);
                ca->parent = c;
                ca->doc = document;
                ca->atype = a->atype;
                ca->prev = last;
                if (last)
                    last->next = ca;
                else
                    c->properties = ca;
                last = ca;
                // Stays null for an attribute without children or one whose joined text was null,
                // which leaves the copied attribute without a value.
                xmlNode *value = nullptr;
                if (valueIsOneText(a)) {
                    if (a->children)
                        value = newNode(a->children, a->children->content);
                } else if (xmlChar *text = *joined++) {
                    value = nextNode++;
                    value->type = XML_TEXT_NODE;
                    value->name = copyOfString(TextName);
                    value->content = copyOfString(text);
                    value->doc = document;
                    // The joined text now lives in the block, so libxml2's own string can go.
                    xmlFree(text);
                }
                if (value) {
                    // The cast follows libxml2's convention: xmlAttr begins with the same fields
                    // as xmlNode, and a value's parent is its attribute.
                    value->parent = reinterpret_cast<xmlNode *>(ca);
                    ca->children = ca->last = value;
                }
            }
            // Must match the walk, which descends and later calls `leave` only when there are
            // children. Stepping down for an empty element would hang its following siblings
            // beneath it.
            if (n->children)
                parent = c;
            return true;
        },
        [&](const xmlNode *) { parent = parent->parent; });
    return copy;
}
