/*
 * Rebuilds the XML parts of a zipped Visio package as one in-memory document in the older Visio
 * 2003 XML vocabulary. convertFileAtPath() hands the bytes to convertData(), which opens the
 * package and lets a Conversion walk it: properties, settings, colours, faces, style sheets,
 * masters, pages, windows. Parts are found through relationships, and convertSheet() does the
 * common work for style, document and page sheets and for shapes, calling convertShapes() in turn
 * for groups. The face table, the shape count and the set of content parts already read are shared
 * by the whole run. A bad package or document part fails the conversion; trouble in later parts
 * leaves something out, often with a warning.
 */
#include "VSDXConverter.h"

#include "VisioPackage.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QSet>

#include <libxml/parser.h>

namespace {

// Only casts the pointer, so the result lives no longer than the text passed in.
const xmlChar *x(const char *text) { return reinterpret_cast<const xmlChar *>(text); }

bool conversionError(Error *out, int code, const QString &reason)
{
    return setError(out, Error(QString::fromLatin1(VisioConversionErrors::Domain), code,
                               QCoreApplication::translate("VisioReader", "Could not convert the Visio drawing"), reason));
}

// Compares the local name and ignores the namespace, so a prefixed element such as dc:title
// matches "title". A null node simply doesn't match.
bool named(const xmlNode *node, const char *name)
{
    return node && node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, x(name));
}

// A missing attribute and an empty one both satisfy isEmpty(), which is what callers test. libxml2
// returns a copy that has to be released with xmlFree().
QString attribute(const xmlNode *node, const char *name)
{
    xmlChar *value = xmlGetNoNsProp(node, x(name));
    if (!value)
        return {};
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(value));
    xmlFree(value);
    return text;
}

/// The relationship ID of a `Rel` element (its namespaced "id" attribute).
QString relationshipId(const xmlNode *rel)
{
    // attribute() sees only attributes without a namespace, so the prefixed ID has to be found by
    // walking the list and comparing local names.
    for (const xmlAttr *property = rel->properties; property; property = property->next)
        if (xmlStrEqual(property->name, x("id")) && property->children)
            return QString::fromUtf8(reinterpret_cast<const char *>(property->children->content));
    return {};
}

// Joins the text of the node and its descendants, and gives an empty string where there is none.
QString textOf(const xmlNode *node)
{
    xmlChar *content = xmlNodeGetContent(node);
    const QString text = content ? QString::fromUtf8(reinterpret_cast<const char *>(content)) : QString();
    xmlFree(content);
    return text;
}

// Accepts a null node, so calls can be nested: if "Colors" is absent, the search for its first
// "ColorEntry" gives null and the caller's loop doesn't run. Looks at direct children, not deeper.
const xmlNode *firstChild(const xmlNode *node, const char *name)
{
    for (const xmlNode *child = node ? node->children : nullptr; child; child = child->next)
        if (named(child, name))
            return child;
    return nullptr;
}

// Attributes with a namespace, such as a relationship ID, are left behind: they refer to the
// package's parts, which the single output document doesn't have.
void copyAttributes(const xmlNode *from, xmlNodePtr to)
{
    for (const xmlAttr *property = from->properties; property; property = property->next)
        if (!property->ns && property->children && property->children->content)
            xmlSetProp(to, property->name, property->children->content);
}

// Owns the parsed tree. Nodes reached through root() die with it, so callers keep the ParsedPart
// in a local variable for as long as they walk the nodes.
struct ParsedPart
{
    XmlDocumentPtr document;
    const xmlNode *root() const { return document ? xmlDocGetRootElement(document.get()) : nullptr; }
};

/// One conversion: the package, the output and the tables built on the way.
class Conversion
{
public:
    Conversion(VisioPackage &package, QStringList &warnings) : m_package(package), m_warnings(warnings) {}

