/*
 * Writes small model folders into temporary directories, imports them with VTEOModelFilter and
 * checks the shapes, lines, labels, canvas settings, progress and errors that result. Test data
 * starts as Entity and Relationship values; indexText and entityText turn them into property list
 * text, and writeModel puts that on disk and answers the folder to import. Most tests then hand
 * the folder to runImport, while one calls the filter's building steps itself, making the entity
 * shapes before the relationships that join them. Graphics are mostly recognised by their shown
 * text, so names within a model have to be distinct enough to tell them apart.
 */
#include "support/ImportTestSupport.h"

#include <EOModelReader/Format/EntityDiagram.h>
#include <EOModelReader/Format/VTEOModelFilter.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Graphics/VTLabelConnection.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Import/VTImportStatus.h>

#include <QtCore/QTemporaryDir>

#include <TavloShapes/Model/VTPortfolio.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace ImportTestSupport;

namespace {

// One relationship as entityText writes it. The destination is an entity's name, and a name that
// the index does not list gets no line.
struct Relationship
{
    QString name, destination;
    bool toMany = false, mandatory = false;
};

struct Entity
{
    QString name, className;
    // Becomes the classProperties list. A relationship gets a row in the table only when its name
    // is listed here too; otherwise its line starts at the header.
    QStringList properties;
    std::vector<Relationship> relationships;
    // When false the entity is still listed in the index but writeModel makes no .plist for it, so
    // a test can leave the file out or put something else in its place.
    bool writeFile = true;
};

QByteArray quoted(const QString &text)
{
    // Backslashes have to be doubled before quotes are escaped. In this order a"b becomes a\"b;
    // the other way round the backslash just added would itself be doubled, giving a\\"b, and the
    // string would end at the quote.
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return '"' + escaped.toUtf8() + '"';
}

QByteArray indexText(const std::vector<Entity> &entities)
{
    QByteArray text = "{\n    EOModelVersion = \"2.1\";\n    entities = (\n";
    for (size_t i = 0; i < entities.size(); ++i) {
        text += "        {className = " + quoted(entities[i].className) + "; name = " + quoted(entities[i].name) + "; }";
        // Entries are separated by commas with none after the last, so two entities give one comma
        // and an empty list gives empty parentheses.
        text += i + 1 < entities.size() ? ",\n" : "\n";
    }
    return text + "    );\n}\n";
}

QByteArray entityText(const Entity &entity)
{
    QByteArray text = "{\n    name = " + quoted(entity.name) + ";\n    className = " + quoted(entity.className) + ";\n";
    // The id attribute is the same for each entity and is not put into classProperties, so it adds
    // no row to a table.
    text += "    attributes = ({columnName = ID; name = id; valueClassName = NSNumber; });\n";
    text += "    classProperties = (";
    for (qsizetype i = 0; i < entity.properties.size(); ++i)
        text += (i ? ", " : "") + quoted(entity.properties[i]);
    text += ");\n    relationships = (\n";
    for (size_t i = 0; i < entity.relationships.size(); ++i) {
        const Relationship &r = entity.relationships[i];
        // isToMany is always written as Y or N, while isMandatory appears only when it is set. An
        // optional relationship therefore tests how the filter reads a missing key, not an
        // explicit N.
        text += "        {name = " + quoted(r.name) + "; destination = " + quoted(r.destination) + "; isToMany = "
            + (r.toMany ? "Y" : "N") + "; " + (r.mandatory ? "isMandatory = Y; " : "") + "joinSemantic = EOInnerJoin; }";
        text += i + 1 < entity.relationships.size() ? ",\n" : "\n";
    }
    return text + "    );\n}\n";
}

/// Writes a model folder "Model.eomodeld" inside `root` and answers its path.
QString writeModel(const QString &root, const std::vector<Entity> &entities)
{
    // The folder name is fixed, so one root holds one model; tests that need several models make a
    // new temporary directory for each.
    const QString model = QDir(root).filePath(QStringLiteral("Model.eomodeld"));
    writeFile(model, QStringLiteral("index.eomodeld"), indexText(entities));
    // The index above lists all entities, with or without a file. An entity with an empty name is
    // skipped here because its file would be called just ".plist".
    for (const Entity &entity : entities)
        if (entity.writeFile && !entity.name.isEmpty())
            writeFile(model, entity.name + QStringLiteral(".plist"), entityText(entity));
    return model;
}

/// The header text of the table (or shape) a graphic belongs to.
QString entityOf(const GraphicPtr &graphic)
{
    // Climbing to the outermost ancestor leads from a row to its table, so the row "as" answers
    // "B". A null graphic gives an empty string, which makes a comparison fail where a dereference
    // would crash.
    return graphic ? EntityDiagram::cellText(EntityDiagram::headerOf(graphic->greatestAncestor())) : QString();
}

GraphicPtr labelWithText(const LineGraphic &line, const QString &text)
{
    // Labels are found by text so that tests do not depend on their order. The result is null when
    // no label matches, and callers must check it before use.
    for (const GraphicPtr &label : line.labels())
        if (EntityDiagram::cellText(label.get()) == text)
            return label;
    return nullptr;
}

// A.b is a mandatory to-one relationship to B, and B.as is the to-many relationship back to A, so
// the two are inverses. Entity A has to stay first, since another test copies this list and
// extends entry 0.
const std::vector<Entity> ownerAndItems = {
    {"A", "A", {"title", "b"}, {{"b", "B", false, true}}},
    {"B", "B", {"label", "as"}, {{"as", "A", true, false}}},
};

} // namespace

