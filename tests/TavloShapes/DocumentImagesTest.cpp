// Images in documents: the image list, embedded data in flat files, image files beside the
// property list in packages, and the automatic format choosing a package for them.
//
#include "support/DocumentTestSupport.h"

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/ShapedGraphic.h>
#include <TavloShapes/Images/ImageReference.h>
#include <TavloShapes/FileFormat/GraphicCoding.h>
#include <TavloShapes/FileFormat/ImageListCoding.h>
#include <TavloShapes/FileFormat/PropertyListContexts.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <gtest/gtest.h>

using namespace DocumentTestSupport;

namespace {

QByteArray pngBytes(QRgb colour, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

ImageReferencePtr makeImage(const QByteArray &bytes)
{
    return ImageReference::imageWithData(bytes, QStringLiteral("png"), nullptr);
}

const QByteArray &sharedBytes()
{
    static const QByteArray bytes = pngBytes(qRgb(200, 20, 20), 4);
    return bytes;
}

const QByteArray &ownBytes()
{
    static const QByteArray bytes = pngBytes(qRgb(20, 20, 200), 6);
    return bytes;
}

std::unique_ptr<GraphDocument> documentWithPictures()
{
    auto document = makeSampleDocument();
    VTModel *canvas = document->portfolio()->models().front().get();
    auto shared = makeImage(sharedBytes());
    for (int i = 0; i < 3; ++i) {
        auto picture = std::make_shared<ShapedGraphic>();
        picture->setImageReference(i < 2 ? shared : makeImage(ownBytes()));
        canvas->addGraphic(picture);
    }
    return document;
}

QList<QByteArray> pictureBytes(GraphDocument &document)
{
    QList<QByteArray> bytes;
    for (const GraphicPtr &g : document.portfolio()->models().front()->allGraphics())
        if (auto picture = std::dynamic_pointer_cast<ShapedGraphic>(g))
            bytes.append(picture->image() ? picture->image()->originalData() : QByteArray());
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
            const QList<QByteArray> stored {readAll(QDir(file).filePath(QStringLiteral("image1.png"))),
                                            readAll(QDir(file).filePath(QStringLiteral("image2.png")))};
            EXPECT_TRUE(stored.contains(ownBytes()));
            EXPECT_TRUE(stored.contains(sharedBytes()));
        }
        auto reread = GraphDocument::documentWithContentsOfURL(file, {}, &error);
        ASSERT_TRUE(reread) << error.toString().toStdString();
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
    ASSERT_TRUE(writeAll(folder.filePath(QStringLiteral("secret.png")), "outside"));

    // Point the first image at a file outside the package.
    const QString data = QDir(file).filePath(QStringLiteral("data.plist"));
    PlistDictionary plist = PlistIO::read(readAll(data), nullptr).toDictionary();
    PlistArray images = plist.arrayValue(QStringLiteral("ImageList"));
    images[0].dictionary().insert(QStringLiteral("File"), QStringLiteral("../secret.png"));
    plist.insert(QStringLiteral("ImageList"), images);
    ASSERT_TRUE(writeAll(data, PlistIO::write(plist, PlistIO::Format::XML)));

    Error error;
    auto reread = GraphDocument::documentWithContentsOfURL(file, {}, &error);
    ASSERT_TRUE(reread) << error.toString().toStdString();
    const QList<QByteArray> bytes = pictureBytes(*reread);
    EXPECT_FALSE(bytes.contains(QByteArray("outside")));
    EXPECT_FALSE(reread->loadWarnings().isEmpty());
}

} // namespace
