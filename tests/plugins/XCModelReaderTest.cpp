/*
 * Checks how Core Data model packages become entity diagrams, by writing small packages into a
 * temporary directory and importing them through the filter. Helpers build the XML of one model
 * version and lay out a package with two versions and a marker naming the current one. The import
 * tests then look at the resulting lines, table cells, canvas settings, warnings or error, and
 * some look shapes up by entity name in the filter afterwards, so the filter has to outlive the
 * import. The last test skips the filter and inspects the parsed model directly.
 */
#include "support/ImportTestSupport.h"

#include <EOModelReader/Format/EntityDiagram.h>
#include <XCModelReader/Format/VTXCDataModelFilter.h>
#include <XCModelReader/Format/XCDataModel.h>

#include <TavloShapes/Graphics/LineGraphic.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Shapes/LineEnd.h>

#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace ImportTestSupport;

namespace {

// Wraps the entities in a model root without escaping or checking them, so a caller decides
// exactly what the parser sees. The elements section is fixed: it gives a position for "A" alone,
// whatever entities are passed, so other entities come without one.
QByteArray contentsXML(const QByteArray &entities)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<model type=\"com.apple.IDECoreDataModeler.DataModel\" documentVersion=\"1.0\" lastSavedToolsVersion=\"21754\" "
           "systemVersion=\"22E261\" minimumToolsVersion=\"Automatic\" sourceLanguage=\"Swift\" userDefinedModelVersionIdentifier=\"\">\n"
        + entities
        + "    <elements>\n        <element name=\"A\" positionX=\"-63\" positionY=\"-18\" width=\"128\" height=\"74\"/>\n"
          "    </elements>\n</model>\n";
}

// One relationship pair, each side naming the other as its inverse: A.items is to-many, while
// B.owner has maxCount 1 and no toMany attribute. Tests rely on this order, with A before B and
// each attribute before the relationship.
const QByteArray ownerAndItems =
    "    <entity name=\"A\" representedClassName=\"A\" syncable=\"YES\" codeGenerationType=\"class\">\n"
    "        <attribute name=\"title\" optional=\"YES\" attributeType=\"String\"/>\n"
    "        <relationship name=\"items\" optional=\"YES\" toMany=\"YES\" deletionRule=\"Nullify\" destinationEntity=\"B\" inverseName=\"owner\" inverseEntity=\"B\"/>\n"
    "    </entity>\n"
    "    <entity name=\"B\" representedClassName=\"B\" syncable=\"YES\" codeGenerationType=\"class\">\n"
    "        <attribute name=\"count\" optional=\"YES\" attributeType=\"Integer 64\" defaultValueString=\"0\" usesScalarValueType=\"YES\"/>\n"
    "        <relationship name=\"owner\" optional=\"YES\" maxCount=\"1\" deletionRule=\"Nullify\" destinationEntity=\"A\" inverseName=\"items\" inverseEntity=\"A\"/>\n"
    "    </entity>\n";

/// A versioned model "Model.xcdatamodeld" with versions "Model" and "Model 2" (current).
QString writeVersionedModel(const QString &root, const QByteArray &current)
{
    // The package is a directory. The marker inside it holds the directory name of the current
    // version, not a full path, and several failure cases below start from this layout and then
    // spoil one piece of it.
    const QString model = QDir(root).filePath(QStringLiteral("Model.xcdatamodeld"));
    writeFile(model, QStringLiteral(".xccurrentversion"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
              "<plist version=\"1.0\">\n<dict>\n\t<key>_XCCurrentVersionName</key>\n\t<string>Model 2.xcdatamodel</string>\n"
              "</dict>\n</plist>\n");
    // The other version holds only "Old", so finding that name after an import would show that the
    // wrong version had been read.
    writeFile(model, QStringLiteral("Model.xcdatamodel/contents"), contentsXML("    <entity name=\"Old\"/>\n"));
    writeFile(model, QStringLiteral("Model 2.xcdatamodel/contents"), current);
    return model;
}

QString toManyArrow()
{
    // Lines report their arrows by name, so the to-many line end is looked up by type and reduced
    // to its name for comparison.
    return LineEnd::lineEndForType(VTXCDataModelFilter::ToManyArrowType)->lineEndName();
}

} // namespace

