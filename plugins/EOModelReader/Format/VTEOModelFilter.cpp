/*
 * Turns an entity index and its per-entity property lists into tables, lines and labels on the
 * canvas. readFromFileWithError() drives it: loadIndexFile() goes over the index twice, first
 * making a table per entity and filing the named ones in m_shapeDictionary, then drawing
 * relationships, whose ends are looked up there. Finished lines are copied to m_collectedLines
 * before they go to the model, because the tidy-up after layout needs them. A failing entity does
 * not stop the others: the first error is kept and returned at the end, with the rest of the
 * diagram in place.
 */
#include "VTEOModelFilter.h"

#include "EOModelStrings.h"
#include "EntityDiagram.h"

#include <ImportSupport/ImportLayout.h>
#include <ImportSupport/ModelFileReading.h>

#include <TavloShapes/Import/VTImportStatus.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QDebug>
#include <QtCore/QDir>

namespace {

constexpr const char *IndexFileName = "index.eomodeld";

// The description is the same for each parse failure; what differs is the reason, which
// loadIndexFile() also writes to its log line.
Error parseError(const QString &reason)
{
    return VTImportFilter::makeError(TavloErrors::ParseFailed, EOModelFilterStrings::tr("Could not parse EOModel"),
                                     reason);
}

// Just the exact string "Y" counts as yes; "y", "YES" or an empty string mean no.
bool isYes(const Plist &value)
{
    return value.toString() == u"Y";
}

// Writes to result only on success, so on failure the caller's dictionary stays as it was and the
// error tells why.
bool readPlistFile(const QString &folder, const QString &fileName, PlistDictionary *result, Error *error)
{
    QByteArray bytes;
    if (!ModelFileReading::readFileInFolder(folder, fileName, &bytes, TavloErrors::Domain, TavloErrors::ParseFailed,
                                            EOModelFilterStrings::tr("Could not parse EOModel"), error))
        return false;
    Error readError;
    const Plist plist = PlistIO::read(bytes, &readError);
    if (!plist.isDictionary()) {
        // A null readError means the content was parsed but is something else, such as an array,
        // so the message names the file. Otherwise the parser's own description becomes the
        // reason.
        const QString reason = readError.isNull()
            ? EOModelFilterStrings::tr("\"%1\" does not hold a dictionary.").arg(fileName)
            : readError.localizedDescription();
        return setError(error, parseError(reason));
    }
    *result = plist.toDictionary();
    return true;
}

} // namespace

VTEOModelFilter::VTEOModelFilter() = default;

// Loading and layout have separate try blocks so that a failed load still gets its partial diagram
// laid out. An exception from either step becomes an error and a false result.
bool VTEOModelFilter::readFromFileWithError(Error *error)
{
    VTImportStatus &status = VTImportStatus::sharedStatus();
    const QString folder = fileToBeOpened().toLocalFile();
    status.beginOpeningFilename(folder);
    bool result = true;
    try {
        result = loadIndexFile(folder, error);
    } catch (const std::exception &exception) {
        result = setError(error, parseError(QString::fromLocal8Bit(exception.what())));
    }
    // The application reports a failure once the import returns; what could be built stays
    // on the canvas and is laid out.
    status.setMessage(QString());
    try {
        layOutDiagram();
    } catch (const std::exception &exception) {
        result = setError(error, errorFromException(exception));
    }
    // This is the extra unit in the total set by loadIndexFile(): with 3 entities the total is 7,
    // made of 3 tables, 3 relationship steps and this one for the layout.
    status.incrementWork();
    status.done();
    return result;
}

void VTEOModelFilter::layOutDiagram()
{
    VTModel *canvas = model();
    if (!canvas)
        return;
    // The three steps run outside undo and in this order: the settings must be in place before the
    // layout uses them, and the lines can be tidied only once the tables have their final places.
    // If loading ended early, m_collectedLines is empty.
    VFWithoutUndo(canvas->undoManager(), [&] {
        EntityDiagram::configureLayout(canvas);
        ImportLayout::layOutNow(canvas);
        EntityDiagram::tidyLines(m_collectedLines);
    });
}

