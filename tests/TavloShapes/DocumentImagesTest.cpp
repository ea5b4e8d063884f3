// Images in documents: the image list, embedded data in flat files, image files beside the
// property list in packages, and the automatic format choosing a package for them.
//
// The image type plugs its coding in through ImageListCoding; the document only passes
// references through. This test stands in for it with a small image record that the
// references point at (they are never dereferenced as images by the document code).
#include "support/DocumentTestSupport.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/ImageListCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

using namespace DocumentTestSupport;

namespace {

// Writes a sample document holding three picture graphics, reads it back and compares the image
// bytes. Images are small byte records passed around as ImageReference pointers; makeImage casts a
// record one way and record() casts it back, so the two must be used together. The coders
// registered by installCoders carry those bytes into the property list or an image file and out
// again. They have to be registered before a document with pictures is written or read, which
// documentWithPictures sees to. The tests use the flat, package and automatic formats, then a
// package whose property list names a file outside it.
struct FakeImage
{
    QByteArray bytes;
};

// The aliasing constructor shares ownership with the FakeImage record while handing out a pointer
// of the other type. The last reference therefore destroys a FakeImage, and ImageReference's own
// destructor is not involved.
std::shared_ptr<ImageReference> makeImage(const QByteArray &bytes)
{
    auto record = std::make_shared<FakeImage>(FakeImage {bytes});
    return std::shared_ptr<ImageReference>(record, reinterpret_cast<ImageReference *>(record.get()));
}

// Valid only for references that came from makeImage; one to a real image would be read as if it
// were a FakeImage.
const FakeImage &record(const ImageReference &image)
{
    return *reinterpret_cast<const FakeImage *>(&image);
}

// className() has to match the name the graphic coder is registered under. Several graphics may
// hold the same image pointer, and the pointer is null when reading found no bytes for it.
class PictureGraphic : public TestGraphic
{
public:
    QString className() const override { return QStringLiteral("PictureGraphic"); }
    std::shared_ptr<ImageReference> image;
};

// Both registrations are global, so the initializer of the static local runs them once per
// process, however many tests call this. They stay in place for tests that run later.
void installCoders()
{
    static const bool installed = [] {
        ImageListCoding::setCoder(
            {[](const ImageReference &image, PropertyListExportContext &context) {
                 PlistDictionary plist {{QStringLiteral("Kind"), QStringLiteral("fake")}};
                 // The bytes go into the property list only when the context asks for embedded
                 // data. Otherwise the entry holds no bytes, and the second function supplies them
                 // along with the file extension.
                 if (context.embedsImageData())
                     plist.insert(QStringLiteral("Data"), record(image).bytes);
                 return plist;
             },
             [](const ImageReference &image) { return std::make_pair(record(image).bytes, QStringLiteral("png")); },
             [](const PlistDictionary &plist, const QByteArray &file, PropertyListImportContext &) {
                 // Bytes from an image file win over embedded ones. When neither source gives any,
                 // the result is null, which means no image.
                 const QByteArray bytes = file.isEmpty() ? plist.value(QStringLiteral("Data")).toData() : file;
                 return bytes.isEmpty() ? nullptr : makeImage(bytes);
             }});
        GraphicCoding::registerCoder(
            {QStringLiteral("PictureGraphic"), [] { return std::make_shared<PictureGraphic>(); },
             [](const Graphic &g, PlistDictionary &plist, PropertyListExportContext &context) {
                 // The graphic stores a number, not the image. Graphics holding the same reference
                 // get the same number, so a shared image is stored once.
                 plist.insert(QStringLiteral("ImageID"),
                              context.identifierForImage(static_cast<const PictureGraphic &>(g).image));
             },
             [](Graphic &g, const PlistDictionary &plist, PropertyListImportContext &context, Error *) {
                 static_cast<PictureGraphic &>(g).image =
                     context.imageReference(int(plist.integerValue(QStringLiteral("ImageID"))));
                 // Reading succeeds even when no image was found, so the graphic is kept with a
                 // null image.
                 return true;
             }});
        return true;
    }();
    (void)installed;
}

// The first two pictures share one image and the third has its own, which makes two images for
// three graphics. A writer that stored one image per graphic would give a third file in the
// package.
std::unique_ptr<GraphDocument> documentWithPictures()
{
    installCoders();
    auto document = makeSampleDocument();
    VTModel *canvas = document->portfolio()->models().front().get();
    // The length is passed explicitly: one byte for the escape, then ten characters, 11 in all.
    // The other image counts 8 in the same way.
    auto shared = makeImage(QByteArray("\x89PNG shared", 11));
    for (int i = 0; i < 3; ++i) {
        auto picture = std::make_shared<PictureGraphic>();
        picture->image = i < 2 ? shared : makeImage(QByteArray("\x89PNG own", 8));
        canvas->addGraphic(picture);
    }
    return document;
}

// Gives one entry per picture on the first canvas and skips the sample's other graphics. A picture
// without an image adds an empty entry, so a lost image shows as an empty value and a lost graphic
// as a shorter list.
QList<QByteArray> pictureBytes(GraphDocument &document)
{
    QList<QByteArray> bytes;
    for (const GraphicPtr &g : document.portfolio()->models().front()->allGraphics())
        if (auto picture = std::dynamic_pointer_cast<PictureGraphic>(g))
            bytes.append(picture->image ? record(*picture->image).bytes : QByteArray());
    return bytes;
}

TEST(DocumentImagesTest, ImagesTravelInFlatFilesAndPackages)
{
    QTemporaryDir folder;
    struct Row
    {
        const char *name;
        int format;
        bool package;
    };
    // Format 3 is expected to choose a package here because the document has images; formats 0 and
    // 2 state the choice directly.
    for (const Row &row : {Row {"flat", 0, false}, Row {"package", 2, true}, Row {"automatic", 3, true}}) {
        SCOPED_TRACE(row.name);
        auto document = documentWithPictures();
        const QList<QByteArray> expected = pictureBytes(*document);
        ASSERT_EQ(expected.size(), 3);
        document->setDocumentFormat(row.format);
        EXPECT_EQ(document->useFlatFile(), !row.package);
        const QString file = folder.filePath(QString::fromLatin1(row.name) + QStringLiteral(".tavlo"));
        Error error;
        ASSERT_TRUE(document->writeSafelyToURL(file, {}, SaveOperation::Save, &error)) << error.toString().toStdString();
        ASSERT_EQ(QFileInfo(file).isDir(), row.package);
        if (row.package) {
            // One file per image, however many graphics show it.
            EXPECT_EQ(listTree(file), (QStringList {QStringLiteral("data.plist"), QStringLiteral("image1.png"),
                                                    QStringLiteral("image2.png")}));
            // Which image gets number 1 is left open, so the contents are looked up in both files
            // and not compared by name.
            const QList<QByteArray> stored {readAll(QDir(file).filePath(QStringLiteral("image1.png"))),
                                            readAll(QDir(file).filePath(QStringLiteral("image2.png")))};
            EXPECT_TRUE(stored.contains(QByteArray("\x89PNG own", 8)));
            EXPECT_TRUE(stored.contains(QByteArray("\x89PNG shared", 11)));
        }
        auto reread = GraphDocument::documentWithContentsOfURL(file, {}, &error);
        ASSERT_TRUE(reread) << error.toString().toStdString();
        // The lists are compared in order, so each graphic must get back its own image, not just
        // some image from the document.
        EXPECT_EQ(pictureBytes(*reread), expected);
        EXPECT_TRUE(reread->loadWarnings().isEmpty());
    }
}

TEST(DocumentImagesTest, ImageFileNamesFromTheFileStayInsideThePackage)
{
    QTemporaryDir folder;
    auto document = documentWithPictures();
    document->setDocumentFormat(2);
    const QString file = folder.filePath(QStringLiteral("p.tavlo"));
    ASSERT_TRUE(document->writeSafelyToURL(file, {}, SaveOperation::Save, nullptr));
    // This file has to exist. Otherwise the image would be missing merely because nothing was
    // there to read, and the test would prove nothing.
    ASSERT_TRUE(writeAll(folder.filePath(QStringLiteral("secret.png")), "outside"));

    // Point the first image at a file outside the package.
    const QString data = QDir(file).filePath(QStringLiteral("data.plist"));
    PlistDictionary plist = PlistIO::read(readAll(data), nullptr).toDictionary();
    PlistArray images = plist.arrayValue(QStringLiteral("ImageList"));
    // Seen from the package folder, the name leads one level up to the file just written beside
    // it.
    images[0].dictionary().insert(QStringLiteral("File"), QStringLiteral("../secret.png"));
    plist.insert(QStringLiteral("ImageList"), images);
    ASSERT_TRUE(writeAll(data, PlistIO::write(plist, PlistIO::Format::XML)));

    Error error;
    auto reread = GraphDocument::documentWithContentsOfURL(file, {}, &error);
    // The bad name costs the image, not the document: reading still succeeds and leaves a warning.
    ASSERT_TRUE(reread) << error.toString().toStdString();
    const QList<QByteArray> bytes = pictureBytes(*reread);
    // The coder prefers file bytes over embedded ones, so had the outside file been read, its text
    // would appear here.
    EXPECT_FALSE(bytes.contains(QByteArray("outside")));
    EXPECT_FALSE(reread->loadWarnings().isEmpty());
}

} // namespace
