/*
 * Backs an image with a memory file so that its rows can be mapped a second time at another
 * address. imageWithViews() records the file's descriptor under the image's first byte; View looks
 * it up and lays out an address range like the image's, with file pages for the band and scratch
 * pages elsewhere. The descriptor table is shared between threads under its lock, and an entry
 * lasts until the image's cleanup runs release().
 */
#include "BandViews.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <mutex>
#include <unordered_map>

namespace BandViews {

namespace {

/// Scratch memory a view maps again and again over the rows that are not its band.
constexpr std::size_t ScratchBytes = 4 * 1024 * 1024;

std::size_t pageSize()
{
    static const std::size_t size = std::size_t(sysconf(_SC_PAGESIZE));
    return size;
}

/// The memory files of the images made here, by their first byte: the views map them.
struct Files
{
    std::mutex lock;
    std::unordered_map<const void *, int> byAddress;
};

Files &files()
{
    static Files instance;
    return instance;
}

struct Mapping
{
    void *address;
    std::size_t length;
};

void release(void *info)
{
    auto *mapping = static_cast<Mapping *>(info);
    {
        Files &all = files();
        const std::lock_guard hold(all.lock);
        // The entry goes before the memory is unmapped; afterwards another image could get the
        // same address, and its entry would be erased instead.
        if (const auto it = all.byAddress.find(mapping->address); it != all.byAddress.end()) {
            close(it->second);
            all.byAddress.erase(it);
        }
    }
    munmap(mapping->address, mapping->length);
    delete mapping;
}

int fileOf(const QImage &image)
{
    Files &all = files();
    const std::lock_guard hold(all.lock);
    // A detached copy has its pixels at another address, so it finds no file.
    const auto it = all.byAddress.find(image.constBits());
    return it == all.byAddress.end() ? -1 : it->second;
}

/// A memory file of `length` bytes, or -1.
int memoryFile(const char *name, std::size_t length)
{
    const int fd = memfd_create(name, MFD_CLOEXEC);
    if (fd < 0)
        return -1;
    if (ftruncate(fd, off_t(length)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

QImage imageWithViews(const QSize &size)
{
    if (size.isEmpty())
        return {};
    const std::size_t page = pageSize();
    // Rows fill whole pages because a file can be mapped only from a page boundary. With 4096-byte
    // pages, a width of 1025 needs 4100 bytes and gets 8192.
    const std::size_t rowBytes = (std::size_t(size.width()) * 4 + page - 1) / page * page;
    const std::size_t length = rowBytes * std::size_t(size.height());
    if (rowBytes > std::size_t(std::numeric_limits<qsizetype>::max() / 4))
        return {};
    const int fd = memoryFile("vantatavlo-image", length);
    if (fd < 0)
        return {};
    void *address = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (address == MAP_FAILED) {
        close(fd);
        return {};
    }
    {
        Files &all = files();
        const std::lock_guard hold(all.lock);
        all.byAddress[address] = fd;
    }
    auto *mapping = new Mapping {address, length};
    QImage image(static_cast<uchar *>(address), size.width(), size.height(), qsizetype(rowBytes),
                 QImage::Format_ARGB32_Premultiplied, release, mapping);
    // A null image does not run the cleanup function, so the memory and descriptor are given back
    // here.
    if (image.isNull())
        release(mapping);
    return image;
}

View::View(const QImage &image, int first, int end)
{
    const int fd = fileOf(image);
    if (fd < 0 || first < 0 || end > image.height() || first >= end)
        return;
    const std::size_t rowBytes = std::size_t(image.bytesPerLine());
    m_length = rowBytes * std::size_t(image.height());
    void *reserved = mmap(nullptr, m_length, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserved == MAP_FAILED)
        return;
    // Kept at once, so the destructor unmaps the whole range even when a later mapping fails.
    m_address = reserved;
    auto *base = static_cast<uchar *>(reserved);
    const std::size_t bandStart = rowBytes * std::size_t(first);
    const std::size_t bandEnd = rowBytes * std::size_t(end);
    // MAP_FIXED replaces pages of the reserved range. With 4096-byte rows, the band [10, 20) maps
    // file bytes 40960 to 81920 at the same offsets, so drawing there changes the image without a
    // copy back.
    bool ok = mmap(base + bandStart, bandEnd - bandStart, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, fd, off_t(bandStart))
              != MAP_FAILED;
    const int scratch = ok ? memoryFile("vantatavlo-scratch", ScratchBytes) : -1;
    ok = scratch >= 0;
    const auto cover = [&](std::size_t from, std::size_t to) {
        // Each piece maps the scratch file from its start: 10 MiB takes pieces of 4, 4 and 2 MiB
        // over the same memory.
        for (std::size_t at = from; ok && at < to; at += ScratchBytes)
            ok = mmap(base + at, std::min(ScratchBytes, to - at), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, scratch, 0)
                 != MAP_FAILED;
    };
    cover(0, bandStart);
    cover(bandEnd, m_length);
    // The mappings keep the scratch memory alive without the descriptor.
    if (scratch >= 0)
        close(scratch);
    if (ok)
        m_view = QImage(base, image.width(), image.height(), image.bytesPerLine(), image.format());
}

View::~View()
{
    // The image only points into the mapping, so it is dropped first. A shallow copy of it must
    // not outlive the view.
    m_view = QImage();
    if (m_address)
        munmap(m_address, m_length);
}

} // namespace BandViews
