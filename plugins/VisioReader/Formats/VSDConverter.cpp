#include "VSDConverter.h"

#include "VSDCurveRows.h"
#include "VSDXConverter.h"
#include "VisioFieldFormat.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QHash>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtCore/QStringDecoder>
#include <QtCore/QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>

namespace {

using VSDRecords::Bytes;
using VSDRecords::GeometryRow;
using namespace VSDRecords::ChunkTypes;
using VSDRecords::number;
namespace CurveRows = VSDRecords::CurveRows;

bool conversionError(Error *out, int code, const QString &reason)
{
    return setError(out, Error(QString::fromLatin1(VisioConversionErrors::Domain), code,
                               QCoreApplication::translate("VisioReader", "Could not convert the Visio drawing"), reason));
}

// Pointer and chunk types of the stream.
enum : quint32 {
    TrailerStream = 0x14, PageStream = 0x15, StylesStream = 0x1a, StencilsStream = 0x1d, StencilPageStream = 0x1e,
    PagesStream = 0x27, NameTableStream = 0x32, NameStream = 0x33, NameListStream = 0xc9, FontsStream = 0xd8,
    FontStream = 0xd7, StyleSheetChunk = 0x4a,
    PageSheetChunk = 0x46, GroupChunk = 0x47, ShapeChunk = 0x48, GuideChunk = 0x4d, ForeignChunk = 0x4e,
    ShapeListChunk = 0x65, ShapeIdChunk = 0x83, TextChunk = 0x0e, LineChunk = 0x85, FillChunk = 0x86,
    TextBlockChunk = 0x87, GeometryChunk = 0x89, MoveToChunk = 0x8a, LineToChunk = 0x8b, ArcToChunk = 0x8c,
    InfiniteLineChunk = 0x8d, EllipseChunk = 0x8f, EllipticalArcToChunk = 0x90, PagePropsChunk = 0x92,
    XFormChunk = 0x9b, XForm1DChunk = 0x9d, CharChunk = 0x94, ParaChunk = 0x95,
    ConnectionPointChunk = 0x99, ForeignDataChunk = 0x0c, FieldListChunk = 0x66, TextFieldChunk = 0xa1,
    ShapeNameChunk = 0x2d, MiscChunk = 0xa4,
    // Version 6 keeps its faces as chunks of a stream of their own.
    FontFacesStream = 0x18, FontFaceChunk = 0x19,
};

/// The file versions the converter reads: 5 (Visio 2000), 6 (Visio 2002) and 11 (Visio 2003
/// and later binary files, which keep that layout). Versions 5 and 6 store texts and names in
/// the ANSI code page and colours often as palette indices, and pad their chunks differently.
/// Version 5 has shorter pointers and chunk headers, finds a part's pointers at a place its
/// type decides, keeps the rows of a list as records inside the list's chunk, and lays out
/// its text, line and fill rows more tightly.
constexpr quint8 CurrentVersion = 11, Version6 = 6, Version5 = 5;
constexpr int Version5PointerSize = 16;
constexpr int Version5ChunkHeaderSize = 12;
/// List chunks, whose rows are records in version 5: shapes, fields, properties, characters,
/// paragraphs, tabs and geometry.
constexpr quint32 FirstListChunk = 0x64, LastListChunk = 0x76, GeometryListChunk = 0x6c;

constexpr int PointerSize = 18;
constexpr int ChunkHeaderSize = 19;


/// Text of the older version: bytes of the Windows Latin code page.
QString ansiText(QByteArrayView bytes)
{
    QStringDecoder decoder("windows-1252");
    if (!decoder.isValid())
        return QString::fromLatin1(bytes.data(), bytes.size());
    return decoder.decode(bytes);
}

struct Pointer
{
    quint32 type = 0;
    quint32 offset = 0;
    quint32 length = 0;
    quint16 format = 0;
    bool compressed() const { return format & 2; }
    bool holdsPointers() const { const int kind = format >> 4; return kind == 4 || kind == 5 || kind == 6; }
    bool holdsChunks() const { const int kind = format >> 4; return kind == 0xc || kind == 0xd; }
};

Pointer pointerAt(const Bytes &bytes, qsizetype at, quint8 version = CurrentVersion)
{
    if (version == Version5)
        return {quint32(bytes.u16(at) & 0xff), bytes.u32(at + 8), bytes.u32(at + 12), quint16(bytes.u16(at + 2) & 0xff)};
    return {bytes.u32(at), bytes.u32(at + 8), bytes.u32(at + 12), bytes.u16(at + 16)};
}

/// Where the pointers of a version 5 part begin, after their 16-bit count: a place each kind
/// of part has of its own.
qsizetype version5PointerListOffset(quint32 type)
{
    switch (type) {
    case TrailerStream: return 0x82;
    case PageStream: return 0x42;
    case 0x17: return 0x2e; // the font list
    case StylesStream: return 0x12;
    case StencilsStream:
    case ForeignChunk: return 0x1e;
    case StencilPageStream: return 0x36;
    default: return type > 0x45 ? 0x1e : 0x0a;
    }
}

struct Geometry
{
    quint8 flags = 0;
    std::vector<GeometryRow> rows;
};
constexpr quint32 NoReference = 0xffffffff;

/// A text field: a number in internal units with its unit code, or a text the shape's names
/// hold; the format number its format formula names, and the name holding the picture its
/// format cell shows (MastersFormat where the field keeps its master's format).
struct Field
{
    static constexpr quint8 TextCellType = 0xe8;
    static constexpr quint32 MastersFormat = 0xfffffffe;
    quint8 cellType = 0;
    double value = 0;
    quint32 nameID = NoReference;
    quint16 format = 0xffff;
    quint32 formatNameID = NoReference;
};

/// A shape, or a style sheet (kind StyleSheetChunk), with the sections it sets itself.
struct Shape
{
    quint32 id = 0;
    quint32 kind = ShapeChunk;
    // What the shape inherits from: its master and the master's shape, and the style sheets
    // of its line, fill and text (NoReference where the header names none).
    quint32 master = NoReference, masterShape = NoReference;
    quint32 lineStyle = NoReference, fillStyle = NoReference, textStyle = NoReference;
    std::vector<quint32> children;
    std::optional<std::array<double, 7>> xform;
    bool flipX = false, flipY = false;
    std::optional<std::array<double, 4>> xform1D;
    std::optional<Bytes> line, fill, textBlock;
    std::vector<Geometry> geometries;
    std::vector<std::pair<double, double>> connectionPoints;
    /// The shapes a connector's begin and end are glued to, as its glue triggers name them.
    quint32 beginGlue = NoReference, endGlue = NoReference;
    std::optional<QString> text;
    std::optional<Bytes> foreignData;
    std::vector<Bytes> characterRows;
    std::vector<Bytes> paragraphRows;
    /// The fields by their IDs, the order the text's field markers take them in, and the
    /// texts the fields name.
    std::map<quint32, Field> fields;
    std::vector<quint32> fieldOrder;
    std::map<quint32, QString> names;
    /// The points of polylines and NURBS curves that rows name, by chunk ID.
    std::map<quint32, Bytes> shapeData;
    /// The file version the rows were read from, which decides their layout.
    quint8 version = CurrentVersion;
    bool indexedColours() const { return version < CurrentVersion; }
};
/// A page, a master (the shapes of one stencil page) or the document's style sheets.
struct Page
{
    quint32 id = 0;
    bool hasID = false;
    double width = 8.5, height = 11, drawingScale = 1, pageScale = 1;
    /// The unit codes of the two scales: the units the drawing and the paper are measured in.
    quint8 drawingScaleUnit = 0, pageScaleUnit = 0;
    std::map<quint32, Shape> shapes;
    std::vector<quint32> topLevel;
    std::vector<QByteArray> data; // the chunks, which the shapes' views point into
};


/// The IDs a list chunk gives its entries' order in: after a header (its length, the order's
/// length and the header's bytes), running on into the chunk's trailer.
std::vector<quint32> listOrder(const Bytes &rest)
{
    std::vector<quint32> ids;
    const qsizetype from = 8 + qsizetype(rest.u32(0));
    if (from < 8 || from > rest.data.size())
        return ids;
    const qsizetype count = std::min<qsizetype>(rest.u32(4) / 4, (rest.data.size() - from) / 4);
    for (qsizetype i = 0; i < count; ++i)
        ids.push_back(rest.u32(from + 4 * i));
    return ids;
}

/// Walks the formula blocks that follow a chunk's fixed cells, from `at` (running into the
/// chunk's trailer, up to `end`): each starts with its length, its kind and the cell whose
/// formula it holds. Stops at a block of length 0, at the end, or where `visit` answers false.
template<typename Visit>
void forEachFormulaBlock(const Bytes &rest, qsizetype at, qsizetype end, Visit visit)
{
    while (rest.has(at, 6) && at < end) {
        const quint32 length = rest.u32(at);
        if (length == 0 || !visit(at))
            return;
        at += length;
    }
}

/// The shape a formula block names when it is a glue trigger, "_XFTRIGGER(Sheet.N!EventXFMod)":
/// a formula (kind 2) of the function 0x4e on one sheet's cell 0x73, lying before `end`.
std::optional<quint32> glueTriggerTarget(const Bytes &rest, qsizetype at, qsizetype end)
{
    constexpr qsizetype TriggerLength = 20;
    if (!rest.has(at, TriggerLength) || rest.u32(at) < TriggerLength || rest.u32(at) > end - at)
        return std::nullopt;
    if (rest.u8(at + 4) != 2 || rest.u8(at + 6) != 0x74 || rest.u32(at + 7) != 0x6000004e || rest.u8(at + 15) != 0x7a
        || rest.u32(at + 16) != 0x40000073)
        return std::nullopt;
    return rest.u32(at + 11);
}

class Parser
{
public:
    Parser(const QByteArray &stream, QStringList &warnings) : m_stream(stream), m_warnings(warnings) {}