    bool run(Error *error);
    XmlDocumentPtr take() { return m_builder.take(); }

private:
    ParsedPart parse(const QString &part, Error *error);
    QString relatedPart(const QString &source, const QString &typeSuffix, const QString &fallback);
    void convertDocumentProperties();
    void convertDocument(const xmlNode *document);
    void convertSheet(const xmlNode *sheet, xmlNodePtr out, const QString &part, int depth);
    void convertSection(const xmlNode *section, xmlNodePtr out);
    void convertShapes(const xmlNode *shapes, xmlNodePtr out, const QString &part, int depth);
    void convertText(const xmlNode *text, xmlNodePtr out);
    void convertForeignData(const xmlNode *foreign, xmlNodePtr out, const QString &part);
    void convertContents(const QString &listPart, const xmlNode *item, xmlNodePtr out);
    void convertList(const QString &listPart, const char *itemName, xmlNodePtr out, const char *outName);
    void copyTree(const xmlNode *from, xmlNodePtr to, int depth);
    QString faceId(const QString &fontName);

    VisioPackage &m_package;
    QStringList &m_warnings;
    VdxBuilder m_builder;
    // Set at the start of run(). The style sheets, masters, pages and windows are resolved
    // relative to it, and convertContents() refuses it as a content part.
    QString m_documentPart;
    // A node of the output tree, not owned here. convertDocument() sets it before converting any
    // sheet, because faceId() may append to it at any point after that.
    xmlNodePtr m_faceNames = nullptr;
    // Maps a face name to the ID written for it; a new face gets the table's size plus one.
    QHash<QString, QString> m_faceIds;
    // Counts shapes over the whole drawing, those of masters and inside groups included, so the
    // limit isn't per page.
    int m_shapeCount = 0;
    bool m_shapeLimitReported = false;
    QSet<QString> m_contentParts;
};

