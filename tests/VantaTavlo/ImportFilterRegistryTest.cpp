// The import-filter registry over the bundle registry, with a test plug-in for a made-up
// type: lookups by type and by extension, the plug-in loaded only when a file of its type is
// opened, and broken registrations that fail with an error instead of stopping the program.
#include "support/AppTestSupport.h"

#include <VantaTavlo/Documents/ImportFilterRegistry.h>
#include <VantaTavlo/Documents/ResourceFolders.h>
#include <VantaTavlo/Documents/VTDocumentController.h>
#include <VantaTavlo/Documents/VTTavloDocument.h>

#include <TavloShapes/Import/VTImportFilter.h>
#include <TavloShapes/Import/VTImportTemplates.h>

#include <Vanta/Error.h>
#include <Vanta/VFBundle.h>
#include <Vanta/VFBundleRegistry.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

using namespace AppTestSupport;

namespace {

// Exercises the import-filter registry both directly and through a document controller, with one
// test plug-in whose files are plain text. The plug-in's bundle is found once and shared by the
// whole process, while each test gets its own filter registry, controller and sandbox folder.
// Registrations a test adds therefore end with that test, but a bundle once loaded stays visible
// as loaded to the tests after it.
const QString SketchType = QStringLiteral("com.vantaworks.test.linesketch");

/// The bundle registry reads the test plug-in once per process; its types join the shared table.
VFBundleRegistry &testBundles()
{
    // The lambda runs on the first call only, and the registry is never deleted, so the returned
    // reference stays valid until the process ends.
    static VFBundleRegistry *bundles = [] {
        auto *registry = new VFBundleRegistry(VFTypeRegistry::shared());
        registry->addSearchPath(QStringLiteral(VT_TEST_IMPORT_PLUGIN_DIR));
        registry->scan();
        return registry;
    }();
    return *bundles;
}

// A Qt message handler is a plain function pointer and cannot capture, so the counter and the
// handler to chain to live at namespace scope.
int notReachedCount = 0;
QtMessageHandler previousHandler = nullptr;

// Counts matching messages and still passes every message on, so test output stays complete. The
// null check covers a message that arrives before the handler returned by the install call has
// been stored.
void countNotReached(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String("NOTREACHED")))
        ++notReachedCount;
    if (previousHandler)
        previousHandler(type, context, message);
}

// Wires a fresh registry to a fresh controller for each test. A failed ASSERT in SetUp makes
// GoogleTest skip the test body, so tests can rely on the sandbox and the registration.
class ImportFilterRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox.isValid());
        // The count is exact: a second import filter in the plug-in folder would fail every test
        // here.
        ASSERT_EQ(registry.registerBundles(testBundles()), 1);
        controller.setImportFilterRegistry(&registry);
        controller.setAutosaveFolder(sandbox.autosaveFolder());
    }

    // Writes a file into the sandbox and returns its path. In the tests each plain line becomes a
    // canvas title, "WARN " starts a warning and "FAIL" makes the import fail. The QFile closes on
    // return, so the content is on disk before anything opens it. EXPECT is used because ASSERT
    // needs a function that returns void.
    QString writeSketch(const QString &name, const QByteArray &lines)
    {
        const QString path = sandbox.path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lines);
        return path;
    }

    std::shared_ptr<VFBundle> bundle() const { return testBundles().bundleForType(ImportFilterRegistry::Kind, SketchType); }

    // Members are destroyed in reverse order, so the controller goes before the registry it points
    // to.
    Sandbox sandbox;
    ImportFilterRegistry registry;
    VTDocumentController controller;
};

