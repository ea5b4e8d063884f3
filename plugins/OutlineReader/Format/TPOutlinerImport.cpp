/*
 * Loads an outliner file into a plain dictionary and builds shapes and connecting lines from such
 * a dictionary. The two halves are separate: loadOutline decrypts, unpacks and converts the file
 * and keeps the result in m_outlineDictionary, while loadOutlineDictionary takes any dictionary
 * and fills the model set beforehand. Building recurses through addShape, which copies template
 * prototypes where a style tree is present, fills the texts from the item's columns and carries
 * column summaries from children to parents. The version, the columns and the note column are set
 * at the start of each build and read by every step after it.
 */
#include "TPOutlinerImport.h"

#include "OutlineArchive.h"
#include "OutlineFormatters.h"
#include "OutlineKeys.h"
#include "OutlineStyle.h"
#include "OutlineStrings.h"
#include "VAPassphrasePrompt.h"
#include "VTOutlinerXMLConverter.h"

#include <ImportSupport/ImportLayout.h>

#include <TavloShapes/Document/TavloErrors.h>
#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Import/VTImportFilter.h>
#include <TavloShapes/Import/VTImportTemplates.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Text/AttributedString.h>
#include <TavloShapes/Text/RTFReader.h>

#include <Vanta/UndoManager.h>
#include <Vanta/VFCompression.h>
#include <Vanta/VFDispatch.h>
#include <Vanta/VFDocumentEncryptionSettings.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QScopeGuard>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileIconProvider>
#include <QtWidgets/QLabel>

#include <algorithm>

using namespace OutlineKeys;

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

Error readError(const QString &reason)
{
    return Error(TavloErrors::Domain, TavloErrors::ReadOrConvertFailed, OutlineStrings::readFailure(), reason);
}

Error unsupportedTypeError(const QUrl &url)
{
    Error error = readError(QStringLiteral("The file is not an outline of a type that can be imported."));
    error.setUserInfoValue(QStringLiteral("URL"), url);
    return error;
}

bool readFileBytes(const QString &path, qint64 limit, QByteArray *bytes, Error *error)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return setError(error, readError(file.errorString()));
    *bytes = file.read(limit + 1);
    // Reading one byte more than allowed shows that a file is too large without holding the rest
    // of it in memory.
    if (bytes->size() > limit)
        return setError(error, readError(QStringLiteral("The file is larger than %1 bytes.").arg(limit)));
    return true;
}

/// What a document that cannot be decrypted reports; other failures (a cancelled prompt) pass.
Error decryptionFailure(const Error &failure)
{
    if (failure.domain() != QLatin1String(VantaErrors::Domain) || failure.code() != VantaErrors::DecryptionFailed)
        return failure;
    Error encrypted(TavloErrors::Domain, TavloErrors::ReadOrConvertFailed, OutlineStrings::encryptedReason(),
                    OutlineStrings::encryptedDescription());
    // Keeps the original failure reachable behind the message meant for the user.
    encrypted.setUnderlyingError(failure);
    return encrypted;
}

/// The icon of the file at `path`, else the application's.
QPixmap documentIcon(const QString &path, int size)
{
    QIcon icon = QFileIconProvider().icon(QFileInfo(path));
    if (icon.isNull())
        icon = QApplication::windowIcon();
    return icon.pixmap(size, size);
}

// A column with no kind, or with "hidden", passes nothing up to the parent item.
bool isSummaryKind(const QString &kind)
{
    return !kind.isEmpty() && kind != u"hidden";
}

} // namespace

TPOutlinerImport::TPOutlinerImport() = default;
TPOutlinerImport::~TPOutlinerImport() = default;

QString TPOutlinerImport::localizedAsIsString()
{
    return OutlineStrings::asIs();
}

QString TPOutlinerImport::localizedNotesString()
{
    return OutlineStrings::notes();
}

