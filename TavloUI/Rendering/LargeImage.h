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

} // namespace LargeImage