bool VTEOModelFilter::loadIndexFile(const QString &folder, Error *error)
{
    ImportLayout::ensureLineAccess();
    PlistDictionary index;
    Error indexError;
    // Without the index there is nothing to build, so this failure ends the load at once, unlike a
    // failure in a single entity below.
    if (!readPlistFile(folder, QString::fromLatin1(IndexFileName), &index, &indexError)) {
        const QString reason = indexError.localizedFailureReason().isEmpty()
            ? QStringLiteral("unknown error")
            : indexError.localizedFailureReason();
        qWarning().noquote() << EntityDiagram::formatLogLine(QStringLiteral("%@: %@: %@"),
                                                             {QStringLiteral("VTEOModelFilter"), folder, reason});
        return setError(error, indexError);
    }
    const PlistArray &entities = index.arrayValue(u"entities");
    // Checked before any table is made: 10000 entities pass, 10001 fail and leave the canvas
    // without tables.
    if (qsizetype(entities.size()) > MaximumEntities)
        return setError(error, parseError(EOModelFilterStrings::tr("The model lists %1 entities; at most %2 can be imported.")
                                              .arg(qsizetype(entities.size()))
                                              .arg(MaximumEntities)));
    VTImportStatus &status = VTImportStatus::sharedStatus();
    status.setTotalWork(2 * qint64(entities.size()) + 1);

    Error firstError;
    // Keeps the first error and drops later ones. A failure that brought no error is replaced by a
    // parse error with an empty reason, since a null firstError would read as success further
    // down.
    auto keep = [&](const Error &e) {
        if (firstError.isNull())
            firstError = e.isNull() ? parseError(QString()) : e;
    };
    // All tables are made before any relationship is read, because a relationship may point to an
    // entity that comes later in the index.
    for (const Plist &entry : entities) {
        const PlistDictionary &entity = entry.toDictionary();
        const QString name = entity.stringValue(u"name");
        status.setMessage(name.isEmpty() ? QStringLiteral("(unnamed entity)") : name);
        Error entityError;
        if (!createShapeForEntity(entity, folder, &entityError))
            keep(entityError);
        status.incrementWork();
    }
    // Entities without a name have no file to read and no entry in m_shapeDictionary, so they are
    // passed over here, but they still count as a unit of work to keep the total right.
    for (const Plist &entry : entities) {
        const QString name = entry.toDictionary().stringValue(u"name");
        if (!name.isEmpty()) {
            status.setMessage(name);
            Error relationshipError;
            if (!createRelationshipsForEntity(name, folder, &relationshipError))
                keep(relationshipError);
        }
        status.incrementWork();
    }
    m_collectedLines = allLines();
    addLinesAndOthersToModel();
    if (!firstError.isNull())
        return setError(error, firstError);
    return true;
}

// Returns false when the entity's file can't be read, yet still adds a table with the header
// alone, so relationships from other entities have something to point to. Passing the property
// limit is different: that returns before a table is made. An entry with neither name nor class
// name is skipped and counts as success.
bool VTEOModelFilter::createShapeForEntity(const PlistDictionary &entity, const QString &folder, Error *error)
{
    const QString name = entity.stringValue(u"name");
    const QString className = entity.stringValue(u"className");
    if (name.isEmpty() && className.isEmpty())
        return true;
    EntityDiagram::CellPtr header = EntityDiagram::makeCell(name.isEmpty() ? className : name, true);
    // An entity that has just a class name fails here with "Missing entity name", but its header
    // is still drawn below.
    const std::optional<PlistDictionary> contents = dictionaryForEntity(name, folder, error);
    // One branch is a temporary, so the conditional yields an array of its own, and the reference
    // keeps it alive until the method ends.
    const PlistArray &properties = contents ? contents->arrayValue(u"classProperties") : PlistArray();
    if (contents && qsizetype(properties.size()) > MaximumPropertiesPerEntity) {
        return setError(error, parseError(EOModelFilterStrings::tr("The entity \"%1\" has %2 class properties; at most %3 can be imported.")
                                              .arg(name)
                                              .arg(qsizetype(properties.size()))
                                              .arg(MaximumPropertiesPerEntity)));
    }
    std::vector<EntityDiagram::CellPtr> rows;
    for (const Plist &property : properties)
        if (property.isString())
            rows.push_back(EntityDiagram::makeCell(property.toString(), false));
    const GraphicPtr graphic = EntityDiagram::makeEntityGraphic(header, rows);
    // Inserting a name that is already there replaces the earlier table, so with duplicate
    // entities the lines go to the last one.
    if (!name.isEmpty())
        m_shapeDictionary.insert(name, graphic);
    addOther(graphic);
    return contents.has_value();
}