// The result has a null root() both when the part can't be read and when it isn't well-formed.
// Callers that treat the part as optional pass a null error and just test root().
ParsedPart Conversion::parse(const QString &part, Error *error)
{
    QByteArray bytes;
    if (!m_package.read(part, &bytes, error))
        return {};
    // No network, no DTD loading, no entity substitution; libxml2 keeps its depth limits.
    ParsedPart parsed;
    // The part name serves as the document's URL; the content comes from the bytes. The last two
    // flags keep libxml2 from printing its own messages, so a failure shows up as the null
    // document tested below.
    parsed.document.reset(xmlReadMemory(bytes.constData(), int(bytes.size()), part.toUtf8().constData(), nullptr,
                                        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!parsed.document)
        conversionError(error, VisioConversionErrors::Malformed, QStringLiteral("Part \"%1\" is not well-formed XML.").arg(part));
    return parsed;
}

// An empty source means the relationships of the package itself. Types are compared by their
// ending, so the same kind of part is found whatever the start of its type URI. A matching target
// is returned without a check that it exists, which is left to the later read; only the fallback
// is checked. With an empty fallback, no match gives an empty string.
QString Conversion::relatedPart(const QString &source, const QString &typeSuffix, const QString &fallback)
{
    const QHash<QString, VisioPackage::Relationship> relationships = m_package.relationships(source);
    for (const VisioPackage::Relationship &relationship : relationships)
        if (!relationship.external && relationship.type.endsWith(typeSuffix))
            return relationship.target;
    return m_package.contains(fallback) ? fallback : QString();
}

bool Conversion::run(Error *error)
{
    m_documentPart = relatedPart(QString(), QStringLiteral("/document"), QStringLiteral("visio/document.xml"));
    if (m_documentPart.isEmpty())
        return conversionError(error, VisioConversionErrors::NotADrawing, QStringLiteral("The package holds no Visio document."));
    const ParsedPart document = parse(m_documentPart, error);
    // Without a root, parse() has already been given the error to fill, so false is returned
    // without replacing it. A root of another name is a separate error, reported here.
    if (!document.root() || !named(document.root(), "VisioDocument"))
        return document.root() ? conversionError(error, VisioConversionErrors::NotADrawing, QStringLiteral("The document part is not a Visio document."))
                               : false;
    // From here on nothing makes run() fail, so damage in other parts still leaves a document to
    // return.
    convertDocumentProperties();
    convertDocument(document.root());
    return true;
}

void Conversion::convertDocumentProperties()
{
    xmlNodePtr properties = VdxBuilder::append(m_builder.root(), "DocumentProperties");
    struct Mapping
    {
        const char *from;
        const char *to;
    };
    // Properties are optional: a part that is absent or malformed is passed over without a
    // warning, and empty values produce no cell.
    const auto copyFrom = [&](const QString &part, std::initializer_list<Mapping> mappings) {
        if (part.isEmpty())
            return;
        const ParsedPart parsed = parse(part, nullptr);
        for (const xmlNode *child = parsed.root() ? parsed.root()->children : nullptr; child; child = child->next)
            for (const Mapping &mapping : mappings)
                if (named(child, mapping.from) && !textOf(child).isEmpty())
                    VdxBuilder::cell(properties, QString::fromLatin1(mapping.to), textOf(child));
    };
    copyFrom(relatedPart(QString(), QStringLiteral("/core-properties"), QStringLiteral("docProps/core.xml")),
             {{"title", "Title"}, {"subject", "Subject"}, {"creator", "Creator"}, {"keywords", "Keywords"},
              {"description", "Desc"}, {"category", "Category"}, {"language", "Language"}});
    copyFrom(relatedPart(QString(), QStringLiteral("/extended-properties"), QStringLiteral("docProps/app.xml")),
             {{"Manager", "Manager"}, {"Company", "Company"}, {"Template", "Template"}});
}

void Conversion::convertDocument(const xmlNode *document)
{
    xmlNodePtr root = m_builder.root();
    VdxBuilder::setAttribute(root, "version", QStringLiteral("11.0"));
    if (const xmlNode *settings = firstChild(document, "DocumentSettings"))
        copyTree(settings, VdxBuilder::append(root, "DocumentSettings"), 0);
    xmlNodePtr colors = VdxBuilder::append(root, "Colors");
    // Siblings include whitespace text and possibly other elements, so the name is tested again
    // for each entry; the face and style sheet loops below do the same.
    for (const xmlNode *entry = firstChild(firstChild(document, "Colors"), "ColorEntry"); entry; entry = entry->next)
        if (named(entry, "ColorEntry"))
            copyAttributes(entry, VdxBuilder::append(colors, "ColorEntry"));
    // Faces come before everything that refers to them; cells name fonts, the older
    // vocabulary numbers them.
    m_faceNames = VdxBuilder::append(root, "FaceNames");
    for (const xmlNode *face = firstChild(firstChild(document, "FaceNames"), "FaceName"); face; face = face->next) {
        if (!named(face, "FaceName"))
            continue;
        // The universal name wins over the local one, and it is also the key under which faceId()
        // later finds the face.
        const QString name = attribute(face, "NameU").isEmpty() ? attribute(face, "Name") : attribute(face, "NameU");
        xmlNodePtr out = VdxBuilder::append(m_faceNames, "FaceName");
        // Faces are numbered afresh from 1; an ID in the source is not used. Cells that name the
        // font get the new number through faceId().
        const QString id = QString::number(m_faceIds.size() + 1);
        VdxBuilder::setAttribute(out, "ID", id);
        VdxBuilder::setAttribute(out, "Name", name);
        if (!attribute(face, "Panose").isEmpty())
            VdxBuilder::setAttribute(out, "Panos", attribute(face, "Panose"));
        // Just the first of the space-separated values is kept: "1 2 3" becomes "1".
        if (!attribute(face, "CharSets").isEmpty())
            VdxBuilder::setAttribute(out, "CharSets", attribute(face, "CharSets").section(QLatin1Char(' '), 0, 0));
        m_faceIds.insert(name, id);
    }
    xmlNodePtr styleSheets = VdxBuilder::append(root, "StyleSheets");
    for (const xmlNode *sheet = firstChild(firstChild(document, "StyleSheets"), "StyleSheet"); sheet; sheet = sheet->next) {
        if (!named(sheet, "StyleSheet"))
            continue;
        xmlNodePtr out = VdxBuilder::append(styleSheets, "StyleSheet");
        // The sheet's own attributes go over unchanged, so an ID in the source is the same in the
        // output and references to it still match.
        copyAttributes(sheet, out);
        convertSheet(sheet, out, m_documentPart, 0);
    }
    if (const xmlNode *sheet = firstChild(document, "DocumentSheet")) {
        xmlNodePtr out = VdxBuilder::append(root, "DocumentSheet");
        copyAttributes(sheet, out);
        convertSheet(sheet, out, m_documentPart, 0);
    }
    // Masters are converted before pages and draw on the same shape limit, so in a drawing that
    // exceeds it the pages are the first to lose shapes, unless the masters alone use it up.
    convertList(relatedPart(m_documentPart, QStringLiteral("/masters"), QString()), "Master", root, "Masters");
    convertList(relatedPart(m_documentPart, QStringLiteral("/pages"), QString()), "Page", root, "Pages");
    // The window list is optional too, and a part that can't be parsed is left out silently.
    const QString windowsPart = relatedPart(m_documentPart, QStringLiteral("/windows"), QString());
    if (!windowsPart.isEmpty()) {
        const ParsedPart windows = parse(windowsPart, nullptr);
        if (windows.root() && named(windows.root(), "Windows"))
            copyTree(windows.root(), VdxBuilder::append(root, "Windows"), 0);
    }
}

// The list element is added before anything can go wrong, so the output has Masters and Pages
// elements even when the package has no such part or it can't be parsed.
void Conversion::convertList(const QString &listPart, const char *itemName, xmlNodePtr out, const char *outName)
{
    xmlNodePtr list = VdxBuilder::append(out, outName);
    if (listPart.isEmpty())
        return;
    Error error;
    const ParsedPart parsed = parse(listPart, &error);
    if (!parsed.root()) {
        m_warnings << error.localizedFailureReason();
        return;
    }
    for (const xmlNode *item = parsed.root()->children; item; item = item->next) {
        if (!named(item, itemName))
            continue;
        xmlNodePtr converted = VdxBuilder::append(list, itemName);
        copyAttributes(item, converted);
        if (const xmlNode *pageSheet = firstChild(item, "PageSheet")) {
            xmlNodePtr sheet = VdxBuilder::append(converted, "PageSheet");
            copyAttributes(pageSheet, sheet);
            // Passes the list part, not a content part, as the place where relationships of this
            // sheet are looked up.
            convertSheet(pageSheet, sheet, listPart, 0);
        }
        convertContents(listPart, item, converted);
    }
}

// A master or page in the list carries just its attributes and sheet; its shapes are in a part of
// their own. The "Rel" child gives an ID, the list part's relationships turn that into a part
// name, and an unknown ID gives an empty name, which is refused with a warning.
void Conversion::convertContents(const QString &listPart, const xmlNode *item, xmlNodePtr out)
{
    const xmlNode *rel = firstChild(item, "Rel");
    if (!rel)
        return;
    const QHash<QString, VisioPackage::Relationship> relationships = m_package.relationships(listPart);
    const QString part = relationships.value(relationshipId(rel)).target;
    // Each content part is read once, and never the list that names it.
    if (part.isEmpty() || part == listPart || part == m_documentPart || m_contentParts.contains(part)) {
        m_warnings << QStringLiteral("\"%1\" of \"%2\" names no usable content part; it is left empty.").arg(attribute(item, "NameU"), listPart);
        return;
    }
    // Recorded before parsing, so a part that turns out to be malformed isn't tried again for
    // another item.
    m_contentParts.insert(part);
    Error error;
    const ParsedPart contents = parse(part, &error);
    if (!contents.root()) {
        m_warnings << error.localizedFailureReason();
        return;
    }
    // The content part is handed down with the shapes because their images are resolved through
    // its relationships, not those of the list.
    if (const xmlNode *shapes = firstChild(contents.root(), "Shapes"))
        convertShapes(shapes, VdxBuilder::append(out, "Shapes"), part, 0);
    if (const xmlNode *connects = firstChild(contents.root(), "Connects")) {
        xmlNodePtr converted = VdxBuilder::append(out, "Connects");
        for (const xmlNode *connect = connects->children; connect; connect = connect->next)
            if (named(connect, "Connect"))
                copyAttributes(connect, VdxBuilder::append(converted, "Connect"));
    }
}

void Conversion::convertShapes(const xmlNode *shapes, xmlNodePtr out, const QString &part, int depth)
{
    for (const xmlNode *shape = shapes->children; shape; shape = shape->next) {
        if (!named(shape, "Shape"))
            continue;
        // Once the limit is reached the count stays there, so later calls, for other groups and
        // pages, stop at their first shape too. The flag keeps this to one warning for the whole
        // drawing.
        if (m_shapeCount >= VSDXConverter::MaximumShapes) {
            if (!m_shapeLimitReported)
                m_warnings << QStringLiteral("More than %1 shapes; the rest are dropped.").arg(VSDXConverter::MaximumShapes);
            m_shapeLimitReported = true;
            return;
        }
        ++m_shapeCount;
        xmlNodePtr converted = VdxBuilder::append(out, "Shape");
        copyAttributes(shape, converted);
        // Groups recurse through here: convertSheet() calls convertShapes() again for a nested
        // "Shapes" element, one level deeper.
        convertSheet(shape, converted, part, depth);
    }
}

// Handles the children in source order. The newer format lists cells flat, while the older one
// gathers them in named group elements, so each cell is placed under the group that groupForCell()
// gives and dropped if it gives none.
void Conversion::convertSheet(const xmlNode *sheet, xmlNodePtr out, const QString &part, int depth)
{
    for (const xmlNode *child = sheet->children; child; child = child->next) {
        if (named(child, "Cell")) {
            const QString name = attribute(child, "N");
            if (const char *group = VdxBuilder::groupForCell(name))
                VdxBuilder::cell(VdxBuilder::group(out, group), name, attribute(child, "V"), attribute(child, "U"), attribute(child, "F"));
        } else if (named(child, "Section")) {
            convertSection(child, out);
        } else if (named(child, "Text")) {
            convertText(child, VdxBuilder::append(out, "Text"));
        } else if (named(child, "ForeignData")) {
            convertForeignData(child, out, part);
        } else if (named(child, "Shapes")) {
            // Top-level shapes are at depth 0. With a limit of 64, shapes at depths 0 to 63 are
            // kept and a group at depth 63 loses its members. This also bounds the recursion. The
            // loop goes on, so the rest of the group's own content is still converted.
            if (depth + 1 >= VSDXConverter::MaximumGroupDepth) {
                m_warnings << QStringLiteral("Groups nested deeper than %1 levels are dropped.").arg(VSDXConverter::MaximumGroupDepth);
                continue;
            }
            convertShapes(child, VdxBuilder::append(out, "Shapes"), part, depth + 1);
        } else if (named(child, "Data1") || named(child, "Data2") || named(child, "Data3")) {
            VdxBuilder::cell(out, QString::fromUtf8(reinterpret_cast<const char *>(child->name)), textOf(child));
        }
    }
}

// The two formats nest sections differently. A Geometry section becomes one "Geom" element holding
// its rows, each named after its type. In other sections each row becomes an element of its own
// directly under the sheet, so a Character section with two rows gives two "Char" elements told
// apart by IX. Sections not in the table are skipped.
void Conversion::convertSection(const xmlNode *section, xmlNodePtr out)
{
    static const QHash<QString, const char *> names {
        {QStringLiteral("Geometry"), "Geom"},     {QStringLiteral("Character"), "Char"},  {QStringLiteral("Paragraph"), "Para"},
        {QStringLiteral("Tabs"), "Tabs"},         {QStringLiteral("Connection"), "Connection"}, {QStringLiteral("Property"), "Prop"},
        {QStringLiteral("User"), "User"},         {QStringLiteral("Controls"), "Control"}, {QStringLiteral("Actions"), "Act"},
        {QStringLiteral("Hyperlink"), "Hyperlink"}, {QStringLiteral("Scratch"), "Scratch"}, {QStringLiteral("Layer"), "Layer"},
        {QStringLiteral("Field"), "Field"},
    };
    const QString sectionName = attribute(section, "N");
    const char *element = names.value(sectionName, nullptr);
    if (!element)
        return;
    const bool geometry = sectionName == QLatin1String("Geometry");
    const bool isCharacter = sectionName == QLatin1String("Character");
    xmlNodePtr geom = nullptr;
    if (geometry) {
        geom = VdxBuilder::append(out, element);
        VdxBuilder::setAttribute(geom, "IX", attribute(section, "IX").isEmpty() ? QStringLiteral("0") : attribute(section, "IX"));
        // A deletion mark is carried over here and on rows below, so that a section or row marked
        // as deleted doesn't come out looking like an ordinary one.
        if (!attribute(section, "Del").isEmpty())
            VdxBuilder::setAttribute(geom, "Del", attribute(section, "Del"));
    }
    for (const xmlNode *child = section->children; child; child = child->next) {
        // Cells directly in a section are kept for geometry alone, as the other sections have no
        // element to hold them.
        if (named(child, "Cell") && geom) {
            VdxBuilder::cell(geom, attribute(child, "N"), attribute(child, "V"), attribute(child, "U"), attribute(child, "F"));
            continue;
        }
        if (!named(child, "Row"))
            continue;
        xmlNodePtr row = nullptr;
        if (geometry) {
            // The type becomes an element name, so it must be a valid XML name without a colon;
            // xmlValidateNCName() returns 0 for one. Rows with an empty or unfit type are skipped,
            // since they would make the output malformed.
            const QByteArray type = attribute(child, "T").toUtf8();
            if (type.isEmpty() || xmlValidateNCName(x(type.constData()), 0) != 0)
                continue;
            row = VdxBuilder::append(geom, type.constData());
        } else {
            row = VdxBuilder::append(out, element);
            if (!attribute(child, "N").isEmpty())
                VdxBuilder::setAttribute(row, "NameU", attribute(child, "N"));
        }
        VdxBuilder::setAttribute(row, "IX", attribute(child, "IX").isEmpty() ? QStringLiteral("0") : attribute(child, "IX"));
        if (!attribute(child, "Del").isEmpty())
            VdxBuilder::setAttribute(row, "Del", attribute(child, "Del"));
        for (const xmlNode *cell = child->children; cell; cell = cell->next) {
            if (!named(cell, "Cell"))
                continue;
            const QString name = attribute(cell, "N");
            QString value = attribute(cell, "V");
            // The older vocabulary refers to fonts by number, so the name in the cell is exchanged
            // for a face ID.
            if (isCharacter && name == QLatin1String("Font"))
                value = faceId(value);
            VdxBuilder::cell(row, name, value, attribute(cell, "U"), attribute(cell, "F"));
        }
    }
}

// Empty values and whole numbers pass through unchanged. Another name is looked up and, if it is
// new, gets a FaceName entry: with two distinct names in the table it gets ID 3. Adding it this
// late works because the output is still a tree in memory.
QString Conversion::faceId(const QString &fontName)
{
    bool numeric = false;
    fontName.toInt(&numeric);
    if (numeric || fontName.isEmpty())
        return fontName;
    const auto found = m_faceIds.constFind(fontName);
    if (found != m_faceIds.constEnd())
        return *found;
    const QString id = QString::number(m_faceIds.size() + 1);
    xmlNodePtr face = VdxBuilder::append(m_faceNames, "FaceName");
    VdxBuilder::setAttribute(face, "ID", id);
    VdxBuilder::setAttribute(face, "Name", fontName);
    m_faceIds.insert(fontName, id);
    return id;
}

// Text and markers are mixed, and a marker applies from where it stands, so both are copied in
// source order, whitespace included. A marker carries over its IX alone, the index of the row it
// refers to.
void Conversion::convertText(const xmlNode *text, xmlNodePtr out)
{
    for (const xmlNode *child = text->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
            VdxBuilder::appendText(out, QString::fromUtf8(reinterpret_cast<const char *>(child->content)));
        } else if (named(child, "cp") || named(child, "pp") || named(child, "tp") || named(child, "fld")) {
            xmlNodePtr marker = VdxBuilder::append(out, reinterpret_cast<const char *>(child->name));
            VdxBuilder::setAttribute(marker, "IX", attribute(child, "IX"));
        }
    }
}

