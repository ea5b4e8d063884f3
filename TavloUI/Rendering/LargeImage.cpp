/*
 * Allocates bitmaps directly from the system and fills them on several threads. make() maps the
 * memory and hands it to a QImage together with release(), which unmaps it when the last image
 * sharing the data goes. clear() works on any 32-bit image, splitting it into bands of rows that
 * threads claim from an atomic counter, so no two write the same row.
 */
#include "LargeImage.h"

#include "HelperThreads.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace LargeImage {

namespace {

/// The size of a large page where the system gives them.
constexpr std::size_t LargePage = 2 * 1024 * 1024;
/// Bytes cleared at a time by one thread.
constexpr qsizetype ClearedBytes = 8 * 1024 * 1024;

struct Mapping
{
    void *address;
    std::size_t length;
};

void release(void *info)
{
    auto *mapping = static_cast<Mapping *>(info);
    munmap(mapping->address, mapping->length);
    delete mapping;
}

} // namespace

QImage make(const QSize &size)
{
    if (size.isEmpty() || qint64(size.width()) * 4 * size.height() > std::numeric_limits<qsizetype>::max() / 2)
        return {};
    const std::size_t rowBytes = std::size_t(size.width()) * 4;
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    // Rounded up to whole pages: 100 × 100 pixels need 40000 bytes, which makes 40960 with pages
    // of 4096.
    const std::size_t length = (rowBytes * std::size_t(size.height()) + page - 1) / page * page;
    // Aligned on a large page: map one more and give the ends back.
    const std::size_t mapped = length + LargePage;
    void *address = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address == MAP_FAILED)
        return {};
    const auto start = reinterpret_cast<std::uintptr_t>(address);
    // The next multiple of the large page lies less than one large page ahead, so `length` bytes
    // from there still fit in the mapping.
    const std::uintptr_t aligned = (start + LargePage - 1) / LargePage * LargePage;
    if (aligned > start)
        munmap(address, aligned - start);
    if (start + mapped > aligned + length)
        munmap(reinterpret_cast<void *>(aligned + length), start + mapped - aligned - length);
    auto *mapping = new Mapping {reinterpret_cast<void *>(aligned), length};
    madvise(mapping->address, length, MADV_HUGEPAGE); // advice only: ordinary pages without it
    QImage image(static_cast<uchar *>(mapping->address), size.width(), size.height(), qsizetype(rowBytes),
                 QImage::Format_ARGB32_Premultiplied, release, mapping);
    // A null image has not taken over the mapping, so it is released by hand.
    if (image.isNull())
        release(mapping);
    return image;
}

void clear(QImage &image, quint32 pixel)
{
    if (image.isNull() || image.depth() != 32)
        return;
    // bits() copies the pixels if they are shared, so it is called once here, before the threads
    // start writing through the pointer.
    uchar *const bits = image.bits();
    const qsizetype rowBytes = image.bytesPerLine();
    // A row of 16000 bytes gives 524 rows a piece; 3000 such rows make 6 pieces, the last of 380.
    // Rows longer than ClearedBytes go one at a time.
    const int rowsAtOnce = int(std::max<qsizetype>(1, ClearedBytes / rowBytes));
    const int pieces = (image.height() + rowsAtOnce - 1) / rowsAtOnce;
    const qsizetype pixelsPerRow = rowBytes / 4;
    std::atomic<int> next {0};
    HelperThreads::run(HelperThreads::threadsFor(size_t(pieces)), [&] {
        for (int piece = next++; piece < pieces; piece = next++) {
            const int first = piece * rowsAtOnce;
            const int rows = std::min(rowsAtOnce, image.height() - first);
            auto *start = reinterpret_cast<quint32 *>(bits + rowBytes * first);
            std::fill_n(start, pixelsPerRow * rows, pixel);
        }
    });
}

} // namespace LargeImage