    bool parse(Error *error);
    quint8 version() const { return m_version; }
    const std::vector<Page> &pages() const { return m_pages; }
    const std::vector<Page> &masters() const { return m_masters; }
    const Page &styleSheets() const { return m_styleSheets; }
    /// The faces of the font table, by their place in it.
    const std::map<quint32, QString> &fonts() const { return m_fonts; }
    /// The name and universal name of a master or a page (by its ID); empty where none is known.
    std::pair<QString, QString> masterName(quint32 id) const { return nameOf(m_masterNames, id); }
    std::pair<QString, QString> pageName(quint32 id) const { return nameOf(m_pageNames, id); }

private:
    bool load(const Pointer &pointer, QByteArray *out);
    /// The pointers a part holds, and the IDs listed after them (one per child that has one).
    bool pointerList(const Pointer &pointer, const QByteArray &data, std::vector<Pointer> *children,
                     std::vector<quint32> *ids) const;
    /// Whether `pointer` is to be read: not read before, not too deep, not empty.
    bool visit(const Pointer &pointer, int depth);
    void walk(const Pointer &pointer, int depth);
    void parseMaster(const Pointer &pointer, quint32 id, int depth);
    /// The text of a string part: UTF-16 after a 32-bit field, up to its terminator.
    bool loadString(const Pointer &pointer, int depth, int maximumLength, QString *out);
    void parseNameTable(const Pointer &pointer, int depth);
    void parseFonts(const Pointer &pointer, int depth);
    /// The faces of the older version: one chunk per face, its ID being its place.
    void parseFontFaces(const Pointer &pointer, int depth);
    struct ChunkHeader
    {
        quint32 type = 0, id = 0;
        quint16 level = 0;
        Bytes chunk;
        /// From the chunk's data to the end of the part (its trailer included).
        Bytes rest;
    };
    /// The chunk at or after `at` (passing the padding before it); moves `at` past it and
    /// its trailer. False at the end of the data or at a chunk that runs beyond it.
    bool nextChunk(const Bytes &bytes, qsizetype *at, ChunkHeader *header) const;
    /// A text field chunk: the value or the name holding its text, the format number its
    /// formula blocks give and the name holding its picture.
    Field textField(const ChunkHeader &header) const;
    /// The glue of a connector: the shapes its begin and end triggers (cells 11 and 12 of its
    /// miscellaneous section) name.
    void readGlueTriggers(const ChunkHeader &header, Shape *shape) const;
    /// A list that names masters or pages: per entry the name's and the universal name's
    /// index in the name table and the ID of what it names.
    void parseNameList(const Pointer &pointer, int depth, std::map<quint32, std::pair<quint32, quint32>> *out);
    std::pair<QString, QString> nameOf(const std::map<quint32, std::pair<quint32, quint32>> &list, quint32 id) const
    {
        const auto found = list.find(id);
        if (found == list.end())
            return {};
        const auto text = [this](quint32 index) {
            const auto name = m_names.find(index);
            return name == m_names.end() ? QString() : name->second;
        };
        return {text(found->second.first), text(found->second.second)};
    }
    /// Reads a run of chunks into `page`. Shapes (and style sheets) begin at `shapeLevel`; with
    /// `sequence` they are collected there in order instead of by the IDs in their headers.
    void parseChunks(QByteArray data, Page &page, int shapeLevel, std::deque<Shape> *sequence = nullptr);
    bool countShape()
    {
        if (++m_shapes <= VSDConverter::MaximumShapes)
            return true;
        note(QStringLiteral("More than %1 shapes; the rest are dropped.").arg(VSDConverter::MaximumShapes));
        return false;
    }
    void note(const QString &warning)
    {
        if (!m_warnings.contains(warning))
            m_warnings << warning;
    }

