#pragma once
// A Diagram2 document's colour list ("Colors.clr"): named colours in their order, which the
// drawing text refers to by position. The file is a keyed archive in property-list form: the
// archive's root object holds "NSKeys" (the names) and "NSColors" (one colour per name), each
// an array object ("NS.objects"); a colour object gives its space in "NSColorSpace" (1 or 2
// RGB, 3 or 4 grey, 5 CMYK) and its components as text in "NSRGB", "NSWhite" or "NSCMYK".
// Object references are followed a bounded number of steps, so a reference cycle or a
// dangling reference is an error, not a hang.

#include <TavloShapes/Color/VTColor.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>
#include <vector>

class Error;

class DiagramColorList
{
public:
    /// The most colours one list may name.
    static constexpr qsizetype MaximumColors = 65536;

    struct Entry
    {
        QString key;
        /// Empty for a colour of a kind the list cannot show.
        std::optional<VTColor> color;
    };

    /// Reads the archive; false with `error` set when it is not a colour list.
    static bool read(const QByteArray &bytes, DiagramColorList *list, Error *error);

    const std::vector<Entry> &entries() const { return m_entries; }
    qsizetype count() const { return qsizetype(m_entries.size()); }
    /// The colour at `index` of the keys' order; empty beyond the list or for a colour the
    /// list cannot show.
    std::optional<VTColor> colorAtIndex(qint64 index) const;

private:
    std::vector<Entry> m_entries;
};
