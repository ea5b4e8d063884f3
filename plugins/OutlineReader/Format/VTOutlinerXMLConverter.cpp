/*
 * Converts an outliner's XML into a property-list dictionary holding the columns and the tree of
 * items with their values and styles. Bytes from a path or a file wrapper all end in
 * loadXMLRepresentation, which decompresses them, parses them into a node tree and walks the
 * root's children once in document order. Reading the columns fills the column styles, date
 * formatters and note flag that reading the items depends on, so columns have to come before
 * items. Items arrive either nested or as a flat list linked by parent ids, and both forms give
 * the same kind of tree. A broken rule throws a ReadError, which loadXMLRepresentation turns into
 * the caller's error. That state builds up in the converter, so each document needs a fresh one.
 */
#include "VTOutlinerXMLConverter.h"

#include "OutlineArchive.h"

#include "OutlineKeys.h"
#include "OutlineStrings.h"
#include "OutlineStyle.h"
#include "OutlineXMLTree.h"

#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/TextStyles/VSStyleXML.h>

#include <Vanta/VFCompression.h>
#include <Vanta/VFDocumentEncryptionSettings.h>

#include <QtCore/QDebug>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QTimeZone>

using namespace OutlineKeys;

namespace {

/// The most bytes an outline file (or a package's "contents.xml") may have on disk.
constexpr qint64 MaximumFileBytes = 256ll * 1024 * 1024;

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// Only the exact lowercase word counts; "YES" or "true" reads as no.
bool isYes(const OutlineXMLNode &element, const char *attribute)
{
    return element.attribute(key(attribute)) == u"yes";
}

// Maps a style word to the numbers OutlineDateFormatter::format switches on, where 0 leaves the
// part out. An empty word is unknown as well, so it is logged and read as medium.
int formatterStyle(const QString &word)
{
    if (word == u"none")
        return 0;
    if (word == u"short")
        return 1;
    if (word == u"medium")
        return 2;
    if (word == u"long")
        return 3;
    qWarning().noquote() << "Outline date formatter: unknown style" << word << "read as medium";
    return 2;
}

/// The fixed form the outliner writes dates in: "yyyy-MM-dd HH:mm:ss ZZZ" (offset +HHMM).
QDateTime parseNormalDate(const QString &text)
{
    // For "2024-03-05 14:30:00 -0530" the first 19 characters are the date and time, and the rest
    // trims to "-0530".
    const QString trimmed = text.trimmed();
    const QDateTime local = QDateTime::fromString(trimmed.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!local.isValid())
        return {};
    const QString zone = trimmed.mid(19).trimmed();
    // The zone must be a sign and four digits; a missing zone or a name such as "UTC" makes the
    // whole date invalid.
    if (zone.size() != 5 || (zone[0] != u'+' && zone[0] != u'-'))
        return {};
    bool hoursOk = false;
    bool minutesOk = false;
    const int hours = zone.mid(1, 2).toInt(&hoursOk);
    const int minutes = zone.mid(3, 2).toInt(&minutesOk);
    if (!hoursOk || !minutesOk || hours > 23 || minutes > 59)
        return {};
    // The sign covers hours and minutes together: "-0530" gives -(5 * 3600 + 30 * 60) = -19800
    // seconds.
    const int offset = (zone[0] == u'-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    // The date keeps its written offset, so format() shows the clock time as it stands in the file
    // and not the reader's local time.
    return QDateTime(local.date(), local.time(), QTimeZone(offset));
}

} // namespace

// Date and time are made separately in the user's default locale and joined by a space; a part
// with style 0 is left out, and two zeros give an empty string.
QString OutlineDateFormatter::format(const QDateTime &date) const
{
    const QLocale locale;
    QStringList parts;
    switch (dateStyle) {
    case 1: parts << locale.toString(date.date(), QLocale::ShortFormat); break;
    case 2: {
        // Between the locale's short and long forms: the month abbreviated, no weekday.
        QString pattern = locale.dateFormat(QLocale::LongFormat);
        // With a long form of "dddd, MMMM d, yyyy" this leaves "dddd, MMM d, yyyy", and the
        // removal below makes it "MMM d, yyyy", as in "Mar 5, 2024".
        pattern.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
        pattern.remove(QStringLiteral("dddd, ")).remove(QStringLiteral("dddd "));
        parts << locale.toString(date.date(), pattern);
        break;
    }
    case 3: parts << locale.toString(date.date(), QLocale::LongFormat); break;
    default: break;
    }
    switch (timeStyle) {
    // Short and medium times share the locale's short form.
    case 1:
    case 2: parts << locale.toString(date.time(), QLocale::ShortFormat); break;
    case 3: parts << locale.toString(date.time(), QLocale::LongFormat); break;
    default: break;
    }
    return parts.join(QLatin1Char(' '));
}

// Does not return: the exception unwinds to loadXMLRepresentation, so callers go on without
// checking a result. Call it only from code that runs inside that try block.
void VTOutlinerXMLConverter::fail(const QString &reason)
{
    throw ReadError{Error(TavloErrors::Domain, TavloErrors::ParseFailed, OutlineStrings::readFailure(), reason)};
}

void VTOutlinerXMLConverter::warn(const QString &message)
{
    qWarning().noquote() << "Outline import:" << message;
    m_warnings << message;
}

// Called before an item is built, so that an oversized outline stops early. Nested and flat items
// share the count; item number MaximumItems is still accepted and the next one fails.
void VTOutlinerXMLConverter::countItem()
{
    if (++m_itemCount > MaximumItems)
        fail(QStringLiteral("The outline has more than %1 items.").arg(MaximumItems));
}

// A cheap test before the real parse: after an optional UTF-8 byte order mark and white space, the
// first byte must be "<". Empty data fails it, and so does UTF-16 text, whose byte order mark is
// not skipped.
bool VTOutlinerXMLConverter::preCheckXML(const QByteArray &data)
{
    qsizetype i = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\n' || data[i] == '\r'))
        ++i;
    return i < data.size() && data[i] == '<';
}

// Translates a named or numeric entity: "#65" and "#x41" both give "A". An unknown name comes back
// unchanged, which parseForText uses to tell that it was no entity.
QString VTOutlinerXMLConverter::stringForEntityName(const QString &name)
{
    if (name == u"lt")
        return QStringLiteral("<");
    if (name == u"amp")
        return QStringLiteral("&");
    if (name == u"gt")
        return QStringLiteral(">");
    if (name == u"quot")
        return QStringLiteral("\"");
    if (name == u"apos")
        return QStringLiteral("'");
    // A bare "#x" is too short to be hexadecimal and falls to the decimal branch, where "x" fails
    // to parse and becomes the replacement character. A lone "#" is returned as it is.
    const bool hex = name.startsWith(u"#x") && name.size() > 2;
    if (!hex && !(name.startsWith(u'#') && name.size() > 1))
        return name;
    bool ok = false;
    const qulonglong code = hex ? name.mid(2).toULongLong(&ok, 16) : name.mid(1).toULongLong(&ok, 10);
    // Zero, surrogates and codes above 0x10FFFF are not characters a string may hold, so they
    // become U+FFFD, as does a number that does not parse.
    const bool valid = ok && code != 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    const char32_t character = valid ? char32_t(code) : char32_t(0xFFFD);
    return QString::fromUcs4(&character, 1);
}

// Collects the text below paragraphs and their runs, ignoring other elements at those two levels.
// Null is accepted and gives an empty string, so callers can pass a firstChild result unchecked.
QString VTOutlinerXMLConverter::parseForText(const OutlineXMLNode *text)
{
    QString result;
    if (!text)
        return result;
    for (const auto &paragraph : text->children) {
        if (!paragraph->isElement() || paragraph->name != u"p")
            continue;
        for (const auto &run : paragraph->children) {
            if (!run->isElement() || run->name != u"run")
                continue;
            for (const auto &literal : run->children) {
                // An element in a run counts as a literal whatever its name, as long as it has
                // children.
                if (!literal->isElement() || literal->children.empty())
                    continue;
                // Besides text, a "cell" node adds its name attribute, and a node named after an
                // entity adds that character, so "amp" gives an ampersand. Other elements add
                // nothing.
                for (const auto &node : literal->children) {
                    // Text is taken as written: the XML parser has already replaced its
                    // character references, so a cell reading "amp" stays "amp".
                    if (node->isText)
                        result += node->text;
                    else if (node->name == u"cell")
                        result += node->attribute(QStringLiteral("name"));
                    else if (const QString entity = stringForEntityName(node->name); entity != node->name)
                        result += entity;
                }
            }
        }
    }
    return result;
}

// Unpacks, checks and parses the bytes, then gathers the outline from the root's children. On
// failure the partly filled dictionary is thrown away and only the error comes back.
std::optional<PlistDictionary> VTOutlinerXMLConverter::loadXMLRepresentation(const QByteArray &input, Error *error)
{
    QByteArray data = input;
    if (const VFCompression compression = VFDataCompression(data); compression != VFCompression::None) {
        // The limit applies to the unpacked size, as a small compressed file can grow to many
        // times its length.
        VFStreamDecompressor decompressor(compression, MaximumDecompressedBytes);
        QByteArray output;
        Error decompressError;
        // Both calls can add output and both must succeed; data that unpacks only in part is
        // refused.
        if (!decompressor.write(data, &output, &decompressError) || !decompressor.finish(&output, &decompressError)) {
            qWarning().noquote() << QStringLiteral("Unable to decompress data that looked compressed for document (%1)")
                                        .arg(decompressError.toString());
            // The decompressor's failure reason becomes the reason shown, or its description when
            // it gives none.
            setError(error, Error(TavloErrors::Domain, TavloErrors::ReadOrConvertFailed, OutlineStrings::readFailure(),
                                  decompressError.localizedFailureReason().isEmpty()
                                      ? decompressError.localizedDescription()
                                      : decompressError.localizedFailureReason()));
            return std::nullopt;
        }
        data = std::move(output);
    }
    if (!preCheckXML(data)) {
        setError(error, Error(TavloErrors::Domain, TavloErrors::ParseFailed, OutlineStrings::readFailure(),
                              QStringLiteral("The file does not hold XML.")));
        return std::nullopt;
    }

    Error parseError;
    const std::unique_ptr<OutlineXMLNode> root =
        OutlineXMLTree::parse(data, {QStringLiteral("lit"), QStringLiteral("note")}, &parseError);
    if (!root) {
        qWarning().noquote() << "Failed to load Treelane XML file:" << parseError.toString();
        setError(error, parseError);
        return std::nullopt;
    }

    // A document with neither columns nor items still succeeds, with this entry alone.
    PlistDictionary result{{key(TLOutlineVersionKey), Plist(5)}};
    try {
        // The order of the elements matters: named styles, columns and the base style affect only
        // what is read after them.
        for (const auto &child : root->children) {
            if (!child->isElement())
                continue;
            if (child->name == VSStyleXML::NamedStyleList || child->name == VSStyleXML::AttributeRegistry) {
                m_namedStyles = OutlineStyle::namedStylesFromElement(*child);
            } else if (child->name == u"columns") {
                loadColumns(*child, result);
            } else if (child->name == u"root" || child->name == u"items") {
                // The columns are looked up in the result so far, which is where loadColumns
                // stored them.
                const PlistArray &columns = result.arrayValue(key(TLOutlineColumnsKey));
                // The topic column's style stands behind every item's own.
                const qint64 outlineColumn = result.stringValue(key(TLOutlineOutlineColumnKey)).toLongLong();
                // Text that is not a number converts to 0, which picks the first column's style.
                // The range check covers a document without columns, where there is no style to
                // pick.
                m_outlineColumnStyle = outlineColumn >= 0 && size_t(outlineColumn) < m_columnStyles.size()
                                           ? m_columnStyles[size_t(outlineColumn)]
                                           : nullptr;
                // Starts empty for each list of items and is then shared by the whole recursion of
                // loadChildren.
                std::vector<OutlineStylePtr> levelStyles;
                const PlistArray items = child->name == u"items" ? loadItems(*child, columns)
                                                                  : loadChildren(*child, 0, columns, levelStyles);
                // The top-level items become the children of one root item that carries nothing
                // else.
                result.insert(key(TLOutlineRootItemKey), PlistDictionary{{key(TLItemChildrenKey), Plist(items)}});
            } else if (child->name == u"settings") {
                // The base style is the last fallback behind the item styles that loadChildren
                // makes.
                if (const OutlineXMLNode *base = child->firstChild(QStringLiteral("base-style")))
                    if (const OutlineXMLNode *style = base->firstChild(VSStyleXML::Style))
                        m_baseStyle = OutlineStyle::fromElement(*style, {}, &m_namedStyles);
            }
            // Anything else carries nothing the outline needs.
        }
    } catch (const ReadError &failure) {
        setError(error, failure.error);
        return std::nullopt;
    }
    return result;
}

// A folder is taken as a package and its "contents.xml" is read; another path is read as the file
// itself.
std::optional<PlistDictionary> VTOutlinerXMLConverter::loadXMLFromPath(const QString &path, Error *error)
{
    const QFileInfo info(path);
    const QString filePath = info.isDir() ? info.filePath() + QStringLiteral("/contents.xml") : path;
    QFile file(filePath);
    if (!QFileInfo(filePath).isFile() || !file.open(QIODevice::ReadOnly)) {
        setError(error, Error(TavloErrors::Domain, TavloErrors::ReadOrConvertFailed, OutlineStrings::readFailure(),
                              file.errorString()));
        return std::nullopt;
    }
    // Asks for one byte more than allowed: getting it proves the file is too large, without
    // relying on a size reported beforehand.
    const QByteArray bytes = file.read(MaximumFileBytes + 1);
    if (bytes.size() > MaximumFileBytes) {
        setError(error, Error(TavloErrors::Domain, TavloErrors::ReadOrConvertFailed, OutlineStrings::readFailure(),
                              QStringLiteral("The file is larger than %1 bytes.").arg(MaximumFileBytes)));
        return std::nullopt;
    }
    return loadXMLRepresentation(bytes, error);
}

// Takes content already in memory. There is no password to ask for on this route, so encrypted
// data is refused with its own message before it could be mistaken for a damaged file.
std::optional<PlistDictionary> VTOutlinerXMLConverter::loadXMLFromFileWrapper(const OutlinerPasteboard::FileWrapper &wrapper,
                                                                             Error *error)
{
    if (VFDocumentEncryptionSettings::isEncryptedData(wrapper.contents)) {
        setError(error, Error(TavloErrors::Domain, TavloErrors::ReadOrConvertFailed, OutlineStrings::encryptedReason(),
                              OutlineStrings::encryptedDescription()));
        return std::nullopt;
    }
    if (!wrapper.isZippedPackage)
        return loadXMLRepresentation(wrapper.contents, error);
    QByteArray contents;
    // The archive reader is given the same byte limit that loadXMLFromPath sets for a file on
    // disk.
    if (!OutlineArchive::unzipOutline(wrapper.contents, MaximumFileBytes, &contents, error))
        return std::nullopt;
    return loadXMLRepresentation(contents, error);
}

std::optional<PlistDictionary> VTOutlinerXMLConverter::convertFile(const QString &path, Error *error)
{
    // A new converter for each file keeps the item count, column styles and note flag of one
    // document out of the next. Its warnings go away with it, apart from what was logged.
    VTOutlinerXMLConverter converter;
    return converter.loadXMLFromPath(path, error);
}

// Fills the result's column list and, in step with it, m_columnStyles, so that one index serves
// both. It also collects the date formatters and finds out which columns hold the topic and the
// note.
void VTOutlinerXMLConverter::loadColumns(const OutlineXMLNode &element, PlistDictionary &result)
{
    const QString outlineColumnId = element.attribute(QStringLiteral("outline-column"));
    const QString noteColumnId = element.attribute(QStringLiteral("note-column"));
    const bool hasOutlineColumnId = element.hasAttribute(QStringLiteral("outline-column"));
    const bool hasNoteColumnId = element.hasAttribute(QStringLiteral("note-column"));
    PlistArray columns;
    // The index of the next column kept. Columns without a type and flagged note columns do not
    // advance it: text, untyped, number become 0, none and 1.
    int n = 0;
    for (const auto &child : element.children) {
        if (!child->isElement())
            continue;
        PlistDictionary column;
        const QString id = child->attribute(QStringLiteral("id"));
        if (const OutlineXMLNode *title = child->firstChild(QStringLiteral("title")))
            if (const OutlineXMLNode *text = title->firstChild(QStringLiteral("text"))) {
                // The identifier is set together with the title, so a column without a title text
                // has neither.
                column.insert(key(TLOutlineColumnTitleKey), parseForText(text));
                column.insert(key(TLOutlineColumnIdentifierKey), QString::number(n));
            }
        OutlineStylePtr style;
        if (const OutlineXMLNode *element = child->firstChild(VSStyleXML::Style)) {
            style = OutlineStyle::fromElement(*element, {}, &m_namedStyles);
            column.insert(key(TLOutlineStyleKey), style->propertyList());
        }
        if (!child->hasAttribute(QStringLiteral("type")))
            continue; // a column without a type takes no index
        const QString type = child->attribute(QStringLiteral("type"));
        const OutlineXMLNode *formatter = child->firstChild(QStringLiteral("formatter"));
        if (type == u"duration") {
            column.insert(key(TLOutlineColumnTypeKey), type);
            if (formatter) {
                PlistDictionary map{{QStringLiteral("Class"), Plist("VFTimeSpanFormatter")}};
                // Only attributes present in the file are copied, as text, under the names the
                // formatter map uses.
                for (const auto &[attribute, mapKey] : {std::pair{"hours-per-day", "hoursPerDay"},
                                                        std::pair{"hours-per-week", "hoursPerWeek"},
                                                        std::pair{"hours-per-month", "hoursPerMonth"}})
                    if (formatter->hasAttribute(key(attribute)))
                        map.insert(key(mapKey), formatter->attribute(key(attribute)));
                if (formatter->hasAttribute(QStringLiteral("should-use-verbose-format")))
                    map.insert(QStringLiteral("verbose"),
                               Plist(isYes(*formatter, "should-use-verbose-format") ? "YES" : "NO"));
                column.insert(key(FormatterKey), map);
            }
        } else if (type == u"number") {
            // A number column is useless without its format string, which must be the formatter's
            // first child; a missing one fails the whole reading, not just this column.
            if (!formatter || formatter->children.empty() || !formatter->children.front()->isText)
                fail(QStringLiteral("The number column %1 has no formatter.").arg(n));
            column.insert(key(TLOutlineColumnTypeKey), type);
            column.insert(key(FormatterKey), PlistDictionary{{QStringLiteral("Class"), Plist("NSNumberFormatter")},
                                                              {QStringLiteral("Format"), formatter->firstChildText()}});
        } else if (type == u"date") {
            if (!formatter || formatter->attribute(QStringLiteral("type")) != u"date")
                fail(QStringLiteral("The date column %1 has no date formatter.").arg(n));
            OutlineDateFormatter date;
            const QString dateWord = formatter->attribute(QStringLiteral("date"));
            const QString timeWord = formatter->attribute(QStringLiteral("time"));
            // With neither word given, the formatter keeps its default styles.
            if (!dateWord.isEmpty() || !timeWord.isEmpty()) {
                date.dateStyle = formatterStyle(dateWord);
                date.timeStyle = formatterStyle(timeWord);
            }
            // Kept in column order, which is the order parseValues draws on.
            m_dateFormatters.push_back(date);
            // Declared as text because parseValues stores dates already formatted for display.
            column.insert(key(TLOutlineColumnTypeKey), QStringLiteral("text"));
        } else if (type == u"text" || type == u"checkbox" || type == u"enumeration") {
            column.insert(key(TLOutlineColumnTypeKey), type);
        } else {
            // The column stays in the list without a type and still takes an index, so the values
            // after it keep their places.
            warn(QStringLiteral("Not going to set anything for type = %1").arg(type));
        }
        if (child->hasAttribute(QStringLiteral("summary")))
            column.insert(key(SummaryKey), child->attribute(QStringLiteral("summary")));
        // Either the id named on the list or the column's own flag marks the topic column. Asking
        // whether the attribute exists keeps an absent one from matching a column that has no id.
        if ((hasOutlineColumnId && outlineColumnId == id) || isYes(*child, "is-outline-column"))
            result.insert(key(TLOutlineOutlineColumnKey), QString::number(n));
        // A flagged note column leaves the list here and is added again after the loop as the last
        // column. With text, note, number, the first and third get 0 and 1 and the note gets 2.
        if (isYes(*child, "is-note-column")) {
            m_foundNoteColumn = true;
            continue;
        }
        // A note column named by id, unlike a flagged one, keeps its place among the others, and
        // its text comes from the item's ordinary values.
        if (hasNoteColumnId && noteColumnId == id)
            result.insert(key(TLOutlineNoteColumnKey), QString::number(n));
        columns.push_back(column);
        m_columnStyles.push_back(style);
        ++n;
    }
    if (m_foundNoteColumn) {
        columns.push_back(PlistDictionary{{key(TLOutlineColumnIdentifierKey), QString::number(n)},
                                          {key(TLOutlineColumnTypeKey), Plist("text")}});
        // Replaces an index set by id above, so the flagged column wins when a document has both.
        result.insert(key(TLOutlineNoteColumnKey), QString::number(n));
    }
    result.insert(key(TLOutlineColumnsKey), columns);
}

// Builds two parallel lists, one text and one style dictionary for each element. The item style is
// modified on the way, so callers pass a copy made for this item.
void VTOutlinerXMLConverter::parseValues(const OutlineXMLNode &element, const OutlineStylePtr &itemStyle,
                                         PlistDictionary &item) const
{
    PlistArray values;
    PlistArray styles;
    size_t nextDateFormatter = 0;
    qsizetype position = -1;
    for (const auto &node : element.children) {
        ++position;
        if (node->isText)
            continue;
        if (node->children.empty()) {
            // An empty element still takes a slot in both lists, or the values after it would move
            // to the wrong columns.
            values.push_back(QString());
            styles.push_back(PlistDictionary());
            continue;
        }
        // The item's own look, then its column's.
        const OutlineStylePtr column =
            size_t(position) < m_columnStyles.size() ? m_columnStyles[size_t(position)] : nullptr;
        PlistDictionary attributes;
        if (itemStyle) {
            // Replaces the cascade for each value, so the column's style fills in behind the
            // item's own for that value alone.
            itemStyle->setCascade({column});
            attributes = itemStyle->propertyList();
        } else if (column) {
            attributes = column->propertyList();
        }
        styles.push_back(std::move(attributes));
        QString text;
        const QString &name = node->name;
        if (name == u"text") {
            text = parseForText(node.get());
        } else if (name == u"duration" || name == u"number" || name == u"checkbox" || name == u"enum") {
            text = node->firstChildText();
        } else if (name == u"date") {
            text = node->firstChildText();
            if (nextDateFormatter < m_dateFormatters.size()) {
                const QDateTime date = parseNormalDate(text);
                // A date that cannot be read shows as empty text; when no formatter is left, the
                // text stays as written.
                text = date.isValid() ? m_dateFormatters[nextDateFormatter].format(date) : QString();
                ++nextDateFormatter;
            }
        }
        // An element of an unknown kind gets here with empty text, which keeps its column filled.
        values.push_back(text);
    }
    item.insert(key(TLItemColumnsKey), std::move(values));
    item.insert(key(TLItemColumnStylesKey), std::move(styles));
}

// Adds the note as the last value, matching the column loadColumns appended for it. It has to run
// after parseValues, and an item without values is left alone.
void VTOutlinerXMLConverter::appendNote(const OutlineXMLNode &item, PlistDictionary &map) const
{
    if (!m_foundNoteColumn || !map.contains(key(TLItemColumnsKey)))
        return;
    const OutlineXMLNode *note = item.firstChild(QStringLiteral("note"));
    // An item without a note adds an empty string, so that the note column exists in its row too.
    const QString text = note ? parseForText(note->firstChild(QStringLiteral("text"))) : QString();
    map.find(key(TLItemColumnsKey))->array().push_back(text);
    // An empty style goes with the note to keep the two lists equally long.
    if (map.contains(key(TLItemColumnStylesKey)))
        map.find(key(TLItemColumnStylesKey))->array().push_back(PlistDictionary());
}

// Reads one nested list, calling itself for each item's children. The level styles are passed by
// reference through the whole tree, so a style set by one item lasts for later items of its level,
// even under another parent.
PlistArray VTOutlinerXMLConverter::loadChildren(const OutlineXMLNode &element, int depth, const PlistArray &columns,
                                               std::vector<OutlineStylePtr> &levelStyles)
{
    // The top list has depth 0, so a list at depth MaximumDepth is still read. The limit also
    // bounds the recursion.
    if (depth > MaximumDepth)
        fail(QStringLiteral("The outline is nested more than %1 levels deep.").arg(MaximumDepth));
    PlistArray result;
    bool skippedFirstStyle = false;
    for (const auto &child : element.children) {
        if (child->isElement() && child->name == VSStyleXML::Style) {
            // The first style among the items is the list's own; later ones are level styles.
            if (skippedFirstStyle)
                levelStyles.push_back(OutlineStyle::fromElement(*child, {}, &m_namedStyles));
            skippedFirstStyle = true;
            continue;
        }
        if (!child->isElement() || child->name != u"item")
            continue;
        countItem();
        // An item's style (the export writes it first) sets the style of its level from here on.
        for (size_t k = 0; k < child->children.size(); ++k) {
            const OutlineXMLNode &part = *child->children[k];
            if (!part.isElement() || part.name != VSStyleXML::Style)
                continue;
            // The style's position among the item's parts is added to the depth: written first in
            // an item at depth 2, it sets level 2 + 0 = 2.
            const size_t level = size_t(depth) + k;
            OutlineStylePtr style = OutlineStyle::fromElement(
                part, {level < levelStyles.size() ? levelStyles[level] : nullptr, m_outlineColumnStyle, m_baseStyle},
                &m_namedStyles);
            // Kept flat: a long run of siblings must not make a long chain of styles.
            if (level < levelStyles.size())
                levelStyles[level] = style->flattenedCopy();
            else
                levelStyles.push_back(style->flattenedCopy());
        }
        // An item without a style of its own takes what is in force at its depth, such as the one
        // an earlier sibling set. It is picked before the children are read, so styles they set do
        // not reach back to this item.
        OutlineStylePtr itemStyle = size_t(depth) < levelStyles.size() ? levelStyles[size_t(depth)] : nullptr;
        // With no level style, the topic column's style is used with the base style behind it.
        // This is the shared object, and the copy made for parseValues below keeps the values'
        // cascades out of it.
        if (!itemStyle && m_outlineColumnStyle) {
            m_outlineColumnStyle->setCascade({m_baseStyle});
            itemStyle = m_outlineColumnStyle;
        }
        PlistDictionary item;
        PlistArray children;
        // An item with several "children" elements gets their items joined in file order.
        for (const auto &part : child->children) {
            if (part->isElement() && part->name == u"children") {
                PlistArray more = loadChildren(*part, depth + 1, columns, levelStyles);
                for (Plist &entry : more)
                    children.push_back(std::move(entry));
            }
        }
        item.insert(key(TLItemChildrenKey), std::move(children));
        if (const OutlineXMLNode *values = child->firstChild(QStringLiteral("values")))
            parseValues(*values, itemStyle ? itemStyle->flattenedCopy() : nullptr, item);
        appendNote(*child, item);
        result.push_back(std::move(item));
    }
    return result;
}

// Builds the tree from a flat list in four steps: read the items, find those that reach the top
// through their parents, put each in its parent's list, then assemble the maps from the bottom up.
PlistArray VTOutlinerXMLConverter::loadItems(const OutlineXMLNode &element, const PlistArray &)
{
    struct FlatItem
    {
        QString id;
        QString parentId;
        bool hasParent = false;
        qint64 rank = 0;
        PlistDictionary map;
        // Positions in the items vector, which stay valid however the vector grows.
        std::vector<size_t> children;
        int state = 0; // 0 not yet placed, 1 being checked, 2 reaches the top, 3 dropped
        int depth = 0;
    };
    std::vector<FlatItem> items;
    QHash<QString, size_t> byId;
    OutlineStylePtr itemsStyle;
    // One style serves the whole list here, and each item gets its own copy of it.
    if (const OutlineXMLNode *style = element.firstChild(VSStyleXML::Style))
        itemsStyle = OutlineStyle::fromElement(*style, {m_outlineColumnStyle}, &m_namedStyles);
    for (const auto &child : element.children) {
        if (!child->isElement() || child->name != u"item" || !child->hasAttribute(QStringLiteral("id")))
            continue;
        countItem();
        FlatItem item;
        item.id = child->attribute(QStringLiteral("id"));
        item.hasParent = child->hasAttribute(QStringLiteral("parent-id"));
        item.parentId = child->attribute(QStringLiteral("parent-id"));
        // A missing or unreadable rank counts as 0.
        item.rank = child->attribute(QStringLiteral("rank")).toLongLong();
        if (item.hasParent)
            item.map.insert(key(ParentIdKey), item.parentId);
        item.map.insert(key(RankKey), Plist(item.rank));
        parseValues(*child, itemsStyle ? itemsStyle->flattenedCopy() : nullptr, item.map);
        appendNote(*child, item.map);
        if (const auto found = byId.constFind(item.id); found != byId.constEnd()) {
            warn(QStringLiteral("The item id \"%1\" is used twice; the later item replaces the earlier.").arg(item.id));
            // Marked as dropped, the earlier item is skipped by every later step. The id now leads
            // to the later item, so children naming it go there, even those read before it.
            items[*found].state = 3;
        }
        byId.insert(item.id, items.size());
        items.push_back(std::move(item));
    }

    // Which items reach a top-level item through their parents: an item under a missing id,
    // or in a cycle of parents, is dropped with everything under it.
    for (size_t start = 0; start < items.size(); ++start) {
        // The items met on this walk, from the start upwards. Each leaves the walk with state 2 or
        // 3, so state 1 can only mean an item of the current walk, and no item enters a chain
        // twice.
        std::vector<size_t> chain;
        size_t current = start;
        int outcome = 3;
        while (true) {
            FlatItem &item = items[current];
            if (item.state == 2 || item.state == 3) {
                outcome = item.state;
                break;
            }
            if (item.state == 1) { // met again on this walk: a cycle
                warn(QStringLiteral("The item \"%1\" is its own ancestor; it is dropped.").arg(item.id));
                // The whole chain is dropped: the cycle and the items that led into it. Later
                // walks that arrive here find state 3 and stop without another warning.
                outcome = 3;
                break;
            }
            item.state = 1;
            chain.push_back(current);
            if (!item.hasParent) {
                outcome = 2;
                // One less than the top depth, because the loop below adds one before storing and
                // so gives this item 0.
                item.depth = -1;
                break;
            }
            const auto parent = byId.constFind(item.parentId);
            if (parent == byId.constEnd()) {
                warn(QStringLiteral("The item \"%1\" names a missing parent \"%2\"; it is dropped.")
                         .arg(item.id, item.parentId));
                outcome = 3;
                break;
            }
            current = *parent;
        }
        // Continues from an item already placed or from the -1 of a top-level one. For C under B
        // under A, a walk from C gives A 0, B 1 and C 2; a later walk from D under B stops at B
        // and gives D 2.
        int depth = outcome == 2 ? items[current].depth : 0;
        // Backwards, since the chain runs from child to parent and a depth follows from the
        // parent's.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            FlatItem &item = items[*it];
            item.state = outcome;
            if (outcome == 2) {
                item.depth = ++depth;
                if (item.depth > MaximumDepth)
                    fail(QStringLiteral("The outline is nested more than %1 levels deep.").arg(MaximumDepth));
            }
        }
    }