    QByteArray m_stream;
    QStringList &m_warnings;
    std::vector<Page> m_pages;
    std::vector<Page> m_masters;
    Page m_styleSheets;
    std::map<quint32, QString> m_names;
    std::map<quint32, QString> m_fonts;
    std::map<quint32, std::pair<quint32, quint32>> m_masterNames, m_pageNames;
    QSet<quint64> m_visited;
    qint64 m_expanded = 0;
    int m_pointers = 0;
    int m_shapes = 0;
    quint8 m_version = CurrentVersion;
};

bool Parser::parse(Error *error)
{
    if (!m_stream.startsWith("Visio (TM) Drawing"))
        return conversionError(error, VisioConversionErrors::NotADrawing, QStringLiteral("The VisioDocument stream has no drawing header."));
    const Bytes header {m_stream};
    m_version = header.u8(0x1A);
    if (m_version != CurrentVersion && m_version != Version6 && m_version != Version5)
        return conversionError(error, VisioConversionErrors::NotADrawing,
                               QStringLiteral("Binary drawings of file version %1 are not supported (only versions 5, 6 and 11).").arg(m_version));
    const Pointer trailer = pointerAt(header, 0x24, m_version);
    if (trailer.type != TrailerStream || !header.has(trailer.offset, trailer.length))
        return conversionError(error, VisioConversionErrors::Malformed, QStringLiteral("The drawing's trailer is missing or lies beyond the stream."));
    walk(trailer, 0);
    if (m_pages.empty())
        return conversionError(error, VisioConversionErrors::Malformed, QStringLiteral("The drawing has no pages."));
    return true;
}

/// The records of a version 5 list chunk, in the order they lie: the chunk ends with the
/// record count and the end of the last record (16 bits each), before which stand a type and
/// an offset per record; a record runs from its offset (rounded up to 4) to the next one.
std::vector<std::pair<quint32, Bytes>> version5Records(const Bytes &list)
{
    std::vector<std::pair<quint32, Bytes>> records;
    const qsizetype end = list.data.size();
    if (end < 4)
        return records;
    const quint16 count = list.u16(end - 4);
    const qsizetype headers = end - 4 * (qsizetype(count) + 1);
    if (headers <= 0)
        return records;
    qsizetype recordEnd = std::min<qsizetype>(list.u16(end - 2), headers);
    std::map<qsizetype, std::pair<quint32, qsizetype>> byStart;
    for (quint16 i = 0; i < count; ++i) {
        const quint16 type = list.u16(headers + 4 * i);
        const quint16 offset = list.u16(headers + 4 * i + 2);
        const qsizetype start = (qsizetype(offset) + 3) & ~qsizetype(3);
        if (start < recordEnd) {
            byStart[start] = {type, recordEnd - start};
            recordEnd = offset;
        }
    }
    for (const auto &[start, typeAndLength] : byStart)
        records.emplace_back(typeAndLength.first, Bytes {list.data.sliced(start, typeAndLength.second)});
    return records;
}

bool Parser::load(const Pointer &pointer, QByteArray *out)
{
    const Bytes bytes {m_stream};
    if (!bytes.has(pointer.offset, pointer.length))
        return false;
    const QByteArrayView raw = QByteArrayView(m_stream).sliced(pointer.offset, pointer.length);
    if (!pointer.compressed()) {
        *out = raw.toByteArray();
    } else if (!visioDecompress(raw, VSDConverter::MaximumExpandedSize - m_expanded, out)) {
        note(QStringLiteral("The drawing expands beyond %1 bytes; the rest is dropped.").arg(VSDConverter::MaximumExpandedSize));
        return false;
    }
    m_expanded += out->size();
    return true;
}

bool Parser::pointerList(const Pointer &pointer, const QByteArray &data, std::vector<Pointer> *children,
                         std::vector<quint32> *ids) const
{
    const Bytes bytes {data};
    const qsizetype shift = pointer.compressed() ? 4 : 0;
    if (m_version == Version5) {
        // A count and the pointers, without IDs.
        qsizetype at = shift + version5PointerListOffset(pointer.type);
        if (!bytes.has(at, 2))
            return false;
        const qint16 count = qint16(bytes.u16(at));
        at += 2;
        for (qint16 i = 0; i < count && bytes.has(at, Version5PointerSize); ++i, at += Version5PointerSize)
            children->push_back(pointerAt(bytes, at, m_version));
        return true;
    }
    const qsizetype list = qsizetype(bytes.u32(shift)) + shift;
    if (!bytes.has(list, 8))
        return false;
    const quint32 count = bytes.u32(list);
    qsizetype at = list + 8;
    for (quint32 i = 0; i < count && bytes.has(at, PointerSize); ++i, at += PointerSize)
        children->push_back(pointerAt(bytes, at));
    // The count of the IDs stands just before the pointers, the IDs just after them.
    const quint32 idCount = list - 4 >= shift ? bytes.u32(list - 4) : 0;
    for (quint32 i = 0; ids && i < idCount && bytes.has(at, 4); ++i, at += 4)
        ids->push_back(bytes.u32(at));
    return true;
}

bool Parser::visit(const Pointer &pointer, int depth)
{
    // Each part is visited once, however many pointers name it, and the nesting is bounded.
    const quint64 key = (quint64(pointer.offset) << 32) | pointer.length;
    if (depth > VSDConverter::MaximumPointerDepth || ++m_pointers > VSDConverter::MaximumPointers || m_visited.contains(key))
        return false;
    m_visited.insert(key);
    return pointer.length != 0;
}

void Parser::walk(const Pointer &pointer, int depth)
{
    QByteArray data;
    if (!visit(pointer, depth) || !load(pointer, &data))
        return;
    if (pointer.type == PageStream && pointer.holdsChunks()) {
        Page page;
        parseChunks(std::move(data), page, 1);
        m_pages.push_back(std::move(page));
        return;
    }
    if (pointer.type == StylesStream && pointer.holdsChunks()) {
        parseChunks(std::move(data), m_styleSheets, 1);
        return;
    }
    if (!pointer.holdsPointers() && pointer.type != TrailerStream)
        return;
    std::vector<Pointer> children;
    if (!pointerList(pointer, data, &children, nullptr))
        return;
    // Masters and pages are named by their place in their list (the IDs after it only order
    // some of them, not all: a background page can be missing there).
    if (pointer.type == StencilsStream) {
        for (size_t index = 0; index < children.size(); ++index) {
            const Pointer &child = children[index];
            if (child.type == NameListStream)
                parseNameList(child, depth + 1, &m_masterNames);
            if (child.type == StencilPageStream)
                parseMaster(child, quint32(index), depth + 1);
        }
        return;
    }
    for (size_t index = 0; index < children.size(); ++index) {
        const Pointer &child = children[index];
        if (pointer.type == TrailerStream && child.type == NameTableStream) {
            parseNameTable(child, depth + 1);
            continue;
        }
        if (pointer.type == TrailerStream && child.type == FontsStream) {
            parseFonts(child, depth + 1);
            continue;
        }
        if (child.type == FontFacesStream) {
            parseFontFaces(child, depth + 1);
            continue;
        }
        if (pointer.type == PagesStream && child.type == NameListStream) {
            parseNameList(child, depth + 1, &m_pageNames);
            continue;
        }
        // The other document parts are not converted.
        const bool documentPart = pointer.type == TrailerStream && (child.type == StylesStream || child.type == StencilsStream);
        if (child.type != PagesStream && child.type != PageStream && !documentPart)
            continue;
        const size_t pagesBefore = m_pages.size();
        walk(child, depth + 1);
        if (pointer.type == PagesStream && child.type == PageStream && m_pages.size() > pagesBefore) {
            m_pages.back().id = quint32(index);
            m_pages.back().hasID = true;
        }
    }
}

bool Parser::loadString(const Pointer &pointer, int depth, int maximumLength, QString *out)
{
    QByteArray data;
    if (!visit(pointer, depth) || !load(pointer, &data))
        return false;
    const qsizetype start = (pointer.compressed() ? 4 : 0) + 4;
    if (start >= data.size())
        return false;
    if (m_version < CurrentVersion) {
        const QByteArrayView bytes = QByteArrayView(data).sliced(start).first(std::min<qsizetype>(data.size() - start, maximumLength));
        const qsizetype end = bytes.indexOf('\0');
        *out = ansiText(end < 0 ? bytes : bytes.first(end));
        return true;
    }
    const qsizetype units = std::min<qsizetype>((data.size() - start) / 2, maximumLength);
    const char16_t *text = reinterpret_cast<const char16_t *>(data.constData() + start);
    qsizetype length = 0;
    while (length < units && text[length] != 0)
        ++length;
    *out = QString::fromUtf16(text, length);
    return true;
}

void Parser::parseNameTable(const Pointer &pointer, int depth)
{
    QByteArray data;
    std::vector<Pointer> children;
    std::vector<quint32> ids;
    if (!visit(pointer, depth) || !pointer.holdsPointers() || !load(pointer, &data) || !pointerList(pointer, data, &children, &ids))
        return;
    // A name's index is the ID listed for it, or its place where the IDs run short.
    for (size_t i = 0; i < children.size(); ++i) {
        QString name;
        if (children[i].type == NameStream && loadString(children[i], depth + 1, VSDConverter::MaximumNameLength, &name))
            m_names[i < ids.size() ? ids[i] : quint32(i)] = name;
    }
}

void Parser::parseFonts(const Pointer &pointer, int depth)
{
    QByteArray data;
    std::vector<Pointer> children;
    if (!visit(pointer, depth) || !pointer.holdsPointers() || !load(pointer, &data) || !pointerList(pointer, data, &children, nullptr))
        return;
    // Character formats name a face by its place in this list, empty places included.
    for (size_t i = 0; i < children.size(); ++i) {
        QString face;
        if (children[i].type == FontStream && loadString(children[i], depth + 1, VSDConverter::MaximumFaceLength, &face) && !face.isEmpty())
            m_fonts[quint32(i)] = face;
    }
}

void Parser::parseFontFaces(const Pointer &pointer, int depth)
{
    QByteArray data;
    if (!visit(pointer, depth) || !pointer.holdsChunks() || !load(pointer, &data))
        return;
    const Bytes bytes {data};
    qsizetype at = 0;
    ChunkHeader header;
    while (nextChunk(bytes, &at, &header)) {
        // The face: two bytes, the code page (a 32-bit field, 16-bit in version 5), then the
        // name up to its end.
        const qsizetype nameAt = m_version == Version5 ? 4 : 6;
        if (header.type != FontFaceChunk || header.chunk.data.size() <= nameAt)
            continue;
        const QByteArrayView name = header.chunk.data.sliced(nameAt).first(std::min<qsizetype>(header.chunk.data.size() - nameAt, VSDConverter::MaximumFaceLength));
        const qsizetype end = name.indexOf('\0');
        const QString face = ansiText(end < 0 ? name : name.first(end));
        if (!face.isEmpty())
            m_fonts[header.id] = face;
    }
}

bool Parser::nextChunk(const Bytes &bytes, qsizetype *at, ChunkHeader *header) const
{
    if (m_version == Version5) {
        while (bytes.has(*at, Version5ChunkHeaderSize) && bytes.u8(*at) == 0)
            ++*at;
        if (!bytes.has(*at, Version5ChunkHeaderSize))
            return false;
        header->type = bytes.u16(*at);
        header->id = quint32(qint32(qint16(bytes.u16(*at + 2))));
        header->level = bytes.u8(*at + 4);
        const quint32 length = bytes.u32(*at + 8);
        const qsizetype start = *at + Version5ChunkHeaderSize;
        if (!bytes.has(start, length))
            return false;
        header->chunk = Bytes {bytes.data.sliced(start, length)};
        header->rest = Bytes {bytes.data.sliced(start)};
        *at = start + length;
        return true;
    }
    // Padding between chunks: whole zero words in version 11, zero bytes before.
    while (bytes.has(*at, ChunkHeaderSize) && (m_version < CurrentVersion ? bytes.u8(*at) == 0 : bytes.u32(*at) == 0))
        *at += m_version < CurrentVersion ? 1 : 4;
    if (!bytes.has(*at, ChunkHeaderSize))
        return false;
    header->type = bytes.u32(*at);
    header->id = bytes.u32(*at + 4);
    const quint32 listCount = bytes.u32(*at + 8);
    const quint32 length = bytes.u32(*at + 12);
    header->level = bytes.u16(*at + 16);
    const quint8 flags = bytes.u8(*at + 18);
    const qsizetype start = *at + ChunkHeaderSize;
    if (!bytes.has(start, length))
        return false;
    const quint32 type = header->type;
    qsizetype trailer = 0;
    if (m_version < CurrentVersion) {
        // The list chunks carry a trailer of 8 bytes; OLE data and name IDs never do.
        if (listCount != 0 || (type >= 0x64 && type <= 0x73) || type == 0x76 || type == 0x2c || type == 0x0d)
            trailer = 8;
        if (type == 0x1f || type == 0xc9)
            trailer = 0;
    } else {
        if (listCount != 0 || type == 0x71 || type == 0x70 || type == 0x6b || type == 0x6a || type == 0x69 || type == 0x66
            || type == ShapeListChunk || type == 0x2c)
            trailer += 8;
        if ((header->level == 2 && flags == 0x55) || (header->level == 2 && flags == 0x54 && type == 0xaa)
            || (header->level == 3 && flags != 0x50 && flags != 0x54))
            trailer += 4;
        if (type == 0x1f || type == 0xc9 || type == 0x2d || type == 0xd1)
            trailer = 0;
    }
    header->chunk = Bytes {bytes.data.sliced(start, length)};
    header->rest = Bytes {bytes.data.sliced(start)};
    *at = start + length + trailer;
    return true;
}

Field Parser::textField(const ChunkHeader &header) const
{
    const Bytes &chunk = header.chunk;
    Field field;
    field.cellType = chunk.u8(7);
    if (field.cellType == Field::TextCellType)
        field.nameID = chunk.u32(8);
    else
        field.value = chunk.cell(7);
    // The format cell follows the value: a text cell naming the shape's name that holds the
    // picture.
    if (m_version == CurrentVersion && chunk.u8(17) == Field::TextCellType && chunk.has(18, 4))
        field.formatNameID = chunk.u32(18);
    // The formula blocks after the fixed cells (running into the trailer): each starts with
    // its length and its kind; the format's block (kind 2) holds the format number before
    // the bytes 0x80 0xc2.
    const Bytes &rest = header.rest;
    const qsizetype end = std::min<qsizetype>(rest.data.size(), chunk.data.size() + 12);
    forEachFormulaBlock(rest, m_version == CurrentVersion ? 0x36 : 0x24, end, [&](qsizetype at) {
        if (rest.u8(at + 5) != 2 || rest.u8(at + 9) != 0x80 || rest.u8(at + 10) != 0xc2)
            return true;
        field.format = rest.u16(at + 7);
        return false;
    });
    return field;
}

void Parser::readGlueTriggers(const ChunkHeader &header, Shape *shape) const
{
    constexpr quint8 BeginTriggerCell = 11, EndTriggerCell = 12;
    const Bytes &rest = header.rest;
    const qsizetype end = std::min<qsizetype>(rest.data.size(), header.chunk.data.size() + 12);
    forEachFormulaBlock(rest, m_version == CurrentVersion ? 45 : 23, end, [&](qsizetype at) {
        const std::optional<quint32> target = glueTriggerTarget(rest, at, end);
        if (!target)
            return true;
        // A trigger naming another cell than the two takes the end still free, begin first.
        const quint8 cell = rest.u8(at + 5);
        quint32 &glue = cell == BeginTriggerCell ? shape->beginGlue
                      : cell == EndTriggerCell   ? shape->endGlue
                      : shape->beginGlue == NoReference ? shape->beginGlue : shape->endGlue;
        if (glue == NoReference)
            glue = *target;
        return true;
    });
}

void Parser::parseNameList(const Pointer &pointer, int depth, std::map<quint32, std::pair<quint32, quint32>> *out)
{
    QByteArray data;
    if (!visit(pointer, depth) || !load(pointer, &data))
        return;
    const Bytes bytes {data};
    const qsizetype start = pointer.compressed() ? 4 : 0;
    constexpr qsizetype EntrySize = 13;
    const quint32 count = bytes.u32(start);
    qsizetype at = start + 4;
    for (quint32 i = 0; i < count && bytes.has(at, EntrySize); ++i, at += EntrySize)
        out->emplace(bytes.u32(at + 8), std::make_pair(bytes.u32(at), bytes.u32(at + 4)));
}

void Parser::parseMaster(const Pointer &pointer, quint32 id, int depth)
{
    QByteArray data;
    std::vector<Pointer> parts;
    if (!visit(pointer, depth) || !pointer.holdsPointers() || !load(pointer, &data) || !pointerList(pointer, data, &parts, nullptr))
        return;
    Page master;
    master.id = id;
    // The page sheet and every shape of a master come as parts of their own; a shape's ID is
    // its part's place in the master's list of parts, which the shape lists name.
    for (size_t index = 0; index < parts.size(); ++index) {
        const Pointer &part = parts[index];
        const bool shapePart = part.type == GroupChunk || part.type == ShapeChunk || part.type == GuideChunk || part.type == ForeignChunk;
        QByteArray chunks;
        if ((part.type != PageSheetChunk && !shapePart) || !part.holdsChunks() || !visit(part, depth + 1) || !load(part, &chunks))
            continue;
        std::deque<Shape> parsed;
        parseChunks(std::move(chunks), master, 0, shapePart ? &parsed : nullptr);
        if (parsed.empty())
            continue;
        Shape &shape = master.shapes[quint32(index)];
        shape = std::move(parsed.front());
        shape.id = quint32(index);
    }
    m_masters.push_back(std::move(master));
}

void Parser::parseChunks(QByteArray data, Page &page, int shapeLevel, std::deque<Shape> *sequence)
{
    page.data.push_back(std::move(data));
    const Bytes bytes {page.data.back()};
    Shape *shape = nullptr;
    bool inPageSheet = false;
    std::vector<quint32> *list = nullptr;
    // The entries of each shape list by their IDs, and the order the list gives those IDs.
    std::map<std::vector<quint32> *, std::map<std::pair<quint32, size_t>, quint32>> order;
    std::map<std::vector<quint32> *, std::vector<quint32>> stacking;
    // One chunk, or in version 5 one record of a list chunk (a level deeper than its list).
    const auto handle = [&](const ChunkHeader &header) {
        const quint32 type = header.type, id = header.id;
        const quint16 level = header.level;
        const Bytes &chunk = header.chunk;
        if (level == shapeLevel) {
            inPageSheet = type == PageSheetChunk;
            shape = nullptr;
            list = nullptr;
            if (type == GroupChunk || type == ShapeChunk || type == GuideChunk || type == ForeignChunk || type == StyleSheetChunk) {
                if (!countShape())
                    return;
                shape = sequence ? &sequence->emplace_back() : &page.shapes[id];
                shape->id = id;
                shape->kind = type;
                shape->version = m_version;
                // The header names the master, the master's shape and the three style sheets
                // (16-bit fields in version 5, where -1 names none).
                const bool narrow = m_version == Version5;
                const auto reference = [&chunk, narrow](qsizetype at) {
                    if (narrow)
                        return chunk.has(at, 2) && chunk.u16(at) != 0xffff ? quint32(chunk.u16(at)) : NoReference;
                    return chunk.has(at, 4) ? chunk.u32(at) : NoReference;
                };
                shape->master = reference(narrow ? 6 : 18);
                shape->masterShape = reference(narrow ? 8 : 26);
                shape->lineStyle = reference(narrow ? 10 : 34);
                shape->fillStyle = reference(narrow ? 12 : 42);
                shape->textStyle = reference(narrow ? 14 : 50);
            }
            return;
        }
        if (type == ShapeListChunk) {
            list = shape ? &shape->children : inPageSheet ? &page.topLevel : nullptr;
            // The stacking order of the entries, back to front, by their IDs.
            if (list && m_version != Version5)
                stacking[list] = listOrder(header.rest);
            return;
        }
        if (type == FieldListChunk) {
            if (shape && m_version != Version5)
                shape->fieldOrder = listOrder(header.rest);
            return;
        }
        if (type == ShapeIdChunk) {
            // A list is in the order of its entries' IDs (the stacking order, back to
            // front), which need not be the order they are written in.
            if (list)
                order[list].emplace(std::make_pair(id, order[list].size()), m_version == Version5 ? quint32(chunk.u16(0)) : chunk.u32(0));
            return;
        }
        if (inPageSheet && type == PagePropsChunk) {
            page.width = chunk.cell(0);
            page.height = chunk.cell(9);
            page.pageScale = chunk.cell(36);
            page.pageScaleUnit = chunk.u8(36);
            page.drawingScale = chunk.cell(45);
            page.drawingScaleUnit = chunk.u8(45);
            return;
        }
        if (!shape)
            return;
        switch (type) {
        case XFormChunk:
            shape->xform = {chunk.cell(0), chunk.cell(9), chunk.cell(18), chunk.cell(27), chunk.cell(36), chunk.cell(45), chunk.cell(54)};
            shape->flipX = chunk.u8(63) != 0;
            shape->flipY = chunk.u8(64) != 0;
            break;
        case XForm1DChunk:
            shape->xform1D = {chunk.cell(0), chunk.cell(9), chunk.cell(18), chunk.cell(27)};
            break;
        case LineChunk:
            shape->line = chunk;
            break;
        case FillChunk:
            shape->fill = chunk;
            break;
        case TextBlockChunk:
            shape->textBlock = chunk;
            break;
        case TextChunk:
            if (chunk.has(0, 8) && m_version < CurrentVersion) {
                QString text = ansiText(chunk.data.sliced(8));
                if (text.endsWith(QChar(0)))
                    text.chop(1);
                // A field stands where its marker is, as in the newer layout's texts; version 5
                // follows the marker with two spaces and the field's number.
                if (m_version == Version5)
                    text.replace(QRegularExpression(QStringLiteral("\x1e  .")), QString(QChar(0xFFFC)));
                text.replace(QChar(0x1E), QChar(0xFFFC));
                shape->text = text;
            } else if (chunk.has(0, 8)) {
                const QByteArrayView units = chunk.data.sliced(8, (chunk.data.size() - 8) & ~qsizetype(1));
                QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(units.data()), units.size() / 2);
                if (text.endsWith(QChar(0)))
                    text.chop(1);
                shape->text = text;
            }
            break;
        case GeometryListChunk:
            // In version 5 a geometry is a list whose records are its flags and rows.
            if (m_version == Version5)
                shape->geometries.push_back({0, {}});
            break;
        case GeometryChunk:
            if (m_version == Version5 && !shape->geometries.empty() && shape->geometries.back().rows.empty())
                shape->geometries.back().flags = chunk.u8(0);
            else
                shape->geometries.push_back({chunk.u8(0), {}});
            break;
        case ForeignDataChunk:
            shape->foreignData = chunk;
            break;
        case TextFieldChunk:
            if (m_version != Version5)
                shape->fields[id] = textField(header);
            break;
        case ShapeNameChunk:
            if (m_version == CurrentVersion) {
                const QByteArrayView units = chunk.data.first(chunk.data.size() & ~qsizetype(1));
                QString name = QString::fromUtf16(reinterpret_cast<const char16_t *>(units.data()), units.size() / 2);
                shape->names[id] = name.left(name.indexOf(QChar(0)));
            } else if (m_version == Version6) {
                const qsizetype end = chunk.data.indexOf('\0');
                shape->names[id] = ansiText(end < 0 ? chunk.data : chunk.data.first(end));
            }
            break;
        case ConnectionPointChunk:
            shape->connectionPoints.emplace_back(chunk.cell(0), chunk.cell(9));
            break;
        case MiscChunk:
            // Version 5 keeps its formulas in a layout of its own, which is not read.
            if (m_version != Version5)
                readGlueTriggers(header, shape);
            break;
        case MoveToChunk:
        case LineToChunk:
        case ArcToChunk:
        case InfiniteLineChunk:
        case EllipseChunk:
        case EllipticalArcToChunk: {
            if (shape->geometries.empty())
                break;
            GeometryRow row;
            switch (type) {
            case MoveToChunk: row = {"MoveTo", {{"X", chunk.cell(0)}, {"Y", chunk.cell(9)}}}; break;
            case LineToChunk: row = {"LineTo", {{"X", chunk.cell(0)}, {"Y", chunk.cell(9)}}}; break;
            case ArcToChunk: row = {"ArcTo", {{"X", chunk.cell(0)}, {"Y", chunk.cell(9)}, {"A", chunk.cell(18)}}}; break;
            case InfiniteLineChunk:
                row = {"InfiniteLine", {{"X", chunk.cell(0)}, {"Y", chunk.cell(9)}, {"A", chunk.cell(18)}, {"B", chunk.cell(27)}}};
                break;
            case EllipseChunk:
                row = {"Ellipse", {{"X", chunk.cell(0)}, {"Y", chunk.cell(9)}, {"A", chunk.cell(18)}, {"B", chunk.cell(27)},
                                   {"C", chunk.cell(36)}, {"D", chunk.cell(45)}}};
                break;
            default:
                row = {"EllipticalArcTo", {{"X", chunk.cell(0)}, {"Y", chunk.cell(9)}, {"A", chunk.cell(18)}, {"B", chunk.cell(27)},
                                           {"C", chunk.cell(36)}, {"D", chunk.cell(45)}}};
                break;
            }
            shape->geometries.back().rows.push_back(std::move(row));
            break;
        }
        case SplineStartChunk:
        case SplineKnotChunk:
        case PolylineToChunk:
        case NurbsToChunk:
            if (!shape->geometries.empty())
                shape->geometries.back().rows.push_back(CurveRows::row(type, chunk));
            break;
        case ShapeDataChunk:
            shape->shapeData[id] = chunk;
            break;
        case CharChunk:
            shape->characterRows.push_back(chunk);
            break;
        case ParaChunk:
            shape->paragraphRows.push_back(chunk);
            break;
        default:
            break;
        }
    };
    qsizetype at = 0;
    ChunkHeader header;
    while (nextChunk(bytes, &at, &header)) {
        handle(header);
        if (m_version != Version5 || header.type < FirstListChunk || header.type > LastListChunk)
            continue;
        quint32 index = 0;
        for (const auto &[recordType, record] : version5Records(header.chunk))
            handle(ChunkHeader {recordType, index++, quint16(header.level + 1), record, record});
    }
    for (auto &[ids, entries] : order) {
        // The entries the list's order names, in that order, then any others by their IDs.
        std::set<std::pair<quint32, size_t>> placed;
        for (quint32 entryID : stacking[ids]) {
            const auto found = entries.lower_bound({entryID, 0});
            if (found != entries.end() && found->first.first == entryID && placed.insert(found->first).second)
                ids->push_back(found->second);
        }
        for (const auto &[key, shapeID] : entries) {
            if (!placed.contains(key))
                ids->push_back(shapeID);
        }
    }
}

