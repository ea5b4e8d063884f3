/*
 * Exercises the plug-in layer in two stages: turning JSON metadata into a VFBundleMetadata, then
 * finding, choosing and loading bundles through a VFBundleRegistry. The metadata tests need only
 * text, while the registry tests mostly scan a folder of prebuilt libraries into a private
 * VFTypeRegistry, so that a plug-in's declared types do not reach the shared one. From there a
 * type leads to a bundle, a bundle to a registration, and a registration to a VFBundledClass whose
 * create() finally maps the library. Failures are expected as a false or null result together with
 * an Error code. Mapping is state of the whole process, so the checks that a library is not yet
 * mapped depend on what ran before them.
 */
#include <Vanta/Error.h>
#include <Vanta/VFBundle.h>
#include <Vanta/VFBundleRegistry.h>
#include <Vanta/VFBundledClass.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonDocument>
#include <QtCore/QPluginLoader>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The macro must expand to a string literal, because QStringLiteral builds its data at compile
// time.
const QString PluginDir = QStringLiteral(VT_TEST_PLUGIN_DIR);
const QString ImportFilter = QStringLiteral("ImportFilter");
const QString SketchType = QStringLiteral("com.vantaworks.test.sketch");

QString pluginPath(const char *name)
{
    // "a_low" becomes testplugin_a_low.so inside the fixture folder. The letter prefixes also fix
    // the order in which a scan reads the files.
    return QDir(PluginDir).filePath(QStringLiteral("testplugin_%1.so").arg(QLatin1String(name)));
}

// Whether the library is mapped into this process: the loader's flag and the kernel's view.
bool isMapped(const QString &path)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    // The loader's flag is asked only if the kernel's map cannot be opened.
    if (!maps.open(QIODevice::ReadOnly))
        return QPluginLoader(path).isLoaded();
    // The kernel lists resolved paths, so symbolic links in the path must be resolved before the
    // search. The file has to exist, since canonicalFilePath() returns an empty string for a
    // missing one.
    return maps.readAll().contains(QFileInfo(path).canonicalFilePath().toUtf8());
}

// Separates two kinds of failure: broken JSON is a mistake in the test and fails it here, while
// well-formed JSON with bad content gives an empty optional and fills the error. EXPECT is used
// because ASSERT needs a function that returns void; after a syntax error the parse goes on with
// an empty object.
std::optional<VFBundleMetadata> parse(const char *json, Error *error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &parseError);
    EXPECT_EQ(parseError.error, QJsonParseError::NoError) << json;
    return VFBundleMetadata::fromJson(document.object(), error);
}

// The registries of one test: a fresh type table and a registry over the fixture folder.
struct Registries
{
    // Declared before the bundle registry, which is constructed from it; members are built in this
    // order and destroyed in reverse, so the type table outlives its user.
    VFTypeRegistry types;
    VFBundleRegistry bundles{types};
    QList<Error> problems;

    Registries()
    {
        bundles.addSearchPath(PluginDir);
        // Rejected files land in problems instead of stopping the scan, so a test can look at the
        // accepted bundles and the errors side by side.
        bundles.scan(&problems);
    }
};

} // namespace

TEST(VFBundleMetadata, ReadsEveryField)
{
    Error error;
    const auto metadata = parse(R"({"Identifier": "com.example.reader", "Version": "1.2.3",
        "CompatibleHostVersion": "0.1", "Kind": "ImportFilter", "ClassName": "Reader", "Priority": -5,
        "Types": ["com.adobe.pdf", {"Identifier": "com.example.pkg", "Extensions": ["pkgx"], "IsPackage": true}]})",
                                &error);
    // Stops the test here, because the lines below dereference the optional.
    ASSERT_TRUE(metadata) << error.toString().toStdString();
    EXPECT_EQ(metadata->version, QVersionNumber(1, 2, 3));
    EXPECT_EQ(metadata->priority, -5);
    // Both spellings of a type, plain string and object, end up in this one list in the order
    // written.
    EXPECT_EQ(metadata->types, (QStringList{QStringLiteral("com.adobe.pdf"), QStringLiteral("com.example.pkg")}));
    // Only the object form declares a type, so of the two entries just com.example.pkg is counted.
    ASSERT_EQ(metadata->declaredTypes.size(), 1u);
    EXPECT_TRUE(metadata->declaredTypes[0].isPackage);
    // The JSON names no parent type; IsPackage alone supplies com.apple.package.
    EXPECT_EQ(metadata->declaredTypes[0].conformsTo, QStringList{QStringLiteral("com.apple.package")});
}

