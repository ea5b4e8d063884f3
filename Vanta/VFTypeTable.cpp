#include "VFTypeTable_p.h"

// Every type the application knows without plug-ins. Each row names the identifier, a
// description, the extensions (preferred first), the MIME types (preferred first) and the
// direct parents. Package forms share the extension of their flat form and are told apart
// by being folders.

namespace detail {
namespace {

enum class Form { File, Package };
enum class Opens { No, Yes };

// Public and platform types: standard MIME types, described to the desktop by others.
VFType publicType(const char *id, const char *description, QStringList extensions, QStringList mimeTypes,
                  QStringList parents, Form form = Form::File)
{
    return VFType{QString::fromLatin1(id), QString::fromLatin1(description), std::move(extensions),
                  std::move(mimeTypes), std::move(parents), form == Form::Package, false, false, false};
}

// This application's own types; their MIME types are ours to describe.
VFType nativeType(const char *id, const char *description, QStringList extensions, QString mimeType,
                  QStringList parents, Form form, Opens opens)
{
    return VFType{QString::fromLatin1(id), QString::fromLatin1(description), std::move(extensions),
                  QStringList{std::move(mimeType)}, std::move(parents), form == Form::Package, true,
                  opens == Opens::Yes, true};
}

// Foreign formats the application imports. `ownMime` says whether the desktop lacks a
// description of the MIME type, so that ours has to supply it.
enum class OwnMime { No, Yes };
VFType importType(const char *id, const char *description, QStringList extensions, QStringList mimeTypes,
                  QStringList parents, Form form, OwnMime ownMime)
{
    return VFType{QString::fromLatin1(id), QString::fromLatin1(description), std::move(extensions),
                  std::move(mimeTypes), std::move(parents), form == Form::Package, false, true,
                  ownMime == OwnMime::Yes};
}

// The HTML image-map export is ours but written as plain HTML, which the desktop knows.
VFType htmlImageMap()
{
    VFType type{QStringLiteral("com.vantaworks.vantatavlo.HTMLExport"), QStringLiteral("HTML image map"),
                {QStringLiteral("html"), QStringLiteral("htm")}, {QStringLiteral("text/html")},
                {QStringLiteral("public.html")}};
    type.isNative = true;
    return type;
}

// What styles and theme variants travel as on drags and pasteboards: declared by this
// application, without files of their own.
VFType pasteboardType(const char *id, const char *description)
{
    VFType type{QString::fromLatin1(id), QString::fromLatin1(description), {}, {}, {QStringLiteral("public.data")}};
    type.isNative = true;
    return type;
}

QStringList l(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromLatin1(item);
    return list;
}

} // namespace

std::vector<VFType> builtInTypes()
{
    const QStringList data = l({"public.data"});
    const QStringList package = l({"com.apple.package"});
    const QStringList xml = l({"public.xml"});
    const QStringList image = l({"public.image"});
    const QStringList propertyList = l({"com.apple.property-list"});
    const QStringList zip = l({"public.zip-archive"});

    return {
        // The roots of the conformance tree.
        publicType("public.item", "Item", {}, {}, {}),
        publicType("public.content", "Content", {}, {}, l({"public.item"})),
        publicType("public.data", "Data", {}, l({"application/octet-stream"}), l({"public.item"})),
        publicType("public.directory", "Directory", {}, l({"inode/directory"}), l({"public.item"})),
        publicType("public.folder", "Folder", {}, l({"inode/directory"}), l({"public.directory"})),
        publicType("com.apple.package", "Package", {}, {}, l({"public.directory"})),
        publicType("public.composite-content", "Composite content", {}, {}, l({"public.content"})),
        publicType("public.archive", "Archive", {}, {}, data),
        publicType("public.zip-archive", "Zip archive", l({"zip"}), l({"application/zip"}),
                   l({"public.archive", "public.data"})),
        publicType("public.text", "Text", {}, l({"text/plain"}), l({"public.data", "public.content"})),
        publicType("public.plain-text", "Plain text", l({"txt", "text"}), l({"text/plain"}), l({"public.text"})),
        publicType("public.xml", "XML", l({"xml"}), l({"application/xml", "text/xml"}), l({"public.text"})),
        publicType("com.apple.property-list", "Property list", l({"plist"}), l({"application/x-plist"}),
                   data),
        publicType("public.html", "HTML", l({"html", "htm"}), l({"text/html"}), l({"public.text"})),
        publicType("public.image", "Image", {}, {}, l({"public.data", "public.content"})),
        publicType("public.png", "PNG image", l({"png"}), l({"image/png"}), image),
        publicType("public.jpeg", "JPEG image", l({"jpeg", "jpg", "jpe"}), l({"image/jpeg"}), image),
        publicType("public.tiff", "TIFF image", l({"tiff", "tif"}), l({"image/tiff"}), image),
        publicType("com.microsoft.bmp", "BMP image", l({"bmp"}), l({"image/bmp"}), image),
        publicType("com.compuserve.gif", "GIF image", l({"gif"}), l({"image/gif"}), image),
        publicType("com.adobe.photoshop-image", "Photoshop image", l({"psd"}), l({"image/vnd.adobe.photoshop"}),
                   image),
        publicType("public.svg-image", "SVG image", l({"svg"}), l({"image/svg+xml"}), l({"public.image", "public.xml"})),
        publicType("com.adobe.encapsulated-postscript", "Encapsulated PostScript", l({"eps"}), l({"image/x-eps"}),
                   image),
        publicType("com.vantaworks.foreign-types.ai", "Illustrator document", l({"ai"}), l({"application/illustrator"}),
                   l({"com.adobe.pdf"})),

        // Native documents and resources.
        nativeType("com.vantaworks.vantatavlo.tavlo", "VantaTavlo document", l({"tavlo"}), "application/x-vantatavlo",
                   l({"public.data", "public.composite-content"}), Form::File, Opens::Yes),
        nativeType("com.vantaworks.vantatavlo.tavlo-package", "VantaTavlo document package", l({"tavlo"}),
                   "application/x-vantatavlo-package", l({"com.apple.package", "public.composite-content"}),
                   Form::Package, Opens::Yes),
        nativeType("com.vantaworks.vantatavlo.tstencil", "VantaTavlo stencil", l({"tstencil"}),
                   "application/x-vantatavlo-stencil", data, Form::File, Opens::Yes),
        nativeType("com.vantaworks.vantatavlo.tstencil-package", "VantaTavlo stencil package", l({"tstencil"}),
                   "application/x-vantatavlo-stencil-package", package, Form::Package, Opens::Yes),
        nativeType("com.vantaworks.vantatavlo.template", "VantaTavlo template", l({"ttemplate"}),
                   "application/x-vantatavlo-template", data, Form::File, Opens::Yes),
        nativeType("com.vantaworks.vantatavlo.template-package", "VantaTavlo template package", l({"ttemplate"}),
                   "application/x-vantatavlo-template-package", package, Form::Package, Opens::Yes),
        nativeType("com.vantaworks.vantatavlo.diagramstyle", "VantaTavlo diagram style", l({"tdiagramstyle"}),
                   "application/x-vantatavlo-diagramstyle", data, Form::File, Opens::Yes),
        nativeType("com.vantaworks.vantatavlo.diagramstyle-package", "VantaTavlo diagram style package",
                   l({"tdiagramstyle"}), "application/x-vantatavlo-diagramstyle-package", package, Form::Package,
                   Opens::Yes),
        nativeType("com.vantaworks.vantatavlo.theme", "VantaTavlo theme", l({"ttheme"}), "application/x-vantatavlo-theme",
                   data, Form::File, Opens::Yes),
        nativeType("com.vantaworks.vantatavlo.tavlo-shortcuts", "VantaTavlo keyboard shortcuts",
                   l({"tavlo-shortcuts"}), "application/x-vantatavlo-shortcuts", propertyList, Form::File, Opens::Yes),
        htmlImageMap(),
        pasteboardType("com.vantaworks.VantaTavlo.ShapeStyle", "VantaTavlo shape style"),
        pasteboardType("com.vantaworks.VantaTavlo.LineStyle", "VantaTavlo line style"),
        pasteboardType("com.vantaworks.VantaTavlo.TextStyle", "VantaTavlo text style"),
        pasteboardType("com.vantaworks.VantaTavlo.ThemeVariant", "VantaTavlo theme variant"),

        // PDF reads as pages and is written by export.
        importType("com.adobe.pdf", "PDF document", l({"pdf"}), l({"application/pdf"}),
                   l({"public.data", "public.composite-content"}), Form::File, OwnMime::No),

        // Visio: binary drawings, stencils and templates, the zipped XML packages, and the
        // 2003 XML vocabulary (drawing, stencil, template).
        importType("com.vantaworks.foreign-types.ms-visio.drawing", "Visio drawing", l({"vsd"}),
                   l({"application/vnd.visio"}), data, Form::File, OwnMime::No),
        importType("com.vantaworks.foreign-types.ms-visio.stencil", "Visio stencil", l({"vss"}),
                   l({"application/vnd.visio"}), data, Form::File, OwnMime::No),
        importType("com.vantaworks.foreign-types.ms-visio.template", "Visio template", l({"vst"}),
                   l({"application/vnd.visio"}), data, Form::File, OwnMime::No),
        importType("com.vantaworks.foreign-types.ms-visio.drawing.open-xml", "Visio drawing (zipped XML)", l({"vsdx"}),
                   l({"application/vnd.ms-visio.drawing.main+xml"}),
                   l({"com.vantaworks.foreign-types.ms-visio.drawing", "public.zip-archive"}), Form::File, OwnMime::No),
        importType("com.vantaworks.foreign-types.ms-visio.stencil.open-xml", "Visio stencil (zipped XML)", l({"vssx"}),
                   l({"application/vnd.ms-visio.stencil.main+xml"}),
                   l({"com.vantaworks.foreign-types.ms-visio.stencil", "public.zip-archive"}), Form::File, OwnMime::No),
        importType("com.vantaworks.foreign-types.ms-visio.template.open-xml", "Visio template (zipped XML)", l({"vstx"}),
                   l({"application/vnd.ms-visio.template.main+xml"}),
                   l({"com.vantaworks.foreign-types.ms-visio.template", "public.zip-archive"}), Form::File, OwnMime::No),
        importType("com.vantaworks.foreign-types.ms-visio.drawing.open-xml-macro", "Visio macro-enabled drawing",
                   l({"vsdm"}), l({"application/vnd.ms-visio.drawing.macroEnabled.main+xml"}),
                   l({"com.vantaworks.foreign-types.ms-visio.drawing", "public.zip-archive"}), Form::File, OwnMime::No),
        importType("com.vantaworks.foreign-types.ms-visio.stencil.open-xml-macro", "Visio macro-enabled stencil",
                   l({"vssm"}), l({"application/vnd.ms-visio.stencil.macroEnabled.main+xml"}),
                   l({"com.vantaworks.foreign-types.ms-visio.stencil", "public.zip-archive"}), Form::File, OwnMime::No),
        importType("com.vantaworks.foreign-types.ms-visio.template.open-xml-macro", "Visio macro-enabled template",
                   l({"vstm"}), l({"application/vnd.ms-visio.template.macroEnabled.main+xml"}),
                   l({"com.vantaworks.foreign-types.ms-visio.template", "public.zip-archive"}), Form::File, OwnMime::No),
        importType("com.vantaworks.foreign-types.ms-visio.xml", "Visio XML drawing", l({"vdx"}),
                   l({"application/x-visio-xml-drawing"}), xml, Form::File, OwnMime::Yes),
        importType("com.vantaworks.foreign-types.ms-visio.xml.stencil", "Visio XML stencil", l({"vsx"}),
                   l({"application/x-visio-xml-stencil"}), xml, Form::File, OwnMime::Yes),
        importType("com.vantaworks.foreign-types.ms-visio.xml.template", "Visio XML template", l({"vtx"}),
                   l({"application/x-visio-xml-template"}), xml, Form::File, OwnMime::Yes),

        // Outliner documents.
        importType("com.vantaworks.treelane.voutline", "Outline", l({"voutline"}), l({"application/x-treelane-voutline"}),
                   data, Form::File, OwnMime::Yes),
        importType("com.vantaworks.treelane.tloutline", "Outline (older format)", l({"tloutline"}),
                   l({"application/x-treelane-tloutline"}), data, Form::File, OwnMime::Yes),
        importType("com.vantaworks.treelane.xmlvoutline", "Outline (XML)", l({"xmlvoutline"}),
                   l({"application/x-treelane-xmlvoutline"}), xml, Form::File, OwnMime::Yes),
        importType("com.vantaworks.treelane.xmlvoutline-package", "Outline package (XML)", l({"xmlvoutline"}),
                   l({"application/x-treelane-xmlvoutline-package"}), package, Form::Package, OwnMime::Yes),
        importType("com.vantaworks.treelane.tl3", "Outline version 3", l({"tl3"}), l({"application/x-treelane-tl3"}),
                   data, Form::File, OwnMime::Yes),
        importType("com.vantaworks.treelane.tl3-package", "Outline version 3 package", l({"tl3"}),
                   l({"application/x-treelane-tl3-package"}), package, Form::Package, OwnMime::Yes),
        importType("com.vantaworks.treelane.tlv3", "Outline version 3 (variant)", l({"tlv3"}),
                   l({"application/x-treelane-tlv3"}), data, Form::File, OwnMime::Yes),

        // Graphs, other drawing programs, data models and folders.
        importType("com.vantaworks.foreign-types.graphviz-dot", "Graphviz graph", l({"gv", "dot"}),
                   l({"text/vnd.graphviz"}), l({"public.plain-text"}), Form::File, OwnMime::No),
        importType("com.vantaworks.foreign-types.diagram2", "Lighthouse Diagram2 File Format", l({"diagram2"}),
                   l({"application/x-diagram2"}), package, Form::Package, OwnMime::Yes),
        importType("com.vantaworks.foreign-types.diagram2-palette", "Lighthouse Diagram2 Palette Format",
                   l({"diagram2palette"}), l({"application/x-diagram2-palette"}), package, Form::Package, OwnMime::Yes),
        importType("com.vantaworks.foreign-types.eomodel", "EOModel", l({"eomodeld"}), l({"application/x-eomodel"}),
                   package, Form::Package, OwnMime::Yes),
        importType("com.apple.xcode.model.data", "Xcode data model", l({"xcdatamodel"}),
                   l({"application/x-xcdatamodel"}), package, Form::Package, OwnMime::Yes),
        importType("com.apple.xcode.model.data-version", "Xcode versioned data model", l({"xcdatamodeld"}),
                   l({"application/x-xcdatamodeld"}), package, Form::Package, OwnMime::Yes),
    };
}

} // namespace detail