void Conversion::convertForeignData(const xmlNode *foreign, xmlNodePtr out, const QString &part)
{
    // Created before the image is looked up, so whatever fails below still leaves an element with
    // its attributes as a placeholder.
    xmlNodePtr converted = VdxBuilder::append(out, "ForeignData");
    copyAttributes(foreign, converted);
    const xmlNode *rel = firstChild(foreign, "Rel");
    if (!rel)
        return;
    // An ID that isn't found gives a default relationship with an empty target, which the test
    // before the read below turns into a warning.
    const VisioPackage::Relationship target = m_package.relationships(part).value(relationshipId(rel));
    const QString type = attribute(foreign, "ForeignType");
    // Either the declared type or the file's extension is enough to mark a metafile, with the
    // extension compared regardless of case.
    const bool metafile = type == QLatin1String("MetaFile") || type == QLatin1String("EnhMetaFile")
        || target.target.endsWith(QLatin1String(".emf"), Qt::CaseInsensitive) || target.target.endsWith(QLatin1String(".wmf"), Qt::CaseInsensitive);
    if (metafile) {
        m_warnings << QStringLiteral("Metafile image \"%1\" is not converted; an empty placeholder stands in for it.").arg(target.target);
        return;
    }
    QByteArray bytes;
    Error error;
    // The tests run left to right, so an external or empty target is never passed to the package
    // for reading.
    if (target.external || target.target.isEmpty() || !m_package.read(target.target, &bytes, &error)) {
        m_warnings << QStringLiteral("Image \"%1\" is missing.").arg(target.target);
        return;
    }
    // The older format has no separate image parts; the bytes stand in the element itself as
    // base64 text.
    VdxBuilder::appendText(converted, QString::fromLatin1(bytes.toBase64()));
}

