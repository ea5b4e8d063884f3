// The portfolio's image list: one ImageReference per distinct image, shared by graphics.
#include <TavloShapes/Model/VTPortfolio.h>

#include "ImageReference.h"

#include <algorithm>

std::shared_ptr<ImageReference> VTPortfolio::addImage(const QByteArray &data, const QString &extension, Error *error)
{
    auto image = ImageReference::imageWithData(data, extension, error);
    return image ? addImageFromReference(image) : nullptr;
}

std::shared_ptr<ImageReference> VTPortfolio::addImageFromReference(const std::shared_ptr<ImageReference> &image)
{
    if (!image)
        return nullptr;
    for (const auto &existing : m_images)
        if (existing == image || (existing->contentHash() == image->contentHash() && existing->isEqual(*image)))
            return existing;
    m_images.push_back(image);
    return image;
}

bool VTPortfolio::removeImageReferenceIfUnused(const std::shared_ptr<ImageReference> &image)
{
    auto it = std::find(m_images.begin(), m_images.end(), image);
    if (it == m_images.end())
        return false;
    // The list and the caller's pointer are the only holders left.
    if (image.use_count() > 2)
        return false;
    m_images.erase(it);
    return true;
}
