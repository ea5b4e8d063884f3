/*
 * Turns a parsed data model into an entity diagram. readFromFileWithError parses the model first,
 * then goes over its entities twice: the first pass makes the tables and records them, with their
 * relationship rows, in two hashes, and the second looks up both ends of a line there. The passes
 * cannot be swapped or joined, since a relationship may name an entity further down the file. The
 * graphics gather in the filter and go to the model together, before the lines are tidied and the
 * canvas is laid out.
 */
#include "VTXCDataModelFilter.h"

#include "XCDataModelStrings.h"

#include <ImportSupport/ImportLayout.h>

#include <TavloShapes/Import/VTImportStatus.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/UndoManager.h>
#include <Vanta/VBAssertions.h>

#include <QtCore/QDebug>
#include <QtCore/QFileInfo>

namespace {

// Relationship "pets" of entity "Person" has the key "Person.pets", in the row index as well as in
// the set of drawn relationships.
QString relationshipKey(const QString &entity, const QString &relationship)
{
    return entity + u'.' + relationship;
}

// The first match in file order wins; when an entity lacks the relationship, later entities of the
// same name are still searched. The pointer leads into `model` and holds only while its vectors
// stay unchanged.
const XCRelationship *findRelationship(const XCDataModel &model, const QString &entity, const QString &name)
{
    for (const XCEntity &e : model.entities)
        if (e.name == entity)
            for (const XCRelationship &r : e.relationships)
                if (r.name == name)
                    return &r;
    return nullptr;
}

} // namespace

VTXCDataModelFilter::VTXCDataModelFilter() = default;

// With no panel to fill in, the target choice is set here and the settings count as complete at
// once.
bool VTXCDataModelFilter::settingsAreComplete()
{
    setTargetChoice(1);
    return true;
}

bool VTXCDataModelFilter::loadNib()
{
    NOTREACHED("the data-model import has no settings panel");
    return false;
}

std::optional<XCDataModel> VTXCDataModelFilter::openModel(Error *error)
{
    const QString path = fileToBeOpened().toLocalFile();
    const QString type = typeToBeOpened();
    // The type decides when there is one: anything but SingleModelType means a folder of versions.
    // Without a type the suffix decides, compared with case, so "Shop.xcdatamodeld" is versioned
    // and "Shop.xcdatamodel" is not.
    const bool versioned = type.isEmpty() ? QFileInfo(path).suffix() == u"xcdatamodeld"
                                          : type != QLatin1String(SingleModelType);
    return XCDataModel::open(path, versioned, error);
}

bool VTXCDataModelFilter::readFromFileWithError(Error *error)
{
    VTImportStatus &status = VTImportStatus::sharedStatus();
    status.beginOpeningFilename(fileToBeOpened().toLocalFile());
    const std::optional<XCDataModel> model = openModel(error);
    if (!model)
        return false;
    ImportLayout::ensureLineAccess();
    status.setMessage(QString());
    bool result = true;
    // `this->model()` is the canvas model; the bare name is the parsed data model, which hides the
    // method here. A return inside the lambda would leave only the lambda, so failure travels out
    // through `result`.
    VFWithoutUndo(this->model() ? this->model()->undoManager() : nullptr, [&] {
        try {
            configureLayout();
            for (const XCEntity &entity : model->entities)
                createShapeForEntity(entity);
            for (const XCEntity &entity : model->entities)
                createRelationshipsForEntity(entity, *model);
            // The lines are listed before the hand-over, so tidyLines works on the list as it
            // stood then.
            const GraphicList lines = allLines();
            addLinesAndOthersToModel();
            EntityDiagram::tidyLines(lines);
            ImportLayout::layOutNow(this->model());
        } catch (const std::exception &exception) {
            result = setError(error, errorFromException(exception));
        }
    });
    // An unnamed entity still has its table (headed "Entity"); the import goes on.
    if (result && m_missingEntityName)
        addWarning(XCDataModelFilterStrings::tr("Missing entity name"));
    status.incrementWork();
    status.done();
    return result;
}

void VTXCDataModelFilter::configureLayout()
{
    EntityDiagram::configureLayout(model());
}

