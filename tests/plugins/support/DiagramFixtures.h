#pragma once
// Small Diagram2 documents for the import tests: a document folder written from a drawing text,
// a colour list archived as a keyed archive, and bitmaps archived in the typed-stream form.
// Header-only, so only the tests that include it carry it.

#include "ImportTestSupport.h"

#include <Vanta/Plist.h>

#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>

#include <utility>
#include <vector>

namespace DiagramFixtures {

/// An object reference of a keyed archive.
inline Plist reference(qint64 uid)
{
    return PlistDictionary{{QStringLiteral("CF$UID"), uid}};
}

/// A keyed archive of a colour list; each colour is (name, "NSColorSpace" value, component text).
struct ArchivedColor
{
    QString name;
    int space = 1;
    QByteArray components;
};

inline PlistDictionary colorListArchiveObject(const std::vector<ArchivedColor> &colors)
{
    // $objects: 0 "$null", 1 the list, 2 the keys array, 3 the colours array, then per colour
    // its name and its colour object.
    PlistArray objects{QStringLiteral("$null"),
                       PlistDictionary{{QStringLiteral("NSKeys"), reference(2)}, {QStringLiteral("NSColors"), reference(3)}}};
    PlistArray keys, values, tail;
    qint64 next = 4;
    for (const ArchivedColor &color : colors) {
        keys.push_back(reference(next++));
        tail.push_back(color.name);
        values.push_back(reference(next++));
        tail.push_back(PlistDictionary{{QStringLiteral("NSColorSpace"), color.space},
                                       {color.space <= 2   ? QStringLiteral("NSRGB")
                                        : color.space <= 4 ? QStringLiteral("NSWhite")
                                                           : QStringLiteral("NSCMYK"),
                                        color.components}});
    }
    objects.push_back(PlistDictionary{{QStringLiteral("NS.objects"), keys}});
    objects.push_back(PlistDictionary{{QStringLiteral("NS.objects"), values}});
    objects.insert(objects.end(), tail.begin(), tail.end());
    return {{QStringLiteral("$archiver"), QStringLiteral("NSKeyedArchiver")},
            {QStringLiteral("$version"), 100000},
            {QStringLiteral("$top"), PlistDictionary{{QStringLiteral("root"), reference(1)}}},
            {QStringLiteral("$objects"), objects}};
}

inline QByteArray colorListArchive(const std::vector<ArchivedColor> &colors)
{
    return PlistIO::write(colorListArchiveObject(colors), PlistIO::Format::XML);
}

/// Black, red and blue, in that order.
inline QByteArray standardColors()
{
    return colorListArchive({{QStringLiteral("Black"), 3, "0 1"},
                             {QStringLiteral("Red"), 1, "1 0 0 1"},
                             {QStringLiteral("Blue"), 1, "0 0 1"}});
}

/// A typed-stream integer.
inline QByteArray typedInt(qint64 value)
{
    QByteArray bytes;
    if (value >= 0 && value < 0x80) {
        bytes.append(char(value));
    } else if (value >= 0 && value <= 0xFFFF) {
        bytes.append(char(0x81)).append(char(value & 0xFF)).append(char((value >> 8) & 0xFF));
    } else {
        bytes.append(char(0x82));
        for (int i = 0; i < 4; ++i)
            bytes.append(char((value >> (8 * i)) & 0xFF));
    }
    return bytes;
}

struct ArchivedBitmap
{
    qint64 width = 16, height = 16;
    bool alpha = false;
    int colorSamples = 1, bitsPerSample = 8;
    qint64 rowLength = 16;
    /// The sample bytes after the array type (for two planes: grey, one byte, alpha).
    QByteArray samples;
    /// The N of the array type; -1 for row length times height.
    qint64 declaredBytes = -1;
};

/// The bytes of an archived NXBitmapImageRep as the old archiver laid it out.
inline QByteArray typedStreamBitmap(const ArchivedBitmap &b)
{
    QByteArray bytes = QByteArray::fromHex("040b") + "streamtyped" + QByteArray::fromHex("81e80384014084848484");
    bytes += "NXBitmapImageRep";
    bytes += QByteArray::fromHex("008484") + "NXImageRep" + QByteArray::fromHex("00859284");
    bytes += "iisssss" + typedInt(b.width) + typedInt(b.height) + typedInt(b.alpha ? 1 : 0) + typedInt(b.colorSamples)
        + typedInt(b.bitsPerSample) + typedInt(0) + typedInt(0);
    bytes += "is" + typedInt(b.rowLength) + typedInt(0);
    bytes += "ss" + typedInt(0) + typedInt(0);
    const qint64 declared = b.declaredBytes >= 0 ? b.declaredBytes : b.rowLength * b.height;
    bytes += "[" + QByteArray::number(declared) + "c]";
    return bytes + b.samples;
}

/// A Diagram2 document folder in a temporary directory.
struct Document
{
    QTemporaryDir dir;
    QString path;

    explicit Document(const QByteArray &text, const QByteArray &colors = standardColors())
        : path(dir.filePath(QStringLiteral("drawing.diagram2")))
    {
        QDir().mkpath(path);
        if (!text.isNull())
            ImportTestSupport::writeFile(path, QStringLiteral("DiagramText"), text);
        if (!colors.isNull())
            ImportTestSupport::writeFile(path, QStringLiteral("Colors.clr"), colors);
    }
    void add(const QString &name, const QByteArray &contents) const { ImportTestSupport::writeFile(path, name, contents); }
};

} // namespace DiagramFixtures
