#pragma once
// Recovers a bitmap archived by the old typed-stream archiver (an archived NXBitmapImageRep)
// without a typed-stream reader: it looks for the class name and the type strings that come
// before each value, decodes the few integers it needs and copies the sample bytes that
// follow into an image. The header is checked before anything is allocated: impossible or
// oversized dimensions, sample layouts the bitmap cannot have, and sample bytes the data
// does not hold give no image.

#include <QtCore/QByteArray>
#include <QtGui/QImage>

class VTImageUnarchiver
{
public:
    /// The largest bitmap accepted, in pixels per side and in all.
    static constexpr qint64 MaximumSide = 32768;
    static constexpr qint64 MaximumPixels = 64 * 1024 * 1024;

    /// The archived bitmap in `data`, or a null image when there is none or it is damaged.
    QImage attemptToReadImage(const QByteArray &data);

    // The scanning steps, public for tests. They work on the data given to attemptToReadImage
    // or to reset().
    void reset(const QByteArray &data);
    /// Moves past the first occurrence of `text` at or after the read position; false (the
    /// position unchanged) when there is none or `text` is empty.
    bool findString(const char *text);
    /// One typed-stream integer: a byte below 0x80 is the value; 0x81 is followed by two
    /// bytes and 0x82 by four, least significant first; any other byte is its own value.
    /// Reading past the end answers 0 and marks the read as failed.
    qint64 readInt();
    /// The same encoding, keeping the low 16 bits as a signed value.
    qint16 readShort();
    quint8 readChar();
    qint64 index() const { return m_index; }
    /// Whether a read ran past the end of the data.
    bool failed() const { return m_failed; }

private:
    /// Takes `count` bytes (false at the end of the data).
    bool take(qint64 count, const unsigned char **bytes);

    qint64 m_index = 0;
    qint64 m_dataLength = 0;
    const unsigned char *m_bytes = nullptr;
    bool m_failed = false;
};