bool VTXCDataModelFilter::createShapeForEntity(const XCEntity &entity)
{
    if (entity.name.isEmpty())
        m_missingEntityName = true;
    EntityDiagram::CellPtr header =
        EntityDiagram::makeCell(entity.name.isEmpty() ? QStringLiteral("Entity") : entity.name, true);
    std::vector<EntityDiagram::CellPtr> rows;
    rows.reserve(size_t(entity.attributes.size()) + entity.relationships.size());
    for (const QString &attribute : entity.attributes)
        rows.push_back(EntityDiagram::makeCell(attribute, false));
    for (const XCRelationship &relationship : entity.relationships) {
        rows.push_back(EntityDiagram::makeCell(relationship.name, false));
        // An unnamed entity has no key to be found by, so its rows are drawn but not indexed. For
        // a repeated key the first row stays in the index.
        if (!entity.name.isEmpty()) {
            const QString key = relationshipKey(entity.name, relationship.name);
            if (!m_relationshipSources.contains(key))
                m_relationshipSources.insert(key, EntityDiagram::asGraphic(rows.back()));
        }
    }
    const GraphicPtr graphic = EntityDiagram::makeEntityGraphic(header, rows);
    // Of two entities with one name both get a table, but lines that end at a table find the
    // first.
    if (!entity.name.isEmpty() && !m_shapeDictionary.contains(entity.name))
        m_shapeDictionary.insert(entity.name, graphic);
    addOther(graphic);
    return true;
}

// Draws one line for a relationship and its inverse. If Person.pets has the inverse Pet.owner, the
// pass over Person marks both keys as drawn, and the pass over Pet skips "Pet.owner".
bool VTXCDataModelFilter::createRelationshipsForEntity(const XCEntity &entity, const XCDataModel &model)
{
    for (const XCRelationship &relationship : entity.relationships) {
        if (relationship.destinationEntity.isEmpty())
            continue;
        const QString key = relationshipKey(entity.name, relationship.name);
        if (m_drawnRelationships.contains(key))
            continue;
        // An inverse that is named but not found in the model counts as none; the line then ends
        // at the destination's table instead of at a row.
        const XCRelationship *inverse = relationship.inverseName.isEmpty()
            ? nullptr
            : findRelationship(model, relationship.inverseEntity, relationship.inverseName);
        const QString inverseKey = inverse ? relationshipKey(relationship.inverseEntity, inverse->name) : QString();
        const GraphicPtr source = entity.name.isEmpty() ? nullptr : m_relationshipSources.value(key);
        const GraphicPtr target = inverse ? m_relationshipSources.value(inverseKey)
                                          : m_shapeDictionary.value(relationship.destinationEntity);
        if (!source) {
            qWarning().noquote() << EntityDiagram::formatLogLine(
                QStringLiteral("Relation %@.%@ -> %@: Entity \"%@\" not found in index"),
                {entity.name, relationship.name, relationship.destinationEntity, entity.name});
            continue;
        }
        if (!target) {
            qWarning().noquote() << EntityDiagram::formatLogLine(
                QStringLiteral("Relation %@ -> %@: Entity \"%@\" not found in index"),
                {entity.name, relationship.destinationEntity, relationship.destinationEntity});
            continue;
        }
        // Marked before the search for an existing line, so the inverse is skipped later even when
        // no new line is made now.
        m_drawnRelationships.insert(key);
        if (inverse)
            m_drawnRelationships.insert(inverseKey);
        if (findLineBetween(source.get(), target.get()))
            continue;
        // The target goes in first, so the line's tail lies at the destination: a to-many
        // Person.pets has its arrow at the Pet end, and a to-many inverse has one at the head, at
        // Person.
        const EntityDiagram::LinePtr line = EntityDiagram::makeRelationshipLine(target, source, m_bends);
        if (relationship.toMany)
            EntityDiagram::setTailArrowType(*line, ToManyArrowType);
        if (inverse && inverse->toMany)
            EntityDiagram::setHeadArrowType(*line, ToManyArrowType);
        addLine(EntityDiagram::asGraphic(line));
    }
    return true;
}

EntityDiagram::LinePtr VTXCDataModelFilter::findLineBetween(Graphic *source, Graphic *destination) const
{
    return EntityDiagram::findLineBetween(allLines(), source, destination);
}
