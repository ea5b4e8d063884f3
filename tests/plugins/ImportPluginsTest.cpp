// The three model and folder import plug-ins as the application finds them: metadata read
// without loading, then the filter made through the plug-in's factory; the DOT filter's panel.
#include "support/ImportTestSupport.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Import/VTImportFilter.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/VFBundle.h>
#include <Vanta/VFBundleRegistry.h>
#include <Vanta/VFBundledClass.h>
#include <Vanta/VFTypeRegistry.h>

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QRadioButton>

TEST(ImportPlugins, RegistryFindsEachFilterByTypeAndMakesIt)
{
    ImportTestSupport::application();
    VFTypeRegistry types;
    VFBundleRegistry registry(types);
    // The search path has to be added before scan, which looks for plug-ins there. VT_BINARY_DIR
    // is joined to the rest of the path when the test is compiled.
    registry.addSearchPath(QStringLiteral(VT_BINARY_DIR "/lib/vantatavlo/plugins"));
    QList<Error> problems;
    registry.scan(&problems);
    struct Case
    {
        const char *type;
        const char *identifier;
        const char *className;
    };
    // The two Xcode types lead to the same plug-in and class, so one bundle can serve several file
    // types.
    const std::vector<Case> cases = {
        {"com.vantaworks.foreign-types.eomodel", "com.vantaworks.VantaTavlo.EOModelReader", "VTEOModelFilter"},
        {"com.apple.xcode.model.data", "com.vantaworks.VantaTavlo.XCModelReader", "VTXCDataModelFilter"},
        {"com.apple.xcode.model.data-version", "com.vantaworks.VantaTavlo.XCModelReader", "VTXCDataModelFilter"},
        {"public.folder", "com.vantaworks.VantaTavlo.FolderReader", "VTFolderFilter"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // The lookup uses the kind of plug-in as well as the file type, and the metadata is
        // compared before any object is created.
        const std::shared_ptr<VFBundle> bundle = registry.bundleForType(QStringLiteral("ImportFilter"), QString::fromLatin1(c.type));
        ASSERT_TRUE(bundle);
        EXPECT_EQ(bundle->metadata().identifier, QString::fromLatin1(c.identifier));
        EXPECT_EQ(bundle->metadata().className, QString::fromLatin1(c.className));
        Error error;
        std::unique_ptr<QObject> object =
            VFBundledClass(bundle, QString::fromLatin1(c.className)).create(&error);
        ASSERT_TRUE(object) << error.toString().toStdString();
        // The factory answers a plain QObject, so the cast is what proves that the object really
        // is an import filter.
        EXPECT_TRUE(dynamic_cast<VTImportFilter *>(object.get()));
    }
}

// The DOT filter's engine panel comes from a module of its own, loaded only when a window
// application asks for it; the engine picked there lays the graph out.
TEST(ImportPlugins, DotEnginePanelLoadsOnDemandAndItsChoiceLaysTheGraphOut)
{
    ImportTestSupport::application();
    VFTypeRegistry types;
    VFBundleRegistry registry(types);
    registry.addSearchPath(QStringLiteral(VT_BINARY_DIR "/lib/vantatavlo/plugins"));
    registry.scan();
    const std::shared_ptr<VFBundle> bundle =
        registry.bundleForType(QStringLiteral("ImportFilter"), QStringLiteral("com.vantaworks.foreign-types.graphviz-dot"));
    ASSERT_TRUE(bundle);
    Error error;
    std::unique_ptr<QObject> object = VFBundledClass(bundle, bundle->metadata().className).create(&error);
    // The unique_ptr keeps ownership and this pointer only borrows the object. It is null both
    // when creation failed and when the object is of another type.
    auto *filter = dynamic_cast<VTImportFilter *>(object.get());
    ASSERT_TRUE(filter) << error.toString().toStdString();

    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("pair.gv")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("digraph { a -> b }\n");
    // Closing flushes the text to disk, so that the filter does not read an empty file.
    file.close();

    int shown = 0;
    VTImportFilter::setPanelPresenter([&](VTImportFilter &, QObject *panel) {
        ++shown;
        auto *widget = qobject_cast<QWidget *>(panel);
        EXPECT_TRUE(widget);
        // Without a widget the loop gets an empty list, so a wrong panel is reported by the check
        // above and does not crash here. Clicking the button stands in for the user's choice.
        for (QRadioButton *button : widget ? widget->findChildren<QRadioButton *>() : QList<QRadioButton *>())
            if (button->text() == QLatin1String("neato"))
                button->click();
        return true;
    });
    filter->setFileType(QStringLiteral("com.vantaworks.foreign-types.graphviz-dot"));
    const std::shared_ptr<GraphDocument> document =
        filter->makeDocumentFromLocation(QUrl::fromLocalFile(file.fileName()), false, &error);
    // The presenter refers to the local counter, so it is removed before the next assertion can
    // leave the test early.
    VTImportFilter::setPanelPresenter({});
    ASSERT_TRUE(document) << error.toString().toStdString();
    // One import must offer the panel exactly once.
    EXPECT_EQ(shown, 1);
    const VTModelPtr &canvas = document->portfolio()->models().front();
    ASSERT_TRUE(canvas->layoutInfo());
    // The engine stored with the canvas shows that the click in the panel reached the layout.
    EXPECT_EQ(canvas->layoutInfo()->layoutEngine(), QStringLiteral("neato"));
}
