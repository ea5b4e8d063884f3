// The three model and folder import plug-ins as the application finds them: metadata read
// without loading, then the filter made through the plug-in's factory.
#include "support/ImportTestSupport.h"

#include <TavloShapes/Import/VTImportFilter.h>

#include <Vanta/VFBundle.h>
#include <Vanta/VFBundleRegistry.h>
#include <Vanta/VFBundledClass.h>
#include <Vanta/VFTypeRegistry.h>

#include <gtest/gtest.h>

TEST(ImportPlugins, RegistryFindsEachFilterByTypeAndMakesIt)
{
    ImportTestSupport::application();
    VFTypeRegistry types;
    VFBundleRegistry registry(types);
    registry.addSearchPath(QStringLiteral(VT_BINARY_DIR "/lib/vantatavlo/plugins"));
    QList<Error> problems;
    registry.scan(&problems);
    struct Case
    {
        const char *type;
        const char *identifier;
        const char *className;
    };
    const std::vector<Case> cases = {
        {"com.vantaworks.foreign-types.eomodel", "com.vantaworks.VantaTavlo.EOModelReader", "VTEOModelFilter"},
        {"com.apple.xcode.model.data", "com.vantaworks.VantaTavlo.XCModelReader", "VTXCDataModelFilter"},
        {"com.apple.xcode.model.data-version", "com.vantaworks.VantaTavlo.XCModelReader", "VTXCDataModelFilter"},
        {"public.folder", "com.vantaworks.VantaTavlo.FolderReader", "VTFolderFilter"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const std::shared_ptr<VFBundle> bundle = registry.bundleForType(QStringLiteral("ImportFilter"), QString::fromLatin1(c.type));
        ASSERT_TRUE(bundle);
        EXPECT_EQ(bundle->metadata().identifier, QString::fromLatin1(c.identifier));
        EXPECT_EQ(bundle->metadata().className, QString::fromLatin1(c.className));
        Error error;
        std::unique_ptr<QObject> object =
            VFBundledClass(bundle, QString::fromLatin1(c.className)).create(&error);
        ASSERT_TRUE(object) << error.toString().toStdString();
        EXPECT_TRUE(dynamic_cast<VTImportFilter *>(object.get()));
    }
}
