// The property-list form of an image reference in the document's image list:
//   "Extension"     file-name extension of the original data ("png", "jpeg", ...)
//   "Data"          the original bytes (flat files and pasteboards; packages store a file)
//   "StoredSize"    size in points the image is shown at, when set ("{w, h}")
//   "RelativePath", "AbsolutePath"   a linked image's file, instead of data
#include "GeometryCoding.h"
#include "ImageListCoding.h"
#include "PropertyListContexts.h"

#include <TavloShapes/Images/ImageReference.h>

#include <Vanta/Error.h>

namespace {

const QString ExtensionKey = QStringLiteral("Extension");
const QString DataKey = QStringLiteral("Data");
const QString RelativePathKey = QStringLiteral("RelativePath");
const QString AbsolutePathKey = QStringLiteral("AbsolutePath");

PlistDictionary encodeImage(const ImageReference &image, PropertyListExportContext &context)
{
    PlistDictionary plist;
    if (image.isAlias()) {
        plist.insert(RelativePathKey, image.relativePath());
        plist.insert(AbsolutePathKey, image.absolutePath());
        return plist;
    }
    plist.insert(ExtensionKey, image.originalExtension());
    if (context.embedsImageData())
        plist.insert(DataKey, image.originalData());
    return plist;
}

std::pair<QByteArray, QString> imageFileData(const ImageReference &image)
{
    if (image.isAlias())
        return {};
    return {image.originalData(), image.originalExtension()};
}

std::shared_ptr<ImageReference> decodeImage(const PlistDictionary &plist, const QByteArray &fileData,
                                            PropertyListImportContext &context)
{
    const QString relative = plist.stringValue(RelativePathKey);
    const QString absolute = plist.stringValue(AbsolutePathKey);
    if (!relative.isEmpty() || !absolute.isEmpty())
        return ImageReference::linkedImage(relative, absolute);
    const QByteArray data = plist.value(DataKey).isData() ? plist.value(DataKey).toData() : fileData;
    if (data.isEmpty())
        return nullptr;
    Error error;
    auto image = ImageReference::imageWithData(data, plist.stringValue(ExtensionKey), &error);
    if (!image && !error.isNull())
        context.addWarning(error.localizedDescription());
    return image;
}

struct ImageCoderInstaller
{
    ImageCoderInstaller() { ImageListCoding::setCoder({encodeImage, imageFileData, decodeImage}); }
};
const ImageCoderInstaller installer;

} // namespace
