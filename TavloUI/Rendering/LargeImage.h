#pragma once
// Images for large renderings, in memory the system may give in large pages: the first touch
// of a bitmap of tens of millions of pixels otherwise costs a page fault every four kilobytes,
// which takes longer than clearing it.

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QSize>
#include <QtGui/QImage>

namespace LargeImage {

/// A premultiplied ARGB32 image of `size`, uncleared, with rows of width × 4 bytes; null when
/// there is no memory for it.
TAVLOUI_EXPORT QImage make(const QSize &size);
/// Sets every pixel of `image`, a 32-bit image, to `pixel`, on several threads: the system
/// clears each page as it is first touched, and this shares that out too.
TAVLOUI_EXPORT void clear(QImage &image, quint32 pixel);

} // namespace LargeImage