constexpr QChar FieldMarker(0xFFFC);

/// Writes the shapes of a page, groups with their members, each shape once.
class Writer
{
public:
    using Fonts = std::map<quint32, QString>;
    Writer(const Page &page, const Fonts &fonts, QStringList &warnings) : m_page(page), m_fonts(fonts), m_warnings(warnings) {}

    void writeShapes(const std::vector<quint32> &ids, xmlNodePtr parent, int depth)
    {
        xmlNodePtr shapes = nullptr;
        for (quint32 id : ids) {
            const auto found = m_page.shapes.find(id);
            if (found == m_page.shapes.end() || m_written.contains(id))
                continue;
            m_written.insert(id);
            if (!shapes)
                shapes = VdxBuilder::group(parent, "Shapes");
            writeShape(found->second, shapes, depth);
        }
    }

    /// Shapes no list names (their group lists were lost) go on the page itself.
    std::vector<quint32> unlisted() const
    {
        std::vector<quint32> ids;
        for (const auto &[id, shape] : m_page.shapes)
            if (!m_written.contains(id))
                ids.push_back(id);
        return ids;
    }

private:
    void writeShape(const Shape &shape, xmlNodePtr shapes, int depth)
    {
        xmlNodePtr out = VdxBuilder::append(shapes, "Shape");
        VdxBuilder::setAttribute(out, "ID", QString::number(shape.id));
        VdxBuilder::setAttribute(out, "Type", shape.kind == GroupChunk ? QStringLiteral("Group")
                                                : shape.kind == ForeignChunk ? QStringLiteral("Foreign")
                                                : shape.kind == GuideChunk   ? QStringLiteral("Guide")
                                                                             : QStringLiteral("Shape"));
        const std::pair<const char *, quint32> references[] = {{"Master", shape.master}, {"MasterShape", shape.masterShape},
                                                               {"LineStyle", shape.lineStyle}, {"FillStyle", shape.fillStyle},
                                                               {"TextStyle", shape.textStyle}};
        for (const auto &[name, reference] : references)
            if (reference != NoReference)
                VdxBuilder::setAttribute(out, name, QString::number(reference));
        if (shape.xform) {
            xmlNodePtr xform = VdxBuilder::append(out, "XForm");
            const char *names[] = {"PinX", "PinY", "Width", "Height", "LocPinX", "LocPinY", "Angle"};
            for (int i = 0; i < 7; ++i)
                VdxBuilder::cell(xform, QLatin1String(names[i]), number((*shape.xform)[size_t(i)]));
            VdxBuilder::cell(xform, QStringLiteral("FlipX"), shape.flipX ? QStringLiteral("1") : QStringLiteral("0"));
            VdxBuilder::cell(xform, QStringLiteral("FlipY"), shape.flipY ? QStringLiteral("1") : QStringLiteral("0"));
        }
        if (shape.xform1D) {
            xmlNodePtr xform = VdxBuilder::append(out, "XForm1D");
            const char *names[] = {"BeginX", "BeginY", "EndX", "EndY"};
            for (int i = 0; i < 4; ++i)
                VdxBuilder::cell(xform, QLatin1String(names[i]), number((*shape.xform1D)[size_t(i)]));
        }
        writeSections(shape, out);
        int index = 0;
        for (const Geometry &geometry : shape.geometries) {
            xmlNodePtr geom = VdxBuilder::append(out, "Geom");
            VdxBuilder::setAttribute(geom, "IX", QString::number(index++));
            VdxBuilder::cell(geom, QStringLiteral("NoFill"), QString::number(geometry.flags & 1));
            VdxBuilder::cell(geom, QStringLiteral("NoLine"), QString::number((geometry.flags >> 1) & 1));
            VdxBuilder::cell(geom, QStringLiteral("NoShow"), QString::number((geometry.flags >> 2) & 1));
            int row = 1;
            for (const GeometryRow &written : geometry.rows) {
                const GeometryRow geometryRow = CurveRows::withShapeData(written, shape.shapeData);
                xmlNodePtr rowNode = VdxBuilder::append(geom, geometryRow.name);
                VdxBuilder::setAttribute(rowNode, "IX", QString::number(row++));
                for (const auto &[name, value] : geometryRow.cells)
                    VdxBuilder::cell(rowNode, QLatin1String(name), number(value));
                for (const auto &[name, formula] : geometryRow.formulas)
                    VdxBuilder::cell(rowNode, QLatin1String(name), formula);
            }
        }
        int point = 0;
        for (const auto &[x, y] : shape.connectionPoints) {
            xmlNodePtr row = VdxBuilder::append(out, "Connection");
            VdxBuilder::setAttribute(row, "IX", QString::number(point++));
            VdxBuilder::cell(row, QStringLiteral("X"), number(x));
            VdxBuilder::cell(row, QStringLiteral("Y"), number(y));
        }
        writeText(shape, m_fonts, out);
        if (shape.kind == ForeignChunk)
            writeForeignData(shape, out);
        if (!shape.children.empty()) {
            if (depth + 1 >= VSDConverter::MaximumGroupDepth)
                return;
            writeShapes(shape.children, out, depth + 1);
        }
    }

public:
    /// A style sheet: the sheets it inherits from and the sections it sets.
    static void writeStyleSheet(const Shape &sheet, const Fonts &fonts, xmlNodePtr styleSheets)
    {
        xmlNodePtr out = VdxBuilder::append(styleSheets, "StyleSheet");
        VdxBuilder::setAttribute(out, "ID", QString::number(sheet.id));
        const std::pair<const char *, quint32> references[] = {
            {"LineStyle", sheet.lineStyle}, {"FillStyle", sheet.fillStyle}, {"TextStyle", sheet.textStyle}};
        for (const auto &[name, reference] : references)
            if (reference != NoReference && reference != sheet.id)
                VdxBuilder::setAttribute(out, name, QString::number(reference));
        writeSections(sheet, out);
        writeText(sheet, fonts, out);
    }

private:
    /// The line, fill and text block sections a shape or style sheet sets.
    static void writeSections(const Shape &shape, xmlNodePtr out)
    {
        if (shape.line) {
            const Bytes &line = *shape.line;
            xmlNodePtr out1 = VdxBuilder::append(out, "Line");
            // Version 5 names the colour by its palette index alone.
            const bool narrow = shape.version == Version5;
            VdxBuilder::cell(out1, QStringLiteral("LineWeight"), number(line.cell(0)));
            VdxBuilder::cell(out1, QStringLiteral("LineColor"), narrow ? QString::number(line.u8(9)) : line.colour(9, 10, shape.indexedColours()));
            VdxBuilder::cell(out1, QStringLiteral("LinePattern"), QString::number(line.u8(narrow ? 10 : 14)));
            VdxBuilder::cell(out1, QStringLiteral("Rounding"), number(line.cell(narrow ? 11 : 15)));
            VdxBuilder::cell(out1, QStringLiteral("BeginArrow"), QString::number(line.u8(narrow ? 21 : 25)));
            VdxBuilder::cell(out1, QStringLiteral("EndArrow"), QString::number(line.u8(narrow ? 22 : 26)));
            VdxBuilder::cell(out1, QStringLiteral("LineCap"), QString::number(line.u8(narrow ? 23 : 27)));
        }
        if (shape.fill) {
            const Bytes &fill = *shape.fill;
            xmlNodePtr out1 = VdxBuilder::append(out, "Fill");
            // Palette indices stand for both colours only when neither is given as bytes.
            if (shape.version == Version5) {
                // Two palette indices and the pattern.
                VdxBuilder::cell(out1, QStringLiteral("FillForegnd"), QString::number(fill.u8(0)));
                VdxBuilder::cell(out1, QStringLiteral("FillBkgnd"), QString::number(fill.u8(1)));
                VdxBuilder::cell(out1, QStringLiteral("FillPattern"), QString::number(fill.u8(2)));
            } else {
                const bool indexed = shape.indexedColours() && fill.u32(1) == 0 && fill.u32(6) == 0;
                VdxBuilder::cell(out1, QStringLiteral("FillForegnd"), fill.colour(0, 1, indexed));
                VdxBuilder::cell(out1, QStringLiteral("FillBkgnd"), fill.colour(5, 6, indexed));
                VdxBuilder::cell(out1, QStringLiteral("FillPattern"), QString::number(fill.u8(10)));
            }
        }
        if (shape.textBlock) {
            const Bytes &block = *shape.textBlock;
            xmlNodePtr out1 = VdxBuilder::append(out, "TextBlock");
            const char *names[] = {"LeftMargin", "RightMargin", "TopMargin", "BottomMargin"};
            for (int i = 0; i < 4; ++i)
                VdxBuilder::cell(out1, QLatin1String(names[i]), number(block.cell(i * 9)));
            VdxBuilder::cell(out1, QStringLiteral("VerticalAlign"), QString::number(std::min<int>(block.u8(36), 2)));
            // The text background: a palette number (0 none, n entry n - 1), and in the later
            // layouts its red, green, blue and transparency bytes as well.
            const quint8 background = block.u8(37);
            if (background != 0 && background != 0xff) {
                if (shape.version == Version5 || (shape.indexedColours() && block.u32(38) == 0)) {
                    VdxBuilder::cell(out1, QStringLiteral("TextBkgnd"), QString::number(background));
                } else {
                    VdxBuilder::cell(out1, QStringLiteral("TextBkgnd"), block.colour(38));
                    VdxBuilder::cell(out1, QStringLiteral("TextBkgndTrans"), number(block.u8(41) / 255.0));
                }
            }
        }
    }