std::optional<PlistDictionary> VTEOModelFilter::dictionaryForEntity(const QString &entityName, const QString &folder,
                                                                    Error *error)
{
    // Without this check an empty name would lead to reading a file called ".plist".
    if (entityName.isEmpty()) {
        const QString text = EOModelFilterStrings::tr("Missing entity name");
        setError(error, makeError(TavloErrors::ParseFailed, text, text));
        return std::nullopt;
    }
    PlistDictionary result;
    if (!readPlistFile(folder, entityName + QStringLiteral(".plist"), &result, error))
        return std::nullopt;
    return result;
}

bool VTEOModelFilter::createRelationshipsForEntity(const QString &entityName, const QString &folder, Error *error)
{
    // The file is read a second time here. If that fails as it did in the first pass, keep()
    // already holds the earlier error.
    const std::optional<PlistDictionary> contents = dictionaryForEntity(entityName, folder, error);
    if (!contents)
        return false;
    const PlistArray &relationships = contents->arrayValue(u"relationships");
    if (qsizetype(relationships.size()) > MaximumRelationshipsPerEntity)
        return setError(error, parseError(EOModelFilterStrings::tr("The entity \"%1\" has %2 relationships; at most %3 can be imported.")
                                              .arg(entityName)
                                              .arg(qsizetype(relationships.size()))
                                              .arg(MaximumRelationshipsPerEntity)));
    // Null when the first pass made no table for the entity, for instance because it passed the
    // property limit; each of its relationships is then logged and skipped below.
    const GraphicPtr entityGraphic = m_shapeDictionary.value(entityName);
    for (const Plist &entry : relationships) {
        const PlistDictionary &relationship = entry.toDictionary();
        const QString relationshipName = relationship.stringValue(u"name");
        if (!relationship.value(u"destination").isString())
            continue;
        const QString destinationName = relationship.stringValue(u"destination");

        // The line ends at the row that shows the relationship's name. A relationship that is not
        // among the class properties has no row and uses the whole table instead.
        GraphicPtr source = entityGraphic;
        if (!relationshipName.isEmpty())
            if (GraphicPtr row = EntityDiagram::rowShowing(entityGraphic, relationshipName))
                source = row;
        const GraphicPtr destination = EntityDiagram::headerOf(m_shapeDictionary.value(destinationName));
        if (!source) {
            qWarning().noquote() << EntityDiagram::formatLogLine(
                QStringLiteral("Relation %@.%@ -> %@: Entity \"%@\" not found in index"),
                {entityName, relationshipName, destinationName, entityName});
            continue;
        }
        if (!destination) {
            qWarning().noquote() << EntityDiagram::formatLogLine(
                QStringLiteral("Relation %@ -> %@: Entity \"%@\" not found in index"),
                {entityName, destinationName, destinationName});
            continue;
        }
        // To-many is tested first, so a relationship with both flags set to "Y" gets "*". With
        // neither flag it gets "0..1".
        const QString labelText = isYes(relationship.value(u"isToMany"))   ? QStringLiteral("*")
                                  : isYes(relationship.value(u"isMandatory")) ? QStringLiteral("1")
                                                                              : QStringLiteral("0..1");
        const GraphicPtr label = createLabel(labelText);
        // Say Customer.orders is read first: its line has its tail at Order's header and its head
        // at the "orders" row, with the label at the head. When Order.customer follows, that line
        // is found, its tail moves from the header to the "customer" row, and the second label
        // goes to the tail.
        if (const EntityDiagram::LinePtr inverse = findLineBetween(source.get(), destination.get())) {
            EntityDiagram::retargetTail(*inverse, source);
            EntityDiagram::attachLabel(*inverse, label, EntityDiagram::TailLabelPosition);
        } else {
            // m_bends starts from a fixed seed, so reading the same model again draws the same
            // sequence of numbers.
            const EntityDiagram::LinePtr line = EntityDiagram::makeRelationshipLine(destination, source, m_bends);
            addLine(EntityDiagram::asGraphic(line));
            EntityDiagram::attachLabel(*line, label, EntityDiagram::HeadLabelPosition);
        }
    }
    return true;
}

EntityDiagram::LinePtr VTEOModelFilter::findLineBetween(Graphic *source, Graphic *destination) const
{
    return EntityDiagram::findLineBetween(allLines(), source, destination);
}

EntityDiagram::LinePtr VTEOModelFilter::oldFindLineBetween(Graphic *a, Graphic *b) const
{
    return EntityDiagram::oldFindLineBetween(allLines(), a, b);
}

GraphicPtr VTEOModelFilter::createLabel(const QString &text) const
{
    return EntityDiagram::createLabel(text);
}
