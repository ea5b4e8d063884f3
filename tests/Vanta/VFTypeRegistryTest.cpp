#include <Vanta/Error.h>
#include <Vanta/VFTypeRegistry.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Makes a file or a folder in `dir` and answers its path.
QString makeItem(const QTemporaryDir &dir, const QString &name, VFItemKind kind)
{
    const QString path = dir.filePath(name);
    if (kind == VFItemKind::Folder) {
        EXPECT_TRUE(QDir().mkpath(path)) << path.toStdString();
    } else {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    }
    return path;
}

// A type with an identifier and, optionally, one extension, MIME type and parent.
VFType declaration(const char *identifier, const char *extension = nullptr, const char *mime = nullptr,
                   const char *parent = nullptr)
{
    VFType type;
    type.identifier = QString::fromLatin1(identifier);
    if (extension)
        type.extensions << QString::fromLatin1(extension);
    if (mime)
        type.mimeTypes << QString::fromLatin1(mime);
    if (parent)
        type.conformsTo << QString::fromLatin1(parent);
    return type;
}

} // namespace

TEST(VFTypeRegistry, EveryTypeTheApplicationNamesIsDeclared)
{
    const char *identifiers[] = {
        "com.vantaworks.vantatavlo.tavlo",
        "com.vantaworks.vantatavlo.tavlo-package",
        "com.vantaworks.vantatavlo.tstencil",
        "com.vantaworks.vantatavlo.tstencil-package",
        "com.vantaworks.vantatavlo.template",
        "com.vantaworks.vantatavlo.template-package",
        "com.vantaworks.vantatavlo.diagramstyle",
        "com.vantaworks.vantatavlo.diagramstyle-package",
        "com.vantaworks.vantatavlo.HTMLExport",
        "com.vantaworks.vantatavlo.theme",
        "com.vantaworks.vantatavlo.tavlo-shortcuts",
        "com.vantaworks.foreign-types.ms-visio.stencil",
        "com.vantaworks.foreign-types.ms-visio.template",
        "com.vantaworks.foreign-types.ms-visio.xml",
        "com.vantaworks.foreign-types.ms-visio.xml.stencil",
        "com.vantaworks.foreign-types.ms-visio.xml.template",
        "com.vantaworks.foreign-types.graphviz-dot",
        "com.vantaworks.foreign-types.ai",
        "com.vantaworks.treelane.voutline",
        "com.vantaworks.treelane.tloutline",
        "com.vantaworks.treelane.xmlvoutline",
        "com.vantaworks.treelane.xmlvoutline-package",
        "com.vantaworks.treelane.tlv3",
        "com.vantaworks.treelane.tl3",
        "com.vantaworks.treelane.tl3-package",
        "com.apple.xcode.model.data",
        "com.adobe.encapsulated-postscript",
        "com.adobe.pdf",
        "public.data",
        "public.folder",
        "public.png",
        "public.jpeg",
        "public.tiff",
        "com.microsoft.bmp",
        "com.compuserve.gif",
        "public.svg-image",
        "com.adobe.photoshop-image",
    };
    const VFTypeRegistry &registry = VFTypeRegistry::shared();
    for (const char *identifier : identifiers) {
        SCOPED_TRACE(identifier);
        const VFType *type = registry.typeForIdentifier(QString::fromLatin1(identifier));
        ASSERT_NE(type, nullptr);
        EXPECT_FALSE(type->description.isEmpty());
        // Every concrete file type can be written and recognised by name.
        const bool isGeneric = type->identifier == QLatin1String("public.data") || type->identifier == QLatin1String("public.folder");
        if (!isGeneric) {
            EXPECT_FALSE(type->preferredExtension().isEmpty());
        }
    }
}

