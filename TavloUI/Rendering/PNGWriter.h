#pragma once
// PNG files of rendered images: 8-bit RGB or RGBA rows without filters, deflated in bands of
// rows on several threads into one zlib stream, each band a stream of its own. The bands
// depend on the image's size alone, so an image gives the same file on every machine.

#include <QtCore/QByteArray>
#include <QtCore/QString>

class QImage;

namespace PNGWriter {

/// Pixels in a band of rows (at least one row): an image up to this size is one band.
inline constexpr qint64 BandPixels = 512 * 1024;

/// Writes `image` into `out` with straight alpha, or without alpha, and `dotsPerMetre` as
/// its resolution (none when 0); false with `problem` set.
bool write(const QImage &image, bool alpha, int dotsPerMetre, QByteArray *out, QString *problem);

} // namespace PNGWriter