    /// Character rows (face, colour and size), paragraph rows, and the text, with a marker
    /// where each row's run begins. A row counts the characters it covers; a count of 0, or
    /// the last row, covers the rest of the text.
    static void writeText(const Shape &shape, const Fonts &fonts, xmlNodePtr out)
    {
        // Version 5 counts a row's characters in 16 bits, so its other fields come two
        // bytes earlier, and it names the character colour by palette index alone.
        const bool narrow = shape.version == Version5;
        const qsizetype shift = narrow ? 2 : 0;
        int row = 0;
        for (const Bytes &character : shape.characterRows) {
            xmlNodePtr node = VdxBuilder::append(out, "Char");
            VdxBuilder::setAttribute(node, "IX", QString::number(row++));
            const quint16 face = character.u16(4 - shift);
            if (fonts.count(face))
                VdxBuilder::cell(node, QStringLiteral("Font"), QString::number(face));
            VdxBuilder::cell(node, QStringLiteral("Color"), narrow ? QString::number(character.u8(4)) : character.colour(6, 7, shape.indexedColours()));
            VdxBuilder::cell(node, QStringLiteral("Size"), number(character.cell(narrow ? 11 : 17)));
        }
        row = 0;
        for (const Bytes &paragraph : shape.paragraphRows) {
            xmlNodePtr node = VdxBuilder::append(out, "Para");
            VdxBuilder::setAttribute(node, "IX", QString::number(row++));
            const char *names[] = {"IndFirst", "IndLeft", "IndRight", "SpLine", "SpBefore", "SpAfter"};
            for (int i = 0; i < 6; ++i)
                VdxBuilder::cell(node, QLatin1String(names[i]), number(paragraph.cell(4 - shift + i * 9)));
            VdxBuilder::cell(node, QStringLiteral("HorzAlign"), QString::number(paragraph.u8(58 - shift)));
            VdxBuilder::cell(node, QStringLiteral("Bullet"), QString::number(narrow ? 0 : paragraph.u8(59)));
        }
        // An instance's fields hold its own values for the text its master gives it.
        writeFields(shape, out);
        if (!shape.text)
            return;
        const qsizetype size = shape.text->size();
        // Where each row's run begins: (position, marker, row), in the order they are written.
        std::vector<std::tuple<qsizetype, int, size_t>> starts;
        const auto runStarts = [&](const std::vector<Bytes> &rows, int marker) {
            qsizetype position = 0;
            for (size_t i = 0; i < rows.size() && position < size; ++i) {
                starts.emplace_back(position, marker, i);
                const quint32 count = shape.version == Version5 ? rows[i].u16(0) : rows[i].u32(0);
                position = count == 0 || i + 1 == rows.size() ? size : std::min<qsizetype>(size, position + count);
            }
        };
        runStarts(shape.paragraphRows, 0);
        runStarts(shape.characterRows, 1);
        std::stable_sort(starts.begin(), starts.end(), [](const auto &a, const auto &b) { return std::get<0>(a) < std::get<0>(b); });
        xmlNodePtr text = VdxBuilder::append(out, "Text");
        qsizetype position = 0;
        int fieldIndex = 0;
        for (const auto &[start, marker, index] : starts) {
            if (start > position)
                appendTextWithFields(text, shape.text->mid(position, start - position), &fieldIndex);
            position = start;
            xmlNodePtr node = VdxBuilder::append(text, marker == 0 ? "pp" : "cp");
            VdxBuilder::setAttribute(node, "IX", QString::number(index));
        }
        if (position < size)
            appendTextWithFields(text, shape.text->mid(position), &fieldIndex);
    }