TEST(EOModelReader, RelationshipAndInverseShareOneLabelledLine)
{
    QTemporaryDir dir;
    VTEOModelFilter filter;
    const ImportRun run = runImport(filter, writeModel(dir.path(), ownerAndItems));
    ASSERT_TRUE(run.ok) << run.error.toString().toStdString();
    const auto lines = linesOf(run.graphics());
    // Two relationships are written, one in each entity file, yet a single line is expected
    // because each is the inverse of the other.
    ASSERT_EQ(lines.size(), 1u);
    const LineGraphic &line = *lines.front();
    EXPECT_EQ(EntityDiagram::cellText(line.tailGraphic().get()), QStringLiteral("as"));
    EXPECT_EQ(entityOf(line.tailGraphic()), QStringLiteral("B"));
    EXPECT_EQ(EntityDiagram::cellText(line.headGraphic().get()), QStringLiteral("b"));
    EXPECT_EQ(entityOf(line.headGraphic()), QStringLiteral("A"));
    ASSERT_EQ(line.labels().size(), 2u);
    // The "1" comes from the mandatory to-one b and the "*" from the to-many as.
    const GraphicPtr one = labelWithText(line, QStringLiteral("1"));
    const GraphicPtr many = labelWithText(line, QStringLiteral("*"));
    ASSERT_TRUE(one && many);
    EXPECT_EQ(line.lineType(), VTLineType::Orthogonal);
    const double length = line.bezierLength();
    // Each label sits 14 from its end of the line, so the line must be longer than 28 for the two
    // not to meet or cross.
    ASSERT_GT(length, 28.0);
    EXPECT_NEAR(one->labelConnection()->position(), 1.0 - 14.0 / length, 1e-9);
    EXPECT_NEAR(many->labelConnection()->position(), 14.0 / length, 1e-9);
    EXPECT_DOUBLE_EQ(one->labelConnection()->offset(), 5.0);

    // Two tables, each a bold header over its class properties.
    int tables = 0;
    for (const GraphicPtr &g : run.graphics())
        if (auto table = std::dynamic_pointer_cast<TableGroup>(g)) {
            ++tables;
            // Three rows are the header and two class properties, for example A over title and b.
            // The id attribute does not count.
            EXPECT_EQ(table->numberOfRows(), 3);
            EXPECT_EQ(table->numberOfColumns(), 1);
        }
    EXPECT_EQ(tables, 2);
    const auto layout = run.canvas()->layoutInfo();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->layoutType(), 1);
    EXPECT_EQ(layout->hierarchicalOrientation(), 0);
    EXPECT_TRUE(layout->layoutAfterImport());
    EXPECT_EQ(run.canvas()->spaceBetweenObjectsInRow(), 72.0);
    EXPECT_EQ(run.canvas()->spaceBetweenObjectsInColumn(), 72.0);
    ASSERT_TRUE(run.canvas()->portfolio());
    EXPECT_FALSE(run.canvas()->portfolio()->pageBreaksVisible());
}

