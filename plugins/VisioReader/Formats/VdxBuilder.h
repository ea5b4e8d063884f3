#pragma once
// Builds a Visio 2003 XML ("VisioDocument") tree with libxml2: the converters of binary and
// zipped drawings write through it, so both produce the same element layout.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <libxml/tree.h>

#include <memory>

struct XmlDocumentFree
{
    void operator()(xmlDoc *document) const { xmlFreeDoc(document); }
};
/// A libxml2 document owned by its holder.
using XmlDocumentPtr = std::unique_ptr<xmlDoc, XmlDocumentFree>;

class VdxBuilder
{
public:
    VdxBuilder();

    xmlNodePtr root() const { return m_root; }
    /// The document, handed over; the builder is empty afterwards.
    XmlDocumentPtr take() { return std::move(m_document); }

    /// A new element appended to `parent`.
    static xmlNodePtr append(xmlNodePtr parent, const char *name);
    /// The first child element of that name, appended when there is none.
    static xmlNodePtr group(xmlNodePtr parent, const char *name);
    static void setAttribute(xmlNodePtr node, const char *name, const QString &value);
    static void appendText(xmlNodePtr node, const QString &text);
    /// A cell element `<name Unit= F=>value</name>` appended to `parent`.
    static xmlNodePtr cell(xmlNodePtr parent, const QString &name, const QString &value,
                           const QString &unit = {}, const QString &formula = {});

    /// The element that holds a shape-sheet cell of that name ("XForm" for "PinX" ...);
    /// null for cells with no place in the vocabulary.
    static const char *groupForCell(const QString &cellName);

private:
    XmlDocumentPtr m_document;
    xmlNodePtr m_root = nullptr;
};

/// Serialises a document as UTF-8 text.
QByteArray vdxToBytes(xmlDoc *document);
