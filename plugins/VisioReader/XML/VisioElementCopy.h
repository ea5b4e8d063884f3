#pragma once
// An element of a parsed Visio document and everything under it, copied into one block of
// memory: the same nodes, attributes and texts in the same order, as libxml2 nodes, so the
// readers that walk elements (VisioCells) read a copy as they read the original. One block
// instead of a hundred small allocations makes copying cheap and reading it cache friendly,
// which is what a copy handed from the parsing thread to the importer needs.
//
// A copy is only read, never changed nor given to libxml2 to free. Its nodes belong to no
// document, unless it is made to keep the original's (for the attribute defaults a
// document type declares), which must then outlive the copy.

#include <libxml/tree.h>

#include <cstdlib>
#include <memory>

class VisioElementCopy
{
public:
    VisioElementCopy() = default;
    /// A copy of `element` (an element node; none for anything else). `keepsDocument`: the
    /// copy's nodes name the original's document when it declares a document type.
    static VisioElementCopy of(const xmlNode *element, bool keepsDocument);

    /// The copied element; null for an empty copy.
    xmlNode *root() const { return m_root; }
    explicit operator bool() const { return m_root != nullptr; }

private:
    struct BlockFree
    {
        void operator()(void *block) const { std::free(block); }
    };
    std::unique_ptr<void, BlockFree> m_block;
    xmlNode *m_root = nullptr;
};