// Copies elements, text and attributes without translation, for settings and windows, whose
// element names are used as they are. An element deeper than the limit keeps its attributes but
// loses its content, without a warning.
void Conversion::copyTree(const xmlNode *from, xmlNodePtr to, int depth)
{
    copyAttributes(from, to);
    if (depth > VSDXConverter::MaximumGroupDepth)
        return;
    for (const xmlNode *child = from->children; child; child = child->next) {
        if (child->type == XML_TEXT_NODE)
            VdxBuilder::appendText(to, QString::fromUtf8(reinterpret_cast<const char *>(child->content)));
        else if (child->type == XML_ELEMENT_NODE)
            copyTree(child, VdxBuilder::append(to, reinterpret_cast<const char *>(child->name)), depth + 1);
    }
}

} // namespace

XmlDocumentPtr VSDXConverter::convertFileAtPath(const QString &path, Error *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        conversionError(error, VisioConversionErrors::FileUnreadable, file.errorString());
        return nullptr;
    }
    // Checked before reading, so an oversized file is never loaded into memory.
    if (file.size() > VisioPackage::MaximumTotalSize) {
        conversionError(error, VisioConversionErrors::LimitExceeded, QStringLiteral("The file is too large."));
        return nullptr;
    }
    return convertData(file.readAll(), error);
}

XmlDocumentPtr VSDXConverter::convertData(const QByteArray &zipBytes, Error *error)
{
    // Clears what an earlier conversion left, so the warnings belong to this call. They are
    // written as the run goes along and remain available even if it fails.
    m_warnings.clear();
    std::unique_ptr<VisioPackage> package = VisioPackage::open(zipBytes, error);
    if (!package)
        return nullptr;
    // The conversion holds references to the package and the warnings, so the package is declared
    // first and outlives it.
    Conversion conversion(*package, m_warnings);
    if (!conversion.run(error))
        return nullptr;
    return conversion.take();
}