    /// Text where each field marker (U+FFFC) becomes a field element naming the next field.
    static void appendTextWithFields(xmlNodePtr text, const QString &run, int *fieldIndex)
    {
        qsizetype from = 0;
        for (qsizetype marker = run.indexOf(FieldMarker); marker >= 0; marker = run.indexOf(FieldMarker, from)) {
            if (marker > from)
                VdxBuilder::appendText(text, run.mid(from, marker - from));
            VdxBuilder::setAttribute(VdxBuilder::append(text, "fld"), "IX", QString::number((*fieldIndex)++));
            from = marker + 1;
        }
        if (from < run.size())
            VdxBuilder::appendText(text, run.mid(from));
    }

    /// The field rows, in the order the text's markers take them: the value in internal units
    /// with its unit, its picture, and the field's type; a text field's text comes from the
    /// shape's names.
    static void writeFields(const Shape &shape, xmlNodePtr out)
    {
        std::vector<quint32> order = shape.fieldOrder;
        if (order.empty())
            for (const auto &[id, field] : shape.fields)
                order.push_back(id);
        int index = 0;
        for (quint32 id : order) {
            const auto found = shape.fields.find(id);
            if (found == shape.fields.end())
                continue;
            const Field &field = found->second;
            xmlNodePtr row = VdxBuilder::append(out, "Field");
            VdxBuilder::setAttribute(row, "IX", QString::number(index++));
            if (field.cellType == Field::TextCellType) {
                const auto name = shape.names.find(field.nameID);
                VdxBuilder::cell(row, QStringLiteral("Value"), name == shape.names.end() ? QString() : name->second,
                                 QStringLiteral("STR"));
                VdxBuilder::cell(row, QStringLiteral("Type"), QString::number(VisioFieldFormat::Text));
                continue;
            }
            const QString unit = VisioFieldFormat::unitForCellType(field.cellType);
            const int type = VisioFieldFormat::typeForUnit(unit);
            VdxBuilder::cell(row, QStringLiteral("Value"), number(field.value), unit);
            // The picture the format formula names by number, else the one the format cell
            // holds as a text. A field that keeps its master's format writes none (its master's
            // row gives it); any other shows as its type does by default (a date as a short
            // date).
            QString picture = VisioFieldFormat::pictureForFormatNumber(field.format);
            if (const auto name = shape.names.find(field.formatNameID); picture.isEmpty() && name != shape.names.end())
                picture = name->second;
            if (picture.isEmpty() && field.formatNameID != Field::MastersFormat)
                picture = VisioFieldFormat::defaultPicture(type);
            if (!picture.isEmpty())
                VdxBuilder::cell(row, QStringLiteral("Format"), picture);
            VdxBuilder::cell(row, QStringLiteral("Type"), QString::number(type));
        }
    }