// Feeds a table of metadata objects that each break one rule, and demands the same error code for
// all of them. The failure reason must also name the offending key, which shows that the row
// failed for its intended defect and not for another.
TEST(VFBundleMetadata, RejectsBadMetadata)
{
    struct Row
    {
        const char *name;
        const char *json;
        // Text that the localized failure reason has to contain.
        const char *mentions;
    };
    // When adding a row, keep the other required keys valid. Two rows guard against lenient
    // conversions: QVersionNumber would read "1.0beta" as 1.0 and leave the suffix over, and JSON
    // numbers are doubles, so 1.5 needs an explicit whole-number check.
    const std::vector<Row> rows = {
        {"no identifier", R"({"Version": "1", "CompatibleHostVersion": "1", "Kind": "K", "ClassName": "C", "Types": ["a"]})",
         "Identifier"},
        {"identifier not a string", R"({"Identifier": 7, "Version": "1", "CompatibleHostVersion": "1", "Kind": "K",
         "ClassName": "C", "Types": ["a"]})", "Identifier"},
        {"no types", R"({"Identifier": "x", "Version": "1", "CompatibleHostVersion": "1", "Kind": "K", "ClassName": "C"})",
         "Types"},
        {"empty types", R"({"Identifier": "x", "Version": "1", "CompatibleHostVersion": "1", "Kind": "K",
         "ClassName": "C", "Types": []})", "Types"},
        {"types not a list", R"({"Identifier": "x", "Version": "1", "CompatibleHostVersion": "1", "Kind": "K",
         "ClassName": "C", "Types": "com.adobe.pdf"})", "Types"},
        {"type entry a number", R"({"Identifier": "x", "Version": "1", "CompatibleHostVersion": "1", "Kind": "K",
         "ClassName": "C", "Types": [3]})", "Types"},
        {"type object without identifier", R"({"Identifier": "x", "Version": "1", "CompatibleHostVersion": "1",
         "Kind": "K", "ClassName": "C", "Types": [{"Extensions": ["a"]}]})", "Identifier"},
        {"extensions not strings", R"({"Identifier": "x", "Version": "1", "CompatibleHostVersion": "1", "Kind": "K",
         "ClassName": "C", "Types": [{"Identifier": "t", "Extensions": [1]}]})", "Extensions"},
        {"package flag a string", R"({"Identifier": "x", "Version": "1", "CompatibleHostVersion": "1", "Kind": "K",
         "ClassName": "C", "Types": [{"Identifier": "t", "IsPackage": "yes"}]})", "IsPackage"},
        {"version not a version", R"({"Identifier": "x", "Version": "one", "CompatibleHostVersion": "1", "Kind": "K",
         "ClassName": "C", "Types": ["a"]})", "Version"},
        {"version with a suffix", R"({"Identifier": "x", "Version": "1.0beta", "CompatibleHostVersion": "1",
         "Kind": "K", "ClassName": "C", "Types": ["a"]})", "Version"},
        {"no host version", R"({"Identifier": "x", "Version": "1", "Kind": "K", "ClassName": "C", "Types": ["a"]})",
         "CompatibleHostVersion"},
        {"no kind", R"({"Identifier": "x", "Version": "1", "CompatibleHostVersion": "1", "ClassName": "C",
         "Types": ["a"]})", "Kind"},
        {"no class name", R"({"Identifier": "x", "Version": "1", "CompatibleHostVersion": "1", "Kind": "K",
         "Types": ["a"]})", "ClassName"},
        {"fractional priority", R"({"Identifier": "x", "Version": "1", "CompatibleHostVersion": "1", "Kind": "K",
         "ClassName": "C", "Priority": 1.5, "Types": ["a"]})", "Priority"},
        {"priority a string", R"({"Identifier": "x", "Version": "1", "CompatibleHostVersion": "1", "Kind": "K",
         "ClassName": "C", "Priority": "high", "Types": ["a"]})", "Priority"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A new Error for each row, so a code left by the previous row cannot satisfy the checks.
        Error error;
        EXPECT_FALSE(parse(row.json, &error));
        EXPECT_EQ(error.code(), VantaErrors::PluginMetadataInvalid);
        EXPECT_TRUE(error.localizedFailureReason().contains(QLatin1String(row.mentions)))
            << error.toString().toStdString();
    }
}