TEST(EOModelReader, LabelsFollowCardinality)
{
    struct Case
    {
        const char *name;
        bool toMany, mandatory;
        const char *label;
    };
    // To-many outranks mandatory: with both set the label is still "*". The mandatory flag only
    // decides between "1" and "0..1" for a to-one relationship.
    const std::vector<Case> cases = {
        {"to-many", true, false, "*"},
        {"to-many and mandatory", true, true, "*"},
        {"mandatory to-one", false, true, "1"},
        {"optional to-one", false, false, "0..1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        // B has no relationship back to A, so the line carries only one label, the one for b.
        const QString model = writeModel(dir.path(), {{"A", "A", {"b"}, {{"b", "B", c.toMany, c.mandatory}}}, {"B", "B", {"x"}, {}}});
        VTEOModelFilter filter;
        const ImportRun run = runImport(filter, model);
        ASSERT_TRUE(run.ok);
        const auto lines = linesOf(run.graphics());
        ASSERT_EQ(lines.size(), 1u);
        ASSERT_EQ(lines.front()->labels().size(), 1u);
        EXPECT_EQ(EntityDiagram::cellText(lines.front()->labels().front().get()), QString::fromLatin1(c.label));
        // Without an inverse, the line runs from the destination's header to the row.
        EXPECT_EQ(EntityDiagram::cellText(lines.front()->tailGraphic().get()), QStringLiteral("B"));
        EXPECT_EQ(EntityDiagram::cellText(lines.front()->headGraphic().get()), QStringLiteral("b"));
    }
}

TEST(EOModelReader, BuildingStepsOneByOne)
{
    QTemporaryDir dir;
    const QString model = writeModel(dir.path(), {
                                                     {"Node", "Node", {"parent"}, {{"parent", "Node", false, false}}},
                                                     {"Tag", "Tag", {}, {{"node", "Node", false, true}}},
                                                     {"", "Anonymous", {}, {}},
                                                 });
    // This test does not go through runImport, so it calls application() itself before the filter
    // makes any shapes.
    application();
    VTEOModelFilter filter;
    Error error;
    // Both ends are made as shapes before any relationship is, so that the lines created further
    // down have something to connect.
    EXPECT_TRUE(filter.createShapeForEntity({{"name", "Node"}, {"className", "Node"}}, model, &error));
    EXPECT_TRUE(filter.createShapeForEntity({{"name", "Tag"}, {"className", "Tag"}}, model, &error));
    // An entry with both names empty is accepted and makes no shape; the count of shapes below
    // depends on that.
    EXPECT_TRUE(filter.createShapeForEntity({{"name", ""}, {"className", ""}}, model, &error));

    // An empty name with a class name shows the class name; its file cannot be named.
    Error missing;
    EXPECT_FALSE(filter.createShapeForEntity({{"name", ""}, {"className", "Anonymous"}}, model, &missing));
    EXPECT_EQ(missing.domain(), QStringLiteral("TavloErrorDomain"));
    EXPECT_EQ(missing.code(), 4);
    EXPECT_EQ(missing.localizedDescription(), QStringLiteral("Missing entity name"));
    EXPECT_EQ(missing.localizedFailureReason(), QStringLiteral("Missing entity name"));
    // Four calls leave three shapes: Node, Tag and Anonymous. The entry without any name made
    // none, while the call that failed still left its header behind.
    ASSERT_EQ(filter.allOthers().size(), 3u);
    EXPECT_EQ(EntityDiagram::cellText(filter.allOthers().back().get()), QStringLiteral("Anonymous"));

    // An entity without class properties is a plain header, and its relationships start there.
    const GraphicPtr tag = filter.shapeDictionary().value(QStringLiteral("Tag"));
    ASSERT_TRUE(tag);
    EXPECT_FALSE(std::dynamic_pointer_cast<TableGroup>(tag));
    EXPECT_TRUE(filter.createRelationshipsForEntity(QStringLiteral("Tag"), model, &error));
    ASSERT_EQ(filter.allLines().size(), 1u);
    auto tagLine = std::dynamic_pointer_cast<LineGraphic>(filter.allLines().back());
    EXPECT_EQ(tagLine->headGraphic(), tag);
    // With no bends the line has just its two end points.
    EXPECT_EQ(tagLine->pointCount(), 2);

    // A relationship of an entity to itself is made with two bend points.
    EXPECT_TRUE(filter.createRelationshipsForEntity(QStringLiteral("Node"), model, &error));
    ASSERT_EQ(filter.allLines().size(), 2u);
    auto selfLine = std::dynamic_pointer_cast<LineGraphic>(filter.allLines().back());
    // Four points are the two ends, at indexes 0 and 3, and the two bends between them, which the
    // loop below checks at indexes 1 and 2.
    EXPECT_EQ(selfLine->pointCount(), 4);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_GE(selfLine->pointAtIndex(i).x(), 0.0);
        EXPECT_LT(selfLine->pointAtIndex(i).y(), 100.0);
    }
    // The self line also touches Node, but the search must answer the line whose two ends are Tag
    // and Node.
    EXPECT_EQ(filter.oldFindLineBetween(tag.get(), filter.shapeDictionary().value("Node").get()), tagLine);
}