// The order of the steps matters: encryption is the outermost layer, a zip archive may lie beneath
// it, and the converter takes what is left. Each step replaces the bytes for the next one.
bool TPOutlinerImport::loadOutline(const QUrl &url, const QString &type, Error *error)
{
    const VFTypeRegistry &registry = VFTypeRegistry::shared();
    static const char *const encryptedCapable[] = {
        "com.vantaworks.treelane.tl3", "com.vantaworks.treelane.voutline", "com.vantaworks.treelane.tloutline",
        "com.vantaworks.treelane.xmlvoutline", "com.vantaworks.treelane.xmlvoutline-package"};
    bool passes = type == u"TLOutlineDocumentType";
    for (const char *identifier : encryptedCapable)
        passes = passes || type == QLatin1String(identifier) || registry.conformsTo(type, key(identifier));

    if (!passes) {
        // This package type is read by the converter straight from its path, without the
        // decryption and unzipping below.
        if ((type == u"Treelane v3" || registry.conformsTo(type, QStringLiteral("com.vantaworks.treelane.tl3-package")))
            && url.isLocalFile()) {
            Error readFailure;
            m_outlineDictionary = VTOutlinerXMLConverter::convertFile(url.toLocalFile(), &readFailure);
            return m_outlineDictionary ? true : setError(error, readFailure);
        }
        return setError(error, unsupportedTypeError(url));
    }
    if (!url.isLocalFile())
        return setError(error, unsupportedTypeError(url));

    // promptForPassword needs the file's name and icon while decryption runs, so the URL is kept
    // for this call and cleared on every way out.
    m_fileURL = url;
    const auto clearFileURL = qScopeGuard([this] { m_fileURL.clear(); });
    const QString path = url.toLocalFile();
    const bool isPackage = QFileInfo(path).isDir();
    QByteArray bytes;
    // A package is a folder whose outline lies in contents.xml; otherwise the file itself holds
    // the outline.
    if (!readFileBytes(isPackage ? path + QStringLiteral("/contents.xml") : path, MaximumFileBytes, &bytes, error))
        return false;
    if (VFDocumentEncryptionSettings::isEncryptedData(bytes)) {
        // Unless another key source is set, this object supplies the password itself through
        // promptForPassword.
        Error failure;
        std::optional<QByteArray> plain = VFDocumentEncryptionSettings::decryptContents(
            bytes, m_encryptedKeySource ? *m_encryptedKeySource : *this, &failure, [isPackage](const QByteArray &plain) {
                // What the reading below takes: XML, compressed or not, or a zipped outline.
                return (!isPackage && OutlineArchive::looksZipped(plain)) || VFDataCompression(plain) != VFCompression::None
                    || VTOutlinerXMLConverter::preCheckXML(plain);
            });
        if (!plain)
            return setError(error, decryptionFailure(failure));
        bytes = std::move(*plain);
    }
    if (!isPackage && OutlineArchive::looksZipped(bytes)) {
        QByteArray unzipped;
        // The file size limit is passed on here as well, as a small archive can unpack to far more
        // than its own size.
        if (!OutlineArchive::unzipOutline(bytes, MaximumFileBytes, &unzipped, error))
            return false;
        bytes = std::move(unzipped);
    }
    VTOutlinerXMLConverter converter;
    Error readFailure;
    m_outlineDictionary = converter.loadXMLRepresentation(bytes, &readFailure);
    // Taken before the result is judged, so warnings remain available when the conversion fails.
    m_warnings << converter.warnings();
    // A file that holds no readable outline is a failure the user hears about.
    return m_outlineDictionary ? true : setError(error, readFailure);
}