// The to-many arrow sits at the end away from the to-many relationship's own row. Here "items" is
// to-many and its row is the head, so the arrow is expected at the tail, on the "owner" row of the
// destination B.
TEST(XCModelReader, RelationshipPairMakesOneLineWithArrowAtToManyEnd)
{
    QTemporaryDir dir;
    VTXCDataModelFilter filter;
    const ImportRun run = runImport(filter, writeVersionedModel(dir.path(), contentsXML(ownerAndItems)));
    ASSERT_TRUE(run.ok) << run.error.toString().toStdString();
    const auto lines = linesOf(run.graphics());
    ASSERT_EQ(lines.size(), 1u);
    const LineGraphic &line = *lines.front();
    EXPECT_EQ(EntityDiagram::cellText(line.tailGraphic().get()), QStringLiteral("owner"));
    EXPECT_EQ(EntityDiagram::cellText(line.headGraphic().get()), QStringLiteral("items"));
    EXPECT_EQ(line.tailArrow(), toManyArrow());
    EXPECT_NE(line.headArrow(), toManyArrow());
    // Rows: attributes first, then relationships, in file order.
    const auto a = std::dynamic_pointer_cast<TableGroup>(filter.shapeDictionary().value(QStringLiteral("A")));
    ASSERT_TRUE(a);
    // Three rows are the header "A", the attribute "title" and the relationship "items".
    ASSERT_EQ(a->numberOfRows(), 3);
    EXPECT_EQ(EntityDiagram::cellText(a->graphicAtRow(0, 0).get()), QStringLiteral("A"));
    EXPECT_EQ(EntityDiagram::cellText(a->graphicAtRow(1, 0).get()), QStringLiteral("title"));
    EXPECT_EQ(EntityDiagram::cellText(a->graphicAtRow(2, 0).get()), QStringLiteral("items"));
    // Only the current version was read.
    EXPECT_FALSE(filter.shapeDictionary().contains(QStringLiteral("Old")));
}

TEST(XCModelReader, EntitiesAndRelationshipEnds)
{
    QTemporaryDir dir;
    // Five relationships give two lines: parent and children share one, tags makes the other, and
    // lost and unset make none because one names an entity that does not exist and the other names
    // no destination.
    const QByteArray entities =
        "    <entity name=\"Folder\">\n"
        "        <relationship name=\"parent\" optional=\"YES\" maxCount=\"1\" destinationEntity=\"Folder\" inverseName=\"children\" inverseEntity=\"Folder\"/>\n"
        "        <relationship name=\"children\" toMany=\"YES\" destinationEntity=\"Folder\" inverseName=\"parent\" inverseEntity=\"Folder\"/>\n"
        "        <relationship name=\"tags\" toMany=\"YES\" destinationEntity=\"Tag\"/>\n"
        "        <relationship name=\"lost\" destinationEntity=\"Nowhere\"/>\n"
        "        <relationship name=\"unset\"/>\n"
        "    </entity>\n"
        "    <entity name=\"Tag\"/>\n";
    const QString model = QDir(dir.path()).filePath(QStringLiteral("Single.xcdatamodel"));
    writeFile(model, QStringLiteral("contents"), contentsXML(entities));
    VTXCDataModelFilter filter;
    filter.setFileType(QString::fromLatin1(VTXCDataModelFilter::SingleModelType));
    const ImportRun run = runImport(filter, model);
    ASSERT_TRUE(run.ok) << run.error.toString().toStdString();
    const auto lines = linesOf(run.graphics());
    // The parent/children pair shares one line (within one entity); "tags" has no inverse and
    // ends at Tag, which is a header alone; the dangling and the unset ones draw nothing.
    ASSERT_EQ(lines.size(), 2u);
    const GraphicPtr tag = filter.shapeDictionary().value(QStringLiteral("Tag"));
    ASSERT_TRUE(tag);
    // Tag has neither attributes nor relationships, so its shape is not a table, and a line to it
    // is glued to the shape itself instead of to a cell.
    EXPECT_FALSE(std::dynamic_pointer_cast<TableGroup>(tag));
    // The order of the lines is not assumed. With exactly two lines and one branch taken per line,
    // both flags being set means that each kind occurred once.
    bool sawTags = false, sawPair = false;
    for (const auto &line : lines) {
        if (line->tailGraphic() == tag) {
            sawTags = true;
            EXPECT_EQ(EntityDiagram::cellText(line->headGraphic().get()), QStringLiteral("tags"));
            EXPECT_EQ(line->tailArrow(), toManyArrow());
        } else {
            sawPair = true;
            EXPECT_EQ(EntityDiagram::cellText(line->tailGraphic().get()), QStringLiteral("children"));
            EXPECT_EQ(EntityDiagram::cellText(line->headGraphic().get()), QStringLiteral("parent"));
            // Both ends lie in Folder. "children" is the to-many side and its row is the tail, so
            // the arrow belongs at the head, on "parent".
            EXPECT_EQ(line->headArrow(), toManyArrow());
        }
    }
    EXPECT_TRUE(sawTags && sawPair);
    EXPECT_EQ(run.canvas()->spaceBetweenObjectsInRow(), 72.0);
    EXPECT_EQ(run.canvas()->spaceBetweenObjectsInColumn(), 72.0);
    EXPECT_FALSE(run.canvas()->portfolio()->pageBreaksVisible());
}

