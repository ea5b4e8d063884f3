#pragma once
// Reads the XML of an outliner document into the outline dictionary (OutlineKeys.h): the
// nested layout ("root" holding "item" elements, each with its sub-items in "children") and
// the flat layout ("items" listing every item with "id", "parent-id" and "rank"). Data may
// be gzip- or bzip2-compressed. Column values become plain strings, each with the look its
// item's, level's, column's and the document's base styles give it; date values are written
// again in the style of their column's date formatter.
//
// Bad input never crashes: unreadable XML, a format error (a number or date column without
// its formatter), nesting deeper than MaximumDepth or more than MaximumItems items end in no
// dictionary and an Error; lesser problems (dropped items, duplicate ids, unknown column
// types) are warnings. One converter reads one document.

#include <TavloShapes/Import/OutlinerPasteboard.h>

#include <Vanta/Error.h>
#include <Vanta/Plist.h>

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>
#include <optional>
#include <vector>

struct OutlineXMLNode;
class OutlineStyle;
using OutlineStylePtr = std::shared_ptr<OutlineStyle>;

/// The date and time styles of a date column: 0 none, 1 short, 2 medium, 3 long.
struct OutlineDateFormatter
{
    int dateStyle = 2;
    int timeStyle = 1;
    QString format(const QDateTime &date) const;
};

class VTOutlinerXMLConverter
{
public:
    /// The deepest nesting of items either layout may have.
    static constexpr int MaximumDepth = 200;
    /// The most items one document may hold.
    static constexpr qsizetype MaximumItems = 200000;
    /// The most bytes a compressed document may decompress to.
    static constexpr qint64 MaximumDecompressedBytes = 256ll * 1024 * 1024;

    VTOutlinerXMLConverter() = default;

    /// The dictionary of `data` (XML, possibly compressed), or nothing with `error` set.
    std::optional<PlistDictionary> loadXMLRepresentation(const QByteArray &data, Error *error = nullptr);
    /// A package folder is read through its member "contents.xml"; a file directly.
    std::optional<PlistDictionary> loadXMLFromPath(const QString &path, Error *error = nullptr);
    /// The outliner items of the clipboard: a zipped package through its "contents.xml", a
    /// file directly; an encrypted document gives nothing.
    std::optional<PlistDictionary> loadXMLFromFileWrapper(const OutlinerPasteboard::FileWrapper &wrapper,
                                                          Error *error = nullptr);
    /// A new converter reading the file or package at `path`.
    static std::optional<PlistDictionary> convertFile(const QString &path, Error *error = nullptr);

    /// The entity names understood in rich text: "lt", "amp", "gt", "quot", "apos", "#xHEX"
    /// and "#DECIMAL" (any code point; 0, surrogates and values beyond U+10FFFF give U+FFFD).
    /// Any other name comes back unchanged.
    static QString stringForEntityName(const QString &name);

    const std::vector<OutlineDateFormatter> &dateFormatters() const { return m_dateFormatters; }
    /// What was dropped or could not be understood, in reading order.
    const QStringList &warnings() const { return m_warnings; }

    /// Whether the bytes pass the quick check for XML: after a byte-order mark and white
    /// space they start with "<".
    static bool preCheckXML(const QByteArray &data);

    /// The plain text of a rich-text "text" element.
    static QString parseForText(const OutlineXMLNode *text);

private:
    struct ReadError
    {
        Error error;
    };
    [[noreturn]] static void fail(const QString &reason);
    void warn(const QString &message);

    void loadColumns(const OutlineXMLNode &columns, PlistDictionary &result);
    PlistArray loadChildren(const OutlineXMLNode &element, int depth, const PlistArray &columns,
                            std::vector<OutlineStylePtr> &levelStyles);
    PlistArray loadItems(const OutlineXMLNode &items, const PlistArray &columns);
    /// The item's values ("Cols") and the looks of their texts ("ColStyles"): the item's
    /// style before the value's column's.
    void parseValues(const OutlineXMLNode &element, const OutlineStylePtr &itemStyle, PlistDictionary &item) const;
    void appendNote(const OutlineXMLNode &item, PlistDictionary &map) const;
    void countItem();

    bool m_foundNoteColumn = false;
    /// The styles of the columns kept, by index; the topic column's; the document's base.
    std::vector<OutlineStylePtr> m_columnStyles;
    OutlineStylePtr m_outlineColumnStyle;
    OutlineStylePtr m_baseStyle;
    /// The document's named styles, which every style read may inherit.
    QHash<QString, OutlineStylePtr> m_namedStyles;
    std::vector<OutlineDateFormatter> m_dateFormatters;
    QStringList m_warnings;
    qsizetype m_itemCount = 0;
};