TEST_F(ImportFilterRegistryTest, OpeningAFileOfThePluginsTypeLoadsItThenAndImports)
{
    ASSERT_TRUE(bundle());
    // Holds only while no earlier test in the process has opened a sketch, because the bundle is
    // shared. Keep this test ahead of the others that import.
    EXPECT_FALSE(bundle()->isLoaded()) << "registration reads metadata only";
    EXPECT_TRUE(registry.bundledClassForType(SketchType));

    const QString path = writeSketch(QStringLiteral("plan.vtlinesketch"), "Ground floor\nRoof\n");
    Error error;
    auto document = controller.openDocument(path, false, &error);
    ASSERT_TRUE(document) << error.toString().toStdString();
    EXPECT_TRUE(bundle()->isLoaded());
    EXPECT_TRUE(dynamic_cast<VTTavloDocument *>(document.get())) << "imports make drawing documents";
    EXPECT_EQ(canvasTitles(*document), (QStringList {QStringLiteral("Ground floor"), QStringLiteral("Roof")}));
    EXPECT_EQ(controller.recentDocumentURLs().value(0), QFileInfo(path).absoluteFilePath());
}

TEST_F(ImportFilterRegistryTest, ImportWarningsBecomeTheDocumentsLoadWarnings)
{
    const QString path = writeSketch(QStringLiteral("warned.vtlinesketch"),
                                     "Plan\nWARN A picture could not be read.\nWARN Two shapes were left out.\n");
    Error error;
    auto document = controller.openDocument(path, false, &error);
    ASSERT_TRUE(document) << error.toString().toStdString();
    EXPECT_EQ(canvasTitles(*document), QStringList {QStringLiteral("Plan")});
    const std::optional<VTDocumentLoadDialog> dialog = document->popNextDialog();
    ASSERT_TRUE(dialog) << "the warnings wait for the window";
    // Both warnings arrive in one dialog, in file order and without their "WARN " prefix.
    EXPECT_EQ(dialog->messages, (QStringList {QStringLiteral("A picture could not be read."),
                                              QStringLiteral("Two shapes were left out.")}));
    EXPECT_FALSE(document->popNextDialog()) << "shown once";

    // An import without warnings leaves no dialog behind.
    auto quiet = controller.openDocument(writeSketch(QStringLiteral("quiet.vtlinesketch"), "Plan\n"), false, &error);
    ASSERT_TRUE(quiet) << error.toString().toStdString();
    EXPECT_FALSE(quiet->popNextDialog());
}

// Import filters find the installed and the user's templates by title, in the picker's order:
// the installed one first where both have a title.
TEST_F(ImportFilterRegistryTest, ImportFiltersFindTheTemplatesByTitle)
{
    for (const QString &folder : {ResourceFolders::templatesURL() + QStringLiteral("/Mine"),
                                  sandbox.path(QStringLiteral("installed/Templates/Mine")),
                                  sandbox.path(QStringLiteral("installed/Templates/Org Charts"))})
        ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeDocument(ResourceFolders::templatesURL() + QStringLiteral("/Mine/Tree.ttemplate"), 1));
    ASSERT_TRUE(writeDocument(sandbox.path(QStringLiteral("installed/Templates/Mine/Tree.ttemplate")), 2));
    ASSERT_TRUE(writeDocument(sandbox.path(QStringLiteral("installed/Templates/Org Charts/Boxes.ttemplate")), 1));
    // Three files give two titles, because "Mine/Tree" exists in both places. A title is the path
    // below the templates folder without the file extension.
    EXPECT_EQ(VTImportTemplates::titles(), (QStringList {QStringLiteral("Mine/Tree"), QStringLiteral("Org Charts/Boxes")}));
    EXPECT_EQ(VTImportTemplates::templateNamed(QStringLiteral("Mine/Tree")).toLocalFile(),
              sandbox.path(QStringLiteral("installed/Templates/Mine/Tree.ttemplate")));
    // The folder is part of the title, so the bare file name finds nothing.
    EXPECT_TRUE(VTImportTemplates::templateNamed(QStringLiteral("Tree")).isEmpty());
}

TEST_F(ImportFilterRegistryTest, AFailingImportReportsTheFileByName)
{
    const QString path = writeSketch(QStringLiteral("bad.vtlinesketch"), "FAIL\n");
    Error error;
    EXPECT_FALSE(controller.openDocument(path, false, &error));
    EXPECT_TRUE(error.localizedDescription().contains(QLatin1String("\"bad.vtlinesketch\"")))
        << error.toString().toStdString();
    EXPECT_TRUE(controller.documents().empty());
}