// The prompt runs on the main thread while the caller waits, which is why the block may capture
// local variables by reference. A cancelled prompt and a run where asking is not allowed end
// alike, with a UserCancelled error that decryptionFailure passes on unchanged.
std::optional<VFPassword> TPOutlinerImport::promptForPassword(int, const QString &hint, Error *error)
{
    std::optional<VFPassword> password;
    if (isUserInteractionAllowed()) {
        VFMainThreadPerformBlockSynchronously([&] {
            const QString path = QDir::cleanPath(m_fileURL.toLocalFile());
            VAPassphrasePrompt prompt(hint.isEmpty() ? VAPassphrasePrompt::NoOptions : VAPassphrasePrompt::ShowsHint,
                                      QApplication::activeWindow());
            prompt.titleField()->setText(OutlineStrings::passwordRequest().arg(QFileInfo(path).fileName()));
            prompt.iconView()->setPixmap(documentIcon(path, prompt.iconView()->width()));
            if (!hint.isEmpty())
                prompt.setHint(hint);
            if (prompt.runModal() == VAPassphrasePrompt::ConfirmedResponse)
                password = prompt.takePassword();
        });
    }
    if (!password)
        setError(error, Error(VantaErrors::Domain, VantaErrors::UserCancelled, OutlineStrings::passwordCancelled()));
    return password;
}

bool TPOutlinerImport::isUserInteractionAllowed() const
{
    // Asked where the import's settings panels may be shown, never in a run without a user
    // interface, where the prompt would wait for ever.
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr && VTImportFilter::canAskUser();
}

// The URL is empty when the template is not installed.
QUrl TPOutlinerImport::defaultOutlinerImportTemplateURL()
{
    const QString path = VTImportTemplates::installedResource(DefaultImportTemplateTitle + QStringLiteral(".ttemplate"));
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

// Returns a sorted copy. The sort is stable, so items of equal rank keep their document order:
// ranks 2, 1, 1 give the second, third and first item.
PlistArray TPOutlinerImport::sortedByRank(const PlistArray &items)
{
    PlistArray sorted = items;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Plist &a, const Plist &b) {
        return a.toDictionary().value(key(RankKey)).toUnsigned() < b.toDictionary().value(key(RankKey)).toUnsigned();
    });
    return sorted;
}

// Flattens nested groups with a stack instead of recursion. Members are pushed in reverse so that
// they come off in their own order: a group of A, a group of B and C, and D gives A, B, C, D. The
// order matters because older outlines write their name into the first result only.
std::vector<SolidGraphic *> TPOutlinerImport::textObjects(Graphic *graphic)
{
    std::vector<SolidGraphic *> result;
    std::vector<Graphic *> pending{graphic};
    while (!pending.empty()) {
        Graphic *current = pending.back();
        pending.pop_back();
        if (!current)
            continue;
        if (auto *group = dynamic_cast<Group *>(current)) {
            const GraphicList &members = group->graphics();
            for (auto it = members.rbegin(); it != members.rend(); ++it)
                pending.push_back(it->get());
        } else if (auto *solid = dynamic_cast<SolidGraphic *>(current)) {
            result.push_back(solid);
        }
    }
    return result;
}

// Encodes a prototype once and decodes it for each copy, so every copy is a graphic of its own.
// The cache is keyed by the prototype's address, so an entry holds good only while that prototype
// lives.
GraphicPtr TPOutlinerImport::cloneOf(const GraphicPtr &prototype)
{
    auto cached = m_prototypeDictionary.constFind(prototype.get());
    if (cached == m_prototypeDictionary.constEnd()) {
        PropertyListExportContext context;
        cached = m_prototypeDictionary.insert(prototype.get(),
                                              GraphicCoding::propertyListRepresentation(*prototype, context));
    }
    PropertyListImportContext context;
    // The reason for a failed decode is not passed on; a null result makes the callers build a
    // plain shape or line.
    Error error;
    return GraphicCoding::graphicWithPropertyListRepresentation(*cached, context, false, &error);
}

GraphicPtr TPOutlinerImport::makeShape(const std::vector<int> &indexes)
{
    if (m_styleTree)
        if (const GraphicPtr prototype = m_styleTree->graphicPrototypeForPath(indexes))
            if (GraphicPtr shape = cloneOf(prototype))
                return shape;
    auto shape = ShapedGraphic::make(QRectF(0, 0, 100, 20));
    shape->setFollowTheme(true);
    shape->setTextFlow(VTTextFlow::ResizeToFit);
    return shape;
}

