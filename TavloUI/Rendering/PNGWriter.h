#pragma once
// PNG files of rendered images: 8-bit RGB or RGBA rows without filters, deflated in bands of
// rows on several threads into one zlib stream, each band a stream of its own. An image drawn
// band by band, as large exports are, is never held whole: its bands are deflated as they are
// drawn. The bands depend on the image's size alone, so an image gives the same file on every
// machine.

#include <QtCore/QByteArray>
#include <QtCore/QSize>
#include <QtCore/QString>

#include <vector>

class QImage;

namespace PNGWriter {

/// Pixels in a band of rows (at least one row): an image up to this size is one band.
inline constexpr qint64 BandPixels = 512 * 1024;

/// Writes `image` into `out` with straight alpha, or without alpha, and `dotsPerMetre` as
/// its resolution (none when 0); false with `problem` set.
bool write(const QImage &image, bool alpha, int dotsPerMetre, QByteArray *out, QString *problem);

/// Rows [first, end) of an image deflated as a raw stream of their own, which the next
/// band's stream continues: it ends on a byte boundary (a sync flush), or with the final block.
struct DeflatedRows
{
    int first = 0;
    int end = 0;
    QByteArray deflated;
    quint32 adler = 1;
    bool ok = false;
};

/// The bands in which an image of `size` is drawn and deflated a band at a time: each a 32nd
/// of the image, from BandPixels up to four times as many pixels.
std::vector<DeflatedRows> drawnBands(QSize size);
/// Deflates `rows`, which are rows band.first to band.end of the image (the renderer's own
/// format or any other); `last` for the image's last band.
void deflateRows(const QImage &rows, bool alpha, DeflatedRows &band, bool last);
/// Writes the image of `size` whose bands, all of them in order, are `bands`, as write() does.
bool write(QSize size, bool alpha, int dotsPerMetre, const std::vector<DeflatedRows> &bands, QByteArray *out,
           QString *problem);

} // namespace PNGWriter