    void writeForeignData(const Shape &shape, xmlNodePtr out)
    {
        xmlNodePtr foreign = VdxBuilder::append(out, "ForeignData");
        // Metafiles go across as they are, for the reader to draw.
        if (const char *metafileType = shape.foreignData ? metafileTypeOf(shape.foreignData->data) : nullptr) {
            VdxBuilder::setAttribute(foreign, "ForeignType", QLatin1String(metafileType));
            VdxBuilder::appendText(foreign, QString::fromLatin1(shape.foreignData->data.toByteArray().toBase64()));
            return;
        }
        VdxBuilder::setAttribute(foreign, "ForeignType", QStringLiteral("Bitmap"));
        const QByteArray image = shape.foreignData ? imageFile(shape.foreignData->data) : QByteArray();
        if (image.isEmpty()) {
            m_warnings << QStringLiteral("Shape %1 holds a metafile or an embedded object, which is not converted; an empty placeholder stands in for it.").arg(shape.id);
            return;
        }
        VdxBuilder::setAttribute(foreign, "CompressionType", image.startsWith("BM") ? QStringLiteral("BMP") : QStringLiteral("PNG"));
        VdxBuilder::appendText(foreign, QString::fromLatin1(image.toBase64()));
    }

    /// "EnhMetaFile" for an enhanced metafile (its header record with the signature " EMF"),
    /// "MetaFile" for a Windows metafile (placeable, or a memory or disk metafile header), or
    /// null.
    static const char *metafileTypeOf(QByteArrayView data)
    {
        const Bytes bytes {data};
        if (bytes.u32(0) == 1 && bytes.u32(40) == 0x464D4520)
            return "EnhMetaFile";
        if (bytes.u32(0) == 0x9AC6CDD7 || ((bytes.u16(0) == 1 || bytes.u16(0) == 2) && bytes.u16(2) == 9 && bytes.has(0, 18)))
            return "MetaFile";
        return nullptr;
    }

    /// A raster image file of the foreign data: a device-independent bitmap gets the file
    /// header it lacks; PNG, JPEG and GIF pass as they are; anything else (metafiles,
    /// embedded objects) gives nothing.
    static QByteArray imageFile(QByteArrayView data)
    {
        if (data.startsWith("\x89PNG") || data.startsWith("\xFF\xD8\xFF") || data.startsWith("GIF8"))
            return data.toByteArray();
        const Bytes bytes {data};
        const quint32 headerSize = bytes.u32(0);
        if ((headerSize != 40 && headerSize != 108 && headerSize != 124) || !bytes.has(0, headerSize))
            return {};
        const quint16 bitsPerPixel = bytes.u16(14);
        const quint32 compression = bytes.u32(16);
        quint32 colours = bytes.u32(32);
        if (colours == 0 && bitsPerPixel <= 8)
            colours = 1u << bitsPerPixel;
        const quint64 paletteEnd = quint64(headerSize) + quint64(colours) * 4 + (compression == 3 && headerSize == 40 ? 12 : 0);
        if (colours > 256 || paletteEnd > quint64(data.size()))
            return {};
        QByteArray file(14, '\0');
        file[0] = 'B';
        file[1] = 'M';
        qToLittleEndian(quint32(14 + data.size()), file.data() + 2);
        qToLittleEndian(quint32(14 + paletteEnd), file.data() + 10);
        return file + data.toByteArray();
    }