// Takes the path of the child the line leads to, not that of the parent.
GraphicPtr TPOutlinerImport::makeLine(const std::vector<int> &indexes)
{
    if (m_styleTree)
        if (const GraphicPtr prototype = m_styleTree->linePrototypeForChildAtPath(indexes))
            if (GraphicPtr line = cloneOf(prototype); dynamic_cast<LineGraphic *>(line.get()))
                return line;
    auto line = LineGraphic::make();
    line->setFollowTheme(true);
    return line;
}

// The version decides the layout. Version 0 has its items at the top level, later ones under the
// root item, and from 5 on items carry column values instead of a single name.
GraphicList TPOutlinerImport::loadOutlineDictionary(const PlistDictionary &dictionary)
{
    m_built.clear();
    m_version = dictionary.value(key(TLOutlineVersionKey)).toUnsigned();
    m_columns.clear();
    m_noteColumnIndex = -1;
    if (m_version >= 5) {
        m_columns = dictionary.arrayValue(key(TLOutlineColumnsKey));
        const QString noteColumn = dictionary.stringValue(key(TLOutlineNoteColumnKey));
        // Without this test a missing key would read as empty text and could match a column that
        // has no identifier.
        if (dictionary.contains(key(TLOutlineNoteColumnKey)))
            for (size_t i = 0; i < m_columns.size(); ++i)
                if (m_columns[i].toDictionary().stringValue(key(TLOutlineColumnIdentifierKey)) == noteColumn)
                    m_noteColumnIndex = int(i);
    }
    const PlistArray &items = m_version >= 1
        ? dictionary.dictionaryValue(key(TLOutlineRootItemKey)).arrayValue(key(TLItemChildrenKey))
        : dictionary.arrayValue(key(TLItemChildrenKey));
    if (!m_model)
        return {};
    ImportLayout::ensureLineAccess();
    // Nothing built here is registered for undo. The shapes are created and joined first and added
    // to the model in one call at the end.
    VFWithoutUndo(m_model->undoManager(), [&] {
        const PlistArray sorted = sortedByRank(items);
        for (size_t i = 0; i < sorted.size(); ++i) {
            std::vector<int> indexes{int(i)};
            addShape(sorted[i].toDictionary(), indexes, nullptr);
        }
        m_model->addGraphics(m_built);
    });
    return m_built;
}