    // Placing: an item ranked below the last entry of its list goes just before that entry.
    std::vector<size_t> topLevel;
    // Only the last entry is compared: ranks 10, 30, 20 give 10, 20, 30, and a following 5 lands
    // just before the 30. Equal ranks keep their file order.
    const auto place = [&items](std::vector<size_t> &list, size_t index) {
        if (!list.empty() && items[index].rank < items[list.back()].rank)
            list.insert(list.end() - 1, index);
        else
            list.push_back(index);
    };
    // Runs in file order once all states are final. A parent id needs no check here, as an item
    // with state 2 reached the top through that very parent.
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].state != 2)
            continue;
        if (items[i].hasParent)
            place(items[byId.value(items[i].parentId)].children, i);
        else
            place(topLevel, i);
    }

    // The maps, deepest first so that every list is complete when its item is made.
    std::vector<size_t> order;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].state == 2)
            order.push_back(i);
    // A map is moved into its parent's list, so it must have its own children first. A child is
    // always one deeper than its parent and therefore comes earlier in this order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return items[a].depth > items[b].depth; });
    for (size_t index : order) {
        FlatItem &item = items[index];
        PlistArray children;
        children.reserve(item.children.size());
        // Moving is enough because each item stands in exactly one list and its map is not read
        // again.
        for (size_t child : item.children)
            children.push_back(std::move(items[child].map));
        // Items without children get an empty list, as in the nested form.
        item.map.insert(key(TLItemChildrenKey), std::move(children));
    }
    PlistArray result;
    for (size_t index : topLevel)
        result.push_back(std::move(items[index].map));
    return result;
}
