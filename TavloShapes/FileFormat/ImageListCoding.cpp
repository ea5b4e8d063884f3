/*
 * Keeps one process-wide image coder, built on first use so that setCoder can run during another
 * file's static initialisation.
 */
#include "ImageListCoding.h"

#include <optional>

namespace {
std::optional<ImageListCoder> &installed()
{
    static std::optional<ImageListCoder> coder;
    return coder;
}
} // namespace

namespace ImageListCoding {

void setCoder(ImageListCoder coder)
{
    installed() = std::move(coder);
}

const ImageListCoder *coder()
{
    auto &value = installed();
    // A coder lacking encode or decode counts as none installed.
    return value && value->encode && value->decode ? &*value : nullptr;
}

} // namespace ImageListCoding