// Builds the shape of one item and, by recursion, everything beneath it. The path in indexes is
// shared by all levels: each call finds its own position there and must leave it as it was.
// Children come before the item's own texts, because a blank column may show a summary that is
// complete only when all children have been read. The summaries argument collects for the parent
// and is null for root items.
GraphicPtr TPOutlinerImport::addShape(const PlistDictionary &item, std::vector<int> &indexes, SummaryMap *summaries)
{
    GraphicPtr shape = makeShape(indexes);
    m_built.push_back(shape);
    // Notifications stay off until the texts are set; the matching call is at the end, so an early
    // return in between would leave them off.
    shape->disallowNotifications();

    SummaryMap childSummaries;
    // Root items have a path of length 1, so items at the deepest allowed level still get a shape,
    // but their children do not. This also bounds the recursion.
    if (int(indexes.size()) >= MaximumDepth) {
        if (!item.arrayValue(key(TLItemChildrenKey)).empty())
            m_warnings << QStringLiteral("Items nested more than %1 levels deep are left out.").arg(MaximumDepth);
    } else {
        const PlistArray children = sortedByRank(item.arrayValue(key(TLItemChildrenKey)));
        for (size_t j = 0; j < children.size(); ++j) {
            indexes.push_back(int(j));
            const GraphicPtr child = addShape(children[j].toDictionary(), indexes, &childSummaries);
            // Must come before the path is shortened, since the line's prototype is looked up by
            // the child's position.
            const GraphicPtr line = makeLine(indexes);
            indexes.pop_back();
            auto *lineGraphic = static_cast<LineGraphic *>(line.get());
            line->disallowNotifications();
            ImportLayout::glue(*lineGraphic, shape, child);
            line->allowNotifications();
            m_built.push_back(line);
        }
    }

    const std::vector<SolidGraphic *> texts = textObjects(shape.get());
    const PlistArray &values = item.arrayValue(key(TLItemColumnsKey));
    if (m_version == 0) {
        if (!texts.empty())
            texts.front()->setTextContents(AttributedString(item.stringValue(key(TLItemNameKey))));
    } else if (m_version < 5) {
        AttributedString name;
        // These versions store the name as RTF. Only its plain text is used, so its formatting is
        // dropped.
        RTFReader::read(item.stringValue(key(TLItemNameKey)).toLatin1(), &name);
        if (!texts.empty())
            texts.front()->setTextContents(AttributedString(name.plainText()));
    } else {
        // Joins the values that are not empty, one a line: "A", "", "B" give two lines. It stays
        // empty when the outline has no note column.
        QString rowText;
        if (m_noteColumnIndex != -1) {
            bool first = true;
            for (const Plist &value : values) {
                const QString text = value.toString();
                if (text.isEmpty())
                    continue;
                if (!first)
                    rowText += u'\n';
                rowText += text;
                first = false;
            }
        }
        // The notes are read without a running summary, so that they do not count towards the
        // parent's totals.
        if (const QString notesColumn = mappingDictionary.value(localizedNotesString()); !notesColumn.isEmpty()) {
            const QString notes = readColumnText(values, notesColumn, std::nullopt, nullptr);
            if (!notes.isEmpty())
                shape->setNotes(AttributedString(notes));
        }
        for (SolidGraphic *text : texts) {
            // Without a mapping, every text of the shape gets the whole row with its styles.
            if (mappingDictionary.isEmpty()) {
                text->setTextContents(styledRowText(values, item.arrayValue(key(TLItemColumnStylesKey))));
                continue;
            }
            // The text that came with the prototype acts as a placeholder naming the column to
            // fill in. If it is not mapped, or is mapped to "as is", it stays as the template has
            // it.
            const QString column = mappingDictionary.value(text->textContents().plainText());
            if (column.isEmpty() || column == localizedAsIsString())
                continue;
            if (column == notesColumnIdentifier) {
                text->setTextContents(AttributedString(rowText));
                continue;
            }
            std::optional<Summary> childSummary;
            if (const auto found = childSummaries.constFind(column); found != childSummaries.constEnd())
                childSummary = *found;
            // This call both reads the text to show and adds the item's value to the parent's
            // summary, so only columns that are mapped to a text are summed up.
            const QString shown = readColumnText(values, column, childSummary, summaries);
            // A column without text falls back on the whole row, so that the placeholder does not
            // remain.
            text->setTextContents(AttributedString(shown.isEmpty() ? rowText : shown));
        }
    }
    shape->allowNotifications();
    return shape;
}

// Joins the values as addShape does for its plain row text, but gives each the look of its own
// style. Without a note column the row is empty.
AttributedString TPOutlinerImport::styledRowText(const PlistArray &values, const PlistArray &styles) const
{
    AttributedString row;
    if (m_noteColumnIndex == -1)
        return row;
    const TextAttributes plain;
    bool first = true;
    for (size_t index = 0; index < values.size(); ++index) {
        const QString text = values[index].toString();
        if (text.isEmpty())
            continue;
        if (!first)
            row.append(QStringLiteral("\n"), plain);
        TextAttributes look = plain;
        // Styles are matched by position, and the index counts empty values too. A value without a
        // style dictionary keeps the plain look.
        if (index < styles.size() && styles[index].isDictionary())
            look.character = OutlineStyle::characterAttributes(styles[index].toDictionary(), plain.character);
        row.append(text, look);
        first = false;
    }
    return row;
}