    const Page &m_page;
    const Fonts &m_fonts;
    QStringList &m_warnings;
    QSet<quint32> m_written;
};

void writePageProperties(const Page &page, xmlNodePtr out)
{
    xmlNodePtr properties = VdxBuilder::append(VdxBuilder::append(out, "PageSheet"), "PageProps");
    VdxBuilder::cell(properties, QStringLiteral("PageWidth"), number(page.width));
    VdxBuilder::cell(properties, QStringLiteral("PageHeight"), number(page.height));
    // The scales name the units the page's lengths show in; those that name the page's own
    // units again name none.
    const auto scaleUnit = [](quint8 code) {
        const QString unit = VisioFieldFormat::unitForCellType(code);
        return unit == QLatin1String("DL") || unit == QLatin1String("PG") ? QString() : unit;
    };
    VdxBuilder::cell(properties, QStringLiteral("PageScale"), number(page.pageScale), scaleUnit(page.pageScaleUnit));
    VdxBuilder::cell(properties, QStringLiteral("DrawingScale"), number(page.drawingScale), scaleUnit(page.drawingScaleUnit));
}

/// The glue of a page's connectors as the XML form lists it: each glued end, from the
/// connector's begin or end cell to the whole shape its trigger names (the reader fits it to
/// a connection point under the end). A trigger naming the connector itself or no shape of
/// the page glues nothing.
void writeConnects(const Page &page, xmlNodePtr out)
{
    xmlNodePtr connects = VdxBuilder::append(out, "Connects");
    for (const auto &[id, shape] : page.shapes) {
        if (!shape.xform1D)
            continue;
        const std::tuple<quint32, const char *, const char *> ends[] = {{shape.beginGlue, "BeginX", "9"}, {shape.endGlue, "EndX", "12"}};
        for (const auto &[target, cell, part] : ends) {
            if (target == NoReference || target == id || !page.shapes.count(target))
                continue;
            xmlNodePtr connect = VdxBuilder::append(connects, "Connect");
            VdxBuilder::setAttribute(connect, "FromSheet", QString::number(id));
            VdxBuilder::setAttribute(connect, "FromCell", QLatin1String(cell));
            VdxBuilder::setAttribute(connect, "FromPart", QLatin1String(part));
            VdxBuilder::setAttribute(connect, "ToSheet", QString::number(target));
            VdxBuilder::setAttribute(connect, "ToCell", QStringLiteral("PinX"));
            VdxBuilder::setAttribute(connect, "ToPart", QStringLiteral("3"));
        }
    }
}

/// The Name and NameU attributes of a master or page, where the name table has them.
void writeNames(xmlNodePtr out, const std::pair<QString, QString> &names)
{
    if (!names.second.isEmpty())
        VdxBuilder::setAttribute(out, "NameU", names.second);
    if (!names.first.isEmpty())
        VdxBuilder::setAttribute(out, "Name", names.first);
}

void writeDocumentProperties(xmlNodePtr root, const SummaryProperties &summary)
{
    xmlNodePtr properties = VdxBuilder::append(root, "DocumentProperties");
    const std::pair<const char *, const QString *> fields[] = {
        {"Title", &summary.title},       {"Subject", &summary.subject},   {"Creator", &summary.author},
        {"Manager", &summary.manager},   {"Company", &summary.company},   {"Category", &summary.category},
        {"Keywords", &summary.keywords}, {"Desc", &summary.comments},     {"Template", &summary.templateName},
    };
    for (const auto &[name, value] : fields)
        if (!value->isEmpty())
            VdxBuilder::cell(properties, QLatin1String(name), *value);
}

} // namespace

bool visioDecompress(QByteArrayView input, qsizetype limit, QByteArray *out)
{
    out->clear();
    char window[4096] = {};
    unsigned position = 0;
    qsizetype i = 0;
    while (i < input.size()) {
        const quint8 flags = quint8(input[i++]);
        for (int bit = 0; bit < 8 && i < input.size(); ++bit) {
            if (flags & (1u << bit)) {
                if (out->size() >= limit)
                    return false;
                const char c = input[i++];
                window[position++ & 4095] = c;
                out->append(c);
                continue;
            }
            if (i + 1 >= input.size())
                return true;
            const unsigned low = quint8(input[i]);
            const unsigned high = quint8(input[i + 1]);
            i += 2;
            unsigned offset = low | ((high & 0xF0u) << 4);
            const unsigned length = (high & 0x0Fu) + 3;
            offset = offset > 4078 ? offset - 4078 : offset + 18;
            if (out->size() + qsizetype(length) > limit)
                return false;
            for (unsigned k = 0; k < length; ++k) {
                const char c = window[(offset + k) & 4095];
                window[position++ & 4095] = c;
                out->append(c);
            }
        }
    }
    return true;
}

XmlDocumentPtr VSDConverter::convert(const QByteArray &stream, const SummaryProperties &summary, Error *error)
{
    m_warnings.clear();
    Parser parser(stream, m_warnings);
    if (!parser.parse(error))
        return nullptr;
    // Connectors keep the glue their triggers record, except in version 5 drawings, whose
    // triggers are not read: there the import rebuilds glue from where the lines end. Only
    // connectors (shapes with a begin and an end) can be glued; a drawing without them loses
    // nothing.
    const bool keepsGlue = parser.version() != Version5;
    const bool hasConnectors = std::any_of(parser.pages().begin(), parser.pages().end(), [](const Page &page) {
        return std::any_of(page.shapes.begin(), page.shapes.end(), [](const auto &entry) { return entry.second.xform1D.has_value(); });
    });
    if (hasConnectors && !keepsGlue)
        m_warnings << QStringLiteral("Glue of Visio 2000 drawings is rebuilt only where a line's end lies on a shape's "
                                     "connection point or outline.");
    VdxBuilder builder;
    VdxBuilder::setAttribute(builder.root(), "version", QStringLiteral("11.0"));
    writeDocumentProperties(builder.root(), summary);
    if (!parser.fonts().empty()) {
        xmlNodePtr faces = VdxBuilder::append(builder.root(), "FaceNames");
        for (const auto &[index, name] : parser.fonts()) {
            xmlNodePtr face = VdxBuilder::append(faces, "FaceName");
            VdxBuilder::setAttribute(face, "ID", QString::number(index));
            VdxBuilder::setAttribute(face, "Name", name);
        }
    }
    if (!parser.styleSheets().shapes.empty()) {
        xmlNodePtr styleSheets = VdxBuilder::append(builder.root(), "StyleSheets");
        for (const auto &[id, sheet] : parser.styleSheets().shapes)
            if (sheet.kind == StyleSheetChunk)
                Writer::writeStyleSheet(sheet, parser.fonts(), styleSheets);
    }
    if (!parser.masters().empty()) {
        xmlNodePtr masters = VdxBuilder::append(builder.root(), "Masters");
        for (const Page &master : parser.masters()) {
            xmlNodePtr out = VdxBuilder::append(masters, "Master");
            VdxBuilder::setAttribute(out, "ID", QString::number(master.id));
            writeNames(out, parser.masterName(master.id));
            writePageProperties(master, out);
            Writer writer(master, parser.fonts(), m_warnings);
            writer.writeShapes(master.topLevel, out, 0);
            writer.writeShapes(writer.unlisted(), out, 0);
        }
    }
    xmlNodePtr pages = VdxBuilder::append(builder.root(), "Pages");
    int pageNumber = 0;
    for (const Page &page : parser.pages()) {
        xmlNodePtr out = VdxBuilder::append(pages, "Page");
        VdxBuilder::setAttribute(out, "ID", QString::number(pageNumber));
        const std::pair<QString, QString> names = page.hasID ? parser.pageName(page.id) : std::pair<QString, QString>();
        // A page without a name is called as the drawing program calls a new one.
        if (names.first.isEmpty() && names.second.isEmpty())
            writeNames(out, {QStringLiteral("Page-%1").arg(pageNumber + 1), QStringLiteral("Page-%1").arg(pageNumber + 1)});
        else
            writeNames(out, names);
        ++pageNumber;
        writePageProperties(page, out);
        Writer writer(page, parser.fonts(), m_warnings);
        writer.writeShapes(page.topLevel, out, 0);
        // Members of groups whose lists were lost are written on the page itself.
        writer.writeShapes(writer.unlisted(), out, 0);
        if (keepsGlue)
            writeConnects(page, out);
    }
    return builder.take();
}
