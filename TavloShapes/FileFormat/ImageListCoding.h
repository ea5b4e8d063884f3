#pragma once
// The image list of a document: every image its graphics refer to, by identifier. The image
// type itself lives with the images; it plugs its coding in here, so that documents can be
// read and written before (and without) it.

#include <TavloShapes/TavloShapesExport.h>

#include <Vanta/Plist.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <functional>
#include <memory>

class ImageReference;
class PropertyListExportContext;
class PropertyListImportContext;

struct ImageListCoder
{
    /// The property list of one image; the data is inside when the context embeds image data.
    std::function<PlistDictionary(const ImageReference &, PropertyListExportContext &)> encode;
    /// The bytes and the file-name extension stored beside the property list in a package.
    std::function<std::pair<QByteArray, QString>(const ImageReference &)> fileData;
    /// An image from its property list; `fileData` holds the package file's bytes, or nothing.
    std::function<std::shared_ptr<ImageReference>(const PlistDictionary &, const QByteArray &fileData,
                                                  PropertyListImportContext &)>
        decode;
};

namespace ImageListCoding {

/// Installs the image coder (once, when the image code loads).
TAVLOSHAPES_EXPORT void setCoder(ImageListCoder coder);
TAVLOSHAPES_EXPORT const ImageListCoder *coder();

/// The most images one document may list.
inline constexpr qsizetype maximumImages = 100000;

} // namespace ImageListCoding