TEST(VFBundleMetadata, BoundsTheNumberOfTypes)
{
    QByteArray json = R"({"Identifier": "x", "Version": "1", "CompatibleHostVersion": "1", "Kind": "K",
        "ClassName": "C", "Types": [)";
    // The bound is inclusive, so the list holds MaximumTypes + 1 names, one more than allowed.
    // Entry 0 adds "t0" and entry 1 adds ,"t1", which keeps the commas valid. The names differ, so
    // merging duplicates could not bring the count back under the limit.
    for (int i = 0; i <= VFBundleMetadata::MaximumTypes; ++i)
        json += (i ? ",\"t" : "\"t") + QByteArray::number(i) + '"';
    json += "]}";
    Error error;
    EXPECT_FALSE(parse(json.constData(), &error));
    EXPECT_EQ(error.code(), VantaErrors::PluginMetadataInvalid);
}

TEST(VFBundleRegistry, ScanReadsMetadataWithoutLoading)
{
    Registries registries;
    ASSERT_EQ(registries.bundles.bundles().size(), 3u); // low, high and the one that is not a factory

    for (const char *name : {"a_low", "b_high", "e_notfactory"}) {
        SCOPED_TRACE(name);
        // Holds only while nothing earlier in this process has left these libraries mapped.
        EXPECT_FALSE(isMapped(pluginPath(name)));
        EXPECT_FALSE(QPluginLoader(pluginPath(name)).isLoaded());
    }
    // The type a plug-in declared is known before its library is loaded.
    const VFType *sketch = registries.types.typeForExtension(QStringLiteral("vtsketch"));
    ASSERT_NE(sketch, nullptr);
    EXPECT_EQ(sketch->identifier, SketchType);
    EXPECT_EQ(registries.types.mimeType(SketchType), QStringLiteral("application/x-vantatavlo-test-sketch"));
    EXPECT_TRUE(registries.types.conformsTo(SketchType, QStringLiteral("public.data")));
    // Declared types go into the table handed to the registry; the process-wide one must stay
    // untouched, or tests would influence each other.
    EXPECT_EQ(VFTypeRegistry::shared().typeForIdentifier(SketchType), nullptr);

    // A second scan finds nothing new and reports nothing again.
    QList<Error> again;
    // scan() returns the number of newly added bundles. The two rejected files must be remembered
    // as well, or their errors would show up again here.
    EXPECT_EQ(registries.bundles.scan(&again), 0);
    EXPECT_TRUE(again.isEmpty());
}

TEST(VFBundleRegistry, BadPluginsAreSkippedWithErrors)
{
    Registries registries;
    // Fatal on a mismatch, because problems[1] is indexed below.
    ASSERT_EQ(registries.problems.size(), 2);
    std::vector<int> codes;
    for (const Error &problem : registries.problems)
        codes.push_back(problem.code());
    // Files are read in name order: the duplicate of "low", then the one without types.
    EXPECT_EQ(codes, (std::vector<int>{VantaErrors::PluginDuplicate, VantaErrors::PluginMetadataInvalid}));
    EXPECT_TRUE(registries.problems[1].localizedFailureReason().contains(QLatin1String("testplugin_d_missingtypes")));

    // The first plug-in with an identifier stays; the duplicate's types were not taken.
    const auto low = registries.bundles.bundleWithIdentifier(QStringLiteral("com.vantaworks.test.low"));
    ASSERT_TRUE(low);
    EXPECT_EQ(low->metadata().priority, 10);
    // Rejection has to cover the whole bundle: had the duplicate's types been kept, this lookup
    // would find a handler.
    EXPECT_EQ(registries.bundles.bundleForType(ImportFilter, QStringLiteral("com.vantaworks.treelane.voutline")), nullptr);
    EXPECT_EQ(registries.bundles.bundleWithIdentifier(QStringLiteral("com.vantaworks.test.missingtypes")), nullptr);
}