TEST(XCModelReader, UnnamedEntityIsDrawnAndReported)
{
    QTemporaryDir dir;
    const QString model = QDir(dir.path()).filePath(QStringLiteral("U.xcdatamodel"));
    // The entity has a class name but no name attribute. That is a warning and not an error: the
    // import succeeds, and the shape shows the fallback text "Entity" rather than "X".
    writeFile(model, QStringLiteral("contents"), contentsXML("    <entity representedClassName=\"X\"/>\n"));
    VTXCDataModelFilter filter;
    const ImportRun run = runImport(filter, model);
    EXPECT_TRUE(run.ok) << run.error.toString().toStdString();
    EXPECT_EQ(filter.warnings(), QStringList {QStringLiteral("Missing entity name")});
    ASSERT_EQ(run.graphics().size(), 1u);
    EXPECT_EQ(EntityDiagram::cellText(run.graphics().front().get()), QStringLiteral("Entity"));
}

// Each case builds a different unreadable model, and all must end in the same error with no
// graphics left behind.
TEST(XCModelReader, BadAndHostileModelsFailWithAnError)
{
    struct Case
    {
        const char *name;
        // Writes the case's files under root and returns the path to import. It runs inside the
        // loop below, once that case's directory exists.
        std::function<QString(const QString &root)> make;
    };
    // The cases capture this helper by reference, so it has to stay in scope until the loop has
    // run them.
    auto single = [](const QString &root, const QByteArray &contents) {
        const QString model = QDir(root).filePath(QStringLiteral("M.xcdatamodel"));
        writeFile(model, QStringLiteral("contents"), contents);
        return model;
    };
    // The truncated case keeps 300 bytes, which ends inside the start tag of the first entity: the
    // XML declaration and the model tag take the first 277.
    const std::vector<Case> cases = {
        {"no contents", [](const QString &root) {
             QDir(root).mkpath(QStringLiteral("M.xcdatamodel"));
             return QDir(root).filePath(QStringLiteral("M.xcdatamodel"));
         }},
        {"truncated XML", [&](const QString &root) { return single(root, contentsXML(ownerAndItems).left(300)); }},
        {"not a model", [&](const QString &root) { return single(root, "<plist><dict/></plist>"); }},
        {"entity expansion", [&](const QString &root) {
             // The entities multiply by ten at each step: a is 10 characters, b is 100 and c is
             // 1000.
             return single(root, "<?xml version=\"1.0\"?>\n<!DOCTYPE model [<!ENTITY a \"aaaaaaaaaa\">"
                                 "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]>\n"
                                 "<model><entity name=\"&c;\"/></model>");
         }},
        {"external entity", [&](const QString &root) {
             return single(root, "<?xml version=\"1.0\"?>\n<!DOCTYPE model [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
                                 "<model><entity name=\"&x;\"/></model>");
         }},
        {"too many entities", [&](const QString &root) {
             QByteArray entities;
             // The bound is inclusive, so this writes MaximumEntities + 1 entities, one more than
             // the limit.
             for (qsizetype i = 0; i <= XCDataModel::MaximumEntities; ++i)
                 entities += "<entity name=\"E" + QByteArray::number(i) + "\"/>";
             return single(root, contentsXML(entities));
         }},
        {"deep nesting", [&](const QString &root) {
             QByteArray deep;
             // The 100000 elements are opened and never closed, so the document is incomplete as
             // well as deep.
             for (int i = 0; i < 100000; ++i)
                 deep += "<x>";
             return single(root, "<model>" + deep);
         }},
        {"no current version among several", [](const QString &root) {
             const QString model = writeVersionedModel(root, contentsXML(ownerAndItems));
             // Two versions remain and nothing says which is current. A package with a single
             // version needs no marker, as the last test shows.
             QFile::remove(QDir(model).filePath(QStringLiteral(".xccurrentversion")));
             return model;
         }},
        {"current version climbs out", [](const QString &root) {
             const QString model = writeVersionedModel(root, contentsXML(ownerAndItems));
             // This is a well-formed model that really exists beside the package, so the expected
             // failure cannot be put down to a missing or broken target.
             writeFile(root, QStringLiteral("Evil.xcdatamodel/contents"), contentsXML(ownerAndItems));
             writeFile(model, QStringLiteral(".xccurrentversion"),
                       "<plist version=\"1.0\"><dict><key>_XCCurrentVersionName</key><string>../Evil.xcdatamodel</string></dict></plist>");
             return model;
         }},
        {"current version is a link out", [](const QString &root) {
             const QString model = writeVersionedModel(root, contentsXML(ownerAndItems));
             writeFile(root, QStringLiteral("Evil.xcdatamodel/contents"), contentsXML(ownerAndItems));
             // The real directory has to go first, because QFile::link does not replace an
             // existing entry. The marker still names "Model 2.xcdatamodel", so the name looks
             // ordinary and only the link leads outside the package.
             QDir(QDir(model).filePath(QStringLiteral("Model 2.xcdatamodel"))).removeRecursively();
             QFile::link(QDir(root).filePath(QStringLiteral("Evil.xcdatamodel")),
                         QDir(model).filePath(QStringLiteral("Model 2.xcdatamodel")));
             return model;
         }},
        {"current version missing", [](const QString &root) {
             const QString model = writeVersionedModel(root, contentsXML(ownerAndItems));
             QDir(QDir(model).filePath(QStringLiteral("Model 2.xcdatamodel"))).removeRecursively();
             return model;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory and filter for each case keep files and filter state from carrying over
        // into the next.
        QTemporaryDir dir;
        VTXCDataModelFilter filter;
        const ImportRun run = runImport(filter, c.make(dir.path()));
        EXPECT_FALSE(run.ok);
        EXPECT_EQ(run.error.domain(), QStringLiteral("TavloErrorDomain"));
        EXPECT_EQ(run.error.code(), 4);
        EXPECT_EQ(run.error.localizedDescription(), QStringLiteral("Could not parse XCDataModel"));
        EXPECT_TRUE(run.graphics().empty());
    }
}

TEST(XCModelReader, SingleVersionWithoutMarkerIsRead)
{
    QTemporaryDir dir;
    const QString model = QDir(dir.path()).filePath(QStringLiteral("Only.xcdatamodeld"));
    writeFile(model, QStringLiteral("Only.xcdatamodel/contents"), contentsXML(ownerAndItems));
    Error error;
    const std::optional<XCDataModel> read = XCDataModel::open(model, true, &error);
    ASSERT_TRUE(read) << error.toString().toStdString();
    ASSERT_EQ(read->entities.size(), 2u);
    // entities[1] is B, whose only relationship is "owner"; its inverse is "items" on A.
    EXPECT_EQ(read->entities[1].relationships.front().inverseName, QStringLiteral("items"));
    EXPECT_FALSE(read->entities[1].relationships.front().toMany);
    EXPECT_TRUE(read->entities[0].relationships.front().toMany);
}