TEST(EOModelReader, ProgressCountsTwoStepsPerEntityAndOne)
{
    QTemporaryDir dir;
    const QString model = writeModel(dir.path(), {{"A", "A", {"x"}, {}}, {"B", "B", {"y"}, {}}, {"C", "C", {}, {}}});
    qint64 total = 0, work = 0;
    VTImportStatus &status = VTImportStatus::sharedStatus();
    // The status is one shared object, so the observer keeps the highest values seen while the
    // import runs. Reading it only afterwards would depend on what state the import leaves it in.
    const NotificationToken token = status.observe([&] {
        total = std::max(total, status.totalWork());
        work = std::max(work, status.work());
    });
    VTEOModelFilter filter;
    EXPECT_TRUE(runImport(filter, model).ok);
    // Three entities at two steps each, plus one, make 2 x 3 + 1 = 7. The work done must reach the
    // same number as the total announced.
    EXPECT_EQ(total, 7);
    EXPECT_EQ(work, 7);
}

TEST(EOModelReader, MissingEntityFileDrawsHeaderAndReportsAfterBuilding)
{
    QTemporaryDir dir;
    // Works on a copy, since the shared list is also used by another test.
    std::vector<Entity> entities = ownerAndItems;
    // Ghost is in the index without a file, while Unlisted, used below, is not in the index at
    // all. The first still gets a header and a line; the second gets neither.
    entities.push_back({"Ghost", "Ghost", {"boo"}, {}, false});
    entities[0].relationships.push_back({"ghost", "Ghost", false, false});
    entities[0].relationships.push_back({"nowhere", "Unlisted", false, false});
    entities[0].properties << "ghost" << "nowhere";
    VTEOModelFilter filter;
    const ImportRun run = runImport(filter, writeModel(dir.path(), entities));
    // The run reports failure although its graphics are kept, so a missing entity file does not
    // stop the remaining entities and lines from being built.
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(run.error.code(), 4);
    EXPECT_EQ(run.error.domain(), QStringLiteral("TavloErrorDomain"));
    // Everything else was built: three entity graphics, the shared A-B line and the line to
    // the header-only Ghost; nothing for the unlisted destination.
    EXPECT_EQ(run.graphics().size(), 5u);
    EXPECT_EQ(linesOf(run.graphics()).size(), 2u);
    const GraphicPtr ghost = filter.shapeDictionary().value(QStringLiteral("Ghost"));
    ASSERT_TRUE(ghost);
    // The property "boo" would have to come from the missing file, so Ghost has no rows and stays
    // a plain header.
    EXPECT_FALSE(std::dynamic_pointer_cast<TableGroup>(ghost));
}

