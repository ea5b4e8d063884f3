// Layout styles: the name a template is shown under, the templates that lay themselves out
// (grouped as the template source groups them), and a style document's outline root.

#include "support/ModelFixture.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Import/VTImportTemplates.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Layout/LayoutStyles.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(LayoutStyles, TheDisplayNameIsThePathAfterTemplatesOrResources)
{
    struct Case
    {
        const char *path;
        const char *expected;
    };
    // Templates takes precedence over Resources wherever the two stand, and the first Templates
    // counts: /opt/Resources/Templates/Flow gives Flow, while x/Templates/y keeps its inner
    // folder. Resources serves when there is no Templates. Extensions go from folders too, so
    // Nested.group becomes Nested.
    const Case cases[] = {
        {"/usr/share/vantatavlo/Templates/UX and UI/Blank.ttemplate", "UX and UI/Blank"},
        {"/opt/Resources/Templates/Flow/Org Chart.ttemplate", "Flow/Org Chart"},
        {"/opt/Templates/A/Resources/B.ttemplate", "A/Resources/B"},
        {"/opt/Resources/Styles/Hierarchy.tavlo", "Styles/Hierarchy"},
        {"/home/me/Templates/Nested.group/Deeper/Plain.ttemplate", "Nested/Deeper/Plain"},
        {"/home/me/Templates/Package.ttemplate/", "Package"},
        {"/home/me/Templates", ""},
        {"/home/me/Diagrams/Flow.ttemplate", ""},
        {"/home/me/Templates/x/Templates/y.ttemplate", "x/Templates/y"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        const std::optional<QString> name = LayoutStyles::categoryAndNameForURL(QUrl::fromLocalFile(QString::fromUtf8(c.path)));
        // A path without a usable part still yields a name, an empty one. No value at all is the
        // answer for an empty URL, as checked after the loop.
        ASSERT_TRUE(name);
        EXPECT_EQ(*name, QString::fromUtf8(c.expected));
    }
    EXPECT_FALSE(LayoutStyles::categoryAndNameForURL(QUrl()));
}

class LayoutStylesFiles : public ::testing::Test
{
protected:
    // The template source is shared by the whole process, and the tests set lambdas that refer to
    // their local variables. It has to be reset here, or a later call would use variables that are
    // gone.
    ~LayoutStylesFiles() override { VTImportTemplates::setSource({}); }

    // Writes a document with one canvas and one shape below the temporary folder and returns its
    // URL. Automatic decides between auto layout 2, which makes the template a style, and 0, which
    // does not.
    QUrl writeTemplate(const QString &relative, bool automatic)
    {
        GraphDocument document;
        VFWithoutUndo(document.undoManager(), [&] {
            VTModel *canvas = document.portfolio()->addModel();
            auto layout = LayoutInfo::make();
            layout->setAutoLayout(automatic ? 2 : 0);
            canvas->setLayoutInfo(layout);
            canvas->addGraphic(ShapedGraphic::make(QRectF(0, 0, 40, 20)));
        });
        const QString path = QDir(folder.path()).filePath(relative);
        // Folders such as Templates/Flow do not exist yet in the new temporary folder, and writing
        // needs them.
        QDir().mkpath(QFileInfo(path).absolutePath());
        Error error;
        // EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(document.writeSafelyToURL(path, {}, SaveOperation::Save, &error)) << error.toString().toStdString();
        return QUrl::fromLocalFile(path);
    }

    // Deleted with its contents when the fixture goes, so each test writes into a folder of its
    // own.
    QTemporaryDir folder;
};

TEST_F(LayoutStylesFiles, OnlyTemplatesThatLayThemselvesOutAreStylesAndEmptyGroupsGo)
{
    const QUrl flow = writeTemplate(QStringLiteral("Templates/Flow/Flow.ttemplate"), true);
    const QUrl plain = writeTemplate(QStringLiteral("Templates/Flow/Plain.ttemplate"), false);
    const QUrl tree = writeTemplate(QStringLiteral("Templates/Flow/Tree.ttemplate"), true);
    const QUrl blank = writeTemplate(QStringLiteral("Templates/UX/Blank.ttemplate"), false);
    // Never written: a listed template that cannot be opened must be passed over without spoiling
    // its group.
    const QUrl missing = QUrl::fromLocalFile(QDir(folder.path()).filePath(QStringLiteral("gone.ttemplate")));
    VTImportTemplates::setSource({{}, {}, [&] {
                                      return QList<VTImportTemplates::Group> {{QStringLiteral("UX"), {blank}},
                                                                              {QStringLiteral("Flow"), {flow, plain, missing, tree}}};
                                  }});
    const QList<LayoutStyles::StyleGroup> styles = LayoutStyles::layoutStyles();
    // UX holds nothing but a template without auto layout, so the whole group disappears. Flow
    // loses plain and missing and keeps the other two in source order.
    ASSERT_EQ(styles.size(), 1);
    EXPECT_EQ(styles[0].name, QStringLiteral("Flow"));
    QStringList titles;
    for (const LayoutStyles::Style &style : styles[0].styles) {
        titles << style.title;
        ASSERT_TRUE(style.document);
        EXPECT_EQ(style.document->portfolio()->models().size(), 1u);
    }
    EXPECT_EQ(titles, (QStringList {QStringLiteral("Flow"), QStringLiteral("Tree")}));
    EXPECT_EQ(styles[0].styles[1].url, tree);

    // The second source leaves no style at all, and the list must follow it rather than repeat the
    // earlier answer.
    VTImportTemplates::setSource({{}, {}, [&] { return QList<VTImportTemplates::Group> {{QStringLiteral("UX"), {blank}}}; }});
    EXPECT_TRUE(LayoutStyles::layoutStyles().isEmpty());
}

TEST_F(LayoutStylesFiles, TheStyleRootHoldsTheFirstCanvasStructure)
{
    EXPECT_FALSE(LayoutStyles::styleRootForDocument(nullptr));
    Error error;
    auto document = GraphDocument::documentWithContentsOfURL(
        writeTemplate(QStringLiteral("Templates/Flow/Flow.ttemplate"), true).toLocalFile(), {}, &error);
    ASSERT_TRUE(document) << error.toString().toStdString();
    const VTOutlineNodePtr root = LayoutStyles::styleRootForDocument(document.get());
    ASSERT_TRUE(root);
    // The root stands for no shape itself; it gathers the top shapes of the first canvas as
    // children, here the single one that writeTemplate added.
    EXPECT_FALSE(root->graphic());
    ASSERT_EQ(root->children().size(), 1u);
    EXPECT_EQ(root->children().front()->graphic(), document->portfolio()->models().front()->graphics().front());
    EXPECT_EQ(root->children().front()->parentNode(), root.get());
}

} // namespace