// Follows one type from lookup to live object. Two plug-ins claim the sketch type, so priority
// decides; the library is then expected to stay unmapped until create() is called.
TEST(VFBundleRegistry, HighestPriorityHandlesATypeAndLoadsOnFirstUse)
{
    Registries registries;
    const auto chosen = registries.bundles.bundleForType(ImportFilter, SketchType);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->identifier(), QStringLiteral("com.vantaworks.test.high"));
    // Only the low-priority plug-in handles DOT.
    EXPECT_EQ(registries.bundles.bundleForType(ImportFilter, QStringLiteral("com.vantaworks.foreign-types.graphviz-dot"))
                  ->identifier(),
              QStringLiteral("com.vantaworks.test.low"));
    // The kind is part of the lookup: a type with import filters has no handler under another
    // kind.
    EXPECT_EQ(registries.bundles.bundleForType(QStringLiteral("PreferencePane"), SketchType), nullptr);

    // The list runs from low to high priority, so index 0 is the low plug-in and index 1 the high
    // one.
    const std::vector<VFBundleRegistration> registrations = registries.bundles.registrationsForKind(ImportFilter);
    ASSERT_EQ(registrations.size(), 2u);
    // Registered in this order, with later registrations replacing earlier ones per type,
    // the high-priority plug-in ends up in charge of the shared type.
    EXPECT_EQ(registrations[0].description.value(QStringLiteral("types")).toStringList(),
              (QStringList{SketchType, QStringLiteral("com.vantaworks.foreign-types.graphviz-dot")}));
    EXPECT_EQ(registrations[1].bundle, chosen);
    EXPECT_EQ(registrations[1].itemName, QStringLiteral("TestImportFilter"));

    const std::shared_ptr<VFBundledClass> filterClass = registrations[1].bundledClass();
    EXPECT_FALSE(filterClass->isLoaded());
    // Obtaining the class handle must not load anything; this has to be checked before create().
    EXPECT_FALSE(isMapped(pluginPath("b_high")));
    Error error;
    std::unique_ptr<QObject> first = filterClass->create(&error);
    ASSERT_TRUE(first) << error.toString().toStdString();
    // The object's name carries both class and library, which proves that the instance came from
    // b_high.
    EXPECT_EQ(first->objectName(), QStringLiteral("TestImportFilter@b_high"));
    EXPECT_TRUE(filterClass->isLoaded());
    EXPECT_TRUE(isMapped(pluginPath("b_high")));
    // Loading is per bundle: using the high plug-in leaves the low one unmapped.
    EXPECT_FALSE(isMapped(pluginPath("a_low")));
    // Every call makes a new object.
    std::unique_ptr<QObject> second = filterClass->create(&error);
    ASSERT_TRUE(second);
    // Both objects are still alive, so different addresses do mean different objects.
    EXPECT_NE(first.get(), second.get());

    // A class the plug-in does not have is an error, not a crash.
    VFBundledClass missing(chosen, QStringLiteral("NoSuchClass"));
    // The library is already loaded at this point, so the failure comes from the class name alone.
    EXPECT_FALSE(missing.create(&error));
    EXPECT_EQ(error.code(), VantaErrors::PluginLoadFailed);
}