// Each case builds its own input and must end with the same error domain and code. A plain header
// may remain, but no table may, because a table would mean that class properties were read.
TEST(EOModelReader, BadAndHostileModelsFailWithAnError)
{
    struct Case
    {
        const char *name;
        // Writes the input below root and answers the path to import.
        std::function<QString(const QString &root)> make;
        bool builtTable; // whether the entity named "Victim" may still become a table
    };
    const std::vector<Case> cases = {
        {"no index", [](const QString &root) {
             // The folder exists but holds no index.eomodeld.
             QDir(root).mkpath(QStringLiteral("Empty.eomodeld"));
             return QDir(root).filePath(QStringLiteral("Empty.eomodeld"));
         }, false},
        {"index syntax error", [](const QString &root) {
             writeFile(root, QStringLiteral("M.eomodeld/index.eomodeld"), "{ entities = ( {name = A; ");
             return QDir(root).filePath(QStringLiteral("M.eomodeld"));
         }, false},
        {"index is an array", [](const QString &root) {
             // This text is a well-formed property list, but its top level is an array where the
             // index has to be a dictionary.
             writeFile(root, QStringLiteral("M.eomodeld/index.eomodeld"), "(a, b)");
             return QDir(root).filePath(QStringLiteral("M.eomodeld"));
         }, false},
        {"deeply nested index", [](const QString &root) {
             // The list is nested 200,000 levels deep. A parser that recursed once per level
             // without a limit would run out of stack here.
             writeFile(root, QStringLiteral("M.eomodeld/index.eomodeld"),
                       "{entities = " + QByteArray(200000, '(') + QByteArray(200000, ')') + ";}");
             return QDir(root).filePath(QStringLiteral("M.eomodeld"));
         }, false},
        {"entity name climbs out of the folder", [](const QString &root) {
             // A complete entity with a class property is placed beside the model folder. The name
             // "../Victim" plus ".plist" leads exactly to it, so a table in the result would show
             // that the file had been read.
             writeFile(root, QStringLiteral("Victim.plist"), entityText({"Victim", "V", {"secret"}, {}}));
             const QString model = writeModel(root, {{"../Victim", "Victim", {}, {}, false}});
             return model;
         }, false},
        {"entity file links out of the folder", [](const QString &root) {
             writeFile(root, QStringLiteral("outside.plist"), entityText({"Victim", "V", {"secret"}, {}}));
             const QString model = writeModel(root, {{"Victim", "Victim", {}, {}, false}});
             // QFile::link takes the target first and the link's name second. The entity's name is
             // harmless here; only the link leads out of the model folder.
             QFile::link(QDir(root).filePath(QStringLiteral("outside.plist")),
                         QDir(model).filePath(QStringLiteral("Victim.plist")));
             return model;
         }, false},
        {"entity file is a pipe", [](const QString &root) {
             // Opening a pipe for reading normally waits until someone writes to it, and nobody
             // does, so a filter that simply opened the file would hang the test.
             const QString model = writeModel(root, {{"Victim", "Victim", {}, {}, false}});
             ::mkfifo(QFile::encodeName(QDir(model).filePath(QStringLiteral("Victim.plist"))).constData(), 0600);
             return model;
         }, false},
        {"entity file is a folder", [](const QString &root) {
             const QString model = writeModel(root, {{"Victim", "Victim", {}, {}, false}});
             // The path exists under the expected name but is a directory, so a check for
             // existence alone would not be enough.
             QDir(model).mkpath(QStringLiteral("Victim.plist"));
             return model;
         }, false},
        {"too many entities", [](const QString &root) {
             // One entity more than the limit, all with the same name and without files.
             std::vector<Entity> many(VTEOModelFilter::MaximumEntities + 1, Entity{"E", "E", {}, {}, false});
             return writeModel(root, many);
         }, false},
        {"too many class properties", [](const QString &root) {
             Entity big{"Victim", "Victim", {}, {}};
             // The loop includes the limit itself, so it adds one property too many. The file is
             // written and well formed, which leaves the number of properties as the reason to
             // refuse it.
             for (int i = 0; i <= VTEOModelFilter::MaximumPropertiesPerEntity; ++i)
                 big.properties << QStringLiteral("p%1").arg(i);
             return writeModel(root, {big});
         }, false},
        {"entity file syntax error", [](const QString &root) {
             const QString model = writeModel(root, {{"Victim", "Victim", {}, {}, false}});
             // A semicolon stands where the list needs a comma or its closing parenthesis. The
             // file exists, so the failure comes from parsing it.
             writeFile(model, QStringLiteral("Victim.plist"), "{ classProperties = (a, b; }");
             return model;
         }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory for each case keeps files such as Victim.plist from one case out of the
        // next.
        QTemporaryDir dir;
        const QString model = c.make(dir.path());
        VTEOModelFilter filter;
        const ImportRun run = runImport(filter, model);
        EXPECT_FALSE(run.ok);
        EXPECT_EQ(run.error.domain(), QStringLiteral("TavloErrorDomain"));
        EXPECT_EQ(run.error.code(), 4);
        EXPECT_FALSE(run.error.localizedDescription().isEmpty());
        for (const GraphicPtr &g : run.graphics())
            EXPECT_FALSE(std::dynamic_pointer_cast<TableGroup>(g)) << "nothing outside the model may be read";
    }
}