TEST(VFTypeRegistry, ItemsMapToTheirTypes)
{
    struct Row
    {
        const char *name;
        VFItemKind kind;
        const char *expected;
    };
    const std::vector<Row> rows = {
        {"Plan.tavlo", VFItemKind::File, "com.vantaworks.vantatavlo.tavlo"},
        {"Plan.tavlo", VFItemKind::Folder, "com.vantaworks.vantatavlo.tavlo-package"},
        {"Upper.TAVLO", VFItemKind::File, "com.vantaworks.vantatavlo.tavlo"},
        {"Shapes.tstencil", VFItemKind::File, "com.vantaworks.vantatavlo.tstencil"},
        {"Shapes.tstencil", VFItemKind::Folder, "com.vantaworks.vantatavlo.tstencil-package"},
        {"Start.ttemplate", VFItemKind::Folder, "com.vantaworks.vantatavlo.template-package"},
        {"Dark.ttheme", VFItemKind::File, "com.vantaworks.vantatavlo.theme"},
        {"Mine.tavlo-shortcuts", VFItemKind::File, "com.vantaworks.vantatavlo.tavlo-shortcuts"},
        {"Office.vss", VFItemKind::File, "com.vantaworks.foreign-types.ms-visio.stencil"},
        {"Office.vst", VFItemKind::File, "com.vantaworks.foreign-types.ms-visio.template"},
        {"Office.vdx", VFItemKind::File, "com.vantaworks.foreign-types.ms-visio.xml"},
        {"Office.vsx", VFItemKind::File, "com.vantaworks.foreign-types.ms-visio.xml.stencil"},
        {"Office.vtx", VFItemKind::File, "com.vantaworks.foreign-types.ms-visio.xml.template"},
        {"Office.VSDX", VFItemKind::File, "com.vantaworks.foreign-types.ms-visio.drawing.open-xml"},
        {"graph.gv", VFItemKind::File, "com.vantaworks.foreign-types.graphviz-dot"},
        {"graph.dot", VFItemKind::File, "com.vantaworks.foreign-types.graphviz-dot"},
        {"notes.voutline", VFItemKind::File, "com.vantaworks.treelane.voutline"},
        {"notes.tl3", VFItemKind::Folder, "com.vantaworks.treelane.tl3-package"},
        {"Model.eomodeld", VFItemKind::Folder, "com.vantaworks.foreign-types.eomodel"},
        {"Model.xcdatamodel", VFItemKind::Folder, "com.apple.xcode.model.data"},
        {"Model.xcdatamodeld", VFItemKind::Folder, "com.apple.xcode.model.data-version"},
        {"page.pdf", VFItemKind::File, "com.adobe.pdf"},
        {"map.html", VFItemKind::File, "com.vantaworks.vantatavlo.HTMLExport"},
        {"photo.jpg", VFItemKind::File, "public.jpeg"},
        {"archive.tar.gz", VFItemKind::File, "public.data"},
        {"README", VFItemKind::File, "public.data"},
        {"Pictures", VFItemKind::Folder, "public.folder"},
        // A folder never takes a flat file's type, nor a file a package's.
        {"holiday.png", VFItemKind::Folder, "public.folder"},
        {"fake.eomodeld", VFItemKind::File, "public.data"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int index = 0;
    for (const Row &row : rows) {
        const QString name = QString::fromLatin1(row.name);
        SCOPED_TRACE(name.toStdString() + (row.kind == VFItemKind::Folder ? " (folder)" : " (file)"));
        // Each row gets its own folder, so a file and a folder may share a name.
        QTemporaryDir rowDir(dir.filePath(QString::number(index++) + QStringLiteral("-XXXXXX")));
        const QString path = makeItem(rowDir, name, row.kind);
        Error error;
        EXPECT_EQ(VFUTIForFileURLPreferringNative(path, &error), QString::fromLatin1(row.expected));
        EXPECT_TRUE(error.isNull());
    }
}

TEST(VFTypeRegistry, ExtensionLookUpsHonourKindAndConformance)
{
    const VFTypeRegistry &registry = VFTypeRegistry::shared();
    EXPECT_EQ(VFUTIForFileExtensionPreferringNative(QStringLiteral("tavlo")), QStringLiteral("com.vantaworks.vantatavlo.tavlo"));
    EXPECT_EQ(VFUTIForFileExtensionPreferringNative(QStringLiteral("tavlo"), {}, VFItemKind::Folder),
              QStringLiteral("com.vantaworks.vantatavlo.tavlo-package"));
    // Asked for a file, a folder-only extension still answers its type.
    EXPECT_EQ(VFUTIForFileExtensionPreferringNative(QStringLiteral("eomodeld")),
              QStringLiteral("com.vantaworks.foreign-types.eomodel"));
    // Limiting the answer to a parent skips the native HTML export for plain HTML...
    EXPECT_EQ(VFUTIForFileExtensionPreferringNative(QStringLiteral("html")), QStringLiteral("com.vantaworks.vantatavlo.HTMLExport"));
    EXPECT_EQ(VFUTIForFileExtensionPreferringNative(QStringLiteral("tavlo"), QStringLiteral("public.image")), QString());
    // ...and an unknown extension answers nothing.
    EXPECT_EQ(VFUTIForFileExtensionPreferringNative(QStringLiteral("nosuchextension")), QString());
    EXPECT_EQ(registry.typeForExtension(QString()), nullptr);
    EXPECT_EQ(registry.typeForExtension(QStringLiteral(".PNG"))->identifier, QStringLiteral("public.png"));

    EXPECT_EQ(registry.preferredExtension(QStringLiteral("public.jpeg")), QStringLiteral("jpeg"));
    EXPECT_EQ(registry.preferredExtension(QStringLiteral("com.vantaworks.foreign-types.ms-visio.stencil")), QStringLiteral("vss"));
    EXPECT_EQ(registry.mimeType(QStringLiteral("com.vantaworks.vantatavlo.tavlo")), QStringLiteral("application/x-vantatavlo"));
    EXPECT_EQ(registry.mimeType(QStringLiteral("com.adobe.pdf")), QStringLiteral("application/pdf"));
    EXPECT_EQ(registry.mimeType(QStringLiteral("no.such.type")), QString());

    std::vector<QString> visio;
    for (const VFType *type : registry.typesForMIMEType(QStringLiteral("application/vnd.visio")))
        visio.push_back(type->identifier);
    EXPECT_EQ(visio, (std::vector<QString>{QStringLiteral("com.vantaworks.foreign-types.ms-visio.drawing"),
                                           QStringLiteral("com.vantaworks.foreign-types.ms-visio.stencil"),
                                           QStringLiteral("com.vantaworks.foreign-types.ms-visio.template")}));
}

TEST(VFTypeRegistry, ConformanceIsTransitive)
{
    struct Row
    {
        const char *type;
        const char *parent;
        bool conforms;
    };
    const std::vector<Row> rows = {
        {"com.vantaworks.vantatavlo.tavlo", "com.vantaworks.vantatavlo.tavlo", true},
        {"com.vantaworks.vantatavlo.tavlo", "public.data", true},
        {"com.vantaworks.vantatavlo.tavlo", "public.item", true},
        {"com.vantaworks.vantatavlo.tavlo", "public.directory", false},
        {"com.vantaworks.vantatavlo.tavlo-package", "com.apple.package", true},
        {"com.vantaworks.vantatavlo.tavlo-package", "public.directory", true},
        {"com.vantaworks.vantatavlo.tavlo-package", "public.data", false},
        {"com.vantaworks.vantatavlo.tavlo-package", "com.vantaworks.vantatavlo.tavlo", false},
        {"public.png", "public.image", true},
        {"public.svg-image", "public.xml", true},
        {"com.vantaworks.foreign-types.ms-visio.xml.stencil", "public.text", true},
        {"com.vantaworks.foreign-types.ms-visio.xml.stencil", "com.vantaworks.foreign-types.ms-visio.stencil", false},
        {"com.vantaworks.foreign-types.ms-visio.template.open-xml-macro", "com.vantaworks.foreign-types.ms-visio.template", true},
        {"com.vantaworks.foreign-types.ms-visio.stencil.open-xml", "com.vantaworks.foreign-types.ms-visio.template", false},
        {"com.vantaworks.vantatavlo.HTMLExport", "public.html", true},
        {"com.vantaworks.foreign-types.graphviz-dot", "public.text", true},
        {"com.vantaworks.foreign-types.eomodel", "public.directory", true},
        {"com.vantaworks.vantatavlo.tavlo-shortcuts", "com.apple.property-list", true},
        {"no.such.type", "no.such.type", true},
        {"no.such.type", "public.data", false},
        {"public.data", "com.vantaworks.vantatavlo.tavlo", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.type) + " -> " + row.parent);
        EXPECT_EQ(VFTypeRegistry::shared().conformsTo(QString::fromLatin1(row.type), QString::fromLatin1(row.parent)),
                  row.conforms);
    }
}

TEST(VFTypeRegistry, EveryBuiltInFileTypeConformsToDataOrDirectory)
{
    const VFTypeRegistry &registry = VFTypeRegistry::shared();
    for (const VFType *type : registry.allTypes()) {
        if (type->extensions.isEmpty())
            continue;
        SCOPED_TRACE(type->identifier.toStdString());
        const char *root = type->isPackage ? VFTypeIdentifiers::Directory : VFTypeIdentifiers::Data;
        EXPECT_TRUE(registry.conformsTo(type->identifier, QString::fromLatin1(root)));
        for (const QString &parent : type->conformsTo)
            EXPECT_NE(registry.typeForIdentifier(parent), nullptr) << parent.toStdString();
    }
}

TEST(VFTypeRegistry, RegistrationRejectsDuplicatesAndBadTokens)
{
    VFTypeRegistry registry;
    const VFType sketch = declaration("com.example.sketch", "SKT", "application/x-example-sketch", "public.data");
    Error error;
    ASSERT_TRUE(registry.registerType(sketch, &error)) << error.toString().toStdString();
    EXPECT_EQ(registry.typeForExtension(QStringLiteral("skt"))->identifier, QStringLiteral("com.example.sketch"));

    VFType replacement = sketch;
    replacement.extensions = {QStringLiteral("other")};
    EXPECT_FALSE(registry.registerType(replacement, &error));
    EXPECT_EQ(error.code(), VantaErrors::TypeDuplicate);
    EXPECT_EQ(registry.typeForExtension(QStringLiteral("other")), nullptr);
    EXPECT_FALSE(registry.registerType(declaration("com.vantaworks.vantatavlo.tavlo"), &error));
    EXPECT_EQ(error.code(), VantaErrors::TypeDuplicate);

    struct Row
    {
        const char *name;
        VFType type;
    };
    const std::vector<Row> bad = {
        {"empty identifier", declaration("")},
        {"space in identifier", declaration("com.example bad")},
        {"newline after identifier", declaration("com.example.line\n")},
        {"glob in extension", declaration("com.example.glob", "*")},
        {"dot in extension", declaration("com.example.dot", "a.b")},
        {"MIME without slash", declaration("com.example.mime", nullptr, "text")},
        {"newline in parent", declaration("com.example.parent", nullptr, nullptr, "public.data\n")},
    };
    for (const Row &row : bad) {
        SCOPED_TRACE(row.name);
        Error rowError;
        EXPECT_FALSE(registry.registerType(row.type, &rowError));
        EXPECT_EQ(rowError.code(), VantaErrors::TypeInvalid);
        if (!row.type.identifier.isEmpty()) {
            EXPECT_EQ(registry.typeForIdentifier(row.type.identifier), nullptr);
        }
    }
}

TEST(VFTypeRegistry, ConformanceCyclesEndTheSearch)
{
    VFTypeRegistry registry;
    ASSERT_TRUE(registry.registerType(declaration("com.example.a", nullptr, nullptr, "com.example.b")));
    ASSERT_TRUE(registry.registerType(declaration("com.example.b", nullptr, nullptr, "com.example.a")));
    EXPECT_TRUE(registry.conformsTo(QStringLiteral("com.example.a"), QStringLiteral("com.example.b")));
    EXPECT_FALSE(registry.conformsTo(QStringLiteral("com.example.a"), QStringLiteral("public.data")));
}

TEST(VFTypeRegistry, MissingPathIsAnError)
{
    QTemporaryDir dir;
    Error error;
    EXPECT_EQ(VFUTIForFileURLPreferringNative(dir.filePath(QStringLiteral("gone.tavlo")), &error), QString());
    EXPECT_EQ(error.code(), VantaErrors::FileRead);
    EXPECT_EQ(VFUTIForFileURLPreferringNative(QString()), QString());
}
