#pragma once
// An image whose rows live in a memory file, and views of it for drawing one band of its rows
// at a time: a view has the whole image's size, so the raster engine draws into it exactly as
// into the whole image, but only the band's rows are the image's; the others are scratch
// memory of the view's own that is written and never read. Drawing without a clip matters:
// the raster engine places some lines and shapes by where they cross the clip, and a band's
// pixels would then come out a shade off the whole image's.

#include <QtCore/QSize>
#include <QtGui/QImage>

#include <cstddef>

namespace BandViews {

/// A premultiplied ARGB32 image of `size` that views can be made of (its rows start on
/// memory pages); null where the system gives no memory files.
QImage imageWithViews(const QSize &size);

/// A view of `image` (made by imageWithViews()) whose rows [first, end) are the image's.
class View
{
public:
    View(const QImage &image, int first, int end);
    ~View();
    View(const View &) = delete;
    View &operator=(const View &) = delete;

    /// Null when the view could not be made.
    QImage &image() { return m_view; }

private:
    void *m_address = nullptr;
    std::size_t m_length = 0;
    QImage m_view;
};

} // namespace BandViews