TEST_F(ImportFilterRegistryTest, LookupsByTypeThenByExtension)
{
    struct Row
    {
        const char *name;
        QString type;
        QString path;
        QString matchedType; ///< empty: no filter
    };
    // The first row matches by type although "whatever" is no known extension. The second has a
    // type without a filter and falls back to "vtlinesketch". The third misses on both.
    const std::vector<Row> rows {
        {"registered-type", SketchType, QStringLiteral("/tmp/a.whatever"), SketchType},
        {"extension-of-registered-type", QStringLiteral("public.data"), QStringLiteral("/tmp/a.vtlinesketch"),
         SketchType},
        {"unregistered-type-and-extension", QStringLiteral("public.data"), QStringLiteral("/tmp/a.txt"), QString()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto first = registry.importFilterForType(row.type, row.path);
        if (row.matchedType.isEmpty()) {
            EXPECT_FALSE(first);
            continue;
        }
        ASSERT_TRUE(first);
        EXPECT_EQ(first->filter()->typeToBeOpened(), row.matchedType);
        // The first filter is still held here, so the two addresses can be compared; a freed one
        // could be reused.
        auto second = registry.importFilterForType(row.type, row.path);
        ASSERT_TRUE(second);
        EXPECT_NE(first->filter(), second->filter()) << "every import gets its own filter";
    }
}

TEST_F(ImportFilterRegistryTest, FilesWithoutExtension)
{
    // VectorScript files without extension are looked up by the Visio stencil's extension.
    const QString visioStencil = QStringLiteral("com.vantaworks.foreign-types.ms-visio.stencil");
    // Goes from the stencil type to its extension and back to a type, which need not be the type
    // it started from. The registration below uses the result, so it matches what the lookup
    // arrives at.
    const QString viaExtension =
        VFUTIForFileExtensionPreferringNative(VFTypeRegistry::shared().preferredExtension(visioStencil));
    ASSERT_FALSE(viaExtension.isEmpty());
    registry.registerItemName(QStringLiteral("SketchImportFilter"), bundle(),
                              {{QStringLiteral("types"), QStringList {viaExtension}}});
    auto filter = registry.importFilterForType(QStringLiteral("net.nemetschek.vectorworks.vectorscript"),
                                               QStringLiteral("/tmp/script"));
    ASSERT_TRUE(filter);
    EXPECT_EQ(filter->filter()->typeToBeOpened(), viaExtension);

    // Any other type without extension answers none and notes the unexpected call once.
    notReachedCount = 0;
    // Only EXPECT may stand between installing and restoring the handler: a failed ASSERT would
    // return early and leave the counting handler in place for later tests.
    previousHandler = qInstallMessageHandler(countNotReached);
    EXPECT_FALSE(registry.importFilterForType(QStringLiteral("public.data"), QStringLiteral("/tmp/script")));
    qInstallMessageHandler(previousHandler);
    EXPECT_EQ(notReachedCount, 1);
}

TEST_F(ImportFilterRegistryTest, ALaterRegistrationWinsAndABrokenOneFailsWithAnError)
{
    // The bundle is real but has no class of this name. Coming after the registration in SetUp,
    // this entry takes over the type, and the lookup fails rather than falling back to the working
    // filter.
    registry.registerItemName(QStringLiteral("NoSuchFilter"), bundle(),
                              {{QStringLiteral("types"), QStringList {SketchType}}});
    Error error;
    EXPECT_FALSE(registry.importFilterForType(SketchType, QStringLiteral("/tmp/a.vtlinesketch"), &error));
    EXPECT_FALSE(error.isNull());
    EXPECT_TRUE(error.localizedDescription().contains(QLatin1String("a.vtlinesketch")));

    // The same failure has to reach the caller through the controller, this time with a file that
    // exists.
    const QString path = writeSketch(QStringLiteral("plan.vtlinesketch"), "Ground floor\n");
    Error openError;
    EXPECT_FALSE(controller.openDocument(path, false, &openError));
    EXPECT_FALSE(openError.isNull());
}

} // namespace