TEST(VFBundleRegistry, FailedLoadsAreErrors)
{
    Registries registries;
    // Its metadata is valid, so the scan accepts it; the defect shows only when an object is
    // requested.
    const auto pane = registries.bundles.bundleWithIdentifier(QStringLiteral("com.vantaworks.test.notfactory"));
    ASSERT_TRUE(pane);
    Error error;
    EXPECT_FALSE(VFBundledClass(pane, QStringLiteral("TestImportFilter")).create(&error));
    EXPECT_EQ(error.code(), VantaErrors::PluginLoadFailed);
    // A failed attempt must not leave the bundle marked as loaded.
    EXPECT_FALSE(pane->isLoaded());

    // A library that vanished after the scan.
    QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("testplugin_copy.so"));
    // Works on a copy, so the deletion below leaves the shared fixture folder intact.
    ASSERT_TRUE(QFile::copy(pluginPath("a_low"), copy));
    // The metadata must be read while the file still exists. No registry is involved, so sharing
    // an identifier with a_low does no harm.
    std::shared_ptr<VFBundle> bundle = VFBundle::bundleAtPath(copy, &error);
    ASSERT_TRUE(bundle) << error.toString().toStdString();
    ASSERT_TRUE(QFile::remove(copy));
    // Kept apart from the earlier error, so the checks below see only what load() reported.
    Error loadError;
    EXPECT_FALSE(VFBundledClass(bundle, QStringLiteral("TestImportFilter")).load(&loadError));
    EXPECT_EQ(loadError.code(), VantaErrors::PluginLoadFailed);
    EXPECT_FALSE(loadError.localizedFailureReason().isEmpty());

    // A file that is not a plug-in at all.
    const QString text = dir.filePath(QStringLiteral("notes.so"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library");
    // Closing flushes the buffered text to disk before bundleAtPath() reads the file.
    file.close();
    EXPECT_FALSE(VFBundle::bundleAtPath(text, &error));
    EXPECT_EQ(error.code(), VantaErrors::PluginMetadataInvalid);
}

TEST(VFBundleRegistry, HostVersionAndTypeClashesRejectPlugins)
{
    VFTypeRegistry types;
    VFBundleRegistry registry(types);
    Error error;
    const auto bundle = VFBundle::bundleAtPath(pluginPath("b_high"), &error);
    ASSERT_TRUE(bundle);

    registry.setHostVersion(QVersionNumber(0, 0, 9));
    // The same bundle is added again below with host version 0.1 and must succeed, so a refusal
    // may not leave its identifier registered.
    EXPECT_FALSE(registry.addBundle(bundle, &error));
    EXPECT_EQ(error.code(), VantaErrors::PluginIncompatible);
    registry.setHostVersion(QVersionNumber(0, 1));
    EXPECT_TRUE(registry.addBundle(bundle, &error)) << error.toString().toStdString();

    // A plug-in may not give a known type new extensions.
    VFBundleMetadata metadata = *parse(R"({"Identifier": "com.example.clash", "Version": "1",
        "CompatibleHostVersion": "0.1", "Kind": "ImportFilter", "ClassName": "C",
        "Types": [{"Identifier": "com.adobe.pdf", "Extensions": ["notpdf"]}]})", &error);
    // Adding a bundle works from its metadata alone, so a bare file name is enough here and
    // nothing is loaded.
    EXPECT_FALSE(registry.addBundle(std::make_shared<VFBundle>(metadata, QStringLiteral("clash.so")), &error));
    EXPECT_EQ(error.code(), VantaErrors::TypeDuplicate);
    // The refused extension must not remain in the type table.
    EXPECT_EQ(types.typeForExtension(QStringLiteral("notpdf")), nullptr);

    // The same new type listed twice by one plug-in is registered once.
    metadata = *parse(R"({"Identifier": "com.example.twice", "Version": "1", "CompatibleHostVersion": "0.1",
        "Kind": "ImportFilter", "ClassName": "C", "Types": [{"Identifier": "com.example.twice-type",
        "Extensions": ["twice"]}, {"Identifier": "com.example.twice-type", "Extensions": ["twice"]}]})", &error);
    // Two identical entries within one bundle are tolerated, unlike the clash with an already
    // known type above.
    EXPECT_TRUE(registry.addBundle(std::make_shared<VFBundle>(metadata, QStringLiteral("twice.so")), &error))
        << error.toString().toStdString();
    EXPECT_EQ(types.typeForExtension(QStringLiteral("twice"))->identifier, QStringLiteral("com.example.twice-type"));
}