// Finds the column's value, formats it and, if running is given, folds the number into the
// parent's summary. An item's own value takes precedence over the summary of its children, which
// is used where the value is blank.
QString TPOutlinerImport::readColumnText(const PlistArray &values, const QString &column,
                                         const std::optional<Summary> &childSummary, SummaryMap *running) const
{
    // A row may have fewer values than there are columns, so only positions present in both are
    // searched. The same number then serves as the mark for "not found".
    const size_t n = std::min(values.size(), m_columns.size());
    size_t index = n;
    for (size_t i = 0; i < n; ++i) {
        if (m_columns[i].toDictionary().stringValue(key(TLOutlineColumnIdentifierKey)) == column) {
            index = i;
            break;
        }
    }
    if (index == n)
        return {};
    const PlistDictionary &info = m_columns[index].toDictionary();
    const QString kind = info.stringValue(key(SummaryKey));
    std::optional<double> v;
    // A pair holds a sum and a count, as averages need: 30 over 3 items is 10. Other kinds hold
    // the finished number.
    if (childSummary)
        v = childSummary->isPair ? (childSummary->count > 0 ? childSummary->value / double(childSummary->count) : 0.0)
                                 : childSummary->value;
    // The number goes in as the children's summary and may come back as the item's own value; the
    // code below works with what comes back.
    const QString text = readColumnTextFromValue(values[index].toString(), info, v);
    if (!running || !isSummaryKind(kind))
        return text;

    const auto r = running->constFind(column);
    const bool haveR = r != running->constEnd();
    if (kind == u"average") {
        // Sums and counts are passed up rather than finished averages, so each contributing value
        // weighs the same. With {10, 1} so far, children with {30, 3} make it {40, 4}, and a
        // single 5 after that makes it {45, 5}. An item whose children gave a pair passes on that
        // pair, not its own number.
        if (childSummary && childSummary->isPair)
            (*running)[column] = {childSummary->value + (haveR ? r->value : 0), childSummary->count + (haveR ? r->count : 0), true};
        else if (haveR && v)
            (*running)[column] = {*v + r->value, r->count + 1, true};
        else if (v)
            (*running)[column] = {*v, 1, true};
    } else if (!haveR) {
        // The first number starts the summary for sum, minimum and maximum alike. An item without
        // a number leaves it unset, so a parent with no numbers beneath it stays blank and does
        // not show 0.
        if (v)
            (*running)[column] = {*v, 0, false};
    } else if (kind == u"sum") {
        (*running)[column] = {v.value_or(0) + r->value, 0, false};
    } else if (kind == u"minimum") {
        // Replaced only by a smaller number: 4 and then 2 leave 2. A missing number changes
        // nothing; the maximum below mirrors this.
        if (v && r->value > *v)
            (*running)[column] = {*v, 0, false};
    } else if (kind == u"maximum") {
        if (v && r->value < *v)
            (*running)[column] = {*v, 0, false};
    }
    return text;
}

// On entry v holds the children's summary, if there is one; on return it holds the number shown. A
// blank value therefore shows the summary, and a blank value without a summary shows nothing.
QString TPOutlinerImport::readColumnTextFromValue(const QString &value, const PlistDictionary &column,
                                                  std::optional<double> &v)
{
    const QString type = column.stringValue(key(TLOutlineColumnTypeKey));
    const PlistDictionary &formatter = column.dictionaryValue(key(FormatterKey));
    // Text that is not a number counts as 0, so "abc" in a formatted column is shown and summed as
    // zero.
    const auto numberOf = [&](const QString &text) {
        bool ok = false;
        const double number = text.trimmed().toDouble(&ok);
        return ok ? number : 0.0;
    };
    if (type == u"number") {
        // Without a pattern the text is passed through and not parsed, so the value does not enter
        // the summary.
        if (!formatter.contains(u"Format"))
            return value;
        if (!value.isEmpty())
            v = numberOf(value);
        return v ? OutlineNumberFormatter(formatter.stringValue(u"Format")).format(*v) : QString();
    }
    if (type == u"duration") {
        OutlineTimeSpanFormatter spans;
        spans.applySettings(formatter);
        // Durations are stored in seconds, so 14400 stands for 4 hours.
        if (!value.isEmpty())
            v = numberOf(value);
        return v ? spans.format(*v) : QString();
    }
    // Other column types show their text unchanged and leave v as it came.
    return value;
}
